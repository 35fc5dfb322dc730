/*
 * Turns a piece's current data into what its tile shows: a colour, a depth, a short text mark and
 * an art name. AttachTo puts the tile and the look on the piece's object, Awake finds the
 * components, and from then on each LateUpdate runs Refresh, which pulls everything from the piece
 * and pushes it to the tile. Refresh keeps the inputs it last used, so the colour lookup and the
 * mark and art strings are redone on a change, while alpha and depth are written on every pass.
 * The static helpers hold no state, and the two overlay helpers work on a skeleton and a renderer
 * passed in.
 */
#include "pieces/CandyTileLook.h"

#include "core/IngameConstData.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Tile.h"
#include "pieces/Candy.h"
#include "pieces/ColorCandy.h"

namespace {

// The group mark a plain candy shows (what its group would become).
const char* GroupMark(SumCandyType mark) {
    switch (mark) {
        case SumCandyType::Butter:
            return "butter";
        case SumCandyType::Fork:
            return "fork";
        case SumCandyType::Bomb:
            return "bomb";
        case SumCandyType::Balloon:
            return "balloon";
        // An empty string rather than null, because Refresh builds a std::string straight from the
        // result, and that must not be given a null pointer.
        default:
            return "";
    }
}

// The empty string and null mean different things here. CandyType_Color gives "", a known kind
// that needs no word, while a kind not listed gives null, which MarkOf replaces with the kind's
// number. Words are not unique ("barrel" and "balloon" each stand for two kinds), so a mark cannot
// be turned back into a kind.
const char* KindMark(CandyType kind) {
    switch (kind) {
        case CandyType::CandyType_Color:
            return "";
        case CandyType::CandyType_StandColor:
            return "lamp";
        case CandyType::CandyType_GlassCup:
            return "cup";
        case CandyType::CandyType_Twice:
            return "x2";
        case CandyType::CandyType_ColorBox:
            return "barrel";
        case CandyType::CandyType_FixedCandy:
            return "fixed";
        case CandyType::CandyType_Box:
            return "barrel";
        case CandyType::CandyType_Rock:
            return "rock";
        case CandyType::CandyType_Honey:
            return "hive";
        case CandyType::CandyType_Jewel:
            return "jewel";
        case CandyType::CandyType_Carrot:
            return "carrot";
        case CandyType::CandyType_Bamboo:
            return "bamboo";
        case CandyType::CandyType_BeachVolleyball:
            return "ball";
        case CandyType::CandyType_Corn:
            return "corn";
        case CandyType::CandyType_Flower:
            return "flower";
        case CandyType::CandyType_Pumpkin:
            return "pumpkin";
        case CandyType::CandyType_Windmill:
            return "mill";
        case CandyType::CandyType_Cheese:
            return "cheese";
        case CandyType::CandyType_Clam:
            return "clam";
        case CandyType::CandyType_Oven:
            return "oven";
        case CandyType::CandyType_Pierrot:
            return "pierrot";
        case CandyType::CandyType_HotAirBalloon:
            return "balloon";
        case CandyType::CandyType_BadBlock:
            return "bad";
        case CandyType::CandyType_Octopus:
            return "octo";
        case CandyType::CandyType_Monster_SnowMan:
            return "yeti";
        case CandyType::CandyType_NewSnowman:
            return "snowman";
        case CandyType::CandyType_NewBigSnowman:
            return "big snowman";
        case CandyType::CandyType_ColorMonster_Jack:
            return "jack";
        case CandyType::CandyType_ColorMonster_Eater:
            return "eater";
        case CandyType::CandyType_Slime:
            return "slime";
        case CandyType::CandyType_Dice:
            return "die";
        case CandyType::CandyType_DarkDice:
            return "dark die";
        case CandyType::CandyType_RescueCandy:
            return "rescue";
        case CandyType::CandyType_RescueCandyInCage:
            return "cage";
        case CandyType::CandyType_RescueKey:
            return "key";
        case CandyType::CandyType_PopcornBox:
            return "popcorn";
        case CandyType::CandyType_Bomb:
            return "bomb";
        case CandyType::CandyType_WidthDestroyer:
            return "line H";
        case CandyType::CandyType_HeightDestroyer:
            return "line V";
        case CandyType::CandyType_TopDestroyer:
            return "up";
        case CandyType::CandyType_RightDestroyer:
            return "right";
        case CandyType::CandyType_BottomDestroyer:
            return "down";
        case CandyType::CandyType_LeftDestroyer:
            return "left";
        case CandyType::CandyType_3LineDestroyer:
            return "3 lines";
        case CandyType::CandyType_Butterfly:
            return "butterfly";
        case CandyType::Fusion_WidthFlying:
            return "butterfly H";
        case CandyType::Fusion_HeightFlying:
            return "butterfly V";
        case CandyType::Fusion_FlyingBomb:
            return "butterfly bomb";
        case CandyType::CandyType_Balloon:
            return "balloon";
        default:
            return nullptr;
    }
}

}  // namespace

