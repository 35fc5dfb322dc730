#include "engine/render/RenderList.h"

#include "engine/render/KeptRenderList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>

#include "engine/anim/LineRenderer.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/RenderersAsWidgets.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawListCollect.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

namespace engine::render {

namespace {

// A skeleton without mesh vertices is drawn as a box of this many UI units a side (times scale).
constexpr float kSkeletonBoxSize = 120.0f;
// A particle ring at its full size, in UI units across (times scale).
constexpr float kRingSize = 160.0f;
// A ring never fades below this, so a long-lived effect stays visible.
constexpr float kRingMinAlpha = 0.15f;

const Color kSkeletonColor{0.55f, 0.35f, 0.75f, 1.0f};
const Color kRingColor{1.0f, 0.85f, 0.3f, 1.0f};

// The renderer an animation stand-in draws through, if any, of the given kind.
template <class R>
const anim::Renderer* RendererOf(const GameObject* object) {
    for (const auto& c : object->components())
        if (auto* r = ComponentCast<R>(c.get())) return r;
    return nullptr;
}

ui::DrawKey KeyForRenderer(const anim::Renderer* renderer, const ui::Panel* panel, int64_t index) {
    if (panel && renderer && panel->gameObject() &&
        panel->gameObject()->GetComponent<anim::RenderersAsWidgets>())
        return ui::DrawList::KeyFor(panel, renderer->sortingOrder, index);
    ui::DrawKey key;
    key.sortingLayer = ui::Panel::SortingLayerIndex(
        renderer ? renderer->sortingLayerName : std::string_view(anim::Renderer::kDefaultLayer));
    key.sortingOrder = renderer ? renderer->sortingOrder : 0;
    key.panelDepth = panel ? panel->depth : 0;
    key.widgetDepth = 0;
    key.hierarchyIndex = index;
    return key;
}

// White means no tint, so a missing renderer or material leaves the caller's colour as it is. The
// first tint property the material has wins: with both present, "_Color" is not read.
Color MaterialTint(const anim::Renderer* renderer) {
    if (!renderer) return Color::White();
    auto material = renderer->sharedMaterial();
    if (!material) return Color::White();
    // Particle and skeleton shaders tint by "_TintColor" (or "_Color") on top of the main colour.
    for (const char* property : {"_TintColor", "_Color"})
        if (material->HasColor(property)) return material->color * material->GetColor(property);
    return material->color;
}

// Absolute scales keep the box from turning inside out on a mirrored object: size 120 at scale -2
// gives a width of 240.
ui::Rect BoxAround(const GameObject* object, float size) {
    const Vector3 p = object->position();
    const Vector3 s = object->lossyScale();
    return ui::Rect::FromCenterSize({p.x, p.y}, {size * std::fabs(s.x), size * std::fabs(s.y)});
}

// The world rect a skeleton covers: its mesh when it has vertices, a default box otherwise.
ui::Rect SkeletonRect(const GameObject* object) {
    if (auto* filter = object->GetComponent<anim::MeshFilter>();
        filter && filter->mesh && !filter->mesh->vertices.empty()) {
        // Each vertex is transformed before measuring, because a rotated object's bounds cannot be
        // had from its local bounds. The rect starts at the first vertex rather than at zero,
        // which would pull the world origin into it. A mesh whose rect counts as empty falls back
        // to the default box below.
        const auto& vertices = filter->mesh->vertices;
        const Vector3 first = object->TransformPoint(vertices.front());
        ui::Rect r{first.x, first.y, first.x, first.y};
        for (const auto& v : vertices) {
            const Vector3 w = object->TransformPoint(v);
            r.Encapsulate({w.x, w.y});
        }
        if (!r.empty()) return r;
    }
    return BoxAround(object, kSkeletonBoxSize);
}

// Prefers what is playing on track 0, then the configured animation name, then the asset's name,
// so a skeleton with nothing playing still gets a label where one of these is set.
std::string SkeletonLabel(const anim::SkeletonAnimation& skeleton) {
    if (auto entry = skeleton.state().GetCurrent(0); entry && !entry->animationName().empty())
        return entry->animationName();
    if (!skeleton.animationName.empty()) return skeleton.animationName;
    return skeleton.skeletonDataAsset;
}

// UI world units -> screen pixels as RenderList::ToPixels maps them, with the UI root's scale
// read once for a whole list.
struct ScreenMap {
    // These are read when the map is made, so a map is good for one pass and must be made again
    // after the screen or the UI scale changes.
    float adjustment = ui::UIRoot::PixelSizeAdjustment();
    float halfWidth = static_cast<float>(Screen::width()) * 0.5f;
    float halfHeight = static_cast<float>(Screen::height()) * 0.5f;
    float height = static_cast<float>(Screen::height());

