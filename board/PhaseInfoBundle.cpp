// Initial same-colour bundles of a phase's opening board.
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "board/PhaseInfo.h"
#include "engine/scene/Random.h"

// Gives one preset id an empty grid of full board size. Two calls with the same id leave two
// grids, and SetGenerateBundle then marks both of them.
void PhaseInfo::AddGenerateBundle(int id, int rows, int columns) {
    BundleData grid;
    grid.InitSize(id, rows, columns);
    _lstGenerateBundle.push_back(std::move(grid));
}

// Marks the cell in each grid that carries this id, so an id without a grid changes nothing.
// MakeBundle passes only ids it has found among the settings.
void PhaseInfo::SetGenerateBundle(int id, int row, int column, BundleTileType type, ColorType colour) {
    for (BundleData& grid : _lstGenerateBundle)
        if (grid._generateId == id) grid.SetOPTileType(row, column, type, colour);
}

// Turns the Color cells connected to the start into ColorOn. Only neighbours are marked here, so
// the caller marks the start cell before the call.
void PhaseInfo::FindLinkColor(BundleData& grid, int row, int column) {
    // Depth first with a stack of its own: the set reached is what matters, and a large board
    // would overflow a recursion.
    std::vector<std::pair<int, int>> open{{row, column}};
    while (!open.empty()) {
        // The pair is copied, since pop_back destroys the element that a reference would still
        // point to.
        const auto [fromRow, fromColumn] = open.back();
        open.pop_back();
        for (const auto& [rowStep, columnStep] : BundleConstData::_lstDirections) {
            const int nextRow = fromRow + rowStep;
            const int nextColumn = fromColumn + columnStep;
            // Contains is asked first, so GetTile is called only for cells on the grid.
            if (!grid.Contains(nextRow, nextColumn) ||
                grid.GetTile(nextRow, nextColumn) != BundleTileType::Color)
                continue;
            // Marking comes before stacking: a cell reachable from two sides is then stacked once,
            // which is also what ends the loop.
            grid.SetTile(nextRow, nextColumn, BundleTileType::ColorOn);
            open.emplace_back(nextRow, nextColumn);
        }
    }
}

// Collects the ColorOn cells left by FindLinkColor into a region that keeps full board size, so
// region and preset grid share the same row and column numbers. ColorOn must mark a single
// connected set at this point, or two sets would end up in one region.
void PhaseInfo::CreateLineBundle(BundleData& grid, int rows, int columns) {
    BundleData region;
    region.InitSize(grid._generateId, rows, columns);
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            if (!grid.Contains(row, column) || grid.GetTile(row, column) != BundleTileType::ColorOn) continue;
            region.SetOPTileType(row, column, BundleTileType::Color, grid.GetOPColor(row, column));
            // ColorClear stops the scan in MakeBundle from starting a second region in the same
            // set.
            grid.SetTile(row, column, BundleTileType::ColorClear);
        }
    }
    _lstLinkBundle.push_back(std::move(region));
}

// Three-way result with the larger region first: 9 cells against 6 gives -1. The caller must
// compare it with zero to get the ordering std::stable_sort needs.
int PhaseInfo::SortBundleColorCandyCount(const BundleData& a, const BundleData& b) {
    if (a.GetCandyCount() > b.GetCandyCount()) return -1;
    if (a.GetCandyCount() < b.GetCandyCount()) return 1;
    return 0;
}

namespace {

// The bundle colours of a region: every colour with at least the bundle size of cells, in the
// counts' order, then the same with the threshold one to four lower, while bundles remain. A
// colour may be chosen in several passes.
std::vector<ColorType> ChooseBundleColors(const BundleData& region) {
    std::vector<ColorType> colours;
    int left = region._bundleCount;
    for (int lower = 0; lower <= 4 && left > 0; ++lower) {
        // The counts are not lowered between passes. With a bundle size of 5, two bundles and a
        // single colour of 4 cells, pass 0 takes nothing, and passes 1 and 2 each take that
        // colour.
        for (const auto& [colour, count] : region._dicColorCount) {
            if (left <= 0) break;
            if (count < region._bundleSize - lower) continue;
            colours.push_back(colour);
            --left;
        }
    }
    return colours;
}

}  // namespace

