#pragma once

#include "engine/scene/Math.h"
#include "engine/ui/Tweener.h"

namespace engine::ui {

// Moves its object between two positions, local to the parent unless worldSpace is set.
class TweenPosition : public CloneableComponent<TweenPosition, TweenerOf<Vector3>> {
public:
    bool worldSpace = false;

    Vector3 value() const override;
    void SetValue(Vector3 v) override;

    // Moves the object from where it is to `position` over `duration` seconds.
    static TweenPosition* Begin(GameObject* object, float duration, Vector3 position,
                                bool worldSpace = false);
};

}  // namespace engine::ui
