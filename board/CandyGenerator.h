#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/CandyMatrix.h"
#include "board/GenerateCandyData.h"
#include "board/GenerateInfo.h"
#include "board/StageFormat.h"
#include "pieces/CandyType.h"

class PhaseState;

// Generator kinds; the kind byte of a phase record maps 0 and 1, anything else is REGEN_NONE.
enum class GenerateTag : int {
    REGEN_QUANTITY = 0,
    REGEN_AUTO = 1,
    REGEN_NONE = 2,
};

// The drop generation of one row.
struct DropInfo {
    bool isPossibleGenerate = false;
    // The column at which the row's generation starts, counted downward.
    int possibleColumn = -1;
    // The row's drop preset id.
    int presetIndex = -1;

    bool operator==(const DropInfo&) const = default;
};

// A phase's piece generator: its presets, the preset of every cell and of every drop row.
// This is the base class (REGEN_NONE); the automatic and the quantity generators derive from it.
// The record's generator body, presets and cell tables are read in the steps of the phase
// record reader: SetDropGenerateInfoBytes, SetPresetBytes, SetGenerateBytes, then
// MakePossibleGenerate. Each has a writer that mirrors it.
class CandyGenerator {
public:
    CandyGenerator() : CandyGenerator(GenerateTag::REGEN_NONE) {}
    virtual ~CandyGenerator() = default;

    // The generator for a kind byte: 0 quantity, 1 automatic, anything else the plain one.
    static std::unique_ptr<CandyGenerator> Create(int kind);
    virtual std::unique_ptr<CandyGenerator> Clone() const { return std::make_unique<CandyGenerator>(*this); }

    // Reads the generator body (nothing for this kind); false when the data ran out.
    virtual bool SetDropGenerateInfoBytes(DataReader& pReader, const StageFormat& format);
    // Writes the body that SetDropGenerateInfoBytes reads.
    virtual void WriteDropGenerateInfoBytes(DataReader& writer, const StageFormat& format) const;
    // The refill after a settle; generation on the board is added with the board engine. The
    // plain generator never refills.
    virtual bool CheckDropGenerate() { return false; }
    // The generation counts as text ("{0}~{1}" for the quantity kind); empty here.
    virtual std::string GetGenerateInfo() const { return ""; }
    // The smallest and largest generation count; 0 and 0 here.
    virtual void GetGenerateInfo(int& min, int& max) const;

    // Reads the preset count and the presets; the bundle settings list is emptied first.
    // False when the data ran out or the count does not fit the bytes left.
    bool SetPresetBytes(DataReader& pReader, const StageFormat& format);
    void WritePresetBytes(DataReader& writer, const StageFormat& format) const;
    // Stores the board size and reads one drop preset id per row and rows x columns cell
    // preset ids (index row + column x rows). False for a negative size or data that runs out.
    // bossCounterPreset is used by TallyPossibleCandyTypes.
    bool SetGenerateBytes(DataReader& pReader, int rows, int columns, int bossCounterPreset);
    // Writes the row and cell preset ids that SetGenerateBytes reads for a rows x columns
    // board (ids missing from the tables as -1).
    void WriteGenerateBytes(DataReader& writer, int rows, int columns) const;
    // Marks the rows that can receive dropped pieces and their starting column.
    void MakePossibleGenerate();
    void SetParentPhaseIndex(int index) { _parentPhaseIndex = index; }
    // Rebuilds the bundle settings list from the presets, as a read under format does.
    void CollectBundleSettings(const StageFormat& format);
    // Calls add(kind, amount) for every piece kind the phase can produce: 1 per key of every
    // cell's preset, 1 per key of every drop row's preset, 3 per key of the boss counter
    // preset when it is at least 0 and exists. Keys are turned into piece kinds.
    void TallyPossibleCandyTypes(int bossCounterPreset, const std::function<void(CandyType, int)>& add) const;

    void InitCandyGenerator() { _lastGenerateTurn = 0; }
    void SetLastGenerateTurn(int turn) { _lastGenerateTurn = turn; }

    GenerateTag GetGenerateType() const { return _generateType; }
    bool IsPossibleGenerate() const { return _isPossibleGenerate; }
    const std::vector<BundleToolData>& GetListBundleBaseData() const { return _lstBundleBaseData; }
    // Null for -1; otherwise the first preset with that id, or null.
    const GenerateInfo* GetPreset(int id) const;
    // The cell's preset id; -1 outside the table.
    int GetFixedGenerateID(int row, int column) const;
    // The cell's preset exists and has an entry with key 2; false outside the table.
    bool HaveFixedCandyFixedGenerate(int row, int column) const;
    // The row's drop generation; null outside the board.
    const DropInfo* GetDropInfo(int row) const;
    // Every entry key of every preset, presets in order, duplicates kept.
    std::vector<int> GetPossibleGenerateCandyTypeVec() const;

