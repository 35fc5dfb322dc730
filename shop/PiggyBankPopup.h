/*
 * Declares a popup view that finds its widgets once, fills them from saved state and keeps a
 * countdown running while it is open. The overridden UIPnlView steps bracket a showing: Show and
 * OnCompleteShowAction at its start, Hide and OnCompleteHideAction at its end. The Set... methods
 * refresh separate parts of the view, and the OnClick... methods answer its buttons.
 */
#pragma once

#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "ui/PopupFrame.h"
#include "ui/UIPnlView.h"

// The piggy-bank popup (view 64, "PiggyBankPopup"): the animated piggy ("01" below the buy
// threshold, "02" below the maximum, "03" looping when full), the gauge with its buy marker, the
// rubies saved, the time left, the store price and the buy button (enabled from the buy
// threshold on, through the store), and the help popup (view 65).
class PiggyBankPopup : public UIPnlView {
public:
    static constexpr const char* kTemplateName = "PiggyBankPopup";

    int dayOuntId = 2504;
    // Width and height grow by a quarter; z stays at 1.
    engine::Vector3 coinScale{1.25f, 1.25f, 1.0f};
    engine::Vector3 mainOffset{0.0f, -71.0f, 0.0f};
    // The two buy-button positions differ only in y: -316 lies 18 units above -334.
    engine::Vector3 btnBuyOrigin{0.0f, -334.0f, 0.0f};
    engine::Vector3 btnBuyOffset{0.0f, -316.0f, 0.0f};

    // These references can be null when a template lacks the widget, so test get() before use.
    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Button> btnBuy;
    engine::Ref<engine::ui::Panel> btnPanel;
    engine::Ref<engine::ui::Sprite> spriteType;
    engine::Ref<engine::ui::Label> lblbtnBuyEnable;
    engine::Ref<engine::ui::Label> lblbtnBuynDisable;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::Label> lblCausion;
    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<engine::GameObject> trMain;
    engine::Ref<engine::GameObject> spinePos;
    engine::Ref<engine::ui::Panel> coinInfoPanel;
    engine::Ref<engine::ui::Button> btnHelp;
    engine::Ref<engine::GameObject> trCoin;
    engine::Ref<engine::ui::Label> lblCoin;
    engine::Ref<engine::GameObject> infoReward;
    engine::Ref<engine::ui::Label> lblInfoReward;
    engine::Ref<engine::ui::Panel> timePanel;
    engine::Ref<engine::ui::Label> lblLeftTime;
    engine::Ref<engine::ui::Label> lblDesc;
    engine::Ref<engine::GameObject> timerPos;
    engine::Ref<engine::GameObject> trGuage;
    engine::Ref<engine::ui::ProgressBar> coinSlider;
    engine::Ref<engine::GameObject> trCoin2;
    engine::Ref<engine::ui::Label> lblCoin2;
    engine::Ref<engine::ui::Sprite> spriteCoin2;
    engine::Ref<engine::ui::Label> lblCoin3;
    // Unlike spriteCoin2, this refers to the whole object and not to its Sprite component: it can
    // be switched on and off directly, but sprite properties need a component lookup.
    engine::Ref<engine::GameObject> spriteCoin3;
    engine::Ref<engine::ui::Label> lblRewardCount;
    engine::Ref<engine::GameObject> effectBuyBg;
    engine::Ref<engine::GameObject> effectMaxBg;
    engine::Ref<engine::GameObject> effectMaxBg1;
    engine::Ref<engine::GameObject> effectBtn;
    engine::Ref<engine::GameObject> piggySpine;
    engine::Ref<engine::GameObject> timerSpine;

    // Static, so it needs no existing view. It returns a game object, from which a caller reaches
    // the view as a component.
    static engine::GameObject* Build(engine::GameObject* parent);

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void Hide() override;
    void OnCompleteHideAction() override;

    void SetData();
    void SetGuageInfo();
    void SetLabelInfo();
    void SetSpineAnimation();
    void SetTimerSpineAni();
    void SetLeftTimeCheck();
    void OnClickBuy();
    void OnClickHelp();
    void OnClickClose();

private:
    // A coroutine: it can wait between steps and resume in a later frame, when the view's state
    // may have changed.
    engine::Routine OnTimeCheck();
    // Kept so that the running time check can be stopped from outside the coroutine.
    engine::RoutineHandle _onTimeCheck;
};
