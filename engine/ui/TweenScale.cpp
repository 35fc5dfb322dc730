#include "engine/ui/TweenScale.h"

namespace engine::ui {

Vector3 TweenScale::value() const {
    GameObject* object = gameObject();
    return object ? object->localScale() : Vector3::One();
}

void TweenScale::SetValue(Vector3 v) {
    if (GameObject* object = gameObject()) object->SetLocalScale(v);
}

Vector3 TweenScale::Interpolate(const Vector3& a, const Vector3& b, float t) const {
    return {LerpExact(a.x, b.x, t), LerpExact(a.y, b.y, t), LerpExact(a.z, b.z, t)};
}

TweenScale* TweenScale::Begin(GameObject* object, float duration, Vector3 scale) {
    TweenScale* tween = Tweener::Begin<TweenScale>(object, duration);
    if (!tween) return nullptr;
    tween->from = tween->value();
    tween->to = scale;
    tween->FinishBeginIfInstant();
    return tween;
}

}  // namespace engine::ui
