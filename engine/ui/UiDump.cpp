/*
 * Builds a JSON picture of the UI by walking the object tree and turning each object into zero or
 * more entries. An entry pairs its JSON node with a draw key; once the walk is over the entries
 * are sorted by key and only the nodes are kept. The dump of a world then appends the
 * immediate-mode GUI items, which have no key, after the sorted widgets. The panel list uses the
 * same walk but skips the sort, so it stays in walk order.
 */
#include "engine/ui/UiDump.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/LineRenderer.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/RenderersAsWidgets.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputReceiver.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tile.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

// Widgets whose final alpha is at or below this are left out of the dump.
constexpr float kInvisibleAlpha = 0.001f;

// The key stays beside the node because sorting needs it while the output does not show it.
struct Entry {
    DrawKey key;
    nlohmann::json node;
};

// A drawn line renderer: its sorting order, width and points in world units.
void DumpLine(const anim::LineRenderer& line, GameObject* object, Panel* panel, int64_t index,
              std::vector<Entry>& out) {
    // Fewer than two points make no segment, so there is nothing to show.
    if (!line.isDrawn() || line.positionCount() < 2) return;
    nlohmann::json points = nlohmann::json::array();
    for (const Vector3& p : line.WorldPositions())
        points.push_back({p.x, p.y});
    nlohmann::json n{{"path", object->Path()},
                     {"type", "LineRenderer"},
                     {"panelDepth", panel ? panel->depth : 0},
                     {"sortingOrder", line.sortingOrder},
                     {"width", line.widthMultiplier},
                     {"count", line.positionCount()},
                     {"points", std::move(points)}};
    // The line's sorting order goes in where a widget passes its depth, which places the line
    // among the panel's widgets.
    DrawKey key = DrawList::KeyFor(panel, line.sortingOrder, index);
    // Without a panel that sorts renderers as widgets, the line's own layer and order replace the
    // panel's in the key. The widget depth is zeroed because the sorting order has already been
    // counted in key.sortingOrder.
    if (!panel || !panel->gameObject() || !panel->gameObject()->GetComponent<anim::RenderersAsWidgets>()) {
        key.sortingLayer = Panel::SortingLayerIndex(line.sortingLayerName);
        key.sortingOrder = line.sortingOrder;
        key.widgetDepth = 0;
    }
    out.push_back({key, std::move(n)});
}

// A drawn skeletal animation under a panel that sorts its renderers as widgets (a map): its
// asset, animation, place, scale and the share of its fill colour ("_PlusColor") when set.
void DumpSkeleton(const anim::SkeletonAnimation& skeleton, GameObject* object, Panel* panel, int64_t index,
                  std::vector<Entry>& out) {
    // Outside a panel that sorts renderers as widgets a skeleton gives no entry, so the code below
    // can use panel without a null check.
    if (!skeleton.enabled() || !panel || !panel->gameObject() ||
        !panel->gameObject()->GetComponent<anim::RenderersAsWidgets>())
        return;
    const auto* renderer = object->GetComponent<anim::MeshRenderer>();
    // A renderer that is not drawn hides the skeleton, but a missing one does not: the entry then
    // has sorting order 0 and no "_PlusColor".
    if (renderer && !renderer->isDrawn()) return;
    // Only track 0 is read; with nothing playing there the animation name is empty and loop is
    // false.
    const auto entry = skeleton.state().GetCurrent(0);
    const Vector3 p = object->position();
    const Vector3 s = object->lossyScale();
    // Position and scale are world values, but "flipped" looks at the object's local y angle, so a
    // turn on a parent does not count. The tolerance is half a degree: 179.6 is flipped, 179.0 is
    // not.
    nlohmann::json n{{"path", object->Path()},
                     {"type", "SkeletonAnimation"},
                     {"asset", skeleton.skeletonDataAsset},
                     {"animation", entry ? entry->animationName() : std::string()},
                     {"loop", entry ? entry->loop : false},
                     {"panelDepth", panel->depth},
                     {"sortingOrder", renderer ? renderer->sortingOrder : 0},
                     {"position", {p.x, p.y}},
                     {"scale", {s.x, s.y}},
                     {"flipped", std::fabs(object->localEulerAngles().y - 180.0f) < 0.5f}};
    if (renderer) {
        anim::MaterialPropertyBlock block;
        renderer->GetPropertyBlock(block);
        // The key is absent when the property was not set, which differs from a set value of 0.
        if (block.HasFloat("_PlusColor")) n["_PlusColor"] = block.GetFloat("_PlusColor");
    }
    out.push_back({DrawList::KeyFor(panel, renderer ? renderer->sortingOrder : 0, index), std::move(n)});
}

// The order is left, bottom, right, top: two corners, not a corner and a size.
nlohmann::json RectJson(const Rect& r) {
    return {r.xMin, r.yMin, r.xMax, r.yMax};
}

