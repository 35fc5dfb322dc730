/*
 * Builds the floor tile objects and fits their sprites to rectangles of board cells. The setters
 * in the header only store a tile's cell and size; RePosition turns them into a sprite size and a
 * centre, so it has to run after the last of them.
 */
#include "board/IngameTileMap.h"

#include "board/IngameObjectFileName.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"

engine::GameObject* IngameTileMap::MakeObject(engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Create(IngameObjectFileName::cTileMap, parent);
    // The sprite goes on first because Awake of the tile component looks it up on the same object.
    auto* sprite = object->AddComponent<engine::ui::Sprite>();
    sprite->SetAtlas("IngameTile");
    sprite->SetDimensions(static_cast<int>(kCellWidth), static_cast<int>(kCellHeight));
    object->AddComponent<IngameTileMap>();
    return object;
}

void IngameTileMap::Awake() {
    _spImage = gameObject()->GetComponent<engine::ui::Sprite>();
}

// PlusWidht and PlusHeight count up from the stored size, so a reused tile must not keep its old
// one.
void IngameTileMap::OnEnable() {
    _widthSize = 0;
    _heightSize = 0;
    _row = 0;
    _column = 0;
}

void IngameTileMap::SetSpriteName(const std::string& spriteName) {
    if (engine::ui::Sprite* sprite = _spImage.get()) sprite->SetSpriteName(spriteName);
}

void IngameTileMap::SetTilePosition(int x, int y) {
    gameObject()->SetLocalPosition({static_cast<float>(x) * kCellWidth + kCellWidth * 0.5f,
                                    static_cast<float>(y) * kCellHeight + kCellHeight * 0.5f, 0.0f});
}

void IngameTileMap::RePosition() {
    if (engine::ui::Sprite* sprite = _spImage.get())
        sprite->SetDimensions(_widthSize * static_cast<int>(kCellWidth),
                              _heightSize * static_cast<int>(kCellHeight));
    // The centre of the first cell, moved half a cell for each further one: row 2 with width 3
    // gives 165 + 2 × 33 = 231, the middle of 132 to 330.
    float x = static_cast<float>(_row) * kCellWidth + kCellWidth * 0.5f;
    if (_widthSize >= 2) x += static_cast<float>(_widthSize - 1) * 33.0f;
    float y = static_cast<float>(_column) * kCellHeight + kCellHeight * 0.5f;
    if (_heightSize >= 2) y += static_cast<float>(_heightSize - 1) * 35.0f;
    gameObject()->SetLocalPosition({x, y, 0.0f});
}
