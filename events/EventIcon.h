#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"

// The base of the lobby's feature icons (the package shop, the piggy bank, the ad offer...): a
// component on the icon's object that finds its widgets, decides whether it takes a place in the
// lobby's icon column, and shows or hides its extras with the lobby's interface. The timed icons
// share one countdown to an end time on the real-time clock.
class EventIcon : public engine::Component {
public:
    // The text id written straight after a day count ("2" + text).
    int dayOuntId = 2504;
    // When the countdown reaches zero, in seconds of the real-time clock. Kept in whole
    // microseconds of that clock, so that the seconds left truncate exactly (a float end time
    // loses a second at the first step, and its precision with the clock's age).
    int64_t _endTimeMicros = 0;
    double endTime() const { return static_cast<double>(_endTimeMicros) * 1e-6; }

    // Finds the icon's widgets under its own object and binds its button.
    virtual void AutoSetting() {}
    // Refreshes the icon from the client state, shows or hides its button and answers whether the
    // icon takes a place in the column.
    virtual bool SetEventInfos() { return true; }
    // The lobby showed (true) or hid (false) its interface.
    virtual void ShowUI(bool /*value*/) {}
    // The icon's name in the countdown's trace ("icon.countdown").
    virtual const char* CountdownName() const { return gameObject()->name().c_str(); }

    // The day-count text: the whole days of `seconds` followed by the text of dayOuntId.
    std::string DayCountText(int64_t seconds) const;
    // Seconds left to the end time, truncated toward zero.
    int64_t LeftSeconds() const;

    // Starts the countdown to `secondsLeft` from now (none below 0), stopping a running one; its
    // first step runs at once. While a day or more is left the icon is refreshed at each whole-day boundary
    // (at least a second apart), within the last day every second; at 0 or less the end action runs.
    void PlayTimeUpdate(int64_t secondsLeft);
    void StopTimeUpdate();
    bool IsTimeUpdateRunning() const { return static_cast<bool>(_timeRoutine); }

protected:
    // Redraws the icon's time from LeftSeconds().
    virtual void UpdateUITime() {}
    // The countdown has reached zero.
    virtual void OnTimeUpdateEnd() {}

private:
    engine::Routine OnTimeUpdate();

    engine::RoutineHandle _timeRoutine;
};
