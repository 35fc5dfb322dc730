/*
 * Holds one floor-grid cell's neighbour flags and turns them into sprite names. Init resets the
 * cell, SetExsitTile fills the flags, and MakeSpritName must run after both, since it reads them
 * once and stores the result. The size and layout calls go to the linked tile object.
 */
#include "board/ST_TileData.h"

#include "board/IngameTileMap.h"

std::string ST_TileData::SideSpriteName(bool above, bool below, bool left, bool right) {
    std::string name = "tile_";
    for (bool floor : {above, below, left, right})
        name += floor ? '1' : '0';
    return name;
}

void ST_TileData::Init(int row, int column, bool isTile) {
    _row = row;
    _column = column;
    _isTile = isTile;
    _arrExsitTile = {};
    _lstSpriteName.clear();
    _drawTile = false;
    _UITileMap.reset();
}

void ST_TileData::SetExsitTile(int x, int y, bool tile) {
    // Offsets run from -1 to 1 and are stored at 0 to 2, so (1, -1) lands in slot [2][0]; others
    // are ignored.
    if (x < -1 || x > 1 || y < -1 || y > 1) return;
    _arrExsitTile[static_cast<size_t>(x + 1)][static_cast<size_t>(y + 1)] = tile;
}

bool ST_TileData::GetExsitTile(int x, int y) const {
    if (x < -1 || x > 1 || y < -1 || y > 1) return false;
    return _arrExsitTile[static_cast<size_t>(x + 1)][static_cast<size_t>(y + 1)];
}

void ST_TileData::MakeSpritName() {
    _lstSpriteName.clear();
    if (_isTile) {
        _lstSpriteName.emplace_back(kTileBack);
        return;
    }
    const auto e = [this](int dr, int dc) { return GetExsitTile(dr, dc); };
    // A corner shows only when the diagonal is floor and both sides touching it are not.
    if (e(1, 1) && !e(0, 1) && !e(1, 0)) _lstSpriteName.emplace_back(kTileCorner2);
    if (e(1, -1) && !e(1, 0) && !e(0, -1)) _lstSpriteName.emplace_back(kTileCorner4);
    if (e(-1, -1) && !e(-1, 0) && !e(0, -1)) _lstSpriteName.emplace_back(kTileCorner3);
    if (e(-1, 1) && !e(-1, 0) && !e(0, 1)) _lstSpriteName.emplace_back(kTileCorner1);
    // Column offsets give above and below, row offsets left and right: floor only at row +1 yields
    // "tile_0001".
    if (e(0, 1) || e(0, -1) || e(-1, 0) || e(1, 0))
        _lstSpriteName.push_back(SideSpriteName(e(0, 1), e(0, -1), e(-1, 0), e(1, 0)));
}

std::string ST_TileData::GetSpriteName(size_t index) const {
    return index < _lstSpriteName.size() ? _lstSpriteName[index] : std::string();
}

void ST_TileData::PlusWidht() {
    if (IngameTileMap* tile = _UITileMap.get()) tile->PlusWidht();
}

void ST_TileData::PlusHeight() {
    if (IngameTileMap* tile = _UITileMap.get()) tile->PlusHeight();
}

void ST_TileData::RePosition() {
    if (IngameTileMap* tile = _UITileMap.get()) tile->RePosition();
}

int ST_TileData::GetWidthSize() const {
    const IngameTileMap* tile = _UITileMap.get();
    return tile ? tile->widhtSize() : 0;
}

int ST_TileData::GetHeightSize() const {
    const IngameTileMap* tile = _UITileMap.get();
    return tile ? tile->heightSize() : 0;
}
