/*
 * Keeps the enabled animated components in one registry, created on first use and tied to the
 * Animation phase, whose step gives each component's Advance the scaled or unscaled frame time.
 */
#include "engine/anim/Animated.h"

#include "engine/scene/SteppedRegistry.h"
#include "engine/scene/World.h"

namespace engine::anim {

namespace {

// Declared ahead because the registry and StepAll refer to each other.
void StepAll();

SteppedRegistry<Animated>& TheRegistry() {
    static SteppedRegistry<Animated> registry(FramePhase::Animation, &StepAll);
    return registry;
}

void StepAll() {
    World* world = World::CurrentOrNull();
    if (!world) return;
    const float scaled = world->deltaTime();
    const float unscaled = world->unscaledDeltaTime();
    TheRegistry().Step([&](Animated& a) { a.Advance(a.useUnscaledTime ? unscaled : scaled); });
}

}  // namespace

Animated::~Animated() {
    if (registered_) TheRegistry().Remove(this);
}

void Animated::OnEnable() {
    // registered_ pairs one Add with one Remove, so repeated calls change nothing.
    if (registered_) return;
    TheRegistry().Add(this);
    registered_ = true;
}

void Animated::OnDisable() {
    if (!registered_) return;
    TheRegistry().Remove(this);
    registered_ = false;
}

size_t RegisteredAnimatedCount() {
    return TheRegistry().size();
}

}  // namespace engine::anim
