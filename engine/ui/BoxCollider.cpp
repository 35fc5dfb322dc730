/*
 * Gives an object a touch rectangle, taken from its widget or its own fields, and a depth for
 * ordering hits.
 */
#include "engine/ui/BoxCollider.h"

#include "engine/ui/Widget.h"

namespace engine::ui {

Widget* BoxCollider::widget() const {
    return gameObject() ? gameObject()->GetComponent<Widget>() : nullptr;
}

Rect BoxCollider::localRect() const {
    if (autoFromWidget)
        if (const Widget* w = widget()) return w->localRect();
    return Rect::FromCenterSize(center, size);
}

bool BoxCollider::ContainsWorldPoint(Vector2 point) const {
    const GameObject* go = gameObject();
    if (!go) return false;
    // Moving the point into local space lets a plain rectangle test serve turned and scaled
    // objects.
    const Vector3 local = go->InverseTransformPoint(Vector3(point));
    return localRect().Contains(local.xy());
}

int BoxCollider::hitDepth() const {
    const Widget* w = widget();
    return w ? w->depth : 0;
}

}  // namespace engine::ui
