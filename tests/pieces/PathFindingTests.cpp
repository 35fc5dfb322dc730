// The cat's route search.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pieces/PathFinding.h"

namespace {

// A grid drawn top column first, '#' blocked, anything else walkable.
struct Grid {
    std::vector<std::string> lines;
    bool Walkable(int row, int column) const {
        // Column 0 is the bottom of the drawing, so the index runs backwards: with three lines,
        // column 2 reads lines[0] and column 0 reads lines[2].
        const size_t line = lines.size() - 1 - static_cast<size_t>(column);
        return lines[line][static_cast<size_t>(row)] != '#';
    }
};

// The first line's length gives the number of rows, so the lines of a grid must be equally long.
std::vector<Point> Route(const Grid& grid, Point start, Point end) {
    PathFinding search;
    search.Init(
        static_cast<int>(grid.lines.front().size()), static_cast<int>(grid.lines.size()), 0,
        [&grid](int row, int column) { return grid.Walkable(row, column); }, start, end);
    std::vector<Point> cells;
    for (const CatTile& tile : search.GetPath())
        cells.push_back(tile._index);
    return cells;
}

TEST(PathFindingTest, AnUnreachableEndIsTheEndTileAloneAndAZeroSecondWalk) {
    // Row 2 is blocked in both columns, which cuts the start at row 0 off from the end at row 4.
    const Grid grid{{"..#..", "..#.."}};
    PathFinding search;
    search.Init(5, 2, 0, [&grid](int row, int column) { return grid.Walkable(row, column); }, {0, 0}, {4, 1});
    ASSERT_EQ(search.GetPath().size(), 1u);
    EXPECT_EQ(search.GetPath()[0]._index, (Point{4, 1}));
    EXPECT_FLOAT_EQ(PathFinding::WalkSeconds(search.GetPath()), 0.0f);
}

TEST(PathFindingTest, CollinearTilesReduceToTheirEndsAndCorners) {
    EXPECT_EQ(Route({{"....."}}, {0, 0}, {4, 0}), (std::vector<Point>{{0, 0}, {4, 0}}));
    // Around a wall: the ends and the corners only.
    const Grid wall{{"...", ".#.", ".#."}};
    // The wall fills row 1 in columns 0 and 1, so the route has to climb to column 2, cross there
    // and come down, turning at (0, 2) and (2, 2).
    const std::vector<Point> around = Route(wall, {0, 0}, {2, 0});
    ASSERT_GE(around.size(), 4u);
    EXPECT_EQ(around.front(), (Point{0, 0}));
    EXPECT_EQ(around.back(), (Point{2, 0}));
    // The length counts cells walked, not points kept: 2 up, 2 across and 2 down make 6.
    EXPECT_EQ(PathFinding::RouteLength([&] {
                  std::vector<CatTile> tiles;
                  for (Point p : around)
                      tiles.push_back(CatTile{TILE_TYPE::RAND, p});
                  return tiles;
              }()),
              6);
}

TEST(PathFindingTest, TheWalkIsTweenedOverAtMostFifteenCells) {
    std::vector<CatTile> route = {CatTile{TILE_TYPE::RAND, {0, 0}}, CatTile{TILE_TYPE::RAND, {0, 20}}};
    // The 20-cell route expects 0.421875 s, less than the 0.45 s of the 10-cell route below, so
    // time does not grow with length here.
    EXPECT_FLOAT_EQ(PathFinding::WalkSeconds(route), 0.45f * (1.0f - 0.0625f));
    route[1]._index = {0, 10};
    EXPECT_FLOAT_EQ(PathFinding::WalkSeconds(route), 0.45f);
}

}  // namespace
