#include "engine/ui/TweenColor.h"

#include "engine/ui/TweenAlpha.h"

namespace engine::ui {

Color TweenColor::value() const {
    Tintable* tint = FindTintable(gameObject());
    return tint ? tint->color() : Color::White();
}

void TweenColor::SetValue(Color v) {
    if (Tintable* tint = FindTintable(gameObject())) tint->SetColor(v);
}

Color TweenColor::Interpolate(const Color& a, const Color& b, float t) const {
    return {LerpExact(a.r, b.r, t), LerpExact(a.g, b.g, t), LerpExact(a.b, b.b, t), LerpExact(a.a, b.a, t)};
}

TweenColor* TweenColor::Begin(GameObject* object, float duration, Color color) {
    TweenColor* tween = Tweener::Begin<TweenColor>(object, duration);
    if (!tween) return nullptr;
    tween->from = tween->value();
    tween->to = color;
    tween->FinishBeginIfInstant();
    return tween;
}

}  // namespace engine::ui
