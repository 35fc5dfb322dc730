/*
 * Supplies layouts with the bounds of a subtree's widgets and with the list of children to place.
 * Neither function changes the objects.
 */
#include "engine/ui/UiWalk.h"

#include <algorithm>

#include "engine/ui/Widget.h"

namespace engine::ui {

void AddWidgetBounds(const GameObject* object, const NodeTransform& transform, Rect& r, bool& any,
                     bool selfActive) {
    // An object that fails the test cuts off its whole subtree. selfActive ignores ancestors, so
    // cells under a hidden parent can still be measured.
    if (!(selfActive ? object->activeSelf() : object->activeInHierarchy())) return;
    for (const Widget* w : object->GetComponents<Widget>()) {
        if (!w->enabled()) continue;
        for (const Vector3& c : w->localCorners()) {
            const Vector2 p = transform.TransformPoint(c).xy();
            // The first corner replaces whatever r held; `any` passes through the recursion, so
            // later nodes grow the same rectangle.
            if (!any) {
                r = {p.x, p.y, p.x, p.y};
                any = true;
            } else {
                r.Encapsulate(p);
            }
        }
    }
    for (const auto& child : object->children())
        AddWidgetBounds(child.get(), transform.Child(child.get()), r, any, selfActive);
}

std::vector<GameObject*> LayoutCells(const GameObject* parent, bool hideInactive, bool byName) {
    // The pointers are not owned and hold good only while the children live.
    std::vector<GameObject*> cells;
    for (const auto& child : parent->children())
        if (!child->isDestroying() && (!hideInactive || child->activeSelf())) cells.push_back(child.get());
    if (byName)
        std::stable_sort(cells.begin(), cells.end(),
                         [](const GameObject* a, const GameObject* b) { return a->name() < b->name(); });
    return cells;
}

}  // namespace engine::ui
