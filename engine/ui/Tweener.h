#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Ease.h"

namespace engine::ui {

class TweenRunner;

// How a tween component plays once it reaches an end.
enum class TweenStyle : int { Once = 0, Loop = 1, PingPong = 2 };

// Built-in curve shapes of tween components (sine for the ease kinds, the common bounce).
enum class TweenMethod : int {
    Linear = 0,
    EaseIn = 1,
    EaseOut = 2,
    EaseInOut = 3,
    BounceIn = 4,
    BounceOut = 5
};

// Base of the tween components: a value driven from `from` to `to` over `duration` seconds.
//
// Being enabled is what plays a tween: enabling it (or PlayForward / PlayReverse, which enable
// it) starts it, and a Once tween disables itself when it reaches its end, then calls every
// onFinished handler. Tweens advance in the frame's tween step (after Update, routines and
// delayed calls). The frame in which a tween is enabled or played counts as its start frame; it
// first advances in the next frame, so with the fixed 0.02 s step a 0.5 s tween lands exactly
// on its end value in the 25th frame after its start frame. Time is counted in whole
// microseconds, so a fixed step never drifts.
class Tweener : public Component {
public:
    using Callback = std::function<void()>;

    Tweener() = default;
    // A copy takes the settings and the position, not the handlers nor the running state.
    Tweener(const Tweener& other);
    ~Tweener() override;

    // Settings.
    TweenMethod method = TweenMethod::Linear;
    TweenStyle style = TweenStyle::Once;
    // Applied after `method` when it has keys (presets carry their curves this way).
    EaseCurve animationCurve;
    // When set, replaces `method` and `animationCurve`.
    std::function<float(float)> customCurve;
    // UI tweens run on unscaled time unless told otherwise.
    bool ignoreTimeScale = true;
    // Waited before each play that enables the tween (and after ResetToBeginning).
    float delay = 0.0f;
    float duration = 1.0f;
    int tweenGroup = 0;

    // Finish handlers, each called once per finish (Once style only), in the order added.
    // A handler may add or remove handlers: one removed during a finish is not called if it had
    // not run yet; one added during a finish runs from the next finish on.
    uint64_t AddOnFinished(Callback callback, bool oneShot = false);
    void RemoveOnFinished(uint64_t id);
    void ClearOnFinished();
    // Clears the handlers, then adds this one.
    uint64_t SetOnFinished(Callback callback);
    size_t onFinishedCount() const { return onFinished_.size(); }
    // The tween whose finish handlers are running (null outside them).
    static Tweener* current() { return current_; }

    // Progress 0..1 (before the curve); setting it samples nothing until the next advance.
    float tweenFactor() const;
    void SetTweenFactor(float factor);
    // +1 / duration forwards, -1 / duration backwards.
    float amountPerDelta() const;
    bool forward() const { return direction_ > 0; }

    // Playing.
    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Turns the direction around and plays.
    void Toggle();
    // Back to the start of the current direction (factor 0 forwards, 1 backwards), the delay
    // counted again, the value sampled there.
    void ResetToBeginning();
    // Applies the value at this factor (0..1, before the curve). `finished` tells subclasses
    // the tween reached its end.
    void Sample(float factor, bool finished);
    // Jumps to the end of the current direction and finishes as if it had got there.
    void Finish();

    // Finds or adds T on the object and sets it up for a fresh forward run from factor 0:
    // Once style, linear, handlers cleared, enabled. The typed helpers of each tween kind also
    // set the end value (and take the current value as the start).
    template <class T>
    static T* Begin(GameObject* object, float duration, float delay = 0.0f) {
        if (!object) return nullptr;
        T* tween = object->GetComponent<T>();
        if (!tween) tween = object->AddComponent<T>();
        tween->PrepareBegin(duration, delay);
        return tween;
    }

    // Advances by the frame's time (microseconds scaled or not, the tween picks). Called by the
    // tween step; public for the runner only.
    void AdvanceFrame(int64_t scaledMicros, int64_t unscaledMicros, int64_t frame);

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Eased value t (the curve applied) to write to the target.
    virtual void OnUpdate(float t, bool finished) = 0;
    void PrepareBegin(float duration, float delay);
    // A Begin with duration 0 or less lands at once and stays disabled.
    void FinishBeginIfInstant();

private:
    struct Handler {
        uint64_t id;
        Callback fn;
        bool oneShot;
    };
    float Curve(float factor) const;
    int64_t DurationMicros() const;
    void SyncDuration();
    void FireFinished();

    std::vector<Handler> onFinished_;
    uint64_t lastHandlerId_ = 0;
    int64_t positionMicros_ = 0;   // 0..durationMicros_ along the run
    int64_t durationMicros_ = -1;  // duration the position was last measured in
    double factor_ = 0.0;
    int64_t delayLeftMicros_ = 0;
    int64_t firstFrame_ = 0;  // frames before this one do not advance the tween
    int direction_ = 1;
    bool started_ = false;
    std::weak_ptr<TweenRunner> runner_;
    static inline Tweener* current_ = nullptr;
};

// A tween component over a value type: `from` and `to`, current value read and written by the
// subclass.
template <class T>
class TweenerOf : public Tweener {
public:
    T from{};
    T to{};

    virtual T value() const = 0;
    virtual void SetValue(T v) = 0;
    void SetStartToCurrentValue() { from = value(); }
    void SetEndToCurrentValue() { to = value(); }

protected:
    void OnUpdate(float t, bool) override { SetValue(Interpolate(from, to, t)); }
    // Each component from a to b, landing exactly on the ends.
    virtual T Interpolate(const T& a, const T& b, float t) const { return LerpExact(a, b, t); }
    // The end of a Begin: from the current value to `target` (landing at once without a duration).
    void BeginFromCurrent(T target) {
        from = value();
        to = target;
        FinishBeginIfInstant();
    }
};

// Every tween component on the object and below it (inactive ones included) with this group.
std::vector<Tweener*> TweenersOfGroup(GameObject* root, int group);
// Plays every tween of the group under root: forwards from factor 0, or backwards from factor 1.
// Returns how many tweens were played (0 when the group has none).
int PlayTweenGroup(GameObject* root, int group, bool forward);

}  // namespace engine::ui
