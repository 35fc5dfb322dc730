#pragma once

#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "ui/PopupFrame.h"
#include "ui/UIPnlView.h"

// The storage consent popup (view 61) in its small frame. SetButtonType "ACCEPT" shows the agree
// button ("btnAccept"); "PERMISSION" shows "btnYes" and "btnNo"; any other type shows none. Agree
// ticks its check mark, hides the popup and runs the action half a second later; Yes runs it at
// once and leaves the popup open; No ends the application. Each press clicks.
class UseConsentFormPopup : public UIPnlView {
public:
    static constexpr const char* kTemplateName = "UseConsentFormPopup";
    static constexpr float kAcceptDelay = 0.5f;

    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<engine::ui::Label> lblText;
    engine::Ref<engine::ui::Button> btnAccept;
    engine::Ref<engine::ui::Sprite> imgCheck;  // "btnAccept/Check"
    engine::Ref<engine::ui::Button> btnYes;
    engine::Ref<engine::ui::Button> btnNo;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Hide() override;
    void SetButtonType(const std::string& buttonType, std::function<void()> callback);
    void SetTitle();
    const std::string& buttonType() const { return _buttonType; }

    void OnClickAgree();
    void OnClickYes();
    void OnClickNo();
    // The agree button's action, half a second after the popup went.
    void HidePanelAccept();

private:
    std::string _buttonType;
    std::function<void()> _callback;
};
