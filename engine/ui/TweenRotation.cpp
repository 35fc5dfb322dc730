#include "engine/ui/TweenRotation.h"

namespace engine::ui {

Vector3 TweenRotation::value() const {
    GameObject* object = gameObject();
    return object ? object->localEulerAngles() : Vector3{};
}

void TweenRotation::SetValue(Vector3 v) {
    if (GameObject* object = gameObject()) object->SetLocalEulerAngles(v);
}

Vector3 TweenRotation::Interpolate(const Vector3& a, const Vector3& b, float t) const {
    return {LerpExact(a.x, b.x, t), LerpExact(a.y, b.y, t), LerpExact(a.z, b.z, t)};
}

TweenRotation* TweenRotation::Begin(GameObject* object, float duration, Vector3 eulerDegrees) {
    TweenRotation* tween = Tweener::Begin<TweenRotation>(object, duration);
    if (!tween) return nullptr;
    tween->from = tween->value();
    tween->to = eulerDegrees;
    tween->FinishBeginIfInstant();
    return tween;
}

}  // namespace engine::ui
