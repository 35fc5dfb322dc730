#pragma once

#include "engine/ui/Tintable.h"
#include "engine/ui/Tweener.h"

namespace engine::ui {

// The first component of the object that is a Tintable (null when none).
Tintable* FindTintable(const GameObject* object);

// Fades the alpha of its object's first Tintable component; without one it does nothing.
class TweenAlpha : public CloneableComponent<TweenAlpha, TweenerOf<float>> {
public:
    TweenAlpha() {
        from = 1.0f;
        to = 1.0f;
    }

    float value() const override;
    void SetValue(float v) override;

    static TweenAlpha* Begin(GameObject* object, float duration, float alpha);
};

}  // namespace engine::ui
