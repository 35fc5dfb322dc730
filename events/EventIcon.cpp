/*
 * Counts down to an end time on the world's real-time clock and calls the derived icon's hooks to
 * redraw and to finish. Each step works out the time left from the stored end time instead of
 * subtracting its waits, so late wake-ups do not add up. PlayTimeUpdate must set the end time
 * before it starts the routine, which reads it first.
 */
#include "events/EventIcon.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "ui/LocalizedString.h"

namespace {

constexpr int64_t kDaySeconds = 86400;

constexpr int64_t kMicros = 1000000;

int64_t RealTimeMicros() {
    return engine::World::Current().realTimeMicros();
}

}  // namespace

std::string EventIcon::DayCountText(int64_t seconds) const {
    return std::to_string(seconds / kDaySeconds) + LocalizedString::GetString(std::to_string(dayOuntId));
}

int64_t EventIcon::LeftSeconds() const {
    // Integer division truncates toward zero.
    return (_endTimeMicros - RealTimeMicros()) / kMicros;
}

void EventIcon::PlayTimeUpdate(int64_t secondsLeft) {
    // Never below 0 (a passed end ends at the first step), and bounded so that the microseconds
    // cannot overflow for a malformed period.
    constexpr int64_t kMaxSeconds = int64_t{1} << 40;
    _endTimeMicros = RealTimeMicros() + std::clamp<int64_t>(secondsLeft, 0, kMaxSeconds) * kMicros;
    // A routine left running would follow the new end time too and run the end action a second
    // time.
    StopTimeUpdate();
    _timeRoutine = StartCoroutine(OnTimeUpdate());
}

void EventIcon::StopTimeUpdate() {
    if (_timeRoutine) StopCoroutine(_timeRoutine);
    _timeRoutine = {};
}

engine::Routine EventIcon::OnTimeUpdate() {
    const auto trace = [this](int64_t left, int64_t wait) {
        engine::Trace::Event("icon.countdown", {{"name", CountdownName()}, {"left", left}, {"wait", wait}});
    };
    int64_t left = LeftSeconds();
    while (left >= kDaySeconds) {
        UpdateUITime();
        const int64_t part = left % kDaySeconds;
        // With 183600 seconds left (2 days, 3 hours) the wait is 10800, which ends on the two-day
        // mark; there the remainder is 0, and the wait of 1 keeps the loop from spinning without a
        // pause.
        const int64_t wait = part == 0 ? 1 : part;
        trace(left, wait);
        co_await engine::WaitRealSeconds(static_cast<float>(wait));
        left = LeftSeconds();
    }
    while (left > 0) {
        UpdateUITime();
        trace(left, 1);
        co_await engine::WaitRealSeconds(1.0f);
        left = LeftSeconds();
    }
    trace(left, 0);
    OnTimeUpdateEnd();
}
