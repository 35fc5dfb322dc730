#pragma once

#include <cstdint>

// The cells of the cat's path search.

// What a tile of the search grid is: walkable, blocked (the default), or an end (named only).
enum class TILE_TYPE : int { RAND = 0, WALL = 1, END = 2 };

// A cell: x is the row, y the column.
struct Point {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Point&) const = default;
};

// One step of the search: an offset and its cost.
struct DirectionTile {
    Point point;
    float weight = 1.0f;
};

// One tile of the search grid: its kind, its cell, the total f, the cost so far g, the estimate
// h, and the tile it was reached from (null for none).
struct CatTile {
    TILE_TYPE _type = TILE_TYPE::WALL;
    Point _index;
    float f = 0.0f;
    float g = 0.0f;
    float h = 0.0f;
    const CatTile* nextTile = nullptr;
};
