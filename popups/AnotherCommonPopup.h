#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "ui/PopupFrame.h"
#include "ui/PopupView.h"

// The another-common popup (view AnotherCommonPopup, type "ANOTHER_COMMON"): a two-line title,
// a message that may hold a live countdown of hours ({0}) and minutes ({1}) to "left_time", and
// one of five button layouts. When a countdown reaches 0 the game restarts.
class AnotherCommonPopup : public PopupView {
public:
    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::GameObject> transTitle;
    engine::Ref<engine::ui::Label> title_top;
    engine::Ref<engine::ui::Label> title_botton;
    engine::Ref<engine::ui::Label> lblText;
    engine::Ref<engine::ui::Button> btnOk;
    engine::Ref<engine::ui::Button> btnYes;
    engine::Ref<engine::ui::Button> btnNo;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::Button> btnDelete;
    engine::Ref<engine::ui::Label> lblYes;
    engine::Ref<engine::ui::Label> lblYesBg;
    engine::Ref<engine::ui::Label> lblNo;
    engine::Ref<engine::ui::Label> lblNoBg;
    engine::Ref<engine::ui::Label> lblBtnOk;
    engine::Ref<engine::ui::Label> lblBtnDelete;

    std::string message;
    bool isLeftTime = false;
    int64_t firedTime = 0;

    void AutoSetting() override;
    void SetData(const std::shared_ptr<PopupData>& record) override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Hide() override;
    void Update() override;

    void SetButton(const std::string& buttonType);
    // Seconds left to the countdown's end, never below 0.
    int64_t GetLeftTimeCalc() const;
    void SetMessage(const std::string& text, bool flag);

    void OnClickOk();
    void OnClickYes();
    void OnClickClose();
    void OnClickDelete();

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    void ShowLeftTime(int64_t seconds);
    void Bind(engine::ui::Button* button, void (AnotherCommonPopup::*action)());
};
