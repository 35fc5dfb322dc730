#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/VariableRecords.h"

namespace devserver {

// The decoration rows of the stage data file the server hands out ("MapFile/stage.kwp" of its
// content folder), read once with the game's own table reader. The server prices, locks and places
// decorations from these rows only, never from a request.
class DecorationCatalogue {
public:
    // Layers of a plate (0 carries the bus).
    static constexpr int kLayers = 9;
    // Event stages are numbered above this.
    static constexpr int kLastNormalStage = 99999;

    DecorationCatalogue() = default;
    explicit DecorationCatalogue(std::vector<DecorationTableData> rows);

    // The rows of a stage data file under its key and IV, in the order of their first appearance
    // (rows outside layers 0 to 8 left out); an empty catalogue, with the reason in `error`, when
    // the file is missing, does not decode or is damaged.
    static DecorationCatalogue Read(const std::filesystem::path& file, std::string_view key,
                                    std::string_view iv, std::string& error);

    // The row of an id (the first row of a repeated id); null when unknown.
    const DecorationTableData* Find(const std::string& decoId) const;
    // The first row of a layer in file order; null for a layer without rows.
    const DecorationTableData* FirstOfLayer(int layer) const;
    bool Empty() const { return rows_.empty(); }
    // The file's last normal stage (its highest stage number up to kLastNormalStage); 0 without one.
    int LastStage() const { return lastStage_; }
    // The stage numbers of the map (up to kLastNormalStage) the file lists; empty without a file.
    const std::set<int>& MapStages() const { return mapStages_; }
    // A stage's three-star score (the first of its grade scores) as its record in the file
    // defines it; 0 for a stage the file does not list or whose definition does not read.
    int ThreeStarScore(int stage) const {
        const auto found = threeStarScores_.find(stage);
        return found == threeStarScores_.end() ? 0 : found->second;
    }
    std::size_t Size() const { return rows_.size(); }

private:
    std::vector<DecorationTableData> rows_;
    std::map<std::string, std::size_t> byId_;
    int lastStage_ = 0;
    std::set<int> mapStages_;
    std::map<int, int> threeStarScores_;
};

}  // namespace devserver
