#pragma once

#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "ui/PopupFrame.h"
#include "ui/PopupView.h"

// The quit popup (view QuitPopup): asks whether to leave the game. "BtnOk" reports "OK" and the
// application quits once the popup has closed; "BtnClose" and the back key report "CLOSE".
class QuitPopup : public PopupView {
public:
    engine::Ref<PopupFrame> frame;
    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<engine::ui::Label> lblText;
    engine::Ref<engine::ui::Button> BtnOk;
    engine::Ref<engine::ui::Button> BtnClose;

    // The texts shown when the record brings none.
    static constexpr const char* kDefaultTitle = "Quit";
    static constexpr const char* kDefaultText = "Do you want to quit the game?";

    void AutoSetting() override;
    void SetData(const std::shared_ptr<PopupData>& record) override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Hide() override;
    void OnCompleteHideAction() override;

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    bool _quit = false;
};
