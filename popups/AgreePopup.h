#pragma once

#include <functional>

#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "ui/PopupFrame.h"
#include "ui/UIPnlView.h"

// The terms popup (view 59) of the start-up: the game agreement and the personal-information
// agreement, each with its check box and a link to its page, and "btnAgree" for both at once.
// When both are given "AllAgreement" becomes 1 (saved), both boxes tick, and half a second later
// the start-up goes on (onAgreed, the start-up's AgreeCheckBox). Giving the game agreement turns
// push and night push on; giving and withdrawing it slide in "305" and "306" with the date.
class AgreePopup : public UIPnlView {
public:
    static constexpr const char* kTemplateName = "AgreePopup";
    static constexpr float kAgreeWait = 0.5f;

    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Button> btnAgree;
    engine::Ref<engine::ui::Label> lblBtnAgree;
    engine::Ref<engine::ui::Toggle> toggleGameAgreement;
    engine::Ref<engine::ui::Button> btnGameAgreeement;
    engine::Ref<engine::ui::Label> lblGameAgrement;
    engine::Ref<engine::ui::Label> lblNoti;
    engine::Ref<engine::ui::Toggle> togglePersonalAgreement;
    engine::Ref<engine::ui::Button> btnPersonalAgreement;
    engine::Ref<engine::ui::Label> lblPersonalAgree;
    bool isCheckGameAgree = false;
    bool isCheckPersonalAgree = false;
    bool isClickButton = false;
    std::function<void()> onAgreed;

    // The preference "AllAgreement" (absent reads false).
    static bool isAllAgreement();
    static void isAllAgreement(bool value);

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Hide() override;
    void OnClickAgree();
    void OnChangeGameAgreement(bool on);
    void OnChangePersonalInfoAgreement(bool on);
    void OnClickOpenGameAgreement();
    void OnClickOpenPersonalInfoAgreement();
    void CheckAllAgreement();

private:
    engine::Routine AgreeRoutine();
    // The slide-in message with the device's local date.
    static void SlideDated(const char* textId);
};
