#pragma once

#include "engine/scene/Math.h"

namespace engine::ui {

// Touch notifications. A component that also derives from InputReceiver gets them when the
// touch hits a collider on its object (see Input for the rules).
class InputReceiver {
public:
    virtual ~InputReceiver() = default;
    // true when a touch goes down on the object, false when it is lifted (wherever it is).
    virtual void OnPress(bool /*pressed*/) {}
    // The touch was lifted over the same collider it went down on.
    virtual void OnClick() {}
    // The pressed touch moved by delta (UI units).
    virtual void OnDrag(Vector2 /*delta*/) {}
    // A receiver on an ancestor of the pressed object that answers true here gets its OnPress and
    // OnDrag too (scroll views, so that the items of a list can drag it).
    virtual bool ReceivesChildDrags() const { return false; }
};

}  // namespace engine::ui
