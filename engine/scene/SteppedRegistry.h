#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/World.h"

namespace engine {

// Whether a frame hook added through it is still installed. The hook holds the token; when the
// world is destroyed (or the hook removed) the token goes with it and live() turns false, so
// the owner knows to hook the world that is current then.
class FrameHookToken {
public:
    // Adds fn as a hook of world at phase; returns the hook's id.
    uint64_t Hook(World& world, FramePhase phase, std::function<void()> fn) {
        auto token = std::make_shared<int>(0);
        token_ = token;
        return world.AddFrameHook(phase, [token, fn = std::move(fn)] { fn(); });
    }
    bool live() const { return !token_.expired(); }

private:
    std::weak_ptr<int> token_;
};

// The items of one kind that an engine part steps once a frame, and the hook that steps them.
// The first registration without a live hook installs `hook` on the current world at `phase`
// (none while no world is current). Items registered during a step wait for the next one;
// items unregistered during a step leave a hole that is swept once it ends. Items are owned
// elsewhere and unregister themselves before they go.
template <class T>
class SteppedRegistry {
public:
    SteppedRegistry(FramePhase phase, void (*hook)()) : phase_(phase), hook_(hook) {}
    SteppedRegistry(const SteppedRegistry&) = delete;
    SteppedRegistry& operator=(const SteppedRegistry&) = delete;

    void Add(T* item) {
        EnsureHook();
        items_.push_back(item);
    }

    void Remove(T* item) {
        const auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return;
        if (stepping_) {
            *it = nullptr;
            ++holes_;
        } else {
            items_.erase(it);
        }
    }

    // Calls step(T&) for every item registered before the step began, in registration order.
    template <class F>
    void Step(F&& step) {
        stepping_ = true;
        const size_t count = items_.size();
        for (size_t i = 0; i < count; ++i)
            if (T* item = items_[i]) step(*item);
        stepping_ = false;
        if (holes_ > 0) {
            std::erase(items_, nullptr);
            holes_ = 0;
        }
    }

    size_t size() const { return items_.size() - holes_; }

private:
    void EnsureHook() {
        if (hookToken_.live()) return;
        World* world = World::CurrentOrNull();
        if (!world) return;
        hookToken_.Hook(*world, phase_, hook_);
    }

    FramePhase phase_;
    void (*hook_)();
    std::vector<T*> items_;
    size_t holes_ = 0;
    bool stepping_ = false;
    FrameHookToken hookToken_;
};

}  // namespace engine
