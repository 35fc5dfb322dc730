/*
 * Reads and writes the object's position for the tween, in world or local space. Without an
 * object, reading gives a default vector and writing does nothing.
 */
#include "engine/ui/TweenPosition.h"

namespace engine::ui {

Vector3 TweenPosition::value() const {
    GameObject* object = gameObject();
    if (!object) return {};
    return worldSpace ? object->position() : object->localPosition();
}

void TweenPosition::SetValue(Vector3 v) {
    GameObject* object = gameObject();
    if (!object) return;
    if (worldSpace) {
        object->SetPosition(v);
    } else {
        object->SetLocalPosition(v);
    }
}

TweenPosition* TweenPosition::Begin(GameObject* object, float duration, Vector3 position, bool worldSpace) {
    TweenPosition* tween = Tweener::Begin<TweenPosition>(object, duration);
    if (!tween) return nullptr;
    // Must precede BeginFromCurrent, which reads the start value in this space.
    tween->worldSpace = worldSpace;
    tween->BeginFromCurrent(position);
    return tween;
}

}  // namespace engine::ui
