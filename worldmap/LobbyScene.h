#pragma once

#include <string>
#include <vector>

#include "app/Messenger.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "events/EventIconNode.h"
#include "fx/EffectControl.h"
#include "popups/NoticeIcon.h"
#include "shop/UISailEvent.h"
#include "social/RewardOrange.h"
#include "social/UIChampionsLeftTime.h"
#include "ui/UIPnlView.h"

// The lobby's heads-up display (view 10) over the world-map wheel: wallet and lives with the
// refill countdown, the side buttons (mail with its unread count, chapter select, settings,
// ranking, invite, the head-stage shortcut), the tutorial tip, and one second after each show the
// popups that waited for the player's arrival. Every button does nothing while the lobby input is
// locked (a stage-clear sequence pending or a scene loading).
//
// Hiding the HUD slides its parts away (the position tweens of group ShowUITweenGroup played
// forward: the wallet up, the side buttons right, the event column and the tip left); showing
// it plays them back. A rewarded ad's rubies fly in as five coins.
class LobbyScene : public UIPnlView {
public:
    static constexpr int ShowUITweenGroup = 10;
    // Seconds the HUD takes to slide away or back.
    static constexpr float kHudSlideSeconds = 0.3f;
    // How far the HUD parts slide, in UI units.
    static constexpr float kHudSlideDistance = 400.0f;
    static constexpr const char* kTemplateName = "LobbyScene";
    // The atlas of the side buttons' themed twins.
    static constexpr const char* kSkinAtlas = "lobby_event";
    static constexpr const char* kLifeFullText = "6620";

    engine::Ref<engine::ui::Label> lblHeartAmount;
    engine::Ref<engine::ui::Label> lblHeartTime;
    engine::Ref<engine::ui::Label> lblheartFull;
    engine::Ref<engine::ui::Label> lblRubyAmount;
    engine::Ref<engine::ui::Label> lblOrange;
    engine::Ref<engine::GameObject> mailNum;
    engine::Ref<engine::ui::Label> lblMailNum;
    engine::Ref<engine::ui::Label> lblSelectStage;
    engine::Ref<engine::GameObject> imgCrown;
    engine::Ref<engine::GameObject> tutoTip;
    // The tip's backlight, and whether it marks a newly reached stage.
    engine::Ref<engine::GameObject> _tipEffect;
    bool isClearEffect = false;
    // The head-stage button's glow, while it plays.
    engine::Ref<engine::GameObject> _effectHadeStage;
    engine::Ref<engine::ui::Label> tipTitle;
    engine::Ref<engine::ui::Label> tipDesc;
    engine::Ref<engine::GameObject> tipGauge;
    engine::Ref<engine::GameObject> topRuby;
    engine::Ref<engine::GameObject> transCoin;
    // The ruby counter's sale badge ("saleEvent").
    engine::Ref<UISailEvent> _sailEvent;
    // The column of feature icons (package shop, piggy bank, ad offer...).
    engine::Ref<EventIconNode> eventIconNode;
    // The notice button ("sidePos/sideIcons/notice/btnNotice"); not part of the icon column.
    engine::Ref<NoticeIcon> noticeIcon;
    // The champions league's rank badge ("ChampionsRankPos") and orange milestone badge
    // ("sidePos/sideIcons/RewardOrange"), shown exactly while the player takes part.
    engine::Ref<UIChampionsLeftTime> championsLeftTime;
    engine::Ref<RewardOrange> rewardOrange;
    bool IsChampionsEnd = false;
    bool isOpenStarLeagueReward = false;
    int coinIndex = 0;
    int getCoinCount = 0;

    // Makes the view's tree under parent.
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
    // The lobby view when it exists.
    static LobbyScene* Find();
    // Opens the stage popup (view 5) in start mode for a stage (its stand-in until it is built).
    static void OpenStartPopup(int stageNum, bool league);
    // A league play's selection: the regular stage the server picked for the next league play
    // opens in the stage popup's league mode; false when the player does not take part.
    static bool OpenLeagueStartPopup();
    // Opens the chest popup (view 48) for a stage index.
    static void OpenChestPopup(int stageIndex);
    // The stage popup closed back to the map: the HUD shows and the map moves again (the popup's own
    // hide takes its backdrop away).
    static void OnReturnWorldMap();
    // The stage the stage popup was opened for last (0: none).
    static int lastStartPopupStage();

    void AutoSetting() override;
    void Update() override;
    // The layout pass of the view's first frame (LobbySceneAnchors.cpp): on its first run the
    // screen size is made and the event column's pivot rises by half the screen's extra height
    // (on a notched screen the pivot comes 50 down and the wallet's hidden place 80 up); on every
    // run the event column, the wallet row, the side buttons and the league rank keep their
    // design distance from their screen edges (top left, top, top right, top).
    void UpdateAnchors();
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void OnEnable() override;
    void OnDisable() override;

