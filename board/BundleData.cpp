/*
 * Holds the cells of a bundle grid and paints chains of one colour across them. InitSize comes
 * first, then SetOPTileType fills in cells and builds up the per-colour counts that SetCandyData
 * later spends. Painting works on two grids at once: the preset grid decides which neighbours are
 * free, and the region grid holds the colour budget, the list of open cells and the painted
 * result.
 */
#include "board/BundleData.h"

#include <algorithm>

#include "engine/scene/Random.h"

const BundleConstData::Directions& BundleConstData::ForDraw(int draw) {
    switch (draw) {
        case 1:
            return _lstDirections;
        case 2:
            return _lstDirections1;
        case 3:
            return _lstDirections2;
        default:
            return _lstDirections3;
    }
}

void BundleData::InitSize(int id, int width, int height) {
    _generateId = id;
    // Negative sizes become 0, so the cast to size_t cannot wrap to a huge count. A 3 x 4 grid has
    // 12 cells, and cell (2, 3) is index 2 * 4 + 3 = 11, the last.
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    const size_t cells = static_cast<size_t>(_width) * static_cast<size_t>(_height);
    _arrCandyTile.assign(cells, BundleTileType::None);
    _arrColorCandyOPTile.assign(cells, ColorType::ColorType_None);
    _arrColorCandyTile.assign(cells, ColorType::ColorType_None);
    _lstCandyData.clear();
    _dicColorCount.clear();
    _colorCandyCount = 0;
}

void BundleData::SetOPTileType(int row, int column, BundleTileType type, ColorType colour) {
    if (!Contains(row, column)) return;
    _arrCandyTile[Index(row, column)] = type;
    _arrColorCandyOPTile[Index(row, column)] = colour;
    ++_colorCandyCount;
    const auto entry = std::find_if(_dicColorCount.begin(), _dicColorCount.end(),
                                    [colour](const auto& counted) { return counted.first == colour; });
    if (entry == _dicColorCount.end())
        _dicColorCount.emplace_back(colour, 1);
    else
        ++entry->second;
    _lstCandyData.push_back({row, column, colour});
}

int BundleData::GetColorCount(ColorType colour) const {
    for (const auto& [counted, count] : _dicColorCount)
        if (counted == colour) return count;
    return 0;
}

int BundleData::SetCandyData(int row, int column, ColorType colour, int size, BundleData& presetGrid,
                             engine::Random& random) {
    int currentRow = row;
    int currentColumn = column;
    for (int step = 0; step < size; ++step) {
        // The order is drawn anew for each step, even one that then finds no neighbour, so a
        // blocked chain still uses up a draw.
        const BundleConstData::Directions& order = BundleConstData::ForDraw(random.Range(1, 5));
        bool found = false;
        int nextRow = 0;
        int nextColumn = 0;
        for (const auto& [rowStep, columnStep] : order) {
            nextRow = currentRow + rowStep;
            nextColumn = currentColumn + columnStep;
            if (presetGrid.Contains(nextRow, nextColumn) &&
                presetGrid.GetTile(nextRow, nextColumn) == BundleTileType::ColorClear) {
                found = true;
                break;
            }
        }
        const auto left = std::find_if(_dicColorCount.begin(), _dicColorCount.end(),
                                       [colour](const auto& counted) { return counted.first == colour; });
        // Stops before anything is changed, so a bundle may be shorter than asked: size 3 with a
        // count of 2 paints two cells at most.
        if (!found || left == _dicColorCount.end() || left->second <= 0) break;
        // Only ColorClear cells are taken, so this mark keeps the chain, and later ones on the
        // same preset grid, from using the cell again.
        presetGrid.SetTile(nextRow, nextColumn, BundleTileType::ColorChange);
        // A region grid is the preset grid's size; a cell outside it is never ColorClear there.
        if (Contains(nextRow, nextColumn)) {
            SetTile(nextRow, nextColumn, BundleTileType::ColorChange);
            _arrColorCandyTile[Index(nextRow, nextColumn)] = colour;
        }
        RemoveCandy(nextRow, nextColumn);
        // Spends the painted colour, which may differ from the colour the cell was drawn with.
        --left->second;
        currentRow = nextRow;
        currentColumn = nextColumn;
    }
    return 0;
}

void BundleData::RemoveCandy(int row, int column) {
    const auto cell = std::find_if(_lstCandyData.begin(), _lstCandyData.end(), [&](const CandySmall& listed) {
        return listed._x == row && listed._y == column;
    });
    if (cell != _lstCandyData.end()) _lstCandyData.erase(cell);
}

void BundleData::RemoveTile(const std::vector<CandySmall>& cells) {
    // Only the state changes; the list, colours and counts stay as they were.
    for (const CandySmall& cell : cells)
        if (Contains(cell._x, cell._y)) SetTile(cell._x, cell._y, BundleTileType::None);
}
