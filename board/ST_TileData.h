#pragma once

#include <array>
#include <string>
#include <vector>

#include "board/IngameTileMap.h"
#include "engine/scene/Object.h"

// One cell of a phase's floor grid (the board with a one-cell margin): whether it is floor,
// which of its eight neighbours are, the floor sprites it shows and the tile object that shows
// them (shared with the cells merged into it; never owned).
class ST_TileData {
public:
    // The floor's sprite names.
    static constexpr const char* kTileBack = "tile_back";
    static constexpr const char* kTileCorner1 = "tile_corner_1";
    static constexpr const char* kTileCorner2 = "tile_corner_2";
    static constexpr const char* kTileCorner3 = "tile_corner_3";
    static constexpr const char* kTileCorner4 = "tile_corner_4";
    // "tile_" followed by the floor flags above, below, left and right ("tile_0011").
    static std::string SideSpriteName(bool above, bool below, bool left, bool right);

    void Init(int row, int column, bool isTile);
    // Neighbour flag at row offset x and column offset y (each -1, 0 or +1).
    void SetExsitTile(int x, int y, bool tile);
    bool GetExsitTile(int x, int y) const;
    // Fills the sprite list from the floor flags.
    void MakeSpritName();
    // The name at index; empty when the list is shorter.
    std::string GetSpriteName(size_t index) const;
    const std::vector<std::string>& GetSpriteNames() const { return _lstSpriteName; }

    bool drawTile() const { return _drawTile; }
    void drawTile(bool value) { _drawTile = value; }
    IngameTileMap* GetUITileMap() const { return _UITileMap.get(); }
    void SetUITimeMap(IngameTileMap* tileMap) { _UITileMap = tileMap; }
    // Forwarded to the cell's tile object; nothing without one.
    void PlusWidht();
    void PlusHeight();
    void RePosition();
    // The size of the cell's tile object; 0 without one.
    int GetWidthSize() const;
    int GetHeightSize() const;

    int GetRow() const { return _row; }
    int GetColumn() const { return _column; }
    bool IsTile() const { return _isTile; }

private:
    int _row = 0;
    int _column = 0;
    bool _isTile = false;
    std::array<std::array<bool, 3>, 3> _arrExsitTile{};
    std::vector<std::string> _lstSpriteName;
    bool _drawTile = false;
    engine::Ref<IngameTileMap> _UITileMap;
};
