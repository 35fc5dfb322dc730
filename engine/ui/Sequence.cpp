/*
 * Builds a timeline by forwarding each call to the SequenceCore behind the handle, with times in
 * whole microseconds. The core is held weakly, so every method locks it first and does nothing
 * when it is gone or is not a sequence. Each returns the sequence itself, so chaining works even
 * then.
 */
#include "engine/ui/Sequence.h"

#include <cmath>

#include "engine/ui/TweenCore.h"

namespace engine::ui {

namespace {

// Negative, zero and NaN times all become 0; 0.2 becomes 200000.
int64_t ToMicros(float seconds) {
    return seconds > 0.0f ? static_cast<int64_t>(std::llround(static_cast<double>(seconds) * 1e6)) : 0;
}

std::shared_ptr<SequenceCore> Lock(const std::weak_ptr<TweenCore>& core) {
    return std::dynamic_pointer_cast<SequenceCore>(core.lock());
}

}  // namespace

Sequence& Sequence::Append(const TweenHandle& tween) {
    if (auto seq = Lock(core_)) seq->Insert(seq->end(), tween.core().lock());
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    if (auto seq = Lock(core_)) seq->Insert(seq->lastStart(), tween.core().lock());
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenHandle& tween) {
    if (auto seq = Lock(core_)) seq->Insert(ToMicros(atSeconds), tween.core().lock());
    return *this;
}

Sequence& Sequence::Prepend(const TweenHandle& tween) {
    auto seq = Lock(core_);
    auto child = tween.core().lock();
    // These checks come before the shift, since a tween refused later would leave an empty gap at
    // the start.
    if (!seq || !child || seq->locked || child->nested || child.get() == seq.get() || !child->active())
        return *this;
    // An endless tween (negative loops) has no finite total, so its delay plus one pass is used as
    // its length.
    const int64_t length = child->loops < 0 ? child->delay + child->duration : child->Total();
    if (length > 0) seq->Shift(length);
    seq->Insert(0, child);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto seq = Lock(core_)) seq->Extend(ToMicros(seconds));
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto seq = Lock(core_)) seq->Shift(ToMicros(seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto seq = Lock(core_)) seq->InsertCallback(seq->end(), std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (auto seq = Lock(core_)) seq->InsertCallback(ToMicros(atSeconds), std::move(fn));
    return *this;
}

}  // namespace engine::ui
