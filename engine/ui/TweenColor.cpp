/*
 * Tweens colour through the first Tintable, as TweenAlpha does alpha; a Tintable that doesn't
 * override SetColor takes only the alpha, and with none value() reads white.
 */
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

TweenColor* TweenColor::Begin(GameObject* object, float duration, Color color) {
    TweenColor* tween = Tweener::Begin<TweenColor>(object, duration);
    if (!tween) return nullptr;
    tween->BeginFromCurrent(color);
    return tween;
}

}  // namespace engine::ui
