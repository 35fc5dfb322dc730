/*
 * Moves and ends coroutine frames, and starts a nested routine through the world when one routine
 * awaits another.
 */
#include "engine/scene/Routine.h"

#include <cmath>

#include "engine/scene/RoutineState.h"
#include "engine/scene/World.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far is destroyed first, since a coroutine handle does not free it by
        // itself.
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::await_suspend(Handle parent) {
    std::shared_ptr<RoutineState> parentShared = parent.promise().state.lock();
    if (!parentShared) return false;
    World& world = World::Current();
    Component* owner = parentShared->owner.get();
    if (!owner) return false;
    RoutineHandle child = world.StartRoutine(owner, std::move(*this), parentShared);
    // A stop requested while the nested routine ran its first part suspends the caller, so that
    // the engine can end it.
    if (parentShared->stopRequested) return true;
    // A nested routine that ended in its first part lets the caller go on at once. Child is set
    // only after this test, so FinishRoutine cannot resume a caller that has not suspended yet.
    if (!child.IsRunning()) return false;
    parent.promise().wait = RoutineWait::Child;
    return true;
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished;
}

void RoutineHandle::await_suspend(Routine::Handle waiter) const {
    auto& promise = waiter.promise();
    promise.wait = RoutineWait::Condition;
    // The record is held weakly, so the condition also comes true once the record is gone.
    promise.condition = [state = state_] {
        auto s = state.lock();
        return !s || s->finished;
    };
}

namespace detail {
int64_t NowMicros(bool real) {
    World& world = World::Current();
    return real ? world.realTimeMicros() : world.timeMicros();
}
int64_t SecondsToMicros(float seconds) {
    // 0.5 gives 500000; zero and negative values give 0.
    return seconds <= 0.0f ? 0 : static_cast<int64_t>(std::llround(static_cast<double>(seconds) * 1e6));
}
}  // namespace detail

}  // namespace engine
