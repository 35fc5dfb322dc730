#pragma once

#include <memory>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "ui/PopupFrame.h"
#include "ui/PopupView.h"

// The review popup (view ReviewPopup), from a server record of type "REVIEW": Yes ("OK") opens
// the record's "URL" in the browser, Close and No report "CLOSE", and the don't-ask-again box
// closes it ("CLOSE") and sets "OpenReviewPopup" to 1, after which the lobby leaves such records
// out.
class ReviewPopup : public PopupView {
public:
    static inline const engine::Vector3 kCharacterPosition{0.0f, -72.0f, 0.0f};

    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<engine::ui::Label> lblDesc;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::Button> btnYes;
    engine::Ref<engine::ui::Label> lblBtnYes;
    engine::Ref<engine::ui::Button> btnNo;
    engine::Ref<engine::ui::Label> lblBtnNo;
    engine::Ref<engine::ui::Toggle> toggleCheck;
    engine::Ref<engine::ui::Label> lblToglgeCheckDesc;
    engine::Ref<engine::anim::SkeletonAnimation> _character;
    // The box is handled only once the first show animation of the run has completed.
    static inline bool _initedToggle = false;

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void Hide() override;
    void OnClickClose();
    void OnClickYes();
    void OnChangeCheck(bool on);

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    uint64_t _characterListener = 0;
};
