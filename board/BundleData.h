#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "pieces/ColorType.h"

namespace engine {
class Random;
}

// The state of one cell of a bundle grid (initial same-colour bundles).
enum class BundleTileType : int {
    None = 0,
    Color = 1,
    ColorOn = 2,
    ColorClear = 3,
    ColorChange = 4,
};

// One cell of a bundle grid: row, column and the colour it was drawn with.
struct CandySmall {
    int _x = 0;
    int _y = 0;
    ColorType _color = ColorType::ColorType_None;
};

// The four orders of the four neighbour directions a bundle chain tries, as (row step, column
// step).
struct BundleConstData {
    using Directions = std::array<std::pair<int, int>, 4>;
    static constexpr Directions _lstDirections = {{{-1, 0}, {0, -1}, {1, 0}, {0, 1}}};
    static constexpr Directions _lstDirections1 = {{{0, -1}, {-1, 0}, {0, 1}, {1, 0}}};
    static constexpr Directions _lstDirections2 = {{{-1, 0}, {1, 0}, {0, 1}, {0, -1}}};
    static constexpr Directions _lstDirections3 = {{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
    // The order for a draw of 1 to 4.
    static const Directions& ForDraw(int draw);
};

// A grid the size of a phase used in two roles: the plain-candy cells of one preset (a preset
// grid), or one 4-connected region of them with the bundles it is to hold (a region grid).
class BundleData {
public:
    // Sets the preset id, makes the grids width x height (rows x columns), all None, and sets
    // the cell count to 0.
    void InitSize(int id, int width, int height);

    // Outside the grid nothing happens; otherwise sets the cell's state and drawn colour, counts
    // the cell and its colour and lists it.
    void SetOPTileType(int row, int column, BundleTileType type, ColorType colour);
    // Paints one bundle of colour from the start cell: up to size cells, each the first neighbour
    // (in a drawn direction order) of the last that is ColorClear in presetGrid, while the
    // region still holds a cell of that colour. The start cell itself is not painted. Returns 0.
    int SetCandyData(int row, int column, ColorType colour, int size, BundleData& presetGrid,
                     engine::Random& random);
    // Takes the first listed cell at that position out of the list.
    void RemoveCandy(int row, int column);
    // Sets the cells' states to None.
    void RemoveTile(const std::vector<CandySmall>& cells);
    int GetCandyCount() const { return _colorCandyCount; }

    bool Contains(int row, int column) const {
        return row >= 0 && column >= 0 && row < _width && column < _height;
    }
    BundleTileType GetTile(int row, int column) const { return _arrCandyTile[Index(row, column)]; }
    void SetTile(int row, int column, BundleTileType type) { _arrCandyTile[Index(row, column)] = type; }
    ColorType GetOPColor(int row, int column) const { return _arrColorCandyOPTile[Index(row, column)]; }
    ColorType GetPaintedColor(int row, int column) const { return _arrColorCandyTile[Index(row, column)]; }
    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    // The cells of that drawn colour not yet used up by painting; 0 when the colour has none.
    int GetColorCount(ColorType colour) const;

    int _generateId = 0;
    std::vector<BundleTileType> _arrCandyTile;
    std::vector<ColorType> _arrColorCandyOPTile;
    std::vector<ColorType> _arrColorCandyTile;
    std::vector<CandySmall> _lstCandyData;
    int _colorCandyCount = 0;
    int _bundleCount = 0;
    int _bundleSize = 0;
    // Per drawn colour, in the order each colour was first added.
    std::vector<std::pair<ColorType, int>> _dicColorCount;

private:
    size_t Index(int row, int column) const {
        return static_cast<size_t>(row) * static_cast<size_t>(_height) + static_cast<size_t>(column);
    }

    int _width = 0;
    int _height = 0;
};
