/*
 * Works out a widget's geometry and final alpha on demand, storing no results. The local rectangle
 * from size and pivot is the base: its corners are mapped to world space and then bounded, while
 * the hit test brings the point into local space instead.
 */
#include "engine/ui/Widget.h"

#include <algorithm>

#include "engine/ui/Panel.h"

namespace engine::ui {

Vector2 Widget::PivotOffset(Pivot pivot) {
    switch (pivot) {
        case Pivot::TopLeft:
            return {0.0f, 1.0f};
        case Pivot::Top:
            return {0.5f, 1.0f};
        case Pivot::TopRight:
            return {1.0f, 1.0f};
        case Pivot::Left:
            return {0.0f, 0.5f};
        case Pivot::Center:
            return {0.5f, 0.5f};
        case Pivot::Right:
            return {1.0f, 0.5f};
        case Pivot::BottomLeft:
            return {0.0f, 0.0f};
        case Pivot::Bottom:
            return {0.5f, 0.0f};
        case Pivot::BottomRight:
            return {1.0f, 0.0f};
    }
    // Reached only by a value outside the enumerators, which is treated as centred.
    return {0.5f, 0.5f};
}

Rect Widget::localRect() const {
    const Vector2 po = pivotOffset();
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // The pivot lands on the local origin: TopLeft at 100x40 gives x 0..100 and y -40..0.
    const float x0 = -po.x * w, y0 = -po.y * h;
    return {x0, y0, x0 + w, y0 + h};
}

std::array<Vector3, 4> Widget::localCorners() const {
    const Rect r = localRect();
    return {Vector3{r.xMin, r.yMin, 0.0f}, Vector3{r.xMin, r.yMax, 0.0f}, Vector3{r.xMax, r.yMax, 0.0f},
            Vector3{r.xMax, r.yMin, 0.0f}};
}

std::array<Vector3, 4> Widget::worldCorners() const {
    auto corners = localCorners();
    // Without an object the corners stay in local space.
    if (const GameObject* go = gameObject())
        for (auto& c : corners)
            c = go->TransformPoint(c);
    return corners;
}

Rect Widget::worldRect() const {
    const auto corners = worldCorners();
    // Starts from a real corner so that the origin is not drawn into the bounds.
    Rect r{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const auto& c : corners)
        r.Encapsulate(c.xy());
    return r;
}

bool Widget::ContainsWorldPoint(Vector2 point) const {
    const GameObject* go = gameObject();
    if (!go) return false;
    // Testing in local space follows a rotated widget's true outline; worldRect would also accept
    // the empty corners of its bounding box.
    const Vector3 local = go->InverseTransformPoint(Vector3(point));
    return localRect().Contains(local.xy());
}

Panel* Widget::panel() const {
    return Panel::Find(gameObject());
}

float Widget::finalAlpha() const {
    // Without a panel the widget's own alpha stands unchanged.
    const Panel* p = panel();
    return color_.a * (p ? p->finalAlpha() : 1.0f);
}

Color Widget::finalColor() const {
    Color c = color_;
    c.a = finalAlpha();
    return c;
}

}  // namespace engine::ui
