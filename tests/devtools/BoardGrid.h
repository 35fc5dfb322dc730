#pragma once

// The stage runner's board dump read back as a grid, and the groups a scripted player looks at.

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "devtools/StageRunner.h"

namespace {

using Cell = StageRunner::Cell;
using Grid = std::vector<std::vector<int>>;  // [row][column]

// The board dump (display lines, top first) as [row][column].
Grid ToGrid(const nlohmann::json& lines) {
    const int columns = static_cast<int>(lines.size());
    const int rows = columns == 0 ? 0 : static_cast<int>(lines[0].size());
    Grid grid(static_cast<size_t>(rows), std::vector<int>(static_cast<size_t>(columns), 0));
    for (int line = 0; line < columns; ++line)
        for (int row = 0; row < rows; ++row)
            grid[static_cast<size_t>(row)][static_cast<size_t>(columns - 1 - line)] =
                lines[static_cast<size_t>(line)][static_cast<size_t>(row)].get<int>();
    return grid;
}

bool IsPlain(int code) {
    return code > 110 && code <= 116;
}

// The same-colour group of plain candies around a cell (4 neighbours; the whole 9 x 9 board is
// the window), as cells.
std::vector<Cell> GroupAt(const Grid& grid, int row, int column) {
    const int rows = static_cast<int>(grid.size());
    const int columns = rows == 0 ? 0 : static_cast<int>(grid[0].size());
    const int code = grid[static_cast<size_t>(row)][static_cast<size_t>(column)];
    std::vector<Cell> group;
    if (!IsPlain(code)) return group;
    std::vector<std::vector<bool>> seen(static_cast<size_t>(rows),
                                        std::vector<bool>(static_cast<size_t>(columns)));
    std::vector<Cell> open{{row, column}};
    seen[static_cast<size_t>(row)][static_cast<size_t>(column)] = true;
    while (!open.empty()) {
        const Cell cell = open.back();
        open.pop_back();
        group.push_back(cell);
        for (const auto& [dr, dc] : std::array<std::pair<int, int>, 4>{{{-1, 0}, {1, 0}, {0, 1}, {0, -1}}}) {
            const int r = cell.row + dr;
            const int c = cell.column + dc;
            if (r < 0 || c < 0 || r >= rows || c >= columns) continue;
            if (seen[static_cast<size_t>(r)][static_cast<size_t>(c)]) continue;
            if (grid[static_cast<size_t>(r)][static_cast<size_t>(c)] != code) continue;
            seen[static_cast<size_t>(r)][static_cast<size_t>(c)] = true;
            open.push_back({r, c});
        }
    }
    return group;
}

// The smallest group of two or more plain candies whose colour code is not `avoid` (a player
// who wants to run out of moves); none when there is no such group.
std::optional<Cell> SmallestGroupAvoiding(const Grid& grid, int avoid) {
    std::optional<Cell> choice;
    size_t smallest = 1000;
    for (int row = 0; row < static_cast<int>(grid.size()); ++row) {
        for (int column = 0; column < static_cast<int>(grid[0].size()); ++column) {
            if (grid[static_cast<size_t>(row)][static_cast<size_t>(column)] == avoid) continue;
            const size_t size = GroupAt(grid, row, column).size();
            if (size >= 2 && size < smallest) {
                smallest = size;
                choice = Cell{row, column};
            }
        }
    }
    return choice;
}

}  // namespace
