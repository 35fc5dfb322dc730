/*
 * Forwards calls to the tween core behind the handle, which is reached by locking a weak pointer,
 * so a handle does not keep its tween alive. The setters write straight into the core's fields and
 * return the handle even when the core has gone, which keeps a chain of calls valid. Kill and
 * Complete act only on an active core and finish by retiring it. IsComplete reads a shared flag
 * instead of the core, so its answer outlasts the tween.
 */
#include "engine/ui/TweenHandle.h"

#include <cmath>

#include "engine/ui/TweenCore.h"

namespace engine::ui {

namespace {

// Rounds instead of truncating: 0.02f is slightly below 0.02 and would truncate to 19999, but
// rounds to 20000. Zero, negative and NaN input give 0.
int64_t ToMicros(float seconds) {
    return seconds > 0.0f ? static_cast<int64_t>(std::llround(static_cast<double>(seconds) * 1e6)) : 0;
}

}  // namespace

// A null core makes an inert handle: there is nothing to lock and no flag to read.
TweenHandle::TweenHandle(const std::shared_ptr<TweenCore>& core)
    : core_(core), completed_(core ? core->completedFlag : nullptr) {}

bool TweenHandle::IsActive() const {
    auto core = core_.lock();
    return core && core->active();
}

// A tween still waiting out its delay counts as playing.
bool TweenHandle::IsPlaying() const {
    auto core = core_.lock();
    return core && core->active() && !core->paused;
}

bool TweenHandle::IsComplete() const {
    return completed_ && *completed_;
}

float TweenHandle::Duration() const {
    auto core = core_.lock();
    return core ? static_cast<float>(core->duration * 1e-6) : 0.0f;
}

// Can exceed Duration(): with a 0.5 s delay and two loops of 1 s, it reads 2.5 at the end while
// Duration() reads 1.
float TweenHandle::Elapsed() const {
    auto core = core_.lock();
    return core ? static_cast<float>(core->position * 1e-6) : 0.0f;
}

void TweenHandle::Kill(bool complete) {
    auto core = core_.lock();
    // Stops a second Kill, or a Kill after completion, from running the steps below again.
    if (!core || !core->active()) return;
    // Completion has to come first, while the tween is still active. The local shared pointer
    // keeps the core alive through the callbacks.
    if (complete) core->CompleteNow();
    core->KillNow();
    core->Retire();
}

void TweenHandle::Complete() {
    auto core = core_.lock();
    if (!core || !core->active()) return;
    core->CompleteNow();
    core->Retire();
}

void TweenHandle::Pause() {
    if (auto core = core_.lock()) core->paused = true;
}

void TweenHandle::Play() {
    if (auto core = core_.lock()) core->paused = false;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto core = core_.lock()) {
        core->ease = ease;
        // The custom function and the curve are dropped so that neither lingers beside the named
        // ease.
        core->customEase = nullptr;
        core->curve = EaseCurve();
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(std::function<float(float)> curve) {
    if (auto core = core_.lock()) core->customEase = std::move(curve);
    return *this;
}

TweenHandle& TweenHandle::SetEase(EaseCurve curve) {
    if (auto core = core_.lock()) {
        core->customEase = nullptr;
        core->curve = std::move(curve);
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto core = core_.lock()) core->delay = ToMicros(seconds);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto core = core_.lock()) {
        // Any negative count becomes -1 (endless) and 0 becomes 1, so -3 is stored as -1.
        core->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        // A tween driven by a sequence cannot be endless, as it would have no total length; it
        // plays once instead.
        if (core->nested && core->loops < 0) core->loops = 1;
        core->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool ignoreTimeScale) {
    if (auto core = core_.lock()) core->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (auto core = core_.lock()) core->relative = relative;
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const Object* target) {
    // Goes through the core's method, unlike the plain settings, because several target fields
    // must change together.
    if (auto core = core_.lock()) core->SetTarget(target);
    return *this;
}

TweenHandle& TweenHandle::SetId(int id) {
    if (auto core = core_.lock()) core->id = id;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto core = core_.lock()) core->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
    if (auto core = core_.lock()) {
        core->onUpdate = std::move(fn);
        core->onUpdatePlayed = nullptr;
    }
    return *this;
}

TweenHandle& TweenHandle::OnUpdatePlayed(std::function<void(int64_t)> fn) {
    if (auto core = core_.lock()) {
        core->onUpdate = nullptr;
        core->onUpdatePlayed = std::move(fn);
    }
    return *this;
}

TweenHandle& TweenHandle::OnStepComplete(std::function<void()> fn) {
    if (auto core = core_.lock()) core->onStepComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnKill(std::function<void()> fn) {
    if (auto core = core_.lock()) core->onKill = std::move(fn);
    return *this;
}

}  // namespace engine::ui
