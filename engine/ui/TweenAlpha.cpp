#include "engine/ui/TweenAlpha.h"

namespace engine::ui {

Tintable* FindTintable(const GameObject* object) {
    if (!object) return nullptr;
    for (const auto& c : object->components())
        if (auto* t = dynamic_cast<Tintable*>(c.get())) return t;
    return nullptr;
}

float TweenAlpha::value() const {
    Tintable* tint = FindTintable(gameObject());
    return tint ? tint->alpha() : 1.0f;
}

void TweenAlpha::SetValue(float v) {
    if (Tintable* tint = FindTintable(gameObject())) tint->SetAlpha(v);
}

float TweenAlpha::Interpolate(const float& a, const float& b, float t) const {
    return LerpExact(a, b, t);
}

TweenAlpha* TweenAlpha::Begin(GameObject* object, float duration, float alpha) {
    TweenAlpha* tween = Tweener::Begin<TweenAlpha>(object, duration);
    if (!tween) return nullptr;
    tween->from = tween->value();
    tween->to = alpha;
    tween->FinishBeginIfInstant();
    return tween;
}

}  // namespace engine::ui
