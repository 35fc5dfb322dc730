/*
 * Advances a tween component by whole microseconds, turns its position into a factor from 0 to 1,
 * shapes that with the curve and hands the result to the subclass. Enabling registers the
 * component with its world's runner and disabling removes it; the runner's calls to AdvanceFrame
 * then move it. Position, measured duration and factor describe one state and have to change
 * together, which SetTweenFactor and SyncDuration see to. Reaching the end of a Once run goes
 * through Finish, which disables the tween before the handlers run.
 */
#include "engine/ui/Tweener.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"
#include "engine/ui/TweenCore.h"

namespace engine::ui {

namespace {

int64_t ToMicros(float seconds) {
    return seconds > 0.0f ? static_cast<int64_t>(std::llround(static_cast<double>(seconds) * 1e6)) : 0;
}

// Something played in frame 10 gets 11 here, so it first advances one frame later. Without a world
// the result is 0, which holds nothing back.
int64_t NextFrameOfCurrentWorld() {
    World* world = World::CurrentOrNull();
    return world ? world->frameCount() + 1 : 0;
}

}  // namespace

// Position, measured duration and factor are copied as a set, so SyncDuration sees no false
// change. The runner stays empty and is looked up when the copy is enabled.
Tweener::Tweener(const Tweener& other)
    : Component(other),
      method(other.method),
      style(other.style),
      animationCurve(other.animationCurve),
      customCurve(other.customCurve),
      ignoreTimeScale(other.ignoreTimeScale),
      delay(other.delay),
      duration(other.duration),
      tweenGroup(other.tweenGroup),
      positionMicros_(other.positionMicros_),
      durationMicros_(other.durationMicros_),
      factor_(other.factor_),
      direction_(other.direction_) {}

Tweener::~Tweener() = default;

uint64_t Tweener::AddOnFinished(Callback callback, bool oneShot) {
    // Ids start at 1 and are not reused within a tween, so a stale id cannot remove a later
    // handler.
    onFinished_.push_back({++lastHandlerId_, std::move(callback), oneShot});
    return lastHandlerId_;
}

void Tweener::RemoveOnFinished(uint64_t id) {
    std::erase_if(onFinished_, [id](const Handler& h) { return h.id == id; });
}

void Tweener::ClearOnFinished() {
    onFinished_.clear();
}

uint64_t Tweener::SetOnFinished(Callback callback) {
    ClearOnFinished();
    return AddOnFinished(std::move(callback));
}

int64_t Tweener::DurationMicros() const {
    return ToMicros(duration);
}

// Keeps the progress, not the time played, when `duration` changes during a run: halfway through 1
// s (500000) becomes halfway through 2 s (1000000). The initial -1 makes the first call measure.
void Tweener::SyncDuration() {
    const int64_t dm = DurationMicros();
    if (dm == durationMicros_) return;
    durationMicros_ = dm;
    positionMicros_ = static_cast<int64_t>(std::llround(factor_ * static_cast<double>(dm)));
}

float Tweener::tweenFactor() const {
    return static_cast<float>(factor_);
}

void Tweener::SetTweenFactor(float factor) {
    factor_ = std::clamp(static_cast<double>(factor), 0.0, 1.0);
    durationMicros_ = DurationMicros();
    positionMicros_ = static_cast<int64_t>(std::llround(factor_ * static_cast<double>(durationMicros_)));
}

float Tweener::amountPerDelta() const {
    // Stands in for the division by zero. Otherwise a backward 0.5 s tween gives -2.
    if (duration <= 0.0f) return direction_ > 0 ? 1000.0f : -1000.0f;
    return static_cast<float>(direction_) / duration;
}

// Continues from the present position; only ResetToBeginning rewinds.
void Tweener::Play(bool forward) {
    direction_ = forward ? 1 : -1;
    firstFrame_ = NextFrameOfCurrentWorld();
    SetEnabled(true);
}

void Tweener::Toggle() {
    Play(direction_ < 0);
}

void Tweener::ResetToBeginning() {
    started_ = false;
    firstFrame_ = NextFrameOfCurrentWorld();
    // The direction chooses the end, so it must be set before this call.
    SetTweenFactor(direction_ > 0 ? 0.0f : 1.0f);
    Sample(static_cast<float>(factor_), false);
}

float Tweener::Curve(float factor) const {
    if (customCurve) return customCurve(factor);
    float v = factor;
    switch (method) {
        case TweenMethod::Linear:
            break;
        case TweenMethod::EaseIn:
            v = EaseValue(Ease::InSine, factor);
            break;
        case TweenMethod::EaseOut:
            v = EaseValue(Ease::OutSine, factor);
            break;
        case TweenMethod::EaseInOut:
            v = EaseValue(Ease::InOutSine, factor);
            break;
        case TweenMethod::BounceIn:
            v = EaseValue(Ease::InBounce, factor);
            break;
        case TweenMethod::BounceOut:
            v = EaseValue(Ease::OutBounce, factor);
            break;
    }
    // The curve receives the output of `method`, not the raw factor: EaseIn at 0.5 passes on about
    // 0.29.
    if (!animationCurve.empty()) v = animationCurve.Evaluate(v);
    return v;
}

// Clamps the input only; the curve's result may leave 0..1. The stored factor is untouched.
void Tweener::Sample(float factor, bool finished) {
    OnUpdate(Curve(std::clamp(factor, 0.0f, 1.0f)), finished);
}

void Tweener::Finish() {
    SetTweenFactor(direction_ > 0 ? 1.0f : 0.0f);
    Sample(static_cast<float>(factor_), true);
    if (style == TweenStyle::Once) {
        // Disabled before the handlers run, so a handler that plays the tween again is not undone
        // afterwards. Loop and PingPong tweens stay enabled and call no handlers.
        SetEnabled(false);
        FireFinished();
    }
}

void Tweener::FireFinished() {
    // Walks a snapshot of ids because handlers may change the list. Each id is looked up again: a
    // removed one is skipped, and a new one waits for the next finish.
    std::vector<uint64_t> ids;
    ids.reserve(onFinished_.size());
    for (const auto& h : onFinished_)
        ids.push_back(h.id);
    Tweener* previous = current_;
    // Puts back the outer tween when one finish happens inside another's handler, on every way
    // out, the early return included. It touches no member, so it works even if this tween has
    // gone.
    struct Restore {
        Tweener* previous;
        ~Restore() { current_ = previous; }
    } restore{previous};
    Ref<Tweener> self(this);
    for (uint64_t id : ids) {
        // A handler may have destroyed this tween, so this is checked before any member is read.
        if (!self) return;
        auto it = std::find_if(onFinished_.begin(), onFinished_.end(),
                               [id](const Handler& h) { return h.id == id; });
        if (it == onFinished_.end()) continue;
        // Copied out because the erase below, or the handler itself, can remove the stored entry.
        Callback fn = it->fn;
        if (it->oneShot) onFinished_.erase(it);
        current_ = this;
        if (fn) fn();
    }
}

void Tweener::AdvanceFrame(int64_t scaledMicros, int64_t unscaledMicros, int64_t frame) {
    if (frame < firstFrame_) return;
    int64_t delta = ignoreTimeScale ? unscaledMicros : scaledMicros;
    if (delta < 0) delta = 0;
    // The delay is loaded on the first advance, so changing it later does not affect a wait
    // already under way.
    if (!started_) {
        started_ = true;
        delayLeftMicros_ = ToMicros(delay);
    }
    if (delayLeftMicros_ > 0) {
        if (delta < delayLeftMicros_) {
            delayLeftMicros_ -= delta;
            return;
        }
        // The part of the frame beyond the delay is played. With 50000 to wait and frames of
        // 20000, the third frame uses 10000 for the delay and 10000 for the run.
        delta -= delayLeftMicros_;
        delayLeftMicros_ = 0;
    }
    SyncDuration();
    const int64_t dm = durationMicros_;
    // No length to divide by: the tween goes straight to its end, and a repeating one stays there,
    // sampled every frame.
    if (dm <= 0) {
        factor_ = direction_ > 0 ? 1.0 : 0.0;
        if (style == TweenStyle::Once) {
            Finish();
        } else {
            Sample(static_cast<float>(factor_), false);
        }
        return;
    }
    int64_t pos = positionMicros_ + direction_ * delta;
    bool finished = false;
    switch (style) {
        case TweenStyle::Once:
            if (pos >= dm && direction_ > 0) {
                pos = dm;
                finished = true;
            } else if (pos <= 0 && direction_ < 0) {
                pos = 0;
                finished = true;
            }
            pos = std::clamp<int64_t>(pos, 0, dm);
            break;
        case TweenStyle::Loop:
            // The exact end wraps to 0. The remainder keeps the sign of `pos`, so a backward run
            // needs the correction: with a duration of 100, -30 becomes 70.
            pos %= dm;
            if (pos < 0) pos += dm;
            break;
        case TweenStyle::PingPong: {
            // Fold the run onto a triangle wave: up over one duration, down over the next.
            const int64_t period = 2 * dm;
            int64_t p = pos % period;
            if (p < 0) p += period;
            // With a duration of 100, going forwards from 90 by 30 gives p = 120, which folds to
            // 80 and turns the direction backwards.
            pos = p <= dm ? p : period - p;
            if (direction_ > 0) {
                direction_ = p < dm ? 1 : -1;
            } else {
                direction_ = (p > 0 && p <= dm) ? -1 : 1;
            }
            break;
        }
    }
    positionMicros_ = pos;
    factor_ = static_cast<double>(pos) / static_cast<double>(dm);
    if (finished) {
        Finish();
        return;
    }
    Sample(static_cast<float>(factor_), false);
}

void Tweener::OnEnable() {
    if (runner_.expired()) {
        if (World* world = World::CurrentOrNull()) runner_ = TweenRunner::For(*world);
    }
    if (auto runner = runner_.lock()) {
        // Only ever raised, so a later start frame already set by Play is kept.
        if (firstFrame_ < runner->NextFrame()) firstFrame_ = runner->NextFrame();
        runner->AddComponent(this);
    }
}

void Tweener::OnDisable() {
    started_ = false;  // the next play waits for the delay again
    if (auto runner = runner_.lock()) runner->RemoveComponent(this);
}

void Tweener::PrepareBegin(float newDuration, float newDelay) {
    started_ = false;
    duration = newDuration;
    delay = newDelay;
    direction_ = 1;
    style = TweenStyle::Once;
    method = TweenMethod::Linear;
    animationCurve = EaseCurve();
    customCurve = nullptr;
    ClearOnFinished();
    // Needs the new duration, as it measures the position in it.
    SetTweenFactor(0.0f);
    firstFrame_ = NextFrameOfCurrentWorld();
    SetEnabled(true);
}

// Applies the end value without waiting for the delay or calling any handlers.
void Tweener::FinishBeginIfInstant() {
    if (duration > 0.0f) return;
    SetTweenFactor(1.0f);
    Sample(1.0f, true);
    SetEnabled(false);
}

std::vector<Tweener*> TweenersOfGroup(GameObject* root, int group) {
    std::vector<Tweener*> out;
    if (!root) return out;
    for (Tweener* t : root->GetComponentsInChildren<Tweener>(true))
        if (t->tweenGroup == group) out.push_back(t);
    return out;
}

int PlayTweenGroup(GameObject* root, int group, bool forward) {
    // Held by Ref so that a tween destroyed while an earlier one is being played is skipped and
    // not counted.
    std::vector<Ref<Tweener>> tweens;
    for (Tweener* t : TweenersOfGroup(root, group))
        tweens.emplace_back(t);
    int played = 0;
    for (auto& ref : tweens) {
        Tweener* t = ref.get();
        if (!t) continue;
        // Play sets the direction that ResetToBeginning uses to pick its end, so the order
        // matters.
        t->Play(forward);
        t->ResetToBeginning();
        ++played;
    }
    return played;
}

}  // namespace engine::ui
