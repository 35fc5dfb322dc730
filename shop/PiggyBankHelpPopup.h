#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "ui/UIPnlView.h"

// The piggy bank's help (view 65, "PiggyBankHelpPopup"): its animation "popup_coinbank" "start"
// reveals the explanation lines at its events "event01" to "event03"; once it has ended the
// continue hint shows and a tap closes the help, back to the piggy-bank popup (view 64).
class PiggyBankHelpPopup : public UIPnlView {
public:
    static constexpr const char* kTemplateName = "PiggyBankHelpPopup";
    static constexpr const char* kSpineName = "popup_coinbank";

    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<engine::ui::Label> lblStage;
    engine::Ref<engine::ui::Label> lblCoin;
    engine::Ref<engine::ui::Label> lblBank;
    engine::Ref<engine::ui::Label> lblDesc;
    engine::Ref<engine::ui::Label> lblContinue;
    engine::Ref<engine::GameObject> bg;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::GameObject> effectObj;
    engine::Ref<engine::GameObject> effectObjFront;
    // Closing is allowed (the animation has ended).
    bool isButton = false;
    bool isAnchor = false;

    static engine::GameObject* Build(engine::GameObject* parent);

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteHideAction() override;

    void updateAnchor();
    void SetSpineAnimation();
    void HandleEvent(const std::string& name);
    void OnCompleteAni();
    void OnClickClose();

private:
    engine::Ref<engine::GameObject> _spine;
};