    // ---- Drawing pieces ----
    // The contexts default to the stage being played (GenerateDrawContext::FromStage) and the
    // tally board to the live board of the generator's phase.

    // The initial piece of a cell: a draw from the cell's preset with the cell set, its key
    // recorded in the tally board's temporary tally (so restrictions on the number on the board
    // see the pieces drawn earlier in the same fill). An empty record (kind 0, cell -1) for a
    // cell without a preset or when nothing can be drawn.
    GenerateCandyData GetFixedGenerateCandyData(int row, int column, const GenerateDrawContext& context,
                                                PhaseState* tallyBoard) const;
    GenerateCandyData GetFixedGenerateCandyData(int row, int column) const;
    // Every cell's initial piece in the record's cell order (column by column from 0, row by row
    // from 0); the tally board's temporary tally is emptied at the end.
    std::vector<GenerateCandyData> GetFixedGenerateDataVec(const GenerateDrawContext& context,
                                                           PhaseState* tallyBoard) const;
    std::vector<GenerateCandyData> GetFixedGenerateDataVec() const;
    // One piece from the row's drop preset; nullopt when the row has no drop record or its preset
    // id names no preset.
    std::optional<GenerateCandyData> GetDropGenerateCandyData(int row,
                                                              const GenerateDrawContext& context) const;
    std::optional<GenerateCandyData> GetDropGenerateCandyData(int row) const;
    // One piece from a preset; nullopt when there is no such preset.
    std::optional<GenerateCandyData> GetGenerateCandyData(int presetId,
                                                          const GenerateDrawContext& context) const;
    std::optional<GenerateCandyData> GetGenerateCandyData(int presetId) const;

    // ---- Board queries (the enabled window of the board) ----

    // Over every row, the empty cells from the window's top column down to the first occupied
    // cell or the window's bottom.
    static int GetDropPossibleCount(const PhaseState& board);
    int GetDropPossibleCount() const;
    // The same on the current phase, for the rows holding a rescue cell of the current phase
    // definition (each row once).
    int GetDropPossibleCountWithRescue() const;
    // A uniformly drawn row among those with an empty window cell, and in it the lowest empty
    // window cell; CandyMatrix::NotFound when no row has one.
    static CandyMatrix GetRandomDropPossibleMatrix(const PhaseState& board, engine::Random& random);
    CandyMatrix GetRandomDropPossibleMatrix() const;
    // Among the rescue rows whose window-top cell is empty (every such row when there is no
    // rescue row), one drawn uniformly, and its lowest empty window cell; NotFound when none.
    static CandyMatrix GetDropPossibleRescueMatrix(const PhaseState& board,
                                                   const std::vector<CandyMatrix>& rescue,
                                                   engine::Random& random);
    CandyMatrix GetDropPossibleRescueMatrix() const;

    // The readable form: {"_generateType", "_generatePresetVec", "_fixedGenerateVec",
    // "_dropGenerateVec" (the row preset ids), and the kind's own fields}.
    virtual nlohmann::json ToJson() const;
    // A generator for a rows x columns phase from its readable form; null when a field does not
    // fit the record. The derived state (row possibility, bundle list) is computed as a read
    // under format does.
    static std::unique_ptr<CandyGenerator> FromJson(const nlohmann::json& json, int rows, int columns,
                                                    const StageFormat& format);

    int _parentPhaseIndex = 0;
    bool _isPossibleGenerate = false;
    int _fixedRowCount = 0;
    int _fixedColumnCount = 0;
    std::vector<GenerateInfo> _generatePresetVec;
    // The preset id of every cell, at index row + column x rows.
    std::vector<int> _fixedGenerateVec;
    // One per row.
    std::vector<DropInfo> _dropGenerateVec;
    std::vector<BundleToolData> _lstBundleBaseData;
    int _lastGenerateTurn = 0;

protected:
    explicit CandyGenerator(GenerateTag kind) : _generateType(kind) {}
    virtual bool ReadJsonFields(const nlohmann::json&) { return true; }

    GenerateTag _generateType;
};
