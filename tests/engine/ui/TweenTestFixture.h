#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/World.h"
#include "engine/ui/Tintable.h"

// A component that only holds an alpha, for tweens of a tintable.
class AlphaStub : public engine::Component, public engine::ui::Tintable {
public:
    float alpha() const override { return alpha_; }
    void SetAlpha(float a) override { alpha_ = a; }

private:
    float alpha_ = 1.0f;
};

// Time scales a 0.5 s move must land exactly in: after `frames` fixed frames, not one sooner.
struct TimeScaleCase {
    float timeScale;
    bool ignoreTimeScale;
    int frames;
};
inline constexpr TimeScaleCase kTimeScaleCases[] = {
    {1.0f, false, 25}, {2.0f, false, 13}, {2.0f, true, 25}, {0.5f, false, 50}};

// A fresh world with one object to tween.
class TweenTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    engine::GameObject* object = engine::GameObject::Create("Tweened");

    // Steps until the predicate holds, returning the frame count from now (-1 after `limit`).
    template <class F>
    int FramesUntil(F done, int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            world->Step();
            if (done()) return i;
        }
        return -1;
    }

    // Replaces the world by one at the case's time scale (the old one goes first: worlds nest)
    // and gives it an object to move; the move ends at kMoveEnd.
    engine::GameObject* FreshMover(const TimeScaleCase& c) {
        world.reset();
        world = std::make_unique<engine::World>();
        world->SetTimeScale(c.timeScale);
        engine::GameObject* go = engine::GameObject::Create("Mover");
        go->SetLocalPosition({0.1f, 0.3f, 0.0f});
        return go;
    }
    static constexpr engine::Vector3 kMoveEnd{10.7f, -3.3f, 0.9f};
};
