#pragma once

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
    // The end of the sale in seconds of the real-time clock.
    float _endTime = 0.0f;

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
