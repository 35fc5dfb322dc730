#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"

// The sale badge of the lobby's ruby counter ("saleEvent"): shown while the "RUBY" sale period
// runs, with its flag effect and the time left ("2" + "2504" over a day, the clock under a day).
class UISailEvent : public engine::Component {
public:
    static constexpr const char* kObjectName = "saleEvent";

    engine::Ref<engine::ui::Sprite> imgSailFrame;
    engine::Ref<engine::ui::Label> lblSailTime;
    engine::Ref<engine::GameObject> _effectSail;
    engine::Ref<engine::ui::Panel> _rootPanel;
    int dayOuntId = 2504;
    // The end of the sale on the real-time clock, in whole microseconds, so that the seconds left
    // truncate exactly however long the app has run (a float end time reads a second short once
    // the clock is most of a day old).
    int64_t _endTimeMicros = 0;

    static engine::GameObject* Build(engine::GameObject* parent);

    void AutoSetting();
    // Decides whether the badge shows and where its countdown ends.
    void Init(engine::ui::Panel* rootPanel);
    // Starts the countdown again while the badge shows.
    void StartUpdatTime();
    // Redraws the badge.
    void SetSailEvent();

private:
    engine::Routine UpdateTime();
    int64_t LocalLeft() const;
    engine::RoutineHandle _routine;
};
