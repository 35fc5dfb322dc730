/*
 * Draws pieces from a phase's presets and finds empty cells that a new piece could take. Drawing
 * goes from a cell or row to a preset id, then to the preset, which makes the draw. The overloads
 * with fewer arguments fetch the context, board or random source from the running stage and world,
 * then call the full ones. The board queries look only between WindowBottom and WindowTop, where a
 * null GetCandy means an empty cell, and give 0 or CandyMatrix::NotFound when the stage lacks what
 * they need.
 */
#include <set>

#include "board/CandyGenerator.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "engine/scene/Random.h"
#include "engine/scene/World.h"
#include "pieces/MissionKey.h"

namespace {

PhaseState* PhaseBoard(int phaseIndex) {
    StageManager* manager = StageManager::PeekInstance();
    return manager ? manager->GetPhaseState(phaseIndex) : nullptr;
}

// Follows the phase being played, while PhaseBoard follows a given index; the two can be different
// boards.
PhaseState* CurrentBoard() {
    StageManager* manager = StageManager::PeekInstance();
    return manager ? manager->GetCurPhaseState() : nullptr;
}

// The window's top column of a board, -1 when it has no window or grid.
int WindowTop(const PhaseState& board) {
    if (!board.HasGrid() || !board.IsEnableColumnMade()) return -1;
    // The window's end is exclusive and is capped by the grid: an end of 9 on 12 columns gives 8,
    // and so does an end of 12 on 9 columns.
    return std::min(board.GetEnableColumnMaxCount(), board.GetCandyColumnCount()) - 1;
}

int WindowBottom(const PhaseState& board) {
    return std::max(board.GetEnableColumnCount(), 0);
}

// Empty cells of a row from the window's top down to the first occupied cell.
int FreeFromTop(const PhaseState& board, int row) {
    // Holes under a piece are not counted: in a window from 0 to 8 with a piece at column 5, the
    // result is 3 (columns 8, 7 and 6) even if column 2 is empty. Without a window the loop does
    // not run and the result is 0.
    int count = 0;
    for (int column = WindowTop(board); column >= WindowBottom(board); --column) {
        if (board.GetCandy(row, column)) break;
        ++count;
    }
    return count;
}

// The lowest empty cell of a row inside the window; -1 when none.
int LowestEmptyColumn(const PhaseState& board, int row) {
    // Searching upward also finds holes under standing pieces, which FreeFromTop does not see.
    const int top = WindowTop(board);
    for (int column = WindowBottom(board); column <= top; ++column) {
        if (!board.GetCandy(row, column)) return column;
    }
    return -1;
}

engine::Random* WorldRandom() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? &world->random() : nullptr;
}

}  // namespace

GenerateCandyData CandyGenerator::GetFixedGenerateCandyData(int row, int column,
                                                            const GenerateDrawContext& context,
                                                            PhaseState* tallyBoard) const {
    // GetFixedGenerateID gives -1 outside the table and GetPreset gives null for -1, so one null
    // test covers both a bad position and a cell without a preset.
    const GenerateInfo* preset = GetPreset(GetFixedGenerateID(row, column));
    if (!preset) return GenerateCandyData{};
    GenerateCandyData data = preset->GetRandomCandyData(context);
    // Leaves before the tally, so a draw that produced nothing is not counted as a piece.
    if (data.IsEmpty()) return GenerateCandyData{};
    data.row = row;
    data.column = column;
    // Recorded at once so that the next cell's draw can take this piece into account. The tally is
    // not emptied here; code that draws cells one by one has to do that itself. A null board skips
    // the count.
    if (tallyBoard) tallyBoard->RecordTempUsingCandyCount(MissionKey::Make(data.candyType, data.colorType));
    return data;
}

GenerateCandyData CandyGenerator::GetFixedGenerateCandyData(int row, int column) const {
    return GetFixedGenerateCandyData(row, column, GenerateDrawContext::FromStage(),
                                     PhaseBoard(_parentPhaseIndex));
}

std::vector<GenerateCandyData> CandyGenerator::GetFixedGenerateDataVec(const GenerateDrawContext& context,
                                                                       PhaseState* tallyBoard) const {
    std::vector<GenerateCandyData> list;
    if (_fixedRowCount > 0 && _fixedColumnCount > 0)
        list.reserve(static_cast<size_t>(_fixedRowCount) * static_cast<size_t>(_fixedColumnCount));
    // The list has the same order as _fixedGenerateVec. Cells without a piece still add an empty
    // record, so positions hold: with 9 rows, entry 29 is row 2 of column 3.
    for (int column = 0; column < _fixedColumnCount; ++column) {
        for (int row = 0; row < _fixedRowCount; ++row)
            list.push_back(GetFixedGenerateCandyData(row, column, context, tallyBoard));
    }
    // Emptied only after the last cell, because clearing earlier would hide the pieces already
    // drawn in this fill.
    if (tallyBoard) tallyBoard->ClearTempUsingCandyCount();
    return list;
}

std::vector<GenerateCandyData> CandyGenerator::GetFixedGenerateDataVec() const {
    return GetFixedGenerateDataVec(GenerateDrawContext::FromStage(), PhaseBoard(_parentPhaseIndex));
}

