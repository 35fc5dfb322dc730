#pragma once

#include <string>
#include <vector>

#include "app/Messenger.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "shop/UISailEvent.h"
#include "ui/UIPnlView.h"

class LoadingSceneFading;

// The event run's heads-up display (view 11) over the event map: hearts with their refill time,
// rubies with the sale badge, the run's countdown, go-back, how-to-play, settings and the gift
// icon that previews the final reward; the cleared panel once the reward is claimed and the gift
// box that plays it. Every button but the gift box's OK does nothing while the lobby input is
// locked; after the reward is claimed only go-back still works. Trace "event.lobby" and
// "event.giftbox".
class EventLobbyScene : public UIPnlView {
public:
    static constexpr const char* kTemplateName = "EventLobbyScene";
    static constexpr int ShowUITweenGroup = 10;
    static constexpr int MinRewardCount = 3;
    static constexpr int MaxRewardCount = 7;
    static constexpr float kBackdropAlpha = 0.72f;

    engine::Ref<engine::GameObject> heartAndRuby;
    engine::Ref<engine::ui::Label> lblHeartAmount;
    engine::Ref<engine::ui::Label> lblHeartTime;
    engine::Ref<engine::ui::Label> lblRubyAmount;
    engine::Ref<UISailEvent> sailEvent;
    engine::Ref<engine::GameObject> _effectSail;  // the sale badge's light, made once
    engine::Ref<engine::GameObject> goBack;
    engine::Ref<engine::GameObject> goHowToPlay;
    engine::Ref<engine::GameObject> goTimer;
    engine::Ref<engine::ui::Label> lblLeftTime;
    engine::Ref<engine::GameObject> imgDaysLeft;
    engine::Ref<engine::GameObject> setting;
    engine::Ref<engine::GameObject> giftIcon;
    engine::Ref<engine::GameObject> pnlClear;
    engine::Ref<engine::GameObject> btnClearGoback;
    engine::Ref<engine::GameObject> pnlGiftboxEvent;
    engine::Ref<engine::GameObject> btnGiftboxOk;
    std::vector<engine::Vector3> vecGiftIconPos;
    // Groups of reward places for 3 to 7 rewards (index n - 3), slot k at "postion_" + k.
    std::vector<std::vector<engine::Ref<engine::GameObject>>> gixBoxPositionInfos;
    engine::Ref<engine::GameObject> transGixBoxPositionInfos;
    std::vector<engine::Ref<engine::GameObject>> _uiRewardList;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
    // The lobby opens the event lobby: under the curtain (or at once, back from an event stage)
    // the lobby and the wheel hide, the event map is made if missing and activated, view 11 shows.
    static void OpenFromLobby(bool immediate);
    static EventLobbyScene* Find();

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetDatas();
    void SetRubyAmount();
    void SetLifeCount();
    void SetLifeTime();
    void SetEventCheack();
    void SetSailEvent();
    void SetEventStageClear();
    void SetEventClear(bool clearOn);
    void OpenGiftBoxEvent();
    void SetGiftIcon();
    void HideGiftIcon();
    void OpenEventExitPopup();
    void GoLobbyScene();
    void GoLobbySceneImmediate();
    void HideUI() { PlayTweenAnimation(ShowUITweenGroup, true); }
    void ShowUI() { PlayTweenAnimation(ShowUITweenGroup, false); }
    static engine::Vector3 GetRewardCenterPosition(int rewardCount);

    void OnClickGoBack();
    void OnClickGiftBox();
    void OnClickHowtoPlay();
    void OnClickHeart();
    void OnClickRubyShop();
    void OnClickSetting();
    void OnClickGiftboxOk();

    bool clearShown() const;
    bool giftBoxShown() const;

private:
    void Bind(const char* path, void (EventLobbyScene::*handler)());
    void InitPositionInfos();
    void UpdateAnchors();
    void OpenHowToNotice(bool clearsFirstDown);
    void ReturnToLobby();
    void CompleteSpineAnimation(engine::anim::TrackEntry& entry);
    engine::Routine PlaySoundEventClear();
    engine::Routine PlaceRewards();
    // A press the guards let through (input lock, and for most buttons the claimed reward).
    bool Accepts(bool alsoRewarded) const;

    std::vector<std::pair<std::string_view, Messenger::ListenerId>> _listeners;
    engine::Ref<engine::anim::SkeletonAnimation> _clearSpine;
    engine::Ref<engine::anim::SkeletonAnimation> _giftBoxSpine;
    engine::Ref<LoadingSceneFading> _loadingSceneFading;
    engine::RoutineHandle _placing;
    bool _initedAnchor = false;
};
