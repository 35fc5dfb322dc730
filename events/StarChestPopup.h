#pragma once

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "ui/PopupFrame.h"
#include "ui/PopupView.h"
#include "ui/RenderQueueModifier.h"

// The star box's note (view 44): how many stars open the box ("5401", "5402", "5405"), the box
// (the skin's "eventBox_" sprite while a skin event runs and the atlas has it), and the time the
// event has left under a ticking timer that stands still once the period is over. It opens from
// the star-box icon while the box is not full, and from the popup queue ("STAR_BOX"); OK and
// close report "OK" or "CLOSE" to the queue.
class StarChestPopup : public PopupView {
public:
    static constexpr const char* kTemplateName = "StarChestPopup";
    static constexpr float kTimerScale = 0.7f;

    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Label> lblCount;
    engine::Ref<engine::ui::Label> lblCount1;
    engine::Ref<engine::ui::Label> lblText1;
    engine::Ref<engine::ui::Label> lblText2;
    engine::Ref<engine::ui::Label> lblTime;
    engine::Ref<engine::GameObject> spinePos;
    engine::Ref<engine::ui::Sprite> imgIcon;
    engine::Ref<engine::ui::Sprite> imgIconEvent;
    engine::Ref<engine::ui::Label> title;
    engine::Ref<engine::ui::Label> titleEvent;
    engine::Ref<engine::ui::Label> lblOk;
    engine::Ref<RenderQueueModifier> heartPopupPar;
    engine::Ref<RenderQueueModifier> heartPoupShine;
    engine::Ref<engine::anim::SkeletonAnimation> timer;
    int dayOuntId = 2504;

    static engine::GameObject* Build(engine::GameObject* parent);

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void Hide() override;
    void Update() override;

    // The time label's text for the event's time left.
    std::string TimeText() const;
    void OnClickOk();
    void OnClickClose();

private:
    void SetTimer();
    void SetSkin();
    void SetShineEffect();
};
