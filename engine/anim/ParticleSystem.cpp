/*
 * Runs a particle emitter as a clock without simulating particles. time_ counts scaled seconds
 * since the start, and particlesUntil_ is the moment on that same clock when the last emitted
 * particle dies. Advance moves the first and pushes the second ahead while emitting, and liveness
 * comes from comparing them, so a restart has to reset both.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>

#include "engine/anim/AnimationTable.h"
#include "engine/scene/GameObject.h"

namespace engine::anim {

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : CloneableComponent(other),
      duration(other.duration),
      loop(other.loop),
      startDelay(other.startDelay),
      startLifetime(other.startLifetime),
      simulationSpeed(other.simulationSpeed),
      playOnAwake(other.playOnAwake) {}

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren || !gameObject()) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        f(*p);
}

bool ParticleSystem::isEmitting() const {
    if (!playing_) return false;
    if (time_ < startDelay) return false;
    // With a delay of 0.5 and a duration of 2, a single run emits from 0.5 until just short of
    // 2.5.
    return loop || time_ + kTimeEpsilon < startDelay + duration;
}

bool ParticleSystem::HasParticles() const {
    return particlesUntil_ > time_ + kTimeEpsilon;
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        // Resuming keeps time_, so a paused run goes on where it stopped instead of starting over.
        if (p.paused_) {
            p.paused_ = false;
            p.playing_ = true;
            return;
        }
        if (p.playing_ && p.isEmitting()) return;
        p.time_ = 0.0f;
        p.particlesUntil_ = -1.0f;
        p.playing_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& p) {
        // Must come before playing_ is cleared, because isEmitting() reads it. Stopped at 3 with a
        // lifetime of 1.5, the system keeps particles until 4.5.
        if (p.isEmitting()) p.particlesUntil_ = std::max(p.particlesUntil_, p.time_ + p.startLifetime);
        p.playing_ = false;
        p.paused_ = false;
        if (behavior == StopBehavior::StopEmittingAndClear) p.particlesUntil_ = -1.0f;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        if (p.playing_) p.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.particlesUntil_ = -1.0f; });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem& p) {
        // A system waiting out its start delay counts as alive although it has emitted nothing
        // yet.
        return p.isEmitting() || p.HasParticles() || (p.playing_ && p.time_ + kTimeEpsilon < p.startDelay);
    };
    if (!withChildren || !gameObject()) return alive(*this);
    return gameObject()->AnyInChildren<ParticleSystem>(alive, true);
}

void ParticleSystem::ApplyTable(std::string_view asset) {
    duration = AnimationTable::Duration(asset, gameObject() ? std::string_view(gameObject()->name()) : asset);
}

void ParticleSystem::OnEnable() {
    Animated::OnEnable();
    if (playOnAwake) {
        // With both flags cleared, Play can neither resume nor return early, so enabling starts
        // the run from zero.
        playing_ = false;
        paused_ = false;
        Play(false);
    }
}

void ParticleSystem::Advance(float seconds) {
    if (paused_) return;
    const float step = seconds * simulationSpeed;
    if (playing_) {
        const bool wasEmitting = isEmitting();
        const float before = time_;
        time_ += step;
        // Particles emitted up to now live their lifetime from the moment of emission.
        if (wasEmitting || isEmitting()) {
            // A step can overshoot the end of a single run, so the last emission is capped there:
            // duration 1, no delay, lifetime 2 and a step from 0.9 to 1.3 give particles until 3,
            // not 3.3.
            const float emittedUntil = loop ? time_ : std::min(time_, startDelay + duration);
            if (emittedUntil >= startDelay && emittedUntil >= before)
                particlesUntil_ = std::max(particlesUntil_, emittedUntil + startLifetime);
        }
        if (!loop && time_ + kTimeEpsilon >= startDelay + duration) playing_ = false;
    } else {
        // The clock runs on after emission ends, or the remaining particles would never run out.
        time_ += step;
    }
}

}  // namespace engine::anim