// Returns null for a null object. The piece's Candy component has to be on the object by the time
// Awake runs, since that is where it is looked up; without it Refresh returns early and the tile
// is left untouched.
CandyTileLook* CandyTileLook::AttachTo(engine::GameObject* object) {
    if (!object) return nullptr;
    // The tile is added before the look so that Awake can find it however early it runs.
    auto* tile = object->AddComponent<engine::ui::Tile>();
    tile->SetDimensions(kTileWidth, kTileHeight);
    return object->AddComponent<CandyTileLook>();
}

// Every colour is opaque; Refresh sets the alpha on its own copy to show or hide the piece.
engine::Color CandyTileLook::ColorOf(ColorType color) {
    switch (color) {
        case ColorType::ColorType_Green:
            return {0.30f, 0.75f, 0.30f, 1.0f};
        case ColorType::ColorType_Purple:
            return {0.60f, 0.35f, 0.80f, 1.0f};
        case ColorType::ColorType_Red:
            return {0.90f, 0.22f, 0.22f, 1.0f};
        case ColorType::ColorType_Orenge:
            return {0.98f, 0.55f, 0.70f, 1.0f};
        case ColorType::ColorType_Yellow:
            return {0.97f, 0.85f, 0.25f, 1.0f};
        case ColorType::ColorType_Blue:
            return {0.25f, 0.50f, 0.92f, 1.0f};
        default:
            return {0.78f, 0.78f, 0.80f, 1.0f};
    }
}

std::string CandyTileLook::MarkOf(CandyType kind, int iceCount, int prezelCount, const std::string& state) {
    const char* known = KindMark(kind);
    // A kind without a word shows as its enum number, so a new kind is still recognisable on the
    // board before it gets an entry in KindMark.
    std::string mark = known ? known : std::to_string(static_cast<int>(kind));
    // The space goes in only when something is already there, so a plain candy's mark does not
    // start with a blank. A CandyType_Box with state "3", two ice layers and one pretzel layer
    // gives "barrel 3 ice 2 pretzel 1"; a plain candy with the same ice alone gives "ice 2".
    const auto add = [&mark](const std::string& part) {
        if (!mark.empty()) mark += ' ';
        mark += part;
    };
    if (!state.empty()) add(state);
    if (iceCount > 0) add("ice " + std::to_string(iceCount));
    if (prezelCount > 0) add("pretzel " + std::to_string(prezelCount));
    return mark;
}

CandyTileLook::LayerLevels CandyTileLook::LayerLevelsOf(CandyType kind) {
    switch (kind) {
        case CandyType::CandyType_Box:     // barrel: 3, 2, 1 layers left
        case CandyType::CandyType_Bamboo:  // segments left
        case CandyType::CandyType_Corn:    // damage stage 1, 2, 3
            return {1, 3};
        case CandyType::CandyType_Honey:  // hit points 2, 1
            return {1, 2};
        case CandyType::CandyType_Carrot:  // in its pot 0, out 1
            return {0, 1};
        // The default range is 0 to -1, so Has is false for every level, 0 included, and the art
        // keeps the bare sprite name.
        default:
            return {};
    }
}

// Does no range check of its own; Refresh asks LayerLevels::Has first.
std::string CandyTileLook::LayerArtName(const std::string& sprite, int level) {
    return sprite + "_lv" + std::to_string(level);
}

