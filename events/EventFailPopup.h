#pragma once

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "ui/PopupFrame.h"
#include "ui/PopupView.h"

// The event run's fail notice (view 40, popup type "EVENT_FAIL"): the record's message, its
// "title_image" when given, and the character "popup_backbutton" (made once, playing "start"
// then "idle"); OK and close both close it, and the popup queue tells whoever queued it.
class EventFailPopup : public PopupView {
public:
    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Sprite> imgTitle;
    engine::Ref<engine::ui::Label> lblText;
    engine::Vector3 characterOffset{0.0f, -36.0f, 0.0f};
    engine::Vector3 characterScale{0.86f, 0.86f, 1.0f};

    static engine::GameObject* Build(engine::GameObject* parent);

    void AutoSetting() override;
    void SetData(const std::shared_ptr<PopupData>& record) override;
    engine::Routine ShowAnimation() override;
    void Hide() override;
    void SetSpineCharacter();
    void OnClickClose() { Close("CLOSE"); }
    void OnClickContinue() { Close("OK"); }

    int completeListeners() const { return _listening ? 1 : 0; }

private:
    engine::Ref<engine::anim::SkeletonAnimation> _character;
    bool _listening = false;
};
