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
class UITournamentItem;

// View StarLeagueRankPopup (50): the star league's countdown, a description, the player's own row
// and the server's ranking (ToS_GET_TOURNAMENT, drawn on "RefreshStarLeagueRankList" from
// TournamentRankData) in at most UiMaxList reused UITournamentItem rows. When the league ends
// while it is open, the timer stops and the popup closes half a second later.
class StarLeagueRankPopup : public UIPnlView {
public:
    static constexpr int dayOuntId = 2504;
    static constexpr int UiMaxList = 8;
    static constexpr int kRowHeight = 110;
    static inline const engine::Vector3 kSpinePos{60.0f, -507.0f, 0.0f};
    static inline const engine::Vector3 kTimerPos{-88.0f, 211.0f, 0.0f};

    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::ScrollView> scrollView;
    engine::Ref<UIWrapContentEx> wrapContent;
    engine::Ref<engine::ui::Label> m_time_front;
    engine::Ref<engine::ui::Label> m_time_back;
    engine::Ref<engine::ui::Label> m_desc;
    engine::Ref<engine::GameObject> m_effect_pos;
    engine::Ref<engine::GameObject> m_accountInfo;
    engine::Ref<UITournamentItem> m_tournament_item;
    engine::Ref<TweLabel> lblTitle;
    engine::Ref<engine::GameObject> m_rowTemplate;

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void Hide() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetMessageList();
    void SetAccountInfo();
    void OnMessageInitializeItem(engine::GameObject* row, int wrapIndex, int realIndex);
    void SetTimerSpineAni();
    void SetSpineAni();
    void StarLeagueTimeOut();
    void OnClickClose();

    bool isTimeOut() const { return _isTimeOut; }
    int accountRank() const { return m_account_rank; }
    std::vector<UITournamentItem*> Rows() const;
    engine::anim::SkeletonAnimation* timerAnimation() const { return _timer.get(); }

    // The countdown text of the seconds left: days with the day text, else the clock.
    static std::string CountdownText(int64_t leftTime);

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    engine::Routine LoadRankListEnumerator();
    engine::Routine TimeOutLater();
    void OnCompelteSpine(const std::string& animationName);
    void SetCountdown(const std::string& text);
    int64_t LeftTime() const;

    const std::vector<P_TournamentInfo>* m_starleague_list = nullptr;
    P_TournamentInfo m_accountdata;
    bool _hasAccount = false;
    int m_account_rank = 0;
    bool _isTimeOut = false;
    Messenger::ListenerId _listListener = 0;
    engine::RoutineHandle _listRoutine;
    engine::Ref<engine::anim::SkeletonAnimation> _timer;
    engine::Ref<engine::anim::SkeletonAnimation> _spine;
    uint64_t _spineCompleteListener = 0;
    engine::Ref<EffectControl> _effectStar;
};
