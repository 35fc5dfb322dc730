/*
 * Reads and writes the object's local euler angles for the tween; without an object, writes do
 * nothing.
 */
#include "engine/ui/TweenRotation.h"

namespace engine::ui {

Vector3 TweenRotation::value() const {
    GameObject* object = gameObject();
    return object ? object->localEulerAngles() : Vector3{};
}

void TweenRotation::SetValue(Vector3 v) {
    if (GameObject* object = gameObject()) object->SetLocalEulerAngles(v);
}

TweenRotation* TweenRotation::Begin(GameObject* object, float duration, Vector3 eulerDegrees) {
    TweenRotation* tween = Tweener::Begin<TweenRotation>(object, duration);
    if (!tween) return nullptr;
    // Takes the current angles as the start; a duration of 0 or less lands at once.
    tween->BeginFromCurrent(eulerDegrees);
    return tween;
}

}  // namespace engine::ui
