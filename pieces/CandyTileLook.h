#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

class Candy;
class ColorCandy;
enum class ColorType : int;
enum class CandyType : int;
namespace engine::anim {
class Renderer;
class SkeletonAnimation;
}  // namespace engine::anim
namespace engine::ui {
class Tile;
}

// What a piece looks like where no art ships: a rounded tile in the piece's colour with a short
// mark for its kind and layers, drawn a little inside its cell. It follows the piece's data once
// a frame (kind, colour, ice and pretzel layers, visibility, depth class), so every change the
// board makes shows without the piece code calling it. Art named after the piece's sprite is
// drawn instead when the content folder has it; a layered blocker's art is named after its level
// too (LayerArtName), so that each layer lost shows.
class CandyTileLook : public engine::Component {
public:
    static constexpr int kTileWidth = 60;
    static constexpr int kTileHeight = 64;

    // Adds the tile widget and this look to a piece's object.
    static CandyTileLook* AttachTo(engine::GameObject* object);

    // The tile's colour for a piece colour (a light grey for pieces without one).
    static engine::Color ColorOf(ColorType color);
    // The mark drawn on a tile: the kind's short name, its level or state ("barrel 2", "oven
    // open"), then its layers ("ice 2", "pretzel 1").
    static std::string MarkOf(CandyType kind, int iceCount, int prezelCount, const std::string& state = "");

    // The levels of a blocker whose picture shows its layers left (a crack for each one lost):
    // its state level from `first` to `last`; none (first > last) for other kinds.
    struct LayerLevels {
        int first = 0;
        int last = -1;
        bool Has(int level) const { return level >= first && level <= last; }
    };
    static LayerLevels LayerLevelsOf(CandyType kind);
    // The picture of a layered blocker at a level: "<sprite>_lv<level>".
    static std::string LayerArtName(const std::string& sprite, int level);

    // A layer drawn over a piece (its ice, its pretzel): the skeleton covers the piece's cell, and
    // its renderer draws at the sorting order on the sorting layer of the piece's panel, so that it
    // lies over its piece and under the pieces that act or fly.
    static void FitOverlay(engine::anim::SkeletonAnimation* skeleton);
    static void SortOverlay(engine::anim::Renderer* renderer, int sortingOrder);

    // Reads the piece now (also called once a frame).
    void Refresh();

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<Candy> _candy;
    // The same piece when it is a plain candy (its group mark), found once.
    engine::Ref<ColorCandy> _plain;
    engine::Ref<engine::ui::Tile> _tile;
    // What the mark was last made from (kind, ice, pretzel); -1 before the first.
    int _markKind = -1;
    int _markIce = -1;
    int _markPrezel = -1;
    std::string _markState;
    int _markGroup = -1;
    // What the art name was last made from (the piece's sprite and its level).
    std::string _artSprite;
    int _artLevel = -1;
    // The tile colour of the piece colour read last.
    bool _hasColor = false;
    ColorType _colorType{};
    engine::Color _color;
};
