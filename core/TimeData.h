#pragma once

#include <cstdint>
#include <optional>

#include "core/UtcDateTime.h"

// The game's clock. Every reply that carries a server time (whole seconds since 1970-01-01
// 00:00:00 UTC) restarts it at that second; between replies the app's service object advances it
// by one second at each one-second tick. The current time is always curSeconds + deviceTick.
// Main thread only.
class TimeData {
public:
    // A server time has arrived since start-up or since the last restart.
    bool isTimeSet = false;
    // The last server time.
    int64_t curSeconds = 0;
    // Whole seconds counted since curSeconds was set.
    int deviceTick = 0;
    // deviceTick at the moment the app was paused.
    int pauseTick = 0;
    // The time at the last one-second tick; unset before the first.
    std::optional<UtcDateTime> currentTime;
    // The time at the last GetUtcCurrentTime; unset before the first.
    std::optional<UtcDateTime> currentUtcTime;

    // Ignored while isTimeSet. Otherwise curSeconds = serverSeconds, deviceTick = 0, the service
    // object's tick switched on (when the service object exists), isTimeSet = true.
    void LoadData(int64_t serverSeconds);
    // The one-second tick: nothing while the clock is unset; otherwise records the current time
    // in currentTime, then adds one second.
    void SetCurrentTime();
    // The current time by the formula, whether or not the clock is set; also kept in
    // currentUtcTime.
    UtcDateTime GetUtcCurrentTime();
    // The same as whole seconds since 1970, without recording it.
    int64_t GetUtcCurrentSeconds() const { return curSeconds + deviceTick; }
    // Called when the app is paused.
    void SetPauseDeviceTick() { pauseTick = deviceTick; }
    // Called on resume with the whole seconds spent paused: when the clock is set, deviceTick =
    // interpolationTime + pauseTick and pauseTick = 0.
    void SetInterpolationTime(int interpolationTime);
};
