#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/BundleData.h"
#include "board/CandyGenerator.h"
#include "board/CandyMatrix.h"
#include "board/StageFormat.h"
#include "engine/codec/JsonRecord.h"
#include "missions/FinishInfo.h"

class StageInfo;
namespace engine {
class Random;
}

// A wormhole: pieces entering the entrance cell come out of the exit cell.
struct Wormhole {
    CandyMatrix enterance;
    CandyMatrix exit;

    bool operator==(const Wormhole&) const = default;
};
CODEC_RECORD(Wormhole, enterance, exit)

// The static definition of one phase (one board section of a stage), read from a phase record:
// the generator with its presets, the board size, the cells of the phase's special objects and
// the phase goal.
//
// Phase record: generator kind byte and body, presets, row and column count bytes, the boss
// counter preset, the drop and cell preset ids, a level byte L that says which cell blocks
// follow (1 wormholes, 2 rescue targets, 3 big monsters, 4 five-colour nodes, 5 can boxes,
// 6 coconuts, 7 and up dropped), then the phase goal block. Cell positions are 1-based on file
// and 0-based here.
class PhaseInfo {
public:
    explicit PhaseInfo(int nIndex = 0) : _index(nIndex) {}
    PhaseInfo(const PhaseInfo& other);
    PhaseInfo& operator=(const PhaseInfo& other);
    PhaseInfo(PhaseInfo&&) noexcept = default;
    PhaseInfo& operator=(PhaseInfo&&) noexcept = default;
    ~PhaseInfo();

    // Reads one phase record at the reader's position under the versions StageDataManager
    // holds. False (the definition unchanged) when the data ran out, a count does not fit the
    // bytes left or the board size byte is 255.
    bool LoadPhaseInfo(DataReader& pReader);
    bool LoadPhaseInfo(DataReader& pReader, const StageFormat& format);
    // Writes the phase record that LoadPhaseInfo reads back to an equal definition. The level
    // written is the smallest that carries every non-empty cell block.
    void WritePhaseInfo(DataReader& writer) const;
    void WritePhaseInfo(DataReader& writer, const StageFormat& format) const;

    // Replaces the phase goal by a phase goal of the stage goal's kind, set up from the stage
    // goal.
    void Reset(const StageInfo& _info);
    void InitPhaseInfo();

    // The phase goal's answers; false when there is no goal.
    bool CheckFinishInfo();
    bool IsNeedWaitFinish();

    // Forwarders to the generator, with fixed answers when there is none.
    GenerateTag GetGenerateType() const;
    void GetGenerateInfo(int& min, int& max) const;
    std::string GetGenerateInfo() const;
    void SetLastGenerateTurn(int lastTurn);
    std::vector<int> GetPossibleGenerateCandyTypeVec() const;
    const GenerateInfo* GetCandyGenerator(int presetID) const;
    int GetFixedGenerateID(int row, int column) const;

    int GetIndex() const { return _index; }
    int GetFixedRowCount() const { return _fixedRowCount; }
    int GetFixedColumnCount() const { return _fixedColumnCount; }
    int GetBossCounterPresetIndex() const { return _bossCounterPresetIndex; }
    // One piece drawn from the boss counter preset; none when the preset is below 0, there is
    // no generator or the preset makes nothing.
    std::optional<GenerateCandyData> GetBossCounterGenerateCandyData() const;
    FinishInfo* GetFinishInfo() const { return _pFinishInfo.get(); }
    const std::vector<Wormhole>& GetWormholeVec() const { return _wormholeVec; }
    const std::map<int, int>& GetWormholeLinkMap() const { return _wormholeLinkMap; }
    const std::vector<CandyMatrix>& GetRescueMatrixVec() const { return _rescueMatrixVec; }
    const std::vector<CandyMatrix>& GetBigMonsterMatrixVec() const { return _bigMonsterMatrixVec; }
    const std::vector<CandyMatrix>& GetFiveColorMatrixVec() const { return _fiveColorMatrixVec; }
    const std::vector<CandyMatrix>& GetCanBoxMatrixVec() const { return _canBoxMatrixVec; }
    const std::vector<CandyMatrix>& GetCoconutMatrixVec() const { return _coconutMatrixVec; }

    // Initial same-colour bundles: rewrites the colours of the drawn plain candies of the initial
    // fill (each with its cell set) so that the presets' bundle settings find chains of one
    // colour, keeping the colour mix of every connected region of such cells. Draws come from
    // random. A phase without bundle settings is left unchanged.
    void MakeBundle(std::vector<GenerateCandyData>& lstGenerate, int candyRowCount, int candyColumnCount,
                    engine::Random& random);
    // Appends a preset grid for the id.
    void AddGenerateBundle(int id, int rows, int columns);
    // Marks the cell on every preset grid of the id.
    void SetGenerateBundle(int id, int row, int column, BundleTileType type, ColorType colour);
    // Marks every Color cell 4-connected to (row, column) ColorOn.
    static void FindLinkColor(BundleData& grid, int row, int column);
    // Turns the ColorOn cells of a preset grid into a new region grid (ColorClear in the preset
    // grid) appended to the region list.
    void CreateLineBundle(BundleData& grid, int rows, int columns);
    // Regions with more cells first: -1 when a has more, 1 when fewer, 0 when equal.
    static int SortBundleColorCandyCount(const BundleData& a, const BundleData& b);

    // Recomputes the entrance-row to exit-row map from the wormholes: the first wormhole of an
    // entrance row wins, and only wormholes whose entrance and exit rows are both on the board
    // on file (row 0 and up here) are linked.
    void RebuildWormholeLinkMap();

    // The readable form of the record's fields, by field name (the link map and the
    // generator's derived state are left out: they follow from the rest).
    nlohmann::json ToJson() const;
    // A definition from its readable form; nullopt when a field does not fit the phase record.
    // format decides the derived state (the generator's bundle list) as a read under it would;
    // fields a format does not carry are dropped only when the definition is written.
    static std::optional<PhaseInfo> FromJson(const nlohmann::json& json, const StageFormat& format);

    int _index = 0;
    std::unique_ptr<CandyGenerator> _pCandyGenerator;
    std::unique_ptr<FinishInfo> _pFinishInfo;
    int _fixedRowCount = 0;
    int _fixedColumnCount = 0;
    int _bossCounterPresetIndex = -1;
    std::vector<Wormhole> _wormholeVec;
    // Entrance row to exit row, 0-based.
    std::map<int, int> _wormholeLinkMap;
    std::vector<CandyMatrix> _rescueMatrixVec;
    std::vector<CandyMatrix> _bigMonsterMatrixVec;
    std::vector<CandyMatrix> _fiveColorMatrixVec;
    std::vector<CandyMatrix> _canBoxMatrixVec;
    std::vector<CandyMatrix> _coconutMatrixVec;
    // Filled by the one MakeBundle of the phase's build: one preset grid per bundle setting and
    // one region grid per connected region.
    std::vector<BundleData> _lstGenerateBundle;
    std::vector<BundleData> _lstLinkBundle;
};
