/*
 * Works out a panel's effective alpha and visible rectangle by climbing the object tree. Find
 * walks from an object towards the root, parentPanel starts that walk one object higher, and
 * finalAlpha and worldClipRect follow the resulting chain. The sorting layer names form one list
 * shared by all panels, where a name's place is its rank. Alpha changes on an attached panel and
 * replacements of that list are reported to SceneEdits.
 */
#include "engine/ui/Panel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/scene/SceneEdits.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiWalk.h"

namespace engine::ui {

namespace {

std::vector<std::string>& SortingLayers() {
    static std::vector<std::string> layers{"Default", std::string(Panel::kUiLayer)};
    return layers;
}

Rect ScreenRect() {
    const float w = UIRoot::FullWidth(), h = UIRoot::FullHeight();
    return Rect::FromCenterSize({0.0f, 0.0f}, {w, h});
}

}  // namespace

void Panel::SetAlpha(float alpha) {
    // std::clamp would let NaN through, since its comparisons with NaN are false.
    if (std::isnan(alpha)) alpha = 0.0f;
    const float was = alpha_;
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
    if (std::bit_cast<uint32_t>(alpha_) != std::bit_cast<uint32_t>(was) && gameObject())
        SceneEdits::NoteLooks(gameObject());
}

float Panel::finalAlpha() const {
    float a = alpha_;
    for (const Panel* p = parentPanel(); p; p = p->parentPanel())
        a *= p->alpha_;
    return a;
}

Panel* Panel::parentPanel() const {
    const GameObject* go = gameObject();
    return go && go->parent() ? Find(go->parent()) : nullptr;
}

Panel* Panel::Find(const GameObject* object) {
    for (const GameObject* o = object; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* p = ExactCast<Panel>(c.get())) return p;
    return nullptr;
}

Rect Panel::localClipRect() const {
    return Rect::FromCenterSize(clipCenter + clipOffset, clipSize);
}

Rect Panel::worldClipRect() const {
    // The screen is the window only of a panel that does not clip (working it out is not free).
    Rect r{};
    if (!hasClipping() || !gameObject()) r = ScreenRect();
    if (hasClipping() && gameObject()) {
        const Rect local = localClipRect();
        const GameObject* go = gameObject();
        Rect world{};
        bool first = true;
        // The object may be rotated, so all four corners count: a 100 x 100 region turned by 45
        // degrees needs a box about 141 wide.
        for (Vector2 c : {Vector2{local.xMin, local.yMin}, Vector2{local.xMin, local.yMax},
                          Vector2{local.xMax, local.yMax}, Vector2{local.xMax, local.yMin}}) {
            const Vector2 p = go->TransformPoint(Vector3(c)).xy();
            if (first) {
                world = {p.x, p.y, p.x, p.y};
                first = false;
            } else {
                world.Encapsulate(p);
            }
        }
        r = world;
    }
    // The parent's rectangle already includes the limits of its own ancestors, so one step up is
    // enough.
    if (const Panel* parent = parentPanel()) {
        if (hasClipping())
            r = r.Intersect(parent->worldClipRect());
        else
            r = parent->worldClipRect();
    }
    return r;
}

void Panel::SetSortingLayers(std::vector<std::string> names) {
    // Keeps the list non-empty, so that index 0, the fallback for unknown names, is a real layer.
    if (names.empty()) names.push_back("Default");
    SceneEdits::NoteStructure();
    SortingLayers() = std::move(names);
}

int Panel::SortingLayerIndex(std::string_view name) {
    const auto& layers = SortingLayers();
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int>(i);
    return 0;
}

}  // namespace engine::ui
