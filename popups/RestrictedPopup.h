#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "ui/PopupFrame.h"
#include "ui/PopupView.h"
#include "ui/TweLabel.h"

// The restricted-account popup (view RestrictedPopup), shown with the plain view options when the
// game server answers a request with error 100020: "335", support ("1002": the player's support
// page from ToS_USER_QNA, opened in the browser; the popup stays) and exit ("6016": quits).
class RestrictedPopup : public PopupView {
public:
    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Label> lblText;
    engine::Ref<engine::ui::Button> btnSupport;
    engine::Ref<engine::ui::Button> btnExit;
    engine::Ref<TweLabel> lblSupport;
    engine::Ref<TweLabel> lblExit;

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Hide() override;
    void OnClickSupport();
    void OnClickExit();

    static engine::GameObject* Build(engine::GameObject* parent);
};