// Whether a component on the object takes taps: an enabled receiver other than a list's drag.
bool TakesTaps(const GameObject& object) {
    // InputReceiver is looked up by dynamic_cast because the list holds components of every type.
    // One fitting receiver is enough; a receiver of child drags is passed over, so a list's own
    // collider does not count as a control.
    for (const auto& c : object.components())
        if (const auto* r = dynamic_cast<const InputReceiver*>(c.get());
            r && c->enabled() && !r->ReceivesChildDrags())
            return true;
    return false;
}

// Where the layout check reads a widget: its world rectangle, the clip region of its nearest
// clipping panel, and the touch area of a control (an enabled collider on an object that takes
// taps, not on a layer the touch input leaves out), as the world bounds of its rectangle.
void AddPlacement(GameObject* object, const Rect& rect, const Panel* panel, const BoxCollider* collider,
                  nlohmann::json& n) {
    n["rect"] = RectJson(rect);
    // The search starts at the given panel and goes up, stopping at the first one that clips. Only
    // that region is written, not its overlap with clipping panels further out; with none, "clip"
    // is absent.
    for (const Panel* p = panel; p; p = p->parentPanel())
        if (p->hasClipping()) {
            n["clip"] = RectJson(p->worldClipRect());
            break;
        }
    // The layer is masked to 0..31 so that the shift stays within 32 bits; layer 5 tests bit 0x20.
    // Returning here leaves "rect" and "clip" in place without "touch", which the caller checks
    // for objects that have no widget.
    if (!collider || !collider->enabled() || !TakesTaps(*object) ||
        (Input::skippedLayers() & (1u << (static_cast<uint32_t>(object->layer()) & 31u))))
        return;
    const Rect local = collider->localRect();
    Rect touch{};
    // The first corner starts the rectangle. A union with the zero Rect would pull in the world
    // origin: corners from x = 10 to 20 would give 0 to 20.
    bool first = true;
    // All four corners are mapped because two opposite ones do not bound a rotated rectangle. A
    // 100x100 collider turned by 45 degrees gives a touch area about 141 wide.
    for (const Vector2 corner : {Vector2{local.xMin, local.yMin}, Vector2{local.xMax, local.yMin},
                                 Vector2{local.xMin, local.yMax}, Vector2{local.xMax, local.yMax}}) {
        const Vector2 p = object->TransformPoint(Vector3(corner)).xy();
        const Rect point{p.x, p.y, p.x, p.y};
        touch = first ? point : touch.Union(point);
        first = false;
    }
    n["touch"] = RectJson(touch);
}

// One object can add several entries: a line, a skeleton and one for each visible widget. They
// share the same walk index, so the other fields of the key must tell them apart; where those are
// equal too, the stable sort keeps the order they are added in here.
void DumpObject(GameObject* object, Panel* panel, int64_t index, std::vector<Entry>& out) {
    if (const auto* line = object->GetComponent<anim::LineRenderer>())
        DumpLine(*line, object, panel, index, out);
    if (const auto* skeleton = object->GetComponent<anim::SkeletonAnimation>())
        DumpSkeleton(*skeleton, object, panel, index, out);
    const BoxCollider* collider = object->GetComponent<BoxCollider>();
    const bool touchable = collider != nullptr;
    for (Widget* w : object->GetComponents<Widget>()) {
        // A widget that draws nothing still counts when its object has a collider, since it may
        // mark a control's area. The collider need not be enabled for this; AddPlacement tests
        // that before it writes "touch".
        if (!w->enabled() || (!w->drawable() && !touchable)) continue;
        const float alpha = w->finalAlpha();
        // The final alpha includes the panel chain, so fading a panel out removes its widgets from
        // the dump.
        if (alpha <= kInvisibleAlpha) continue;
        // A label that sizes itself by its text is laid out before its size is read.
        if (auto* l = dynamic_cast<Label*>(w)) l->processedText();
        // Read only after the label step above, as laying out the text can change the widget's
        // size.
        const Rect r = w->worldRect();
        // "position" is the centre of the world bounds, not the pivot point, while "size" is in
        // the widget's own units. A widget 100 wide at world scale 2 has size 100 but a "rect" 200
        // wide.
        nlohmann::json n{{"path", object->Path()},
                         {"type", w->kind()},
                         {"depth", w->depth},
                         {"panelDepth", panel ? panel->depth : 0},
                         {"sortingOrder", panel ? panel->sortingOrder : 0},
                         {"position", {r.center().x, r.center().y}},
                         {"size", {w->width(), w->height()}},
                         {"alpha", alpha}};
        // Each kind of widget adds its own keys; one that matches none of these types keeps the
        // common keys alone.
        if (auto* l = dynamic_cast<Label*>(w)) {
            n["text"] = l->processedText();
            n["font"] = l->font;
            n["fontSize"] = l->finalFontSize();
            n["overflow"] = static_cast<int>(l->overflow);
        } else if (auto* s = dynamic_cast<Sprite*>(w)) {
            n["atlas"] = s->atlas;
            n["sprite"] = s->spriteName;
            // The material look comes from the object, not the sprite. With neither a sprite name
            // nor a gradient no "art" key is written, so a missing key means there was no picture
            // to look for, and false means it was not found.
            const anim::SpriteMaterialLook look = anim::SpriteLookOf(*object);
            // Whether the window draws a picture for it (a gradient material is one) or a box.
            if (!s->spriteName.empty() || !look.gradient.empty())
                n["art"] = !look.gradient.empty() || SpriteAtlas::HasArt(s->atlas, s->spriteName);
            if (!look.gradient.empty()) {
                nlohmann::json colours = nlohmann::json::array();
                for (const Color& c : look.gradient)
                    colours.push_back({c.r, c.g, c.b, c.a});
                n["gradient"] = std::move(colours);
            }
            if (!look.mainTexture.empty()) n["mainTex"] = look.mainTexture;
            // Written apart from "alpha", which does not include it, and left out at the neutral
            // value 1.
            if (look.alpha != 1.0f) n["materialAlpha"] = look.alpha;
        } else if (auto* t = dynamic_cast<Texture*>(w)) {
            n["texture"] = t->textureName;
            if (!t->textureName.empty()) n["art"] = SpriteAtlas::HasArt("", t->textureName);
        } else if (auto* tile = dynamic_cast<Tile*>(w)) {
            n["mark"] = tile->mark;
            if (!tile->artName.empty()) n["art"] = SpriteAtlas::HasArt("", tile->artName);
        }
        // The button is looked up on the object, so every widget dumped from that object carries
        // these two keys.
        if (const Button* b = object->GetComponent<Button>()) {
            n["button"] = true;
            n["enabled"] = b->isEnabled();
        }
        AddPlacement(object, r, panel, collider, n);
        out.push_back({DrawList::KeyFor(panel, w->depth, index), std::move(n)});
    }
    // A control without a widget of its own: its touch area alone.
    if (collider && !object->GetComponent<Widget>()) {
        nlohmann::json n{{"path", object->Path()}, {"type", "Collider"}};
        // The empty rectangle only fills the argument: "rect" is replaced by the touch area below.
        AddPlacement(object, Rect{}, panel, collider, n);
        // Without a touch area the collider is no control, and the object gives no entry here.
        if (!n.contains("touch")) return;
        n["rect"] = n["touch"];
        // There is no widget to give a depth, so the control sorts at depth 0 of its panel.
        out.push_back({DrawList::KeyFor(panel, 0, index), std::move(n)});
    }
}

