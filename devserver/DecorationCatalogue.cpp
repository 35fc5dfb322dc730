/*
 * Decodes the stage data file into memory and walks it record by record, keeping the stage
 * numbers, each stage's first grade score and one table of decorations. Read builds the whole
 * catalogue through the row constructor, then fills in the stage fields; the lookups afterwards
 * work on memory alone. A failure on the way returns an empty catalogue with a message in `error`,
 * never a half-filled one.
 */
#include "devserver/DecorationCatalogue.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "core/DataReader.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/VariableManager.h"

namespace devserver {

DecorationCatalogue::DecorationCatalogue(std::vector<DecorationTableData> rows) : rows_(std::move(rows)) {
    // The index holds positions, not pointers, so it stays right when the catalogue is copied or
    // moved. try_emplace keeps the earlier entry, which makes the first row of a repeated id the
    // one found.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        byId_.try_emplace(rows_[i].decoId, i);
}

DecorationCatalogue DecorationCatalogue::Read(const std::filesystem::path& file, std::string_view key,
                                              std::string_view iv, std::string& error) {
    // Cleared first because an empty catalogue is no proof of failure: a sound file without a
    // decoration table gives no rows and no error.
    error.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "no stage data file at " + file.string();
        return {};
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    StageDataManager::DecodedFile decoded = StageDataManager::DecodeFile(bytes, key, iv);
    if (!decoded.ok) {
        error = "the stage data file " + file.string() + " does not decode: " + decoded.error;
        return {};
    }
    // The records are walked for their tuning tables only; the last table of decorations wins,
    // as in the game.
    using DataType = StageDataManager::DataType;
    DataReader plain(std::move(decoded.plain));
    int version = decoded.version;
    int lastStage = 0;
    std::set<int> mapStages;
    std::map<int, int> threeStarScores;
    std::optional<VariableManager::VariableUpdate::Decorations> decorations;
    // Moves past a record body, or returns false and leaves the position alone when the size is
    // negative or larger than what is left. The sign is tested before the cast, which would turn
    // -1 into a huge count.
    const auto skip = [&](int size) {
        if (size < 0 || static_cast<std::size_t>(size) > plain.Remaining()) return false;
        plain.SetPosition(plain.Position() + static_cast<std::size_t>(size));
        return true;
    };
    while (plain.isBytesAvailable() && !plain.overran()) {
        bool whole = true;
        switch (static_cast<DataType>(plain.ReadByte())) {
            case DataType::DATATYPE_TEXT:
                plain.ReadUTF8();
                // A negative text length counts as 0 here, while a negative particle size is
                // reported as a cut-off file.
                whole = skip(std::max(0, plain.ReadInt()));
                break;
            case DataType::DATATYPE_STAGE: {
                const int stage = plain.ReadInt();
                // With stages 101, 201 and 100001 the last stage is 201 and the map holds 101 and
                // 201; the score of 100001 is still stored below.
                if (stage <= kLastNormalStage) {
                    lastStage = std::max(lastStage, stage);
                    mapStages.insert(stage);
                }
                const int size = plain.ReadInt();
                if (size <= 0 || plain.overran()) break;
                if (static_cast<std::size_t>(size) > plain.Remaining()) {
                    whole = false;
                    break;
                }
                // The definition's grade scores bound the scores a finish may report; a record
                // whose definition does not read leaves its stage without one.
                const std::size_t start = plain.Position();
                StageData record(0, stage);
                if (record.LoadLobbyData(plain, size, StageFormat{version, 0}) &&
                    !record.gradeScores().empty())
                    threeStarScores[stage] = std::max(0, record.gradeScores().front());
                // The next record is found from the stated size, wherever the definition's reader
                // stopped.
                plain.SetPosition(start + static_cast<std::size_t>(size));
                break;
            }
            case DataType::DATATYPE_PARTICLE:
                whole = skip(plain.ReadInt());
                break;
            case DataType::DATATYPE_VARIABLE: {
                const int size = plain.ReadInt();
                if (size <= 0) break;
                if (static_cast<std::size_t>(size) > plain.Remaining()) {
                    whole = false;
                    break;
                }
                // The record gets a reader of its own, so parsing it cannot move the outer
                // position.
                DataReader body(plain.ReadBytes(static_cast<std::size_t>(size)));
                VariableManager::VariableUpdate update;
                std::string tuningError;
                if (!VariableManager::ReadVariableData(body, version, update, tuningError)) {
                    error = "a tuning record of " + file.string() + " is damaged: " + tuningError;
                    return {};
                }
                if (update.decorations) decorations = std::move(update.decorations);
                break;
            }
            case DataType::DATATYPE_VERSION:
                // Applies to the stage and tuning records that follow, until another version
                // record.
                version = plain.ReadShort();
                break;
            default:
                break;
        }
        // The breaks above leave only the switch, so a short read in any record is caught here.
        if (!whole || plain.overran()) {
            error = "the stage data file " + file.string() + " is cut off";
            return {};
        }
    }
    std::vector<DecorationTableData> rows;
    if (decorations)
        for (const std::string& id : decorations->idOrder) {
            const DecorationTableData& row = decorations->byId.at(id);
            if (row.layer >= 0 && row.layer < kLayers) rows.push_back(row);
        }
    DecorationCatalogue catalogue(std::move(rows));
    catalogue.lastStage_ = lastStage;
    catalogue.mapStages_ = std::move(mapStages);
    catalogue.threeStarScores_ = std::move(threeStarScores);
    return catalogue;
}

const DecorationTableData* DecorationCatalogue::Find(const std::string& decoId) const {
    const auto found = byId_.find(decoId);
    // The pointer leads into the catalogue's own rows and must not outlive them.
    return found == byId_.end() ? nullptr : &rows_[found->second];
}

const DecorationTableData* DecorationCatalogue::FirstOfLayer(int layer) const {
    for (const DecorationTableData& row : rows_)
        if (row.layer == layer) return &row;
    return nullptr;
}

}  // namespace devserver
