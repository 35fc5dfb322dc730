#pragma once

#include <cstdint>

#include "core/cSingletonObject.h"

// The app-wide service object, as far as the client state needs it so far: the one-second clock
// tick, the clock's part of pause and resume, saving at quit and the data wipe. Plug-ins, the life
// tick, local notifications and the content addresses come with the service object itself.
class AppManager : public cSingletonObject<AppManager> {
public:
    // Frame-time accumulator of the clock tick.
    float secondTick = 0.0f;
    // The client clock runs: set by TimeData::LoadData, cleared when a reply carries a server time.
    bool syncClientTime = false;
    // Device UTC seconds of the last pause and resume (not the synchronised clock).
    int64_t devicePauseTime = 0;
    int64_t deviceResumeTime = 0;
    // Saving at quit is switched off (set by DeleteDatas).
    bool _dontSave = false;

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // While syncClientTime: adds the frame time; at 1 s or more the sum goes back to 0 (the excess
    // is dropped) and the clock advances one second.
    void SyncClientTime();
    // Cancels every scheduled local notification. Nothing schedules any yet, so this only counts
    // the calls until the device helper exists.
    void CancelAllAlarms();
    int cancelAllAlarmsCount() const { return _cancelAllAlarmsCount; }
    // Wipes the local data: the save files and both price files, every preference key and the
    // guest access token; then no save file is written at quit.
    void DeleteDatas();

private:
    int _cancelAllAlarmsCount = 0;
};
