#pragma once

#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "ui/UIPnlView.h"

// The storage consent popup (view 61), as far as the start-up needs it. SetButtonType "ACCEPT"
// shows "btnAccept"; "PERMISSION" shows "btnYes" and "btnNo". "btnAccept" and "btnYes" run the
// button's callback (Yes leaves the popup open); "btnNo" ends the application.
class UseConsentFormPopup : public UIPnlView {
public:
    static constexpr const char* kTemplateName = "UseConsentFormPopup";

    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<engine::ui::Label> lblText;
    engine::Ref<engine::ui::Button> btnAccept;
    engine::Ref<engine::ui::Button> btnYes;
    engine::Ref<engine::ui::Button> btnNo;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
    void AutoSetting() override;
    void SetButtonType(const std::string& buttonType, std::function<void()> callback);
    const std::string& buttonType() const { return _buttonType; }

private:
    void OnClickConfirm();
    std::string _buttonType;
    std::function<void()> _callback;
};
