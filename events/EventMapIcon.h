#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "events/EventIcon.h"

// The event run's icon in the lobby's column ("btnGoEventMap"): shown while the run exists and
// is not yet rewarded, with its time left (the day count with "imgDayLeft" over a day, the clock
// under it). A press opens the event lobby over its map.
class EventMapIcon : public EventIcon {
public:
    static constexpr const char* kObjectName = "btnGoEventMap";

    engine::Ref<engine::ui::Button> btnGoEventMap;
    engine::Ref<engine::ui::Sprite> imgEventMapDefault;
    engine::Ref<engine::GameObject> photoEventMap;
    engine::Ref<engine::ui::Label> lblEventLeftTime;
    engine::Ref<engine::GameObject> imgDayLeft;
    engine::Ref<engine::GameObject> _effectEventMap;

    static engine::GameObject* Build(engine::GameObject* parent);

    void AutoSetting() override;
    bool SetEventInfos() override;
    void OnClickButton();
    void UpdateUITime() override;
    // Places the time label: at x 0 alone, or left of the days picture (x < 0).
    void PlaceLeftTime(float x);
    const char* CountdownName() const override { return "event"; }
};
