#pragma once

#include "engine/scene/Math.h"
#include "engine/ui/Tintable.h"
#include "engine/ui/Tweener.h"

namespace engine::ui {

// Tints its object's first Tintable component (colour and alpha); without one it does nothing.
class TweenColor : public CloneableComponent<TweenColor, TweenerOf<Color>> {
public:
    Color value() const override;
    void SetValue(Color v) override;

    static TweenColor* Begin(GameObject* object, float duration, Color color);
};

}  // namespace engine::ui