void PhaseInfo::MakeBundle(std::vector<GenerateCandyData>& lstGenerate, int candyRowCount,
                           int candyColumnCount, engine::Random& random) {
    // The early returns come before the lists are cleared, so a call without a generator, settings
    // or a board size leaves both the pieces and the earlier grids as they were.
    if (!_pCandyGenerator) return;
    const std::vector<BundleToolData>& settings = _pCandyGenerator->GetListBundleBaseData();
    if (settings.empty() || candyRowCount <= 0 || candyColumnCount <= 0) return;
    // A rebuilt board starts from fresh grids.
    _lstGenerateBundle.clear();
    _lstLinkBundle.clear();

    for (const BundleToolData& setting : settings)
        AddGenerateBundle(setting._id, candyRowCount, candyColumnCount);
    // Holds pointers into lstGenerate, so that vector must not grow or shrink until the colours
    // are written back below.
    std::map<std::pair<int, int>, GenerateCandyData*> drawn;
    for (GenerateCandyData& piece : lstGenerate) {
        if (piece.candyType != CandyType::CandyType_Color) continue;
        const int id = GetFixedGenerateID(piece.row, piece.column);
        const bool wanted = std::any_of(settings.begin(), settings.end(),
                                        [id](const BundleToolData& setting) { return setting._id == id; });
        if (!wanted) continue;
        SetGenerateBundle(id, piece.row, piece.column, BundleTileType::Color, piece.colorType);
        // If two pieces name one cell, emplace keeps the first, and that is the one recoloured
        // later.
        drawn.emplace(std::pair{piece.row, piece.column}, &piece);
    }

    // One region per 4-connected set of marked cells of a preset.
    for (BundleData& grid : _lstGenerateBundle) {
        for (int row = 0; row < candyRowCount; ++row) {
            for (int column = 0; column < candyColumnCount; ++column) {
                // Each set passes from Color to ColorOn to ColorClear before the scan moves on, so
                // every set is met as Color once, at its first cell in row order.
                if (grid.GetTile(row, column) != BundleTileType::Color) continue;
                grid.SetTile(row, column, BundleTileType::ColorOn);
                FindLinkColor(grid, row, column);
                CreateLineBundle(grid, candyRowCount, candyColumnCount);
            }
        }
    }

    // Regions smaller than the largest bundle size are dropped, their cells unmarked.
    int largest = 0;
    for (const BundleToolData& setting : settings)
        largest = std::max(largest, setting._bundleSize);
    // The limit is the largest size over all settings, whatever preset a region belongs to: with
    // sizes 4 and 6, a region of 5 cells goes.
    std::erase_if(_lstLinkBundle, [&](const BundleData& region) {
        if (region.GetCandyCount() >= largest) return false;
        for (BundleData& grid : _lstGenerateBundle)
            if (grid._generateId == region._generateId) grid.RemoveTile(region._lstCandyData);
        return true;
    });
    // Equal regions keep the order in which they were found, so the random draws below follow a
    // fixed order of regions.
    std::stable_sort(
        _lstLinkBundle.begin(), _lstLinkBundle.end(),
        [](const BundleData& a, const BundleData& b) { return SortBundleColorCandyCount(a, b) < 0; });

    // Bundles are handed out in whole passes over the regions of each setting's preset.
    for (const BundleToolData& setting : settings) {
        // A pass is never cut short, so left may end below zero: 4 bundles over 3 regions take two
        // passes and give each region 2, six in all. Without a region for the preset, found stays
        // false and ends the loop.
        int left = setting._bundleCount;
        while (left >= 1) {
            bool found = false;
            for (BundleData& region : _lstLinkBundle) {
                if (region._generateId != setting._id) continue;
                region._bundleSize = setting._bundleSize;
                ++region._bundleCount;
                --left;
                found = true;
            }
            if (!found) break;
        }
    }

    for (BundleData& region : _lstLinkBundle) {
        const auto presetGrid =
            std::find_if(_lstGenerateBundle.begin(), _lstGenerateBundle.end(),
                         [&](const BundleData& grid) { return grid._generateId == region._generateId; });
        if (presetGrid == _lstGenerateBundle.end()) continue;
        for (const ColorType colour : ChooseBundleColors(region)) {
            if (region._lstCandyData.empty()) break;
            const size_t pick =
                static_cast<size_t>(random.Range(0, static_cast<int>(region._lstCandyData.size())));
            const CandySmall start = region._lstCandyData[pick];
            // The start cell leaves the list, so no later bundle of this region draws it from
            // there again.
            region._lstCandyData.erase(region._lstCandyData.begin() + static_cast<std::ptrdiff_t>(pick));
            region.SetCandyData(start._x, start._y, colour, region._bundleSize, *presetGrid, random);
        }
        // The colours left are shuffled over the cells no bundle painted.
        std::vector<ColorType> pool;
        // A negative count is raised to zero, as the cast to size_t would turn it into a huge
        // number of copies.
        for (const auto& [colour, count] : region._dicColorCount)
            pool.insert(pool.end(), static_cast<size_t>(std::max(count, 0)), colour);
        for (int column = 0; column < candyColumnCount; ++column) {
            for (int row = 0; row < candyRowCount; ++row) {
                const BundleTileType tile = region.GetTile(row, column);
                if (tile != BundleTileType::ColorChange && tile != BundleTileType::Color) continue;
                const auto piece = drawn.find({row, column});
                if (piece == drawn.end()) continue;
                // Cells painted by a bundle take the painted colour and the bundle flag. The
                // others draw from the pool without putting back, and once it is empty a piece
                // keeps the colour it came with.
                if (tile == BundleTileType::ColorChange) {
                    piece->second->colorType = region.GetPaintedColor(row, column);
                    piece->second->bundle = true;
                } else if (!pool.empty()) {
                    const size_t pick = static_cast<size_t>(random.Range(0, static_cast<int>(pool.size())));
                    piece->second->colorType = pool[pick];
                    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
                }
            }
        }
    }
}
