#pragma once

#include "engine/scene/Component.h"

namespace engine::anim {

// Frame times are single-precision sums of the fixed step (0.02 s is a little under 0.02 in a
// float), so a time "has passed" a mark once it is within this much of it.
inline constexpr float kTimeEpsilon = 1e-4f;

// Base of the components the animation step advances: skeletal animations, animators and
// particle systems. While enabled on an active object it is advanced once a frame in the
// world's Animation phase (after routines, delayed calls and tweens, before LateUpdate), by
// the scaled frame time (or the unscaled one when useUnscaledTime is set).
// Derived types that override OnEnable or OnDisable call these first.
class Animated : public Component {
public:
    Animated() = default;
    Animated(const Animated& other) : Component(other), useUnscaledTime(other.useUnscaledTime) {}
    ~Animated() override;

    void OnEnable() override;
    void OnDisable() override;

    // One step of the given seconds (already scaled by the frame's time scale).
    virtual void Advance(float seconds) = 0;

    bool useUnscaledTime = false;

private:
    bool registered_ = false;
};

// Counts, for tests and benchmarks.
size_t RegisteredAnimatedCount();

}  // namespace engine::anim
