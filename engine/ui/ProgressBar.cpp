/*
 * Turns a value into the foreground's fill amount or size. SetValue normalises and stores the
 * value, redraws through ForceUpdate, then tells the listeners.
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

bool Vertical(ProgressBar::Direction d) {
    return d == ProgressBar::Direction::BottomToTop || d == ProgressBar::Direction::TopToBottom;
}

}  // namespace

void ProgressBar::SetValue(float value) {
    if (std::isnan(value)) value = 0.0f;
    value = std::clamp(value, 0.0f, 1.0f);
    if (numberOfSteps > 1) {
        // N steps leave N - 1 intervals: with 5 steps, 0.6 becomes round(2.4) / 4 = 0.5.
        const float steps = static_cast<float>(numberOfSteps - 1);
        value = std::round(value * steps) / steps;
    }
    const bool changed = value != value_;
    value_ = value;
    ForceUpdate();
    if (changed) {
        const auto callbacks = onChange;
        for (const auto& fn : callbacks)
            if (fn) fn(value_);
    }
}

void ProgressBar::ForceUpdate() {
    Widget* fg = foreground.get();
    if (!fg) return;
    if (auto* s = dynamic_cast<Sprite*>(fg); s && s->type == Sprite::Type::Filled) {
        s->SetFillAmount(value_);
        return;
    }
    const bool vertical = Vertical(direction);
    // Measured once while negative. Measuring again after a resize would shrink the bar
    // repeatedly: 200 at 0.5 gives 100, then 50.
    if (fullSize_ < 0.0f) fullSize_ = static_cast<float>(vertical ? fg->height() : fg->width());
    const int size = static_cast<int>(std::lround(fullSize_ * value_));
    if (vertical)
        fg->SetHeight(size);
    else
        fg->SetWidth(size);
}

void ProgressBar::Start() {
    ForceUpdate();
}

}  // namespace engine::ui