std::optional<GenerateCandyData> CandyGenerator::GetDropGenerateCandyData(
    int row, const GenerateDrawContext& context) const {
    const DropInfo* drop = GetDropInfo(row);
    if (!drop) return std::nullopt;
    // The row's isPossibleGenerate flag is not consulted, so a caller that cares tests it first,
    // as CandyGeneratorAuto does.
    return GetGenerateCandyData(drop->presetIndex, context);
}

std::optional<GenerateCandyData> CandyGenerator::GetDropGenerateCandyData(int row) const {
    return GetDropGenerateCandyData(row, GenerateDrawContext::FromStage());
}

std::optional<GenerateCandyData> CandyGenerator::GetGenerateCandyData(
    int presetId, const GenerateDrawContext& context) const {
    const GenerateInfo* preset = GetPreset(presetId);
    if (!preset) return std::nullopt;
    // A draw that finds nothing comes back as an empty record inside the optional; nullopt stands
    // only for a missing preset, so callers have to tell the two apart.
    return preset->GetRandomCandyData(context);
}

std::optional<GenerateCandyData> CandyGenerator::GetGenerateCandyData(int presetId) const {
    return GetGenerateCandyData(presetId, GenerateDrawContext::FromStage());
}

int CandyGenerator::GetDropPossibleCount(const PhaseState& board) {
    if (WindowTop(board) < 0) return 0;
    int count = 0;
    for (int row = 0; row < board.GetCandyRowCount(); ++row)
        count += FreeFromTop(board, row);
    return count;
}

int CandyGenerator::GetDropPossibleCount() const {
    const PhaseState* board = PhaseBoard(_parentPhaseIndex);
    return board ? GetDropPossibleCount(*board) : 0;
}

int CandyGenerator::GetDropPossibleCountWithRescue() const {
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* board = CurrentBoard();
    const PhaseInfo* info = manager ? manager->GetCurPhaseInfo() : nullptr;
    if (!board || !info || WindowTop(*board) < 0) return 0;
    std::set<int> rows;
    for (const CandyMatrix& cell : info->GetRescueMatrixVec()) {
        // Rows the board reports as horizontal edge tiles are left out, so their empty cells add
        // nothing to the count.
        if (!board->IsHorizontalEdgeTile(cell.row)) rows.insert(cell.row);
    }
    int count = 0;
    for (int row : rows)
        count += FreeFromTop(*board, row);
    return count;
}

CandyMatrix CandyGenerator::GetRandomDropPossibleMatrix(const PhaseState& board, engine::Random& random) {
    std::vector<int> rows;
    for (int row = 0; row < board.GetCandyRowCount(); ++row) {
        if (WindowTop(board) >= 0 && LowestEmptyColumn(board, row) >= 0) rows.push_back(row);
    }
    if (rows.empty()) return CandyMatrix::NotFound;
    // The chance is per row, not per cell: with rows 2, 5 and 6 listed, each has 1 in 3, however
    // many empty cells it holds.
    const int row = rows[static_cast<size_t>(random.Range(0, static_cast<int>(rows.size())))];
    return CandyMatrix(row, LowestEmptyColumn(board, row), 0);
}

CandyMatrix CandyGenerator::GetRandomDropPossibleMatrix() const {
    const PhaseState* board = PhaseBoard(_parentPhaseIndex);
    engine::Random* random = WorldRandom();
    return board && random ? GetRandomDropPossibleMatrix(*board, *random) : CandyMatrix::NotFound;
}

CandyMatrix CandyGenerator::GetDropPossibleRescueMatrix(const PhaseState& board,
                                                        const std::vector<CandyMatrix>& rescue,
                                                        engine::Random& random) {
    const int top = WindowTop(board);
    if (top < 0) return CandyMatrix::NotFound;
    // A row blocked at the window's top is refused even when it has holes further down.
    auto topFree = [&](int row) { return !board.IsHorizontalEdgeTile(row) && !board.GetCandy(row, top); };
    std::vector<int> rows;
    for (const CandyMatrix& cell : rescue) {
        // Listing a row once keeps the draw even: a row with three rescue cells has the same
        // chance as a row with one.
        if (topFree(cell.row) && std::find(rows.begin(), rows.end(), cell.row) == rows.end())
            rows.push_back(cell.row);
    }
    // Reached when there are no rescue cells and also when every rescue row is an edge row or
    // blocked at the top.
    if (rows.empty()) {
        for (int row = 0; row < board.GetCandyRowCount(); ++row) {
            if (topFree(row)) rows.push_back(row);
        }
    }
    if (rows.empty()) return CandyMatrix::NotFound;
    const int row = rows[static_cast<size_t>(random.Range(0, static_cast<int>(rows.size())))];
    return CandyMatrix(row, LowestEmptyColumn(board, row), 0);
}

CandyMatrix CandyGenerator::GetDropPossibleRescueMatrix() const {
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* board = PhaseBoard(_parentPhaseIndex);
    const PhaseInfo* info = manager ? manager->GetPhaseInfo(_parentPhaseIndex) : nullptr;
    engine::Random* random = WorldRandom();
    if (!board || !random) return CandyMatrix::NotFound;
    static const std::vector<CandyMatrix> kNone;
    // Without phase info the empty list is passed, which leads to the choice among all rows with a
    // free top cell.
    return GetDropPossibleRescueMatrix(*board, info ? info->GetRescueMatrixVec() : kNone, *random);
}
