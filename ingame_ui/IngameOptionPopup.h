#pragma once

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "ui/UIPnlView.h"

// The pause popup (view 33), opened by the HUD's pause button and by the return from the
// background in play. Sound on/off, music on/off and exit fly up out of the resume button
// ("btnStop"), 107 apart, and take taps once they have arrived; resume, or a tap almost anywhere
// else, closes it, and exit opens the exit confirmation (view 37). While it is up the stage
// controller knows an option popup is up.
class IngameOptionPopup : public UIPnlView {
public:
    static constexpr float kButtonStep = 107.0f;
    static constexpr float kMoveDelay = 0.1f;
    static constexpr float kMoveTime = 0.3f;

    void AutoSetting() override;
    void OnCompleteShowAction() override;
    void OnCompleteHideAction() override;

    void OnClickExit();
    void OnClickBGM();
    void OnClickSound();
    void OnClickStop();
    // Developer buttons; they do nothing in this build.
    void OnClickStageSuccess() {}
    void OnClickStageFail() {}
    // Opens the stage popup in start mode for the current stage (no control is bound to it).
    void OnClickRestart();

    // The buttons take taps again (the exit button has arrived).
    void OnFinishedMove();
    bool buttonsEnabled() const;

private:
    void ShowMarks();

    engine::Ref<engine::ui::Button> _btnStageSuccess;
    engine::Ref<engine::ui::Button> _btnStageFail;
    engine::Ref<engine::ui::Button> _btnExit;
    engine::Ref<engine::ui::Button> _btnBGM;
    engine::Ref<engine::ui::Button> _btnSound;
    engine::Ref<engine::ui::Button> _btnStop;
    engine::Ref<engine::GameObject> _spriteBGMOff;
    engine::Ref<engine::GameObject> _spriteSoundOff;
};
