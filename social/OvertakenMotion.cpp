/*
 * Copies the animator's sampled curve values into the local positions of four named children.
 */
#include "social/OvertakenMotion.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"

void OvertakenMotion::LateUpdate() {
    const auto* animator = GetComponent<engine::anim::Animator>();
    if (!animator) return;
    for (const char* name : {"MyObj", "child1", "child2", "child3"}) {
        engine::GameObject* child = gameObject()->Find(name);
        if (!child) continue;
        // Starts from the current position, so z, and an axis whose curve gives no value, stay as
        // they are.
        engine::Vector3 at = child->localPosition();
        float value = 0.0f;
        if (animator->SampleCurve(std::string(name) + ".x", value)) at.x = value;
        if (animator->SampleCurve(std::string(name) + ".y", value)) at.y = value;
        child->SetLocalPosition(at);
    }
}