    void HideUI();
    void ShowUI();
    bool isShowUI() const { return _showUI; }
    void SetVisible(bool isVisible);
    void SetDatas();
    void SetRubyAmount();
    void SetLifeCount();
    void SetLifeTime();
    void SetMessageNumber();
    // The sale badge: shown while the "RUBY" sale runs, with its countdown.
    void SetSailEvent();
    void SetSelectStage();
    // The head-stage button's glow under its "Icon", made only when the last one has gone.
    void SetHeadStageOpenEffect();
    // The tip's press: the chest popup of the next stage-clear chest.
    void OnClickTutoTipBox();
    void SetOrangeAmount();
    void SetEventInfos();
    void SetTutoTipTween();
    // The themed twins of the side buttons while a skin event runs: each twin takes its sprite
    // "lobby_<kind>_" + the skin key and stands in for its plain button when its atlas holds it.
    void SetSkinEventCheck();
    // The league badges: shown while the player takes part, filled, and the countdown started.
    void SetChampionsLeague();
    // "RefreshChampionsLeague": the rank badge takes the league's new end and rank.
    void RefreshChampionsLeague();
    // "RefreshNewChampionsLeague" (a result closed): the rank badge refreshes, the orange one hides.
    void RefreshNewChampionsLeague();
    // "RefrshStageClearReward": the orange milestone badge again.
    void SetRewardOrange();
    // The coin fly-in of coinCount rubies: the ruby label shows the balance before the reward and
    // counts up as each of the five coins lands.
    void SetCoinSpine(int coinCount);
    // A landed coin's rubies.
    void RefreshRubyAmount(int count);
    // The coins of a fly-in of coinCount rubies (five; the last takes the remainder).
    static std::vector<int> CoinShares(int coinCount);
    // The star box's press and the claim's reply, as the column's star-box icon handles them
    // (StarRewardIcon::OnClickButton, StarRewardIcon::OnStarRewardReply).
    void OnClickStarReward();
    void OnStarRewardReply(const std::string& packetName, const std::string& result);
    // The return sequence's star-box steps, passed to the column's star-box icon.
    void PlayStarRewardArrow();
    void FillStarRewardSlider();
    void PlayFxStarFullStart();
    void OnClickHeadStageOpen();
    void ConnectComplete();
    // Queues the star league's reward popup ("STARLEAGUE_REWARD_POPUP", title "5607") for the
    // pending league reward; nothing while that popup is open or without a pending reward. The
    // pending reward is cleared when the popup closes.
    void SetStarLeagueRewardPopup();

    // ---- Developer test commands ----
    // The development tools call these (never a game flow); a build for the real server has
    // neither them nor the stage-reload subscription: each answers false there and does nothing.
    static bool DeveloperCommandsAllowed();
    bool OpenStartItemPopup();
    bool OpenPiggyCompletePopup();
    bool TestPurchasePopup();
    bool TestNormalTest();
    // The tutorial tip's texts for a head-stage index (hidden from index 6 on).
    struct TipText {
        bool visible = false;
        std::string title;
        std::string description;
        int gaugeWidth = 0;
    };
    static TipText MakeTipText(int headIndex);

private:
    void Bind(const char* path, void (LobbyScene::*handler)());
    // Shows a view unless the lobby input is locked; whether it did.
    bool OpenView(UI_VIEW view);
    void OnClickHeart() { OpenView(UI_VIEW::HeartPopup); }
    void OnClickRubyShop() { OpenView(UI_VIEW::RubyShopPopup); }
    // The orange note: view NoticeOrangePopup with its general note.
    void OnClickOrangePopup();
    void OnClickMail() { OpenView(UI_VIEW::MailPopup); }
    void OnClickRanking() { OpenView(UI_VIEW::FriendAndGlobalRankPopup); }
    void OnClickSetting() { OpenView(UI_VIEW::SettingPopup); }
    void OnClickFriendInvite() { OpenView(UI_VIEW::FriendContentsPopup); }
    void OnClickMinimap() { OpenView(UI_VIEW::SelectMapPopup); }
    engine::Routine OnTimeCheck();
    engine::Routine EnterLobbyOpenPopup();
    class StarRewardIcon* starRewardIcon() const;
    void OnApplicationPause(bool paused) override;

    bool _showUI = true;
    // The first run of UpdateAnchors has made the screen size and moved the pivot; the view's
    // first frame has run it.
    bool _UpdateAnchorsInit = false;
    bool _initedAnchor = false;
    // The anchored groups' places on the design screen, taken at the first run.
    std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Vector3>> _designPlaces;
    engine::RoutineHandle _onTimeCheck;
    std::vector<std::pair<std::string_view, Messenger::ListenerId>> _listeners;
    Messenger::ListenerId _connectCompleteId{};
    bool _connectSubscribed = false;
    engine::Ref<EffectControl> _effectADCoin;
};