    // The UI's y runs up and the pixels' y runs down, so the top edge comes from yMax. On a 1280 x
    // 720 screen with adjustment 2, x -100..100 and y 100..200 become x 590..690 and y 410..460
    // counted upwards, which gives {590, 260, 100, 50}.
    PixelRect ToPixels(const ui::Rect& r) const {
        const Vector2 lo{r.xMin / adjustment + halfWidth, r.yMin / adjustment + halfHeight};
        const Vector2 hi{r.xMax / adjustment + halfWidth, r.yMax / adjustment + halfHeight};
        return {lo.x, height - hi.y, hi.x - lo.x, hi.y - lo.y};
    }
};

// Applies the clip region of the object's panel chain; false when the command lies wholly outside.
bool ApplyClip(const ui::Panel* panel, const ui::Rect& worldRect, DrawCommand& cmd) {
    // One clipping panel anywhere up the chain is enough to clip; the region itself is asked of
    // the object's own panel. The overlap test works in UI units, and the region is stored in
    // pixels. With no clipping panel, or no panel at all, the command is left untouched and is
    // kept.
    for (const ui::Panel* p = panel; p; p = p->parentPanel())
        if (p->hasClipping()) {
            const ui::Rect clip = panel->worldClipRect();
            if (!worldRect.Overlaps(clip)) return false;
            cmd.clipped = true;
            cmd.clip = RenderList::ToPixels(clip);
            return true;
        }
    return true;
}

// Screen pixels per UI unit along y.
float PixelsPerUnit() {
    // Taking the difference of two mapped points cancels the screen offset and leaves the scale
    // alone: at adjustment 2 one unit is 0.5 pixels.
    const Vector2 a = ui::UIRoot::UiToScreen({0.0f, 0.0f});
    const Vector2 b = ui::UIRoot::UiToScreen({0.0f, 1.0f});
    return std::fabs(b.y - a.y);
}

// Needs at least one position, as it reads world.front(); AddAnimationCommands calls it for two or
// more. The points are stored in screen pixels, so the canvas needs nothing from the scene to draw
// them.
void AddLineCommand(const anim::LineRenderer& line, const GameObject* object, const ui::Panel* panel,
                    int64_t index, bool withPaths, std::vector<DrawCommand>& out) {
    const std::vector<Vector3> world = line.WorldPositions();
    // World-space positions ignore the object's scale, so the width must ignore it too.
    const float scale = line.useWorldSpace ? 1.0f : std::fabs(object->lossyScale().y);
    const float halfWidth = 0.5f * line.widthMultiplier * scale;
    ui::Rect bounds{world.front().x, world.front().y, world.front().x, world.front().y};
    for (const Vector3& p : world)
        bounds.Encapsulate({p.x, p.y});
    // Grown by half the stroke width, so that a thick line just outside a clip region is still
    // drawn where its edge reaches in.
    bounds = {bounds.xMin - halfWidth, bounds.yMin - halfWidth, bounds.xMax + halfWidth,
              bounds.yMax + halfWidth};
    DrawCommand cmd;
    if (!ApplyClip(panel, bounds, cmd)) return;
    cmd.kind = DrawKind::Polyline;
    cmd.key = KeyForRenderer(&line, panel, index);
    cmd.rect = RenderList::ToPixels(bounds);
    cmd.color = line.startColor * MaterialTint(&line);
    cmd.color.a *= panel ? panel->finalAlpha() : 1.0f;
    cmd.name = object->name();
    // A width multiplier of 4 at scale 1 gives a half width of 2, and at 0.5 pixels per unit a
    // stroke 2 pixels wide.
    cmd.width = 2.0f * halfWidth * PixelsPerUnit();
    const float screenHeight = static_cast<float>(Screen::height());
    cmd.points.reserve(world.size());
    // UiToScreen counts y from the bottom; subtracting from the screen height matches the y-down
    // rects.
    for (const Vector3& p : world) {
        const Vector2 s = ui::UIRoot::UiToScreen({p.x, p.y});
        cmd.points.push_back({s.x, screenHeight - s.y});
    }
    if (withPaths) cmd.path = object->Path();
    out.push_back(std::move(cmd));
}

// What a component draws as an animation stand-in, remembered per concrete type (one table probe
// once a type has been seen; see ComponentCast).
enum class AnimKind : uint8_t { None, Skeleton, Line, Particles, Picture };

// The component must not be null, as typeid looks at the object itself. Two types that share a
// slot replace each other, which costs another round of casts but cannot give a wrong kind,
// because the full type pointer is compared. The table is per thread, so it needs no lock.
AnimKind AnimKindOf(Component* c) {
    struct Entry {
        const std::type_info* type = nullptr;
        AnimKind kind = AnimKind::None;
    };
    constexpr size_t kSlots = 64;
    thread_local Entry cache[kSlots];
    const std::type_info* type = &typeid(*c);
    Entry& entry = cache[(reinterpret_cast<uintptr_t>(type) >> 4) % kSlots];
    if (entry.type != type) {
        entry.type = type;
        // The casts are tried in this order, so a type that matched more than one would take the
        // first.
        entry.kind = dynamic_cast<anim::SkeletonAnimation*>(c) ? AnimKind::Skeleton
                     : dynamic_cast<anim::LineRenderer*>(c)    ? AnimKind::Line
                     : dynamic_cast<anim::ParticleSystem*>(c)  ? AnimKind::Particles
                     : dynamic_cast<anim::SpriteRenderer*>(c)  ? AnimKind::Picture
                                                               : AnimKind::None;
    }
    return entry.kind;
}

// Adds the commands of the animation stand-ins on one object.
void AddAnimationCommands(GameObject* object, ui::Panel* panel, int64_t index, bool withPaths,
                          std::vector<DrawCommand>& out) {
    for (const auto& c : object->components()) {
        const AnimKind kind = AnimKindOf(c.get());
        if (kind == AnimKind::None) continue;
        const float panelAlpha = panel ? panel->finalAlpha() : 1.0f;
        if (kind == AnimKind::Skeleton) {
            auto* skeleton = ComponentCast<anim::SkeletonAnimation>(c.get());
            if (!skeleton->enabled()) continue;
            const anim::Renderer* renderer = RendererOf<anim::MeshRenderer>(object);
            // A skeleton without a MeshRenderer is still drawn; one whose renderer is present but
            // not drawn is skipped. Particles below follow the same rule with their own renderer
            // type.
            if (renderer && !renderer->isDrawn()) continue;
            DrawCommand cmd;
            const ui::Rect world = SkeletonRect(object);
            // Clipping is settled before the other fields are worked out, so a command that lies
            // outside is dropped early.
            if (!ApplyClip(panel, world, cmd)) continue;
            cmd.kind = DrawKind::SkeletonBox;
            cmd.key = KeyForRenderer(renderer, panel, index);
            cmd.rect = RenderList::ToPixels(world);
            cmd.color = kSkeletonColor * MaterialTint(renderer);
            // A "_PlusColor" share of the "_FillColor" washes over the picture.
            if (renderer) {
                anim::MaterialPropertyBlock block;
                renderer->GetPropertyBlock(block);
                const float plus = std::clamp(block.GetFloat("_PlusColor", 0.0f), 0.0f, 1.0f);
                if (plus > 0.0f) {
                    const Color fill = block.GetColor("_FillColor", Color::White());
                    // Moves each colour channel towards the fill by the share plus: red 0.4 with
                    // fill 1.0 and plus 0.25 becomes 0.55. The alpha is left out, so the wash does
                    // not change how transparent the skeleton is.
                    cmd.color = {cmd.color.r + (fill.r - cmd.color.r) * plus,
                                 cmd.color.g + (fill.g - cmd.color.g) * plus,
                                 cmd.color.b + (fill.b - cmd.color.b) * plus, cmd.color.a};
                }
            }
            cmd.color.a *= panelAlpha;
            cmd.name = SkeletonLabel(*skeleton);
            cmd.skeleton = skeleton->skeletonDataAsset;
            // With nothing on track 0 the time and duration keep the command's defaults.
            if (auto entry = skeleton->state().GetCurrent(0)) {
                cmd.animationTime = entry->animationTime();
                cmd.animationDuration = entry->duration();
            }
            if (withPaths) cmd.path = object->Path();
            out.push_back(std::move(cmd));
        } else if (kind == AnimKind::Picture) {
            auto* sprite = ComponentCast<anim::SpriteRenderer>(c.get());
            // A size of zero or less has no area to draw, so it is dropped before the rect is
            // made.
            if (!sprite->isDrawn() || sprite->size.x <= 0.0f || sprite->size.y <= 0.0f) continue;
            const Vector3 p = object->position();
            const Vector3 s = object->lossyScale();
            const ui::Rect world = ui::Rect::FromCenterSize(
                {p.x, p.y}, {sprite->size.x * std::fabs(s.x), sprite->size.y * std::fabs(s.y)});
            DrawCommand cmd;
            if (!ApplyClip(panel, world, cmd)) continue;
            cmd.kind = DrawKind::Texture;
            cmd.key = KeyForRenderer(sprite, panel, index);
            cmd.rect = RenderList::ToPixels(world);
            cmd.color = sprite->color * MaterialTint(sprite);
            cmd.color.a *= panelAlpha;
            cmd.name = sprite->sprite;
            if (withPaths) cmd.path = object->Path();
            out.push_back(std::move(cmd));
        } else if (kind == AnimKind::Line) {
            auto* line = ComponentCast<anim::LineRenderer>(c.get());
            if (!line->isDrawn() || line->positionCount() < 2) continue;
            AddLineCommand(*line, object, panel, index, withPaths, out);
        } else {
            auto* particles = ComponentCast<anim::ParticleSystem>(c.get());
            if (!particles->enabled() || !particles->IsAlive(false)) continue;
            const anim::Renderer* renderer = RendererOf<anim::ParticleSystemRenderer>(object);
            if (renderer && !renderer->isDrawn()) continue;
            // The floor keeps a zero or tiny lifetime from making the ring flicker through its
            // cycle. The time before the start delay counts as 0, so the ring waits at its
            // smallest size.
            const float lifetime = std::max(particles->startLifetime, 0.05f);
            const float t = std::max(0.0f, particles->time() - particles->startDelay);
            const float growth = RenderList::RingGrowth(t, lifetime);
            DrawCommand cmd;
            const ui::Rect world = BoxAround(object, kRingSize * growth);
            if (!ApplyClip(panel, world, cmd)) continue;
            cmd.kind = DrawKind::Ring;
            cmd.key = KeyForRenderer(renderer, panel, index);
            cmd.rect = RenderList::ToPixels(world);
            cmd.color = kRingColor * MaterialTint(renderer);
            // The ring fades as it grows: at growth 0.65 its alpha factor is 0.35, and from 0.85
            // upwards it stays at kRingMinAlpha.
            cmd.color.a *= panelAlpha * std::max(kRingMinAlpha, 1.0f - growth);
            cmd.name = object->name();
            if (withPaths) cmd.path = object->Path();
            out.push_back(std::move(cmd));
        }
    }
}

// Puts every field of a command from a collected widget: written (a build) or compared with what
// is there (a kept list's check). Every value comes from here, for both ways of putting.
const std::vector<Vector2> kNoPoints;
const std::vector<Color> kNoColors;

// Put is called with a field and the value it should have, and either assigns or compares.
// Commands are reused between builds and frames, so a field left out here would keep its value
// from an earlier command and would also escape CommandMatches.
template <class Put>
void PutFromItem(DrawCommand& cmd, const ui::DrawItem& item, const ScreenMap& screen, Put& put) {
    const DrawKind kind = RenderList::KindOf(item);
    put(cmd.kind, kind);
    put(cmd.key, item.key);
    put(cmd.rect, screen.ToPixels(item.worldRect));
    put(cmd.clipped, item.clipped);
    put(cmd.clip, item.clipped ? screen.ToPixels(item.clipRect) : PixelRect{});
    put(cmd.name, kind == DrawKind::Texture ? item.texture : item.sprite);
    put(cmd.fillAmount, item.fillAmount);
    put(cmd.radial, item.radial);
    put(cmd.invert, item.invert);
    put(cmd.path, item.path);
    // Widgets do not use the next six fields. They are reset because the slot may have held a line
    // or a skeleton before, whose points or animation times would otherwise stay.
    put(cmd.upperLeft, false);
    put(cmd.points, kNoPoints);
    put(cmd.width, 0.0f);
    put(cmd.skeleton, std::string_view{});
    put(cmd.animationTime, 0.0f);
    put(cmd.animationDuration, 0.0f);
    // Materials are looked up for sprite boxes alone; other kinds, and items whose widget or
    // object is gone, take the plain values in the else branch.
    const ui::Widget* widget = kind == DrawKind::SpriteBox ? item.widget.get() : nullptr;
    if (widget && widget->gameObject()) {
        // A sprite's own material: the sky's gradient, a mixing material's texture and alpha.
        anim::SpriteMaterialLook look = anim::SpriteLookOf(*widget->gameObject());
        // The gradient carries its own colours, so the widget's alpha has to be multiplied in here
        // for a faded sprite to fade its gradient too.
        for (Color& c : look.gradient)
            c.a *= item.color.a;
        put(cmd.atlas, look.mainTexture.empty() ? item.atlas : look.mainTexture);
        Color color = item.color;
        color.a *= std::clamp(look.alpha, 0.0f, 1.0f);
        put(cmd.color, color);
        put(cmd.gradient, look.gradient);
    } else {
        put(cmd.atlas, item.atlas);
        put(cmd.color, item.color);
        put(cmd.gradient, kNoColors);
    }
    int fontSize = 0;
    bool outline = false;
    Color outlineColor{};
    if (kind == DrawKind::Tile || kind == DrawKind::Label)
        put(cmd.text, item.text);
    else
        put(cmd.text, std::string_view{});
    if (kind == DrawKind::Label) {
        float scale = 1.0f;
        if (const ui::Widget* w = item.widget.get(); w && w->gameObject())
            scale = std::fabs(w->gameObject()->lossyScale().y);
        // The size is scaled as the label's object is and then brought to pixels: font size 30 at
        // scale 1 and adjustment 1.5 gives 20.
        fontSize =
            static_cast<int>(std::lround(static_cast<float>(item.fontSize) * scale / screen.adjustment));
        outline = item.outline;
        outlineColor = item.outlineColor;
    }
    put(cmd.fontSize, fontSize);
    put(cmd.outline, outline);
    put(cmd.outlineColor, outlineColor);
}

// Writes a collected widget over a command (every field, so a kept command carries nothing over).
void FillFromItem(DrawCommand& cmd, const ui::DrawItem& item, const ScreenMap& screen) {
    ui::collect::WriteField write;
    PutFromItem(cmd, item, screen, write);
}

// Whether a command is what FillFromItem would write for this widget.
bool CommandMatches(DrawCommand& cmd, const ui::DrawItem& item, const ScreenMap& screen) {
    ui::collect::CompareField compare;
    PutFromItem(cmd, item, screen, compare);
    return !compare.differs;
}

// How a button held down is drawn when its template has no pressed sprite: this many screen
// pixels lower, and the parts its own tint leaves alone (its icon and caption, or the whole of it
// when it has no sprite of its own) darker by this share.
constexpr float kPressedDrop = 2.0f;
constexpr float kPressedShade = 0.94f;

// The pressed look on a widget's command when it belongs to a button held down.
void ApplyPressedLook(DrawCommand& cmd, const ui::DrawItem& item) {
    const std::vector<const ui::Button*>& held = ui::Button::HeldDown();
    if (held.empty()) return;
    const ui::Widget* widget = item.widget.get();
    if (!widget) return;
    // Climbs from the widget to the root, looking for an object that a held button moves: its
    // tween target, or the button's own object. Buttons with a pressed sprite are passed over. The
    // first match applies the look and returns, so nested held buttons do not add up.
    for (const GameObject* o = widget->gameObject(); o; o = o->parent())
        for (const ui::Button* button : held) {
            if (!button->pressedSprite.empty() || !button->gameObject()) continue;
            const GameObject* look = button->tweenTarget ? button->tweenTarget.get() : button->gameObject();
            if (o != look && o != button->gameObject()) continue;
            cmd.rect.y += kPressedDrop;
            const Color tint = button->pressedColor;
            // The button's target widget is left unshaded when its pressed colour already darkens
            // a channel; shading it here as well would darken it twice.
            const bool tinted =
                widget == button->targetWidget() && (tint.r < 1.0f || tint.g < 1.0f || tint.b < 1.0f);
            if (!tinted) {
                cmd.color = {cmd.color.r * kPressedShade, cmd.color.g * kPressedShade,
                             cmd.color.b * kPressedShade, cmd.color.a};
                for (Color& c : cmd.gradient)
                    c = {c.r * kPressedShade, c.g * kPressedShade, c.b * kPressedShade, c.a};
            }
            return;
        }
}

// The lists a build works in, kept from one build to the next.
struct BuildBuffers {
    std::vector<ui::DrawItem> items;
    std::vector<DrawCommand> anim;
    bool busy = false;
};

BuildBuffers& RenderBuffers() {
    thread_local BuildBuffers buffers;
    return buffers;
}

// Collects the widgets and, in the same walk, the animation renderers, and merges them into
// `out` in draw order. Both parts come in draw order: the widgets sorted, the animation
// commands in hierarchy order and sorted here; a widget goes before an animation command of an
// equal key.
template <class CollectWith>
void BuildInto(std::vector<DrawCommand>& out, bool withPaths, CollectWith&& collect) {
    BuildBuffers& shared = RenderBuffers();
    BuildBuffers own;
    // If collecting leads to another build on the same thread, the inner build finds the shared
    // buffers busy and works in its own, leaving the outer build's lists alone.
    BuildBuffers& b = shared.busy ? own : shared;
    b.busy = true;
    b.anim.clear();
    const ui::DrawList::Visitor visit = [&b, withPaths](GameObject* object, ui::Panel* panel, int64_t index) {
        AddAnimationCommands(object, panel, index, withPaths, b.anim);
    };
    collect(b.items, visit);
    // The sort has to be stable: commands with equal keys stay in the order of the walk.
    std::stable_sort(b.anim.begin(), b.anim.end(), [](const DrawCommand& x, const DrawCommand& y) {
        return ui::DrawOrderLess(x.key, y.key);
    });
    // There is one slot for each widget and each animation command, so the loop ends exactly when
    // both lists are used up. The existing slots are overwritten instead of being made anew, which
    // lets their strings and vectors keep their memory.
    out.resize(b.items.size() + b.anim.size());
    const ScreenMap screen;
    size_t item = 0;
    size_t anim = 0;
    for (DrawCommand& cmd : out) {
        // An animation command goes first only when its key is strictly less, or when no widgets
        // are left. With widget keys 1 and 3 and one animation key 3, the order is widget, widget,
        // animation.
        if (anim < b.anim.size() &&
            (item == b.items.size() || ui::DrawOrderLess(b.anim[anim].key, b.items[item].key)))
            cmd = std::move(b.anim[anim++]);
        else {
            FillFromItem(cmd, b.items[item], screen);
            ApplyPressedLook(cmd, b.items[item++]);
        }
    }
    b.anim.clear();
    b.busy = false;
}

}  // namespace

const char* DrawKindName(DrawKind kind) {
    switch (kind) {
        case DrawKind::SpriteBox:
            return "SpriteBox";
        case DrawKind::Label:
            return "Label";
        case DrawKind::Texture:
            return "Texture";
        case DrawKind::SkeletonBox:
            return "SkeletonBox";
        case DrawKind::Ring:
            return "Ring";
        case DrawKind::Tile:
            return "Tile";
        case DrawKind::Polyline:
            return "Polyline";
    }
    return "SpriteBox";
}

// Rects that do not meet give a size of 0, never a negative one: x 0..10 against x 20..30 gives
// left 20 and width 0.
PixelRect PixelRect::Intersect(const PixelRect& o) const {
    const float left = std::max(x, o.x);
    const float top = std::max(y, o.y);
    const float r = std::min(right(), o.right());
    const float b = std::min(bottom(), o.bottom());
    return {left, top, std::max(0.0f, r - left), std::max(0.0f, b - top)};
}

PixelRect RenderList::ToPixels(const ui::Rect& uiRect) {
    const Vector2 lo = ui::UIRoot::UiToScreen({uiRect.xMin, uiRect.yMin});
    const Vector2 hi = ui::UIRoot::UiToScreen({uiRect.xMax, uiRect.yMax});
    const float screenHeight = static_cast<float>(Screen::height());
    return {lo.x, screenHeight - hi.y, hi.x - lo.x, hi.y - lo.y};
}

// Compares the text of the kind; any name not listed here is drawn as a sprite box.
DrawKind RenderList::KindOf(const ui::DrawItem& item) {
    const std::string_view kind = item.kind;
    if (kind == std::string_view("Label")) return DrawKind::Label;
    if (kind == std::string_view("Texture")) return DrawKind::Texture;
    if (kind == std::string_view("Tile")) return DrawKind::Tile;
    return DrawKind::SpriteBox;
}

// Repeats every lifetime, rising from 0.3 towards 1: time 1.5 with lifetime 1 is phase 0.5 and
// growth 0.65. A lifetime of zero or less returns full size, which also avoids dividing by it.
float RenderList::RingGrowth(float time, float lifetime) {
    if (lifetime <= 0.0f) return 1.0f;
    const float phase = std::fmod(std::max(0.0f, time), lifetime) / lifetime;
    return 0.3f + 0.7f * phase;
}

void RenderList::Build(World& world, std::vector<DrawCommand>& out, bool withPaths) {
    BuildInto(out, withPaths, [&](std::vector<ui::DrawItem>& items, const ui::DrawList::Visitor& visit) {
        ui::DrawList::Collect(world, items, withPaths, visit);
    });
    // The GUI goes on top of everything, so its commands are appended after the merge instead of
    // being sorted in by key. KeptRenderList::Update ends the same way.
    std::vector<DrawCommand> gui = GuiCommands();
    out.insert(out.end(), std::make_move_iterator(gui.begin()), std::make_move_iterator(gui.end()));
}

std::vector<DrawCommand> RenderList::Build(World& world, bool withPaths) {
    std::vector<DrawCommand> out;
    Build(world, out, withPaths);
    return out;
}

namespace {

const Color kGuiBoxColor{0.08f, 0.08f, 0.1f, 0.78f};
const Color kGuiButtonColor{0.32f, 0.34f, 0.4f, 0.92f};
const Color kGuiFieldColor{0.16f, 0.16f, 0.18f, 0.95f};
const Color kGuiFocusedFieldColor{0.22f, 0.26f, 0.36f, 0.98f};

// The code points of a UTF-8 text as separate texts.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length of the character: 0xC3 is below 0xE0, so it takes 2
        // bytes. At a text cut off in mid-character, substr returns what is left and the loop
        // ends.
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// The lines of a text: broken at '\n' and, when wrapping, where a line would pass `width` at
// about half the font size per character (at the last space when there is one).
std::vector<std::string> GuiLines(const std::string& text, int fontSize, float width, bool wrap) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The comparison is <= so that an empty text gives one empty line and a text ending in '\n'
    // gives a blank last line.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        const float perChar = std::max(1.0f, 0.55f * static_cast<float>(fontSize));
        // At least one character fits however narrow the width is, which keeps the wrap loop
        // moving. Font size 20 counts 11 pixels a character, so a width of 100 fits 9.
        const size_t fits = std::max<size_t>(1, static_cast<size_t>(width / perChar));
        const std::vector<std::string> chars = Characters(line);
        if (!wrap || chars.size() <= fits) {
            lines.push_back(line);
        } else {
            size_t from = 0;
            while (from < chars.size()) {
                // With 9 fitting, "hello world!" is cut at 9 first, then back to just after the
                // space at index 5, giving "hello " and "world!". The search stops short of the
                // first character, so a leading space does not become a line of its own. A word
                // with no space in reach is cut at the limit.
                size_t to = std::min(chars.size(), from + fits);
                if (to < chars.size())
                    for (size_t k = to; k > from + 1; --k)
                        if (chars[k - 1] == " ") {
                            to = k;
                            break;
                        }
                std::string piece;
                for (size_t k = from; k < to; ++k)
                    piece += chars[k];
                lines.push_back(piece);
                from = to;
            }
        }
        if (end >= text.size()) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

// Each control gives a filled tile first, except a label, and then one command per line of text,
// so the text lies over its own tile. Items keep the order Gui::Items() has them in, so later ones
// cover earlier ones.
std::vector<DrawCommand> RenderList::GuiCommands() {
    std::vector<DrawCommand> out;
    for (const ui::GuiItem& item : ui::Gui::Items()) {
        const PixelRect rect{item.rect.x, item.rect.y, item.rect.width, item.rect.height};
        if (item.control != ui::GuiControl::Label) {
            DrawCommand box;
            box.kind = DrawKind::Tile;
            box.rect = rect;
            box.color = item.control == ui::GuiControl::Box      ? kGuiBoxColor
                        : item.control == ui::GuiControl::Button ? kGuiButtonColor
                        : item.focused                           ? kGuiFocusedFieldColor
                                                                 : kGuiFieldColor;
            box.path = item.owner;
            out.push_back(std::move(box));
        }
        // The focused item shows a caret at its end, which also means that an empty focused field
        // still draws something.
        const std::string text = item.focused ? item.text + "|" : item.text;
        if (text.empty()) continue;
        // Fields and boxes read from their top-left corner, buttons from their middle.
        const bool upperLeft =
            item.control == ui::GuiControl::TextField || item.control == ui::GuiControl::Box ||
            (item.control == ui::GuiControl::Label && item.alignment == ui::GuiTextAnchor::UpperLeft);
        // A button's text stays in its middle row; left-aligned when its style says so.
        const bool leftAligned = upperLeft || item.alignment == ui::GuiTextAnchor::UpperLeft;
        const int fontSize = std::max(1, item.fontSize);
        const float lineHeight = 1.25f * static_cast<float>(fontSize);
        const float inset = item.control == ui::GuiControl::Label    ? 0.0f
                            : item.control == ui::GuiControl::Button ? (leftAligned ? 6.0f : 0.0f)
                                                                     : 4.0f;
        const std::vector<std::string> lines =
            GuiLines(text, fontSize, std::max(1.0f, rect.w - 2.0f * inset), item.wordWrap);
        const float blockHeight = lineHeight * static_cast<float>(lines.size());
        // Centred text is placed by the height of all its lines: two lines at font size 16 are 40
        // high and start 10 below the top of a 60 high rect. A block taller than the rect starts
        // above it, and the clip set on each line cuts it to the rect.
        float y = upperLeft ? rect.y + inset : rect.y + (rect.h - blockHeight) * 0.5f;
        for (const std::string& line : lines) {
            DrawCommand label;
            label.kind = DrawKind::Label;
            label.rect = {rect.x + inset, y, std::max(0.0f, rect.w - 2.0f * inset), lineHeight};
            label.text = line;
            label.fontSize = fontSize;
            label.color = item.color;
            label.upperLeft = leftAligned;
            label.clipped = true;
            label.clip = rect;
            label.path = item.owner;
            out.push_back(std::move(label));
            y += lineHeight;
        }
    }
    return out;
}

void RenderList::Build(const GameObject* root, std::vector<DrawCommand>& out, bool withPaths) {
    // A missing root must still empty the list, or the caller would go on drawing its previous
    // contents.
    if (!root) {
        out.clear();
        return;
    }
    BuildInto(out, withPaths, [&](std::vector<ui::DrawItem>& items, const ui::DrawList::Visitor& visit) {
        ui::DrawList::Collect(root, items, withPaths, visit);
    });
}

std::vector<DrawCommand> RenderList::Build(const GameObject* root, bool withPaths) {
    std::vector<DrawCommand> out;
    Build(root, out, withPaths);
    return out;
}

namespace {

// Whether an item's command reads the scene beyond the item: a label its scale, a sprite a
// material on its object.
bool CommandReadsScene(const ui::DrawItem& item) {
    const DrawKind kind = RenderList::KindOf(item);
    if (kind == DrawKind::Label) return true;
    if (kind != DrawKind::SpriteBox) return false;
    const ui::Widget* w = item.widget.get();
    return w && w->gameObject() && w->gameObject()->GetComponent<anim::SpriteRenderer>();
}

// Both lists are in sorted order, so equal keys at equal places mean that the places Merge
// recorded for the animation commands still hold.
bool SameKeys(const std::vector<DrawCommand>& commands, const std::vector<ui::DrawKey>& keys) {
    if (commands.size() != keys.size()) return false;
    for (size_t i = 0; i < keys.size(); ++i)
        if (!ui::collect::SameBits(commands[i].key, keys[i])) return false;
    return true;
}

}  // namespace

void KeptRenderList::Update(World& world) {
    foundSources_.clear();
    const ui::DrawList::Visitor visit = [this](GameObject* object, ui::Panel* panel, int64_t index) {
        for (const auto& c : object->components())
            if (AnimKindOf(c.get()) != AnimKind::None) {
                // One entry per object is enough, because AddAnimationCommands goes through all of
                // the object's components itself.
                foundSources_.push_back({object, panel, index});
                return;
            }
    };
    widgetsOutcome_ = widgets_.Update(world, &visit);
    // The found list replaces the kept one just after a fresh collection; in the other cases the
    // sources from the last collection stay in use.
    if (widgetsOutcome_ == ui::KeptDrawList::Outcome::Collected) animSources_.swap(foundSources_);
    anim_.clear();
    for (const AnimSource& source : animSources_)
        AddAnimationCommands(source.object, source.panel, source.index, false, anim_);
    std::stable_sort(anim_.begin(), anim_.end(), [](const DrawCommand& x, const DrawCommand& y) {
        return ui::DrawOrderLess(x.key, y.key);
    });
    const ScreenMap screen;
    const float screenNow[4] = {screen.adjustment, screen.halfWidth, screen.halfHeight, screen.height};
    // Every rect is stored in pixels, so a changed screen size or UI scale makes all commands out
    // of date even when no item changed. The new values are remembered right after the comparison,
    // for the next update.
    const bool screenSame = ui::collect::SameBits(screen_, screenNow);
    std::copy(std::begin(screenNow), std::end(screenNow), std::begin(screen_));
    // Cuts off the GUI commands appended last time, leaving the merged part that the recorded
    // slots point into. Before the first merge the count is 0.
    commands_.resize(ownCount_);
    // A button held down (or let go since the last update) draws its whole subtree pressed (or no
    // longer): a full merge, as that look is not in the widgets' own fields.
    const bool pressed = !ui::Button::HeldDown().empty();
    // The update after a release must merge too, because the kept commands still hold the shifted
    // and darkened look.
    const bool pressedChange = pressed || pressedLast_;
    pressedLast_ = pressed;
    if (!merged_ || widgetsOutcome_ == ui::KeptDrawList::Outcome::Collected || !screenSame ||
        !SameKeys(anim_, animKeys_) || pressedChange) {
        Merge();
    } else {
        const std::vector<ui::DrawItem>& items = widgets_.items();
        // Nothing is held down on this path, so the commands are written without ApplyPressedLook.
        // Positions in the list stay as Merge left them; only the contents of the slots change.
        for (uint32_t place : widgets_.rewritten())
            FillFromItem(commands_[itemSlot_[place]], items[place], screen);
        for (uint32_t place : readsScene_) {
            DrawCommand& cmd = commands_[itemSlot_[place]];
            // Comparing first saves rewriting a command whose scale or material stayed the same.
            if (!CommandMatches(cmd, items[place], screen)) FillFromItem(cmd, items[place], screen);
        }
        // The k-th animation command goes back to the k-th recorded slot, which is right because
        // SameKeys has just confirmed the count and the keys.
        for (size_t k = 0; k < anim_.size(); ++k)
            commands_[animSlot_[k]] = std::move(anim_[k]);
    }
    std::vector<DrawCommand> gui = RenderList::GuiCommands();
    commands_.insert(commands_.end(), std::make_move_iterator(gui.begin()),
                     std::make_move_iterator(gui.end()));
}

// Merges the widgets' items and the animation commands into commands_ in draw order (as a build
// does), learning where each stands.
void KeptRenderList::Merge() {
    const std::vector<ui::DrawItem>& items = widgets_.items();
    const ScreenMap screen;
    commands_.resize(items.size() + anim_.size());
    itemSlot_.resize(items.size());
    animSlot_.resize(anim_.size());
    animKeys_.resize(anim_.size());
    // Rebuilt along with the slots, since its entries are places in the item list of this merge.
    readsScene_.clear();
    size_t item = 0;
    size_t anim = 0;
    for (size_t i = 0; i < commands_.size(); ++i) {
        DrawCommand& cmd = commands_[i];
        if (anim < anim_.size() &&
            (item == items.size() || ui::DrawOrderLess(anim_[anim].key, items[item].key))) {
            // The slot and the key are recorded before the command is moved out and the index
            // advances. With item keys 1 and 3 and one animation key 3, itemSlot_ becomes 0, 1 and
            // animSlot_ becomes 2.
            animSlot_[anim] = static_cast<uint32_t>(i);
            animKeys_[anim] = anim_[anim].key;
            cmd = std::move(anim_[anim++]);
        } else {
            itemSlot_[item] = static_cast<uint32_t>(i);
            FillFromItem(cmd, items[item], screen);
            ApplyPressedLook(cmd, items[item]);
            if (CommandReadsScene(items[item])) readsScene_.push_back(static_cast<uint32_t>(item));
            ++item;
        }
    }
    ownCount_ = commands_.size();
    merged_ = true;
}

}  // namespace engine::render
