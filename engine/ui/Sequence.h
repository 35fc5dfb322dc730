#pragma once

#include <functional>

#include "engine/ui/TweenHandle.h"

namespace engine::ui {

// A timeline of tweens, intervals and callbacks, made with Tweens::NewSequence(). Tweens put
// into a sequence stop running by themselves and play at their place on the timeline; their
// own delay is part of their place. A tween's start value is read when its place is reached, so
// appended moves chain. Build the sequence in the frame it is created; additions after it first
// advanced are ignored. Killing the sequence kills its tweens.
//   Sequence s = Tweens::NewSequence();
//   s.Append(Tweens::ScaleTo(obj, 1.3f, 0.2f)).Append(Tweens::ScaleTo(obj, 1.0f, 0.2f));
//   s.OnComplete([] { ... });
class Sequence : public TweenHandle {
public:
    Sequence() = default;
    explicit Sequence(const std::shared_ptr<TweenCore>& core) : TweenHandle(core) {}

    // At the end of the timeline.
    Sequence& Append(const TweenHandle& tween);
    // At the same time as the tween added last (the start when none was).
    Sequence& Join(const TweenHandle& tween);
    // At this time from the start.
    Sequence& Insert(float atSeconds, const TweenHandle& tween);
    // At the start, moving everything else later by its length.
    Sequence& Prepend(const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    // Called when the timeline reaches its place (the end, at the time of adding).
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

    // The handle's setters, returning the sequence for chaining. A sequence's time runs evenly;
    // the tweens in it keep their own eases.
    Sequence& SetDelay(float seconds) { return Self(TweenHandle::SetDelay(seconds)); }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Self(TweenHandle::SetLoops(loops, type));
    }
    Sequence& SetUpdate(bool ignoreTimeScale) { return Self(TweenHandle::SetUpdate(ignoreTimeScale)); }
    Sequence& SetTarget(const Object* target) { return Self(TweenHandle::SetTarget(target)); }
    Sequence& SetId(int id) { return Self(TweenHandle::SetId(id)); }
    Sequence& OnComplete(std::function<void()> fn) { return Self(TweenHandle::OnComplete(std::move(fn))); }
    Sequence& OnUpdate(std::function<void()> fn) { return Self(TweenHandle::OnUpdate(std::move(fn))); }
    Sequence& OnStepComplete(std::function<void()> fn) {
        return Self(TweenHandle::OnStepComplete(std::move(fn)));
    }
    Sequence& OnKill(std::function<void()> fn) { return Self(TweenHandle::OnKill(std::move(fn))); }

private:
    Sequence& Self(TweenHandle&) { return *this; }
};

}  // namespace engine::ui
