#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "pieces/CatTile.h"

class Candy;
class PhaseState;

// The cat's route search over the enabled window: a tile is walkable when its cell holds a plain
// candy of the end piece's colour. A best-first search by f = g + h (Manhattan h, the first open
// tile among equals, neighbours right, left, up, down) from the start cell; the route runs from
// start to end through the tiles each was reached from, and is straightened to its ends and
// corners. An end the search never reaches gives a route of the end tile alone.
class PathFinding : public engine::Component {
public:
    // Searches from the start piece's cell to the end piece's cell on the phase's window.
    void Init(const PhaseState* phase, const Candy* start, const Candy* end);
    // The same search on a grid of width rows and height columns from column firstColumn up.
    void Init(int width, int height, int firstColumn,
              const std::function<bool(int row, int column)>& walkable, Point start, Point end);
    const std::vector<CatTile>& GetPath() const { return _path; }
    const CatTile& startPoint() const { return _startPoint; }
    const CatTile& endPoint() const { return _endPoint; }

    // The Manhattan length of the route's segments.
    static int RouteLength(const std::vector<CatTile>& route);
    // Seconds of the cat's walk along a route: 0.45 x (1 - (0.1 m - 1)^4), m the length up to 15.
    static float WalkSeconds(const std::vector<CatTile>& route);

private:
    CatTile* Tile(int row, int gridColumn);
    void Search();
    void MakePath();
    void Straighten();

    CatTile _startPoint;
    CatTile _endPoint;
    std::vector<CatTile> mapData;
    std::vector<CatTile*> _openList;
    std::vector<CatTile*> _closeList;
    std::vector<CatTile> _path;
    int _width = 0;
    int _height = 0;
    int _firstColumn = 0;
    static constexpr std::array<DirectionTile, 4> _directions = {
        {{{1, 0}, 1.0f}, {{-1, 0}, 1.0f}, {{0, 1}, 1.0f}, {{0, -1}, 1.0f}}};
};
