#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "ui/PopupFrame.h"
#include "ui/UIPnlView.h"

// View StartItemHelpPopup (21): explains the four start items; the stage popup's help button
// opens it and its close button hides it.
class StartItemHelpPopup : public UIPnlView {
public:
    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Label> lblDescrition;

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void Hide() override;
    void OnClickClose();

    static engine::GameObject* Build(engine::GameObject* parent);
};
