#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::ui {
class Sprite;
}

// One floor tile object under a phase's back-tile container: a sprite stretched over a
// rectangle of board cells, rows _row .. _row + _widthSize - 1 and columns _column ..
// _column + _heightSize - 1, centred on it (_widthSize x 66 wide, _heightSize x 70 high). Tile
// objects come from the pool "TileMap" and go back to it when the phase is cleared.
class IngameTileMap : public engine::Component {
public:
    // Makes the "TileMap" object: a sprite and this component (switched on, under parent).
    static engine::GameObject* MakeObject(engine::GameObject* parent);

    void Awake() override;
    // A pooled tile starts with its size and place at 0.
    void OnEnable() override;

    int widhtSize() const { return _widthSize; }
    int heightSize() const { return _heightSize; }
    int row() const { return _row; }
    int column() const { return _column; }
    void SetColumn(int column) { _column = column; }
    // Sets the left row (the name is the system's own).
    void SetColum(int colum) { _row = colum; }
    void SetWidthCount(int width) { _widthSize = width; }
    void SetHeightCount(int height) { _heightSize = height; }
    void PlusWidht() { ++_widthSize; }
    void PlusHeight() { ++_heightSize; }
    // The sprite's name; nothing without a sprite.
    void SetSpriteName(const std::string& spriteName);
    engine::ui::Sprite* GetSpriteTileMap() const { return _spImage.get(); }
    // Places the object at the centre of board cell (x, y), one cell in size.
    void SetTilePosition(int x, int y);
    // Sizes the sprite to the rectangle and centres the object on it.
    void RePosition();

    static constexpr float kCellWidth = 66.0f;
    static constexpr float kCellHeight = 70.0f;

private:
    engine::Ref<engine::ui::Sprite> _spImage;
    int _widthSize = 0;
    int _heightSize = 0;
    int _row = 0;
    int _column = 0;
};
