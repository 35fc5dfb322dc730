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

Vector3 TweenPosition::Interpolate(const Vector3& a, const Vector3& b, float t) const {
    return {LerpExact(a.x, b.x, t), LerpExact(a.y, b.y, t), LerpExact(a.z, b.z, t)};
}

TweenPosition* TweenPosition::Begin(GameObject* object, float duration, Vector3 position, bool worldSpace) {
    TweenPosition* tween = Tweener::Begin<TweenPosition>(object, duration);
    if (!tween) return nullptr;
    tween->worldSpace = worldSpace;
    tween->from = tween->value();
    tween->to = position;
    tween->FinishBeginIfInstant();
    return tween;
}

}  // namespace engine::ui
