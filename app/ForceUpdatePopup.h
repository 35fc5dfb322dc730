#pragma once

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "ui/UIPnlView.h"

// The update popup (view 45). Forced (type 0): text "311" and only the forced update button;
// optional (any other type): text "347", the update and the cancel buttons. The update buttons
// open the store page and leave the popup open; cancel hides it and calls the cancel callback.
// With a cancel callback the back key cancels; without one it asks to quit.
class ForceUpdatePopup : public UIPnlView {
public:
    static constexpr const char* kTemplateName = "ForceUpdatePopup";

    engine::Ref<engine::ui::Label> lblText;
    engine::Ref<engine::ui::Button> btnOk;
    engine::Ref<engine::ui::Button> btnCancel;
    engine::Ref<engine::ui::Button> btnForceUpdate;
    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<engine::ui::Label> lblBtnOk;
    engine::Ref<engine::ui::Label> lblCancel;
    engine::Ref<engine::ui::Label> lblBtnForceUpdate;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
    // Registers the back-key rule of the view.
    static void RegisterBackKeyRule();

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Hide() override;
    void SetUpdateType(int type, std::function<void()> callback);
    bool GetCancelCallback() const { return static_cast<bool>(_cancelCallback); }
    void OnClickOk();
    void OnClickCancel();

private:
    std::function<void()> _cancelCallback;
    engine::Ref<engine::GameObject> _spine;
};
