#pragma once

#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Label.h"
#include "net/Payloads.h"
#include "social/LeagueRankListPopup.h"
#include "social/UITournamentItem.h"
#include "ui/TweLabel.h"

class EffectControl;

// View StarLeagueRankPopup (50): the star league's countdown, a description, the player's own row
// and the server's ranking (ToS_GET_TOURNAMENT, drawn on "RefreshStarLeagueRankList" from
// TournamentRankData) in at most UiMaxList reused UITournamentItem rows. When the league ends
// while it is open, the timer stops and the popup closes half a second later.
class StarLeagueRankPopup : public LeagueRankListPopup<P_TournamentInfo, UITournamentItem> {
public:
    static constexpr int UiMaxList = 8;
    static inline const engine::Vector3 kSpinePos{60.0f, -507.0f, 0.0f};
    static inline const engine::Vector3 kTimerPos{-88.0f, 211.0f, 0.0f};

    engine::Ref<engine::ui::Label> m_time_front;
    engine::Ref<engine::ui::Label> m_time_back;
    engine::Ref<engine::ui::Label> m_desc;
    engine::Ref<engine::GameObject> m_effect_pos;
    engine::Ref<engine::GameObject> m_accountInfo;
    engine::Ref<UITournamentItem> m_tournament_item;
    engine::Ref<TweLabel> lblTitle;

    StarLeagueRankPopup();

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Update() override;

    void SetMessageList() override;
    void SetAccountInfo();
    void SetTimerSpineAni();
    void SetSpineAni();
    void StarLeagueTimeOut();
    void OnClickClose() override;

    bool isTimeOut() const { return _isTimeOut; }
    int accountRank() const { return m_account_rank; }
    engine::anim::SkeletonAnimation* timerAnimation() const { return _timer.get(); }

    static engine::GameObject* Build(engine::GameObject* parent);

protected:
    void OnListReady() override;

private:
    engine::Routine TimeOutLater();
    void OnCompelteSpine(const std::string& animationName);
    void SetCountdown(const std::string& text);
    int64_t LeftTime() const;

    P_TournamentInfo m_accountdata;
    bool _hasAccount = false;
    int m_account_rank = 0;
    bool _isTimeOut = false;
    engine::Ref<engine::anim::SkeletonAnimation> _timer;
    engine::Ref<engine::anim::SkeletonAnimation> _spine;
    uint64_t _spineCompleteListener = 0;
    engine::Ref<EffectControl> _effectStar;
};
