/*
 * Keeps the clock as a server second plus a tick count, from which the readings are computed.
 */
#include "core/TimeData.h"

#include "app/AppManager.h"

void TimeData::LoadData(int64_t serverSeconds) {
    if (isTimeSet) return;
    curSeconds = serverSeconds;
    deviceTick = 0;
    // The tick belongs to the service object; without one there is nothing to switch on.
    if (AppManager* app = AppManager::PeekInstance()) app->syncClientTime = true;
    isTimeSet = true;
}

void TimeData::SetCurrentTime() {
    if (!isTimeSet) return;
    // Recorded before the increment: with curSeconds 100 the first tick stores 100 and leaves the
    // clock at 101.
    currentTime = UtcDateTime::FromUnixSeconds(GetUtcCurrentSeconds());
    ++deviceTick;
}

UtcDateTime TimeData::GetUtcCurrentTime() {
    const UtcDateTime now = UtcDateTime::FromUnixSeconds(GetUtcCurrentSeconds());
    currentUtcTime = now;
    return now;
}

void TimeData::SetInterpolationTime(int interpolationTime) {
    if (!isTimeSet) return;
    // Replaces the tick: paused at 40 for 15 seconds gives 55.
    deviceTick = interpolationTime + pauseTick;
    pauseTick = 0;
}
