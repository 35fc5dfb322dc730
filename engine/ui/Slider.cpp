/*
 * Maps a value to a thumb position along the bar, and a touch position back to a value. Press and
 * drag both go through SetFromWorldPoint, which ends in SetValue, so the thumb follows touches and
 * direct calls alike.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/ui/Input.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

void Slider::SetValue(float value) {
    ProgressBar::SetValue(value);
    GameObject* t = thumb.get();
    const GameObject* go = gameObject();
    const Widget* bar = go ? go->GetComponent<Widget>() : nullptr;
    if (!t || !bar) return;
    const Rect r = bar->localRect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // For TopToBottom, a value of 0.25 gives f = 0.75, three quarters of the way up from yMin.
    const float f = reversed ? 1.0f - value_ : value_;
    Vector3 local{vertical ? r.center().x : r.xMin + r.width() * f,
                  vertical ? r.yMin + r.height() * f : r.center().y, 0.0f};
    t->SetPosition(go->TransformPoint(local));
}

void Slider::SetFromWorldPoint(Vector2 point) {
    const GameObject* go = gameObject();
    const Widget* bar = go ? go->GetComponent<Widget>() : nullptr;
    // Without a widget of its own, the slider measures against the foreground's rectangle.
    if (!bar) bar = foreground.get();
    if (!bar || !bar->gameObject()) return;
    const Rect r = bar->localRect();
    const Vector2 local = bar->gameObject()->InverseTransformPoint(Vector3(point)).xy();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float f = 0.0f;
    if (vertical)
        f = r.height() > 0.0f ? (local.y - r.yMin) / r.height() : 0.0f;
    else
        f = r.width() > 0.0f ? (local.x - r.xMin) / r.width() : 0.0f;
    // Touches beyond the ends count as the ends. The reversal below is the inverse of the one in
    // SetValue.
    f = std::clamp(f, 0.0f, 1.0f);
    SetValue(reversed ? 1.0f - f : f);
}

void Slider::OnPress(bool pressed) {
    if (!pressed || !isActiveAndEnabled()) return;
    SetFromWorldPoint(UIRoot::ScreenToUi(Input::Instance().touchScreenPosition()));
}

void Slider::OnDrag(Vector2 /*delta*/) {
    if (!isActiveAndEnabled()) return;
    // The touch's absolute position is read instead of adding up deltas, so no error accumulates
    // during a drag.
    SetFromWorldPoint(UIRoot::ScreenToUi(Input::Instance().touchScreenPosition()));
}

}  // namespace engine::ui
