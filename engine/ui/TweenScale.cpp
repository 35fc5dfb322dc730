/*
 * Reads and writes the object's local scale for the tween; without an object the scale reads as
 * one, not zero.
 */
#include "engine/ui/TweenScale.h"

namespace engine::ui {

Vector3 TweenScale::value() const {
    GameObject* object = gameObject();
    return object ? object->localScale() : Vector3::One();
}

void TweenScale::SetValue(Vector3 v) {
    if (GameObject* object = gameObject()) object->SetLocalScale(v);
}

TweenScale* TweenScale::Begin(GameObject* object, float duration, Vector3 scale) {
    TweenScale* tween = Tweener::Begin<TweenScale>(object, duration);
    if (!tween) return nullptr;
    // Must follow Tweener::Begin, which resets the run.
    tween->BeginFromCurrent(scale);
    return tween;
}

}  // namespace engine::ui
