#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "events/EventIcon.h"

// The lady-bug crown's icon in the lobby's column ("btnLadyBugCrown"): shown while the crown's
// period runs, the stage list has an entry at "MIN_STAGE" - 1, the "THREE_SUPPORT" event is held
// and the head stage has reached that entry; its label "Time" counts down (the day count with
// "2504", the clock under a day) and at the end the icon hides and the lobby lays out again. A
// press plays the click sound and, unless the lobby input is locked, opens view 54.
class LadyBugCrowEventIcon : public EventIcon {
public:
    static constexpr const char* kObjectName = "btnLadyBugCrown";

    engine::Ref<engine::ui::Button> btnCrown;
    engine::Ref<engine::ui::Label> lblTime;

    static engine::GameObject* Build(engine::GameObject* parent);

    void AutoSetting() override;
    bool SetEventInfos() override;
    void UpdateUITime() override;
    const char* CountdownName() const override { return "crown"; }
    void OnClickButton();

protected:
    void OnTimeUpdateEnd() override;
};
