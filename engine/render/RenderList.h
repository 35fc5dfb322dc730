#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UiRect.h"

namespace engine {
class World;
}

namespace engine::render {

// What one draw command draws.
enum class DrawKind : int {
    SpriteBox = 0,    // a sprite: its art, or a tinted rounded box with its name
    Label = 1,        // text
    Texture = 2,      // a whole texture: its art, or a box with its name
    SkeletonBox = 3,  // a skeletal animation: a box with its current animation name
    Ring = 4,         // a particle system while alive: a short-lived ring
    Tile = 5,         // a board tile: its art, or a rounded tile in its colour with its mark
    Polyline = 6,     // a line renderer: a band of its width through its points
};
const char* DrawKindName(DrawKind kind);

// A rectangle in screen pixels of the design screen (engine::Screen), origin at the top-left,
// y down: the window backend scales it to the window.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    float right() const { return x + w; }
    float bottom() const { return y + h; }
    bool empty() const { return w <= 0.0f || h <= 0.0f; }
    PixelRect Intersect(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

// One thing to draw, in the engine's draw order.
struct DrawCommand {
    DrawKind kind = DrawKind::SpriteBox;
    ui::DrawKey key;
    PixelRect rect;
    Color color;  // final colour: alpha includes the panel chain
    bool clipped = false;
    PixelRect clip;     // when clipped: only this part of the screen may be drawn
    std::string name;   // sprite name, texture name, skeleton's animation name, effect name
    std::string atlas;  // sprite atlas
    std::string text;   // a label's shown text
    int fontSize = 0;   // a label's font size in screen pixels
    // A label drawn from the rect's top-left corner instead of centred in it.
    bool upperLeft = false;
    float fillAmount = 1.0f;
    // Filled around the centre (see ui::DrawItem): drawn as a ring's arc.
    bool radial = false;
    bool invert = false;
    bool outline = false;
    Color outlineColor;
    // A polyline's points in screen pixels (top-left origin) and its width in screen pixels; its
    // rect is the points' bounds grown by half the width.
    std::vector<Vector2> points;
    float width = 0.0f;
    // A sprite whose material draws a vertical gradient: its colours top to bottom, spread evenly
    // (each with the command's alpha applied); empty for plain sprites.
    std::vector<Color> gradient;
    // A skeleton's asset, and where its current animation (track 0) stands: seconds into the
    // cycle and the cycle's length (0 when nothing plays), so the canvas moves its art.
    std::string skeleton;
    float animationTime = 0.0f;
    float animationDuration = 0.0f;
    std::string path;  // object path, when built with paths

    // The part of the rect that shows (the whole rect when not clipped).
    PixelRect visibleRect() const { return clipped ? rect.Intersect(clip) : rect; }
};

// The headless draw list: every widget engine/ui's DrawList collects plus the animation
// renderers (skeletal animations, particle systems, lines), as draw commands in screen pixels, in the
// one draw order (sorting layer, sorting order, panel depth, widget depth, hierarchy order).
// The window backend draws exactly this list; tests read it without a display.
//
// Animation renderers sort by their own sorting layer and order, with the depth of their
// nearest panel and widget depth 0; under a panel marked anim::RenderersAsWidgets they sort as
// that panel's widgets of their sorting order. Widgets wholly outside their clip region are left out;
// a command partly outside carries the clip rect.
class RenderList {
public:
    static std::vector<DrawCommand> Build(World& world, bool withPaths = false);
    // Under one object (included).
    static std::vector<DrawCommand> Build(const GameObject* root, bool withPaths = false);
    // The same into a list kept by the caller (the window keeps one from frame to frame): its
    // commands are written over in place, so once its strings have grown a build allocates
    // nothing for its widgets. One walk of the tree gives both the widgets and the animation
    // renderers.
    static void Build(World& world, std::vector<DrawCommand>& out, bool withPaths = false);
    static void Build(const GameObject* root, std::vector<DrawCommand>& out, bool withPaths = false);

    // The immediate-mode GUI's last pass (engine::ui::Gui) as draw commands, drawn over everything
    // else: boxes, buttons and text fields as tiles in their colours with their text, labels as
    // text, one command per line (lines break at '\n' and, when the style wraps, at the rect's
    // width).
    static std::vector<DrawCommand> GuiCommands();

    // UI world units -> screen pixels (top-left origin) through engine/ui's UIRoot.
    static PixelRect ToPixels(const ui::Rect& uiRect);
    // The kind a collected widget draws as.
    static DrawKind KindOf(const ui::DrawItem& item);
    // How large a ring is (0..1 of its full size) and how opaque, at a time into a lifetime.
    static float RingGrowth(float time, float lifetime);
};

}  // namespace engine::render
