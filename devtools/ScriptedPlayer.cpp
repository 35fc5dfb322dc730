/*
 * Plays a stage by itself, choosing one tap at a time from the board's printed codes. PlayToEnd
 * waits for the board to settle, asks NextTap for a cell and taps it, until the stage ends or no
 * tap is left. A tutorial step waiting for a tap comes before the largest group.
 */
#include "devtools/ScriptedPlayer.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "board/StageManager.h"
#include "core/TutorialData.h"
#include "ingame_ui/IngameTutorialPopup.h"

std::vector<ScriptedPlayer::Group> ScriptedPlayer::Groups(const nlohmann::json& lines) {
    // Display lines top first, each the codes of rows 0 upward: line (columns - 1 - c) is column c.
    const int columns = static_cast<int>(lines.size());
    // The first line sets the row count for all, so the lines must be equally long. An empty board
    // gives no groups.
    const int rows = columns == 0 ? 0 : static_cast<int>(lines[0].size());
    const auto code = [&](int row, int column) {
        return lines[static_cast<size_t>(columns - 1 - column)][static_cast<size_t>(row)].get<int>();
    };
    std::vector<Group> groups;
    std::vector<bool> seen(static_cast<size_t>(rows * columns), false);
    std::vector<int> open;
    // Start cells run through the columns of row 0, then row 1 and so on. With 9 columns, index 20
    // is row 2, column 2.
    for (int start = 0; start < rows * columns; ++start) {
        if (seen[static_cast<size_t>(start)]) continue;
        const int colour = code(start / columns, start % columns);
        seen[static_cast<size_t>(start)] = true;
        open.assign(1, start);
        size_t size = 0;
        while (!open.empty()) {
            const int cell = open.back();
            open.pop_back();
            ++size;
            const int row = cell / columns;
            const int column = cell % columns;
            const std::pair<int, int> next[] = {
                {row - 1, column}, {row + 1, column}, {row, column - 1}, {row, column + 1}};
            for (const auto& [r, c] : next) {
                if (r < 0 || c < 0 || r >= rows || c >= columns) continue;
                const int index = r * columns + c;
                if (seen[static_cast<size_t>(index)] || code(r, c) != colour) continue;
                // Marked when pushed, not when popped, so a cell reached from two neighbours is
                // counted once.
                seen[static_cast<size_t>(index)] = true;
                open.push_back(index);
            }
        }
        groups.push_back({StageRunner::Cell{start / columns, start % columns}, colour, size});
    }
    return groups;
}

std::optional<StageRunner::Cell> ScriptedPlayer::LargestGroup(const nlohmann::json& lines) {
    std::optional<StageRunner::Cell> best;
    // Starting at 1 with a strict comparison leaves out single pieces, and on a tie the group
    // found first wins.
    size_t bestSize = 1;
    for (const Group& group : Groups(lines))
        if (group.code > 110 && group.code <= 116 && group.size > bestSize) {
            bestSize = group.size;
            best = group.cell;
        }
    return best;
}

std::optional<StageRunner::Cell> ScriptedPlayer::TutorialCell() {
    const StageManager* manager = StageManager::PeekInstance();
    if (!manager || manager->GetGameState() != StageManager::GameState::TutorialStarted) return std::nullopt;
    const IngameTutorialPopup* tutorial = IngameTutorialPopup::GetShowing();
    const TutoSequence* step =
        tutorial && tutorial->IsWaitingForTap() ? tutorial->CurrentSequence() : nullptr;
    if (!step) return std::nullopt;
    // The step's touch cells come before its highlighted ones, and the first cell of the list is
    // used. With both empty, NextTap falls back to the largest group.
    for (const std::vector<TutoMatrix>* cells : {&step->GetTouchCandyVec(), &step->GetHighlightCandyVec()})
        if (!cells->empty()) return StageRunner::Cell{cells->front().row, cells->front().column};
    return std::nullopt;
}

std::optional<StageRunner::Cell> ScriptedPlayer::NextTap() {
    if (std::optional<StageRunner::Cell> cell = TutorialCell()) return cell;
    return LargestGroup(StageRunner::Board());
}

nlohmann::json ScriptedPlayer::PlayToEnd(StageRunner& runner) {
    for (int taps = 0; taps < kTapBound && !runner.IsFinished(); ++taps) {
        if (!runner.WaitIdle()) break;
        // Asked again because the stage can end while the board settles.
        if (runner.IsFinished()) break;
        const std::optional<StageRunner::Cell> cell = NextTap();
        if (!cell) break;
        runner.Tap(cell->row, cell->column);
    }
    return runner.Result();
}
