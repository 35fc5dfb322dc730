#pragma once

#include "engine/scene/Math.h"
#include "engine/ui/Tweener.h"

namespace engine::ui {

// Scales its object between two local scales.
class TweenScale : public CloneableComponent<TweenScale, TweenerOf<Vector3>> {
public:
    TweenScale() {
        from = Vector3::One();
        to = Vector3::One();
    }

    Vector3 value() const override;
    void SetValue(Vector3 v) override;

    static TweenScale* Begin(GameObject* object, float duration, Vector3 scale);
};

}  // namespace engine::ui
