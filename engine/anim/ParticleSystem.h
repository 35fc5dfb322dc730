#pragma once

#include <string>
#include <string_view>

#include "engine/anim/Animated.h"

namespace engine::anim {

// A particle emitter reduced to its timing: it emits for `duration` seconds (for ever when
// looping) after an optional start delay, and its particles live `startLifetime` seconds, so
// it is alive until the last particle emitted has run out. Advanced by the scaled frame time
// times simulationSpeed. With playOnAwake it starts again each time it is enabled.
class ParticleSystem : public CloneableComponent<ParticleSystem, Animated> {
public:
    enum class StopBehavior : int { StopEmitting = 0, StopEmittingAndClear = 1 };

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emitting or with particles left (its children too when asked).
    bool IsAlive(bool withChildren = true) const;

    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    bool isStopped() const { return !playing_ && !paused_ && !HasParticles(); }
    bool isPaused() const { return paused_; }
    // Seconds since it started (start delay included).
    float time() const { return time_; }
    // Whether particles emitted so far are still alive.
    bool HasParticles() const;

    // Takes duration (the timing table's entry for the asset and this object's name) and
    // keeps the other settings.
    void ApplyTable(std::string_view asset);

    float duration = 1.0f;
    bool loop = false;
    float startDelay = 0.0f;
    float startLifetime = 1.0f;
    float simulationSpeed = 1.0f;
    bool playOnAwake = true;

    void OnEnable() override;
    void Advance(float seconds) override;

private:
    template <class F>
    void ForEach(bool withChildren, F&& f);

    float time_ = 0.0f;
    // Scaled seconds of the last emission, and the time particles run out after a stop.
    float particlesUntil_ = -1.0f;
    bool playing_ = false;
    bool paused_ = false;
};

}  // namespace engine::anim
