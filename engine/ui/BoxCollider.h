#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

class Widget;

// The touchable area of an object, a rectangle in its local space. With autoFromWidget (the
// default) and a Widget on the same object, the rectangle is the widget's; otherwise it is
// centre and size. An active, enabled collider swallows the touches that hit it even when
// nothing on its object listens (modal backdrops rely on that).
class BoxCollider final : public CloneableComponent<BoxCollider> {
public:
    Vector2 center;
    Vector2 size{100.0f, 100.0f};
    bool autoFromWidget = true;

    // The rectangle in the object's local space.
    Rect localRect() const;
    // Whether a UI world point lies inside (rotation and scale of the object respected; the
    // clip region of the object's panels is not checked here).
    bool ContainsWorldPoint(Vector2 point) const;
    // The widget the rectangle comes from, or null.
    Widget* widget() const;
    // The depth used to order hits: the widget's depth, or 0 without one.
    int hitDepth() const;
};

}  // namespace engine::ui
