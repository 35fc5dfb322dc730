#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Tintable.h"
#include "ui/AnimatedAlphaEffect.h"

// One alpha for a popup's widgets and its effects: after each frame's updates it copies its alpha
// into the view's panel (which fades its widgets) and into the effects' fade value. The view's
// show and hide animation drives the alpha: a TweenAlpha on the component's own object finds it
// as the object's tintable.
class AnimatedAlphaPopup : public engine::Component, public engine::ui::Tintable {
public:
    engine::Ref<engine::ui::Panel> widgetAlpha;
    engine::Ref<AnimatedAlphaEffect> effectAlpha;

    float alpha() const override { return _alpha; }
    void SetAlpha(float value) override { _alpha = value; }

    void LateUpdate() override {
        if (engine::ui::Panel* panel = widgetAlpha.get()) panel->SetAlpha(_alpha);
        if (AnimatedAlphaEffect* effect = effectAlpha.get()) effect->SetFadeValue(_alpha);
    }
    std::unique_ptr<engine::Component> Clone() const override {
        auto copy = std::make_unique<AnimatedAlphaPopup>();
        copy->_alpha = _alpha;
        return copy;
    }

private:
    float _alpha = 1.0f;
};