nlohmann::json ToJson(std::vector<Entry>& entries) {
    // Stable, so entries with equal keys stay in the order the walk added them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return DrawOrderLess(a.key, b.key); });
    // An explicit array makes an empty UI come out as [] and not null.
    nlohmann::json arr = nlohmann::json::array();
    for (auto& e : entries)
        arr.push_back(std::move(e.node));
    return arr;
}

}  // namespace

// GUI items are added after ToJson has sorted the widgets, which keeps them at the end, on top of
// everything else.
nlohmann::json UiDumpJson(World& world) {
    std::vector<Entry> entries;
    DrawList::Walk(world, [&](GameObject* o, Panel* p, int64_t i) { DumpObject(o, p, i, entries); });
    nlohmann::json out = ToJson(entries);
    // The immediate-mode GUI's last pass, drawn over the widgets (rect: screen pixels from the
    // top-left).
    for (const GuiItem& item : Gui::Items()) {
        // This "rect" is x, y, width, height, unlike the two corners written for widgets, so a
        // reader must look at "type" before using it.
        nlohmann::json n{{"path", item.owner},
                         {"type", GuiControlName(item.control)},
                         {"rect", {item.rect.x, item.rect.y, item.rect.width, item.rect.height}},
                         {"text", item.text},
                         {"fontSize", item.fontSize}};
        if (item.control == GuiControl::TextField) n["focused"] = item.focused;
        out.push_back(std::move(n));
    }
    return out;
}

// Covers what the walk from root reaches, without the immediate-mode GUI items, which belong to no
// object.
nlohmann::json UiDumpJson(const GameObject* root) {
    std::vector<Entry> entries;
    DrawList::Walk(root, [&](GameObject* o, Panel* p, int64_t i) { DumpObject(o, p, i, entries); });
    return ToJson(entries);
}

nlohmann::json UiPanelsJson(World& world) {
    nlohmann::json panels = nlohmann::json::array();
    // The walk's own panel argument is ignored: it is the nearest panel, which would repeat for
    // every object below it. Looking on the object itself lists a panel where it sits.
    DrawList::Walk(world, [&](GameObject* object, Panel*, int64_t) {
        if (const Panel* panel = object->GetComponent<Panel>(); panel && panel->enabled())
            panels.push_back({{"path", object->Path()},
                              {"depth", panel->depth},
                              {"sortingLayer", panel->sortingLayerName},
                              {"sortingOrder", panel->sortingOrder}});
    });
    return panels;
}

void DumpUi(std::ostream& out, World& world) {
    out << UiDumpJson(world).dump(2) << '\n';
}

void DumpUi(std::ostream& out) {
    World* world = World::CurrentOrNull();
    if (!world) {
        // An empty array keeps the output valid JSON when there is no world.
        out << "[]\n";
        return;
    }
    DumpUi(out, *world);
}

}  // namespace engine::ui
