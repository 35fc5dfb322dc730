/*
 * Reads and writes alpha through the object's first Tintable, looked up afresh on each call, so a
 * component added or removed during the fade is noticed; with none, value() reports 1 and SetValue
 * does nothing.
 */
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

TweenAlpha* TweenAlpha::Begin(GameObject* object, float duration, float alpha) {
    TweenAlpha* tween = Tweener::Begin<TweenAlpha>(object, duration);
    if (!tween) return nullptr;
    tween->BeginFromCurrent(alpha);
    return tween;
}

}  // namespace engine::ui
