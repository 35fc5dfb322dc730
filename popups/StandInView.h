#pragma once

#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "ui/UIPnlView.h"

// A view of a later subsystem that this build opens by name only: a panel with its name
// ("lblName") and a close button ("btnClose") that hides it. The ruby shop (view 14) runs its
// callBack once when it has finished hiding; the decoration-unlock popup (view 69) leaves for the
// lobby when closed; the friend list (view 16) only closes.
class StandInView : public UIPnlView {
public:
    engine::Ref<engine::ui::Label> lblName;
    engine::Ref<engine::ui::Button> btnClose;
    // Runs once, when the view has finished hiding (then cleared).
    std::function<void()> callBack;

    void AutoSetting() override;
    void OnCompleteHideAction() override;
    void OnClickClose();

    static engine::GameObject* Build(const char* name, engine::GameObject* parent);
};
