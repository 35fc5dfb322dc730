#pragma once

#include "engine/scene/Math.h"
#include "engine/ui/Tweener.h"

namespace engine::ui {

// Turns its object between two local rotations given as euler angles in degrees; the angles are
// interpolated as given, so 0 to 720 turns twice.
class TweenRotation : public CloneableComponent<TweenRotation, TweenerOf<Vector3>> {
public:
    Vector3 value() const override;
    void SetValue(Vector3 v) override;

    static TweenRotation* Begin(GameObject* object, float duration, Vector3 eulerDegrees);
};

}  // namespace engine::ui
