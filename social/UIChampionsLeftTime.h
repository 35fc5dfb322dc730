#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "ui/TweLabel.h"

class EffectControl;
class LobbyScene;

// The lobby's champions-league rank badge ("ChampionsRank" under the widget): the player's rank
// in the group and the time left, counted on the device's real-time clock from the end the
// lobby last handed in. Tapping it opens the rank popup (view 52). When the time runs out with
// only the lobby open, it marks the league's end on the lobby and, unless a result is already
// flagged, opens the result popup (view 53) itself.
class UIChampionsLeftTime : public engine::Component {
public:
    static constexpr const char* kTemplateName = "ChampionsRank";
    static constexpr int64_t kDay = 86400;
    // The end text is cut to this many characters (then "..").
    static constexpr int kEndTextLength = 9;

    engine::Ref<engine::GameObject> m_champions_rank;
    engine::Ref<engine::ui::Button> m_chapionsrank_button;
    engine::Ref<TweLabel> m_label_champions_ranktop;
    engine::Ref<TweLabel> m_label_champions_timetop;

    void AutoSetting();
    // Remembers the lobby; the end is the league's time left from now on the real-time clock.
    void Init(LobbyScene* lobby);
    void SetChampionLeagueInfo();
    // Stops the running countdown, if any, and starts a new one.
    void StartUpdatTime();
    // After a league result: a new league shows the rank ("--" for 0) and the badge; else the
    // badge hides.
    void SetChampionLeagueRefresh();
    void OnClickChampionsLeagueRank();
    // The countdown text for the seconds left now (nothing while hidden or once the lobby has
    // handled the end).
    void SetChampionsLeftTime();

    // Whole seconds left on the real-time clock, truncated toward zero.
    int64_t LeftSeconds() const;
    // The routine's wait after a text at `left` seconds: to the next whole day from a day up, to
    // the next whole minute above a minute, else a second.
    static float NextWait(int64_t left);
    bool countdownRunning() const { return _countdown.IsRunning(); }
    EffectControl* glowEffect() const { return _effectChampions.get(); }

    // The badge's tree ("ChampionsRank" with its button and two labels) under parent.
    static engine::GameObject* Build(engine::GameObject* parent);

private:
    engine::Routine OnTimeUpdate();
    static double Now();

    engine::Ref<EffectControl> _effectChampions;
    engine::Ref<LobbyScene> _lobbyScene;
    double _endTime = 0.0;
    engine::RoutineHandle _countdown;
};
