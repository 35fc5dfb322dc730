#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/scene/Object.h"
#include "engine/ui/Ease.h"

namespace engine::ui {

class TweenCore;

// How a tween with several loops starts each loop: from the start again, back and forth, or
// from where the previous loop ended (moving on by the whole change each loop).
enum class LoopType : int { Restart = 0, Yoyo = 1, Incremental = 2 };

// Weak handle to a running tween or sequence made by Tweens. Every call on a handle whose tween
// has completed or was killed does nothing (and queries read false / 0), so a handle may be kept
// and used freely. Setters return the handle, for chaining:
//   Tweens::LocalMoveTo(obj, {0, 100, 0}, 0.5f).SetEase(Ease::OutQuad).OnComplete([] { ... });
// Settings are meant to be made in the frame the tween is created, before it first advances.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(const std::shared_ptr<TweenCore>& core);

    // Neither completed nor killed.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds of one loop, without the delay.
    float Duration() const;
    // Seconds played so far, the delay included.
    float Elapsed() const;

    // Stops the tween. With complete, it first jumps to its end value and calls its completion.
    void Kill(bool complete = false);
    // Jumps to the end (all loops) and calls the completion, once. Infinite loops end where the
    // current loop ends.
    void Complete();
    void Pause();
    void Play();

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetEase(std::function<float(float)> curve);
    TweenHandle& SetEase(EaseCurve curve);
    TweenHandle& SetDelay(float seconds);
    // loops -1 repeats for ever; 0 or 1 is one run.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetUpdate(bool ignoreTimeScale);
    // The end value is taken as a change from the start value.
    TweenHandle& SetRelative(bool relative = true);
    // The object the tween belongs to: Tweens::Kill(target) stops it, and it stops silently
    // when the target is destroyed. Object tweens have their object as target already.
    TweenHandle& SetTarget(const Object* target);
    TweenHandle& SetId(int id);

    // Called once when the last loop ends (never for infinite loops, unless completed).
    TweenHandle& OnComplete(std::function<void()> fn);
    // Called after every advance that changed the value.
    TweenHandle& OnUpdate(std::function<void()> fn);
    // The same, with the microseconds played so far (the delay included; past the end on the last
    // advance when the frame overshoots it). Replaces an OnUpdate callback and is replaced by one.
    TweenHandle& OnUpdatePlayed(std::function<void(int64_t)> fn);
    // Called each time a loop ends (the last one included).
    TweenHandle& OnStepComplete(std::function<void()> fn);
    // Called once when the tween goes away: completed, killed, or its target destroyed.
    TweenHandle& OnKill(std::function<void()> fn);

    const std::weak_ptr<TweenCore>& core() const { return core_; }

protected:
    std::weak_ptr<TweenCore> core_;
    std::shared_ptr<const bool> completed_;  // outlives the tween, for IsComplete
};

}  // namespace engine::ui
