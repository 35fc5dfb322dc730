#pragma once

#include <functional>

#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "ui/UIPnlView.h"

// The terms popup (view 59), as far as the start-up needs it: "btnAgree" accepts both terms
// ("AllAgreement" = 1, saved), and half a second later the start-up goes on (onAgreed, the
// start-up's AgreeCheckBox).
class AgreePopup : public UIPnlView {
public:
    static constexpr const char* kTemplateName = "AgreePopup";
    static constexpr float kAgreeWait = 0.5f;

    engine::Ref<engine::ui::Button> btnAgree;
    std::function<void()> onAgreed;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
    void AutoSetting() override;
    void OnClickAgree();

private:
    engine::Routine AgreeRoutine();
    bool _agreeing = false;
};
