#pragma once

#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Label.h"
#include "net/Payloads.h"
#include "social/LeagueRankListPopup.h"
#include "social/UIChampionsItem.h"
#include "ui/TweLabel.h"

class EffectControl;
class Stage;

// View ChampionsLeagueRankPopup (52): the player's champions-league group while the league runs,
// with the time left, each place's picture, name, league head stage and reward (ToS_GET_LEAGUE,
// drawn on "RefreshChampionsRankList") in at most UiMaxList reused rows. When the league ends
// while it is open the countdown gives way to the end notice and the popup closes half a second
// later. Closing it with time left opens the league node the world map handed in; closing it with
// a result due queues the result popup.
class ChampionsLeagueRankPopup : public LeagueRankListPopup<P_LeagueInfo, UIChampionsItem> {
public:
    static constexpr int UiMaxList = 10;
    static inline const engine::Vector3 kQueenPos{15.0f, -498.0f, 0.0f};
    static inline const engine::Vector3 kTimerPos{-92.0f, 260.0f, 0.0f};
    static inline const engine::Vector3 kTrophyPos{-209.0f, 386.0f, 0.0f};

    engine::Ref<engine::GameObject> m_time;
    engine::Ref<engine::ui::Label> m_time_front;
    engine::Ref<engine::ui::Label> m_time_back;
    engine::Ref<TweLabel> m_descBg;
    engine::Ref<TweLabel> lblTitle;
    engine::Ref<engine::GameObject> m_desc;
    engine::Ref<engine::ui::Label> m_descLabel;
    engine::Ref<engine::GameObject> m_fireWorkPos;

    ChampionsLeagueRankPopup();

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Update() override;

    // The league node the world map opens when the popup closes with time left.
    void SetStageData(Stage* headStage);
    void SetMessageList() override;
    void ChampionsLeagueTimeOut();
    void OnClickClose() override;

    bool isTimeOut() const { return _timedOut; }
    engine::anim::SkeletonAnimation* timerAnimation() const { return _timer.get(); }

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    engine::Routine TimeOutLater();
    void SetCountdown(const std::string& text);
    void ShowEnd();
    int64_t LeftTime() const;

    engine::Ref<Stage> headStageData;
    bool _timedOut = false;
    engine::Ref<engine::anim::SkeletonAnimation> _queen;
    engine::Ref<engine::anim::SkeletonAnimation> _timer;
    engine::Ref<EffectControl> _effectTrophy;
    engine::Ref<EffectControl> _effectFirework;
};
