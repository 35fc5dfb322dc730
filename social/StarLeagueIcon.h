#pragma once

#include <string>

#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "events/EventIcon.h"

// The star league's icon in the lobby's column ("btnStarLeague"). While the league runs it shows
// the time left and the player's rank (hidden at rank 0); once the league has ended and the lobby
// is the only open view it asks once for the final ranking, which lets the lobby queue the reward,
// then hides and deletes the saved ranking. For up to 48 hours after the end (the stored end time)
// it shows "ended" with the final place from the saved ranking, then hides. A tap opens the league's
// ranking popup (view 50).
class StarLeagueIcon : public EventIcon {
public:
    static constexpr const char* kObjectName = "btnStarLeague";

    engine::Ref<engine::ui::Button> btnStarLeague;
    engine::Ref<engine::ui::Label> lblStarLegueLeftTime;
    engine::Ref<engine::ui::Label> lblStarLeagueRank;
    engine::Ref<engine::ui::Label> lblRankTitle;

    static engine::GameObject* Build(engine::GameObject* parent);

    void AutoSetting() override;
    bool SetEventInfos() override;
    const char* CountdownName() const override { return "starLeague"; }
    void OnDisable() override;

    void OnClickButton();
    void SetEndText();
    // (Re)starts the wait to the end of the results window.
    void HideTimeUpdate();
    // The final ranking's reply, whatever it was.
    void ResultPacket(const std::string& packetName, const std::string& result);

    bool IsHideRoutineRunning() const { return static_cast<bool>(_hideRoutine); }

protected:
    void UpdateUITime() override;
    void OnTimeUpdateEnd() override;

private:
    engine::Routine OnWaitFinalResult();
    engine::Routine OnHideButton48Minute();
    void HideAndForget();

    engine::RoutineHandle _hideRoutine;
    engine::RoutineHandle _resultRoutine;
};
