#pragma once

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "ui/PopupFrame.h"
#include "ui/PopupView.h"
#include "ui/RenderQueueModifier.h"
#include "ui/TweLabel.h"

// The chest info popup (view TarvoChestPopup): which stage opens a stage-clear chest ("5102"
// with the 1-based stage) and that chest's look. The world map and the lobby tip call
// SetStageData, then show it with the plain view options. The chest and its two effects are
// made on the first show and kept.
class TarvoChestPopup : public PopupView {
public:
    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Sprite> imgIcon;
    engine::Ref<engine::ui::Label> lblText_0;
    engine::Ref<TweLabel> tweTitle;
    engine::Ref<TweLabel> tweOk;
    engine::Ref<engine::ui::Button> btnOk;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<RenderQueueModifier> heartPopupPar;
    engine::Ref<RenderQueueModifier> heartPoupShine;
    engine::Ref<engine::anim::SkeletonAnimation> _chest;
    int touchOpenIndex = -1;

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Hide() override;
    void SetStageData(int stageIndex);
    void SetBox();
    void SetShineEffect();
    void OnClickOK();
    // The chest's animation ("idle_01" ...).
    std::string BoxAnimationName() const;

    static engine::GameObject* Build(engine::GameObject* parent);
};
