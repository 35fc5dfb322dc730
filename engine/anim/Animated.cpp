#include "engine/anim/Animated.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/scene/World.h"

namespace engine::anim {

namespace {

// The components to advance, and the hook on the current world that advances them. The hook
// holds a token; when its world is destroyed the token goes with it and the next registration
// hooks the world that is current then.
struct Registry {
    std::vector<Animated*> items;
    size_t holes = 0;
    bool stepping = false;
    std::weak_ptr<int> hookToken;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

void StepAll() {
    Registry& r = TheRegistry();
    World* world = World::CurrentOrNull();
    if (!world) return;
    const float scaled = world->deltaTime();
    const float unscaled = world->unscaledDeltaTime();
    r.stepping = true;
    // Components enabled during the step are appended and wait for the next frame.
    const size_t count = r.items.size();
    for (size_t i = 0; i < count; ++i) {
        Animated* a = r.items[i];
        if (!a) continue;
        a->Advance(a->useUnscaledTime ? unscaled : scaled);
    }
    r.stepping = false;
    if (r.holes > 0) {
        std::erase(r.items, nullptr);
        r.holes = 0;
    }
}

void EnsureHook() {
    Registry& r = TheRegistry();
    if (!r.hookToken.expired()) return;
    World* world = World::CurrentOrNull();
    if (!world) return;
    auto token = std::make_shared<int>(0);
    r.hookToken = token;
    world->AddFrameHook(FramePhase::Animation, [token] { StepAll(); });
}

void Unregister(Animated* a) {
    Registry& r = TheRegistry();
    const auto it = std::find(r.items.begin(), r.items.end(), a);
    if (it == r.items.end()) return;
    if (r.stepping) {
        *it = nullptr;
        ++r.holes;
    } else {
        r.items.erase(it);
    }
}

}  // namespace

Animated::~Animated() {
    if (registered_) Unregister(this);
}

void Animated::OnEnable() {
    if (registered_) return;
    EnsureHook();
    TheRegistry().items.push_back(this);
    registered_ = true;
}

void Animated::OnDisable() {
    if (!registered_) return;
    Unregister(this);
    registered_ = false;
}

size_t RegisteredAnimatedCount() {
    const Registry& r = TheRegistry();
    return r.items.size() - r.holes;
}

}  // namespace engine::anim
