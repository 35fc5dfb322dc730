#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "fx/EffectControl.h"
#include "ui/UIPnlView.h"

// View StartItemOpenAlarmPopup (60): the one-time notice that start items are now available,
// shown by the stage popup on stage 107. Its skeleton is made once; its effect plays again only
// once the previous one has ended.
class StartItemOpenAlarmPopup : public UIPnlView {
public:
    engine::Ref<engine::GameObject> spinePos;
    engine::Ref<engine::ui::Label> lblText;
    engine::Ref<engine::ui::Button> btnClick;
    engine::Ref<engine::ui::Label> lblButton;
    engine::Ref<engine::GameObject> _spine;
    engine::Ref<EffectControl> _effect;

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnClickOK();

    static engine::GameObject* Build(engine::GameObject* parent);
};
