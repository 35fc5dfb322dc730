/*
 * Finds a route between two cells and works out how long a walk along it takes. The phase overload
 * of Init turns the board into a walkable test for the grid overload, which rebuilds the tiles and
 * runs Search, MakePath and Straighten in that order, since each works on what the one before left
 * in the members. Search leaves back links in mapData, which MakePath copies out into _path. The
 * open and closed lists point into mapData, so it must not be resized during a search.
 */
#include "pieces/PathFinding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "board/PhaseState.h"
#include "pieces/Candy.h"

namespace {

float Manhattan(Point a, Point b) {
    return static_cast<float>(std::abs(a.x - b.x) + std::abs(a.y - b.y));
}

}  // namespace

void PathFinding::Init(const PhaseState* phase, const Candy* start, const Candy* end) {
    // Emptied before the null check, so a missing argument gives an empty route and not the last
    // one.
    _path.clear();
    if (!phase || !start || !end) return;
    // The window ends just before the maximum: a first column of 9 and a maximum of 18 give 9
    // columns, 9 to 17.
    const int first = std::max(phase->GetEnableColumnCount(), 0);
    const int height = std::max(phase->GetEnableColumnMaxCount() - first, 0);
    const ColorType color = end->GetColorType();
    Init(phase->GetCandyRowCount(), height, first,
         [phase, color](int row, int column) {
             const Candy* candy = phase->GetCandy(row, column);
             return candy && candy->GetCandyType() == CandyType::CandyType_Color &&
                    candy->GetColorType() == color;
         },
         {start->GetRow(), start->GetColumn()}, {end->GetRow(), end->GetColumn()});
}

void PathFinding::Init(int width, int height, int firstColumn,
                       const std::function<bool(int row, int column)>& walkable, Point start, Point end) {
    _openList.clear();
    _closeList.clear();
    _path.clear();
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    _firstColumn = firstColumn;
    // Replaces every tile, so no cost or link survives from an earlier search. Routes copied out
    // before hold nextTile pointers into the old grid, which must not be followed after this.
    mapData.assign(static_cast<size_t>(_width * _height), CatTile{});
    for (int gridColumn = 0; gridColumn < _height; ++gridColumn) {
        for (int row = 0; row < _width; ++row) {
            CatTile* tile = Tile(row, gridColumn);
            // _index keeps the board column, while Tile counts from the window's start, so lookups
            // subtract _firstColumn.
            tile->_index = {row, gridColumn + firstColumn};
            tile->_type =
                walkable && walkable(row, gridColumn + firstColumn) ? TILE_TYPE::RAND : TILE_TYPE::WALL;
        }
    }
    _startPoint = CatTile{};
    _startPoint._index = start;
    _endPoint = CatTile{};
    _endPoint._index = end;
    Search();
    MakePath();
    Straighten();
}

CatTile* PathFinding::Tile(int row, int gridColumn) {
    if (row < 0 || gridColumn < 0 || row >= _width || gridColumn >= _height) return nullptr;
    return &mapData[static_cast<size_t>(gridColumn * _width + row)];
}

void PathFinding::Search() {
    const Point end = _endPoint._index;
    CatTile* first = Tile(_startPoint._index.x, _startPoint._index.y - _firstColumn);
    // A start outside the window leaves every tile unlinked. The start tile's own type is not
    // tested.
    if (!first) return;
    first->g = 0.0f;
    first->h = Manhattan(end, _startPoint._index);
    first->f = first->g + first->h;
    _openList.push_back(first);
    // Reaching the end does not stop the loop; it runs until every tile connected to the start is
    // closed.
    while (!_openList.empty()) {
        auto best = _openList.begin();
        for (auto it = _openList.begin(); it != _openList.end(); ++it)
            if ((*it)->f < (*best)->f) best = it;
        CatTile* current = *best;
        _openList.erase(best);
        _closeList.push_back(current);
        for (const DirectionTile& direction : _directions) {
            CatTile* next = Tile(current->_index.x + direction.point.x,
                                 current->_index.y + direction.point.y - _firstColumn);
            if (!next || next->_type == TILE_TYPE::WALL) continue;
            if (std::find(_closeList.begin(), _closeList.end(), next) != _closeList.end()) continue;
            if (std::find(_openList.begin(), _openList.end(), next) != _openList.end()) {
                // A waiting tile is relinked only when the way through the current tile is
                // shorter; h depends on the cell alone and stays.
                if (next->g > current->g + 1.0f) {
                    next->g = current->g + direction.weight;
                    next->f = next->g + next->h;
                    next->nextTile = current;
                }
                continue;
            }
            next->g = current->g + direction.weight;
            next->h = Manhattan(end, next->_index);
            next->f = next->g + next->h;
            next->nextTile = current;
            _openList.push_back(next);
        }
    }
}

void PathFinding::MakePath() {
    const CatTile* end = Tile(_endPoint._index.x, _endPoint._index.y - _firstColumn);
    const bool startsThere = _endPoint._index == _startPoint._index;
    if (!end || (!end->nextTile && !startsThere)) {
        // Never reached: the end tile alone.
        _path.push_back(end ? *end : _endPoint);
        return;
    }
    // The links lead from the end back to the start, which has none, so the list is turned round
    // afterwards.
    for (const CatTile* tile = end; tile; tile = tile->nextTile)
        _path.push_back(*tile);
    std::reverse(_path.begin(), _path.end());
}

void PathFinding::Straighten() {
    // Each pass drops one middle tile and scans again from the front: (1,1) (1,2) (1,3) (2,3)
    // becomes (1,1) (1,3) (2,3).
    for (int passes = 1000; passes-- >= -1;) {
        bool removed = false;
        for (size_t i = 0; i + 2 < _path.size(); ++i) {
            const Point a = _path[i]._index;
            const Point b = _path[i + 1]._index;
            const Point c = _path[i + 2]._index;
            if ((a.x == b.x && b.x == c.x) || (a.y == b.y && b.y == c.y)) {
                _path.erase(_path.begin() + static_cast<std::ptrdiff_t>(i + 1));
                removed = true;
                break;
            }
        }
        if (!removed) break;
    }
}

int PathFinding::RouteLength(const std::vector<CatTile>& route) {
    int length = 0;
    // Written as i + 1 < size so an empty route gives 0 and does not wrap round.
    for (size_t i = 0; i + 1 < route.size(); ++i)
        length += std::abs(route[i + 1]._index.x - route[i]._index.x) +
                  std::abs(route[i + 1]._index.y - route[i]._index.y);
    return length;
}

float PathFinding::WalkSeconds(const std::vector<CatTile>& route) {
    // A length of 0 takes no time, 5 takes about 0.42 seconds and 10 takes 0.45.
    const float m = static_cast<float>(std::min(RouteLength(route), 15));
    return 0.45f * (1.0f - std::pow(0.1f * m - 1.0f, 4.0f));
}