void CandyTileLook::FitOverlay(engine::anim::SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    constexpr float kHalfWidth = IngameConstData::cCandyWidth * 0.5f;
    constexpr float kHalfHeight = IngameConstData::cCandyHeight * 0.5f;
    // Two opposite corners, centred on the object's origin, are enough to span a full cell.
    skeleton->meshVertices = {{-kHalfWidth, -kHalfHeight, 0.0f}, {kHalfWidth, kHalfHeight, 0.0f}};
}

void CandyTileLook::SortOverlay(engine::anim::Renderer* renderer, int sortingOrder) {
    if (!renderer) return;
    renderer->sortingOrder = sortingOrder;
    // With no panel found the sorting layer stays as it was, though the order above is already
    // set.
    if (const engine::ui::Panel* panel = engine::ui::Panel::Find(renderer->gameObject()))
        renderer->sortingLayerName = panel->sortingLayerName;
}

void CandyTileLook::Awake() {
    _candy = gameObject()->GetComponent<Candy>();
    // Null for any piece that is not a ColorCandy, which Refresh reads as having no group.
    _plain = dynamic_cast<ColorCandy*>(_candy.get());
    _tile = gameObject()->GetComponent<engine::ui::Tile>();
}

void CandyTileLook::LateUpdate() {
    Refresh();
}

void CandyTileLook::Refresh() {
    const Candy* candy = _candy.get();
    engine::ui::Tile* tile = _tile.get();
    if (!candy || !tile) return;
    const CandyType kind = candy->GetCandyType();
    const bool shown =
        candy->IsVisible() && kind != CandyType::CandyType_Empty && kind != CandyType::CandyType_NonVisible;
    // The colour is worked out again only when the piece's colour changes.
    const ColorType colorType = candy->GetColorType();
    // The flag forces the first lookup: _colorType starts at zero, so comparing alone could take a
    // piece of that value as unchanged and leave _color unset.
    if (!_hasColor || colorType != _colorType) {
        _colorType = colorType;
        _color = ColorOf(colorType);
        _hasColor = true;
    }
    // Alpha is changed on a copy, so hiding a piece does not spoil the cached colour it needs when
    // shown again.
    engine::Color color = _color;
    color.a = shown ? 1.0f : 0.0f;
    tile->SetColor(color);
    // Moving and acting pieces draw over the resting ones, as their depth class says.
    tile->depth = candy->GetSortingOrder();
    std::string state = candy->GetStateWord();
    // A state word wins over the level. A negative level means there is nothing to show, but 0
    // counts, so a carrot at level 0 without a word reads "carrot 0".
    if (state.empty() && candy->GetStateLevel() >= 0) state = std::to_string(candy->GetStateLevel());
    const ColorCandy* plain = _plain.get();
    const int group = plain ? static_cast<int>(plain->GetSumCandyType()) : -1;
    // Everything the mark is built from must be compared here; an input left out would leave the
    // old text on the tile when it alone changes.
    if (static_cast<int>(kind) != _markKind || candy->GetIceCount() != _markIce ||
        candy->GetPrezelCount() != _markPrezel || state != _markState || group != _markGroup) {
        _markKind = static_cast<int>(kind);
        _markIce = candy->GetIceCount();
        _markPrezel = candy->GetPrezelCount();
        // The state is moved only after the comparison above, and MarkOf then reads the stored
        // copy because the local one no longer holds a dependable value.
        _markState = std::move(state);
        _markGroup = group;
        tile->mark = MarkOf(kind, _markIce, _markPrezel, _markState);
        // The group word goes in front of the layers: a Bomb group under two ice layers reads
        // "bomb ice 2", and just "bomb" without ice.
        if (plain && kind == CandyType::CandyType_Color) {
            const std::string groupMark = GroupMark(plain->GetSumCandyType());
            if (!groupMark.empty())
                tile->mark = tile->mark.empty() ? groupMark : groupMark + " " + tile->mark;
        }
    }
    const std::string& sprite = candy->GetSpriteName();
    const int level = candy->GetStateLevel();
    if (sprite != _artSprite || level != _artLevel) {
        _artSprite = sprite;
        _artLevel = level;
        // The level is added only inside the kind's range: for CandyType_Box, sprite "box" at
        // level 2 gives "box_lv2", at level 0 plain "box". An empty sprite stays empty instead of
        // becoming "_lv2".
        tile->artName =
            !sprite.empty() && LayerLevelsOf(kind).Has(level) ? LayerArtName(sprite, level) : sprite;
    }
}
