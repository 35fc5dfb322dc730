#pragma once

#include <string>

#include "app/Messenger.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/PopupFrame.h"
#include "ui/UIPnlView.h"

// The heart popup (view HeartPopup): the player's lives and the time to the next one, and the
// ways to more: a full refill for rubies (only at 0 lives), one life for a rewarded video, asking
// friends and inviting them. It reads everything from the client state on each show and redraws
// itself when lives, rubies or prices change; the server grants the lives.
class HeartPopup : public UIPnlView {
public:
    enum class Page : int { None = 0, LifeUnlimit = 1, LifeZero = 2, LifeLow = 3, LifeFull = 4 };
    // Seconds between two ticks of the countdown.
    static constexpr float kTickSeconds = 0.7f;

    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::Button> btnInvite;
    engine::Ref<engine::ui::Label> lblInvite;
    engine::Ref<engine::ui::Label> lblInviteShadow;
    engine::Ref<engine::ui::Button> btnAskFriends;
    engine::Ref<engine::ui::Label> lblAskFriends;
    engine::Ref<engine::ui::Button> btnFullLives;
    engine::Ref<engine::ui::Sprite> spCoin;
    engine::Ref<engine::ui::Label> lblPrice;
    engine::Ref<engine::ui::Label> lblPriceDisable;
    engine::Ref<engine::GameObject> saleTag;
    engine::Ref<engine::ui::Label> lblOriginalPrice;
    engine::Ref<engine::ui::Sprite> imgHeart;
    engine::Ref<engine::ui::Label> lblHeart;
    engine::Ref<engine::GameObject> spInfinite;
    engine::Ref<engine::ui::Label> lblDesc;
    engine::Ref<engine::ui::Label> lblRuby;
    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::GameObject> recharge;
    engine::Ref<engine::ui::Label> lblMinutes;
    engine::Ref<engine::ui::Label> lblSeconds;
    engine::Ref<engine::ui::Label> lblRechargeCaption;
    engine::Ref<engine::ui::Button> btnAd;
    engine::Ref<engine::ui::Panel> heartAd;
    engine::Ref<engine::ui::Label> lblWatch;
    engine::Ref<engine::ui::Label> lblWatchDisable;
    engine::Ref<engine::GameObject> _adSpine;
    engine::Ref<engine::GameObject> _shinePar;
    engine::Ref<engine::GameObject> _shine;

    Page _page = Page::LifeFull;
    bool isClickLives = false;
    bool isShowAd = false;
    bool isAdCoolTime = false;

    Page page() const { return _page; }

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void Hide() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetDatas();
    Page GetPage() const;
    void SetPage(Page page);
    void SetLifeZero();
    void SetLifeUnLimit();
    void SetLifeLow();
    void SetLifeFull();
    void SetHeartBuy(bool enabled);
    void SetHeartAD(bool enabled);
    void SetFullLivesPrice();
    void SetMoneyData();
    void SetAdSpine();
    void SetAdRefresh();
    void SetAdCoolTimeCheck();
    void UpdateTime();
    void SetShineEffect();

    void OnClickFullLives();
    void CallbackBuyItem(const std::string& packetName, const std::string& replyJson);
    void ResetClickLive() { isClickLives = false; }
    void OnClickAdShow();
    void StartADEvent(bool ok);
    void ADRewardCallback(bool isReward, const std::string& adNetworkName);
    void EndADEvent(bool ok);
    void OnClickAskFriends();
    void OnClickInvite();
    void OnClickClose();
    void OnLoginEvent();
    void LoginSuccess(bool firstFacebookAccount);

    // Heart ads are on: the switch "LIFE_AD_USE" and watches left of the count LIFE_COUNT.
    static bool IsHeartAdOn();

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    engine::Routine OnTimeCheck();
    void ShowRecharge(bool shown);

    engine::RoutineHandle _onTimeCheck;
    std::vector<std::pair<std::string_view, Messenger::ListenerId>> _listeners;
};
