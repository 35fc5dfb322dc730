#pragma once

#include <vector>

#include "app/Messenger.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "net/Payloads.h"
#include "ui/PopupFrame.h"
#include "ui/ScrollLists.h"
#include "ui/TweLabel.h"
#include "ui/UIPnlView.h"

class EffectControl;
class Stage;
class UIChampionsItem;

// View ChampionsLeagueRankPopup (52): the player's champions-league group while the league runs,
// with the time left, each place's picture, name, league head stage and reward (ToS_GET_LEAGUE,
// drawn on "RefreshChampionsRankList") in at most UiMaxList reused rows. When the league ends
// while it is open the countdown gives way to the end notice and the popup closes half a second
// later. Closing it with time left opens the league node the world map handed in; closing it with
// a result due queues the result popup.
class ChampionsLeagueRankPopup : public UIPnlView {
public:
    static constexpr int dayOuntId = 2504;
    static constexpr int UiMaxList = 10;
    static constexpr int kRowHeight = 110;
    static inline const engine::Vector3 kQueenPos{15.0f, -498.0f, 0.0f};
    static inline const engine::Vector3 kTimerPos{-92.0f, 260.0f, 0.0f};
    static inline const engine::Vector3 kTrophyPos{-209.0f, 386.0f, 0.0f};

    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::ScrollView> scrollView;
    engine::Ref<UIWrapContentEx> wrapContent;
    engine::Ref<engine::GameObject> m_time;
    engine::Ref<engine::ui::Label> m_time_front;
    engine::Ref<engine::ui::Label> m_time_back;
    engine::Ref<TweLabel> m_descBg;
    engine::Ref<TweLabel> lblTitle;
    engine::Ref<engine::GameObject> m_desc;
    engine::Ref<engine::ui::Label> m_descLabel;
    engine::Ref<engine::GameObject> m_fireWorkPos;
    engine::Ref<engine::GameObject> m_rowTemplate;

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void Hide() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The league node the world map opens when the popup closes with time left.
    void SetStageData(Stage* headStage);
    void SetMessageList();
    void OnMessageInitializeItem(engine::GameObject* row, int wrapIndex, int realIndex);
    void ChampionsLeagueTimeOut();
    void OnClickClose();

    std::vector<UIChampionsItem*> Rows() const;
    bool isTimeOut() const { return _timedOut; }
    engine::anim::SkeletonAnimation* timerAnimation() const { return _timer.get(); }

    // Both countdown labels' text: days with the day text from a day up, else the clock.
    static std::string CountdownText(int64_t leftTime);

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    engine::Routine LoadRankListEnumerator();
    engine::Routine TimeOutLater();
    void SetCountdown(const std::string& text);
    void ShowEnd();
    int64_t LeftTime() const;

    const std::vector<P_LeagueInfo>* m_championsleague_list = nullptr;
    engine::Ref<Stage> headStageData;
    bool _timedOut = false;
    Messenger::ListenerId _listListener = 0;
    engine::RoutineHandle _listRoutine;
    engine::Ref<engine::anim::SkeletonAnimation> _queen;
    engine::Ref<engine::anim::SkeletonAnimation> _timer;
    engine::Ref<EffectControl> _effectTrophy;
    engine::Ref<EffectControl> _effectFirework;
};
