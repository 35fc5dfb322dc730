/*
 * Runs a lobby badge that shows the player's league rank and a countdown, and can open the result
 * popup when the time is up. Init turns the league's remaining seconds into an end time on the
 * real-time clock, and StartUpdatTime starts a routine that compares that end with the clock at
 * each step. AutoSetting must come before anything that writes a label, and Init before the
 * countdown starts. The IsChampionsEnd flag on the lobby keeps the end from being handled twice.
 */
#include "social/UIChampionsLeftTime.h"

#include <cmath>

#include "core/LocalData.h"
#include "core/Util.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Panel.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectType.h"
#include "fx/SoundManager.h"
#include "popups/ViewParts.h"
#include "social/ChampionsLeagueData.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"
#include "worldmap/LobbyScene.h"

namespace eui = engine::ui;
using view_parts::Find;

namespace {

ChampionsLeagueData* League() {
    return LocalData::championsData.get();
}

}  // namespace

double UIChampionsLeftTime::Now() {
    return static_cast<double>(engine::World::Current().realTimeMicros()) * 1e-6;
}

void UIChampionsLeftTime::AutoSetting() {
    engine::GameObject* widget = gameObject();
    m_champions_rank = Find<engine::GameObject>(widget, kTemplateName);
    m_chapionsrank_button = Find<eui::Button>(widget, kTemplateName);
    m_label_champions_ranktop = Find<TweLabel>(widget, "ChampionsRank/lblnum");
    m_label_champions_timetop = Find<TweLabel>(widget, "ChampionsRank/lbltime");
    if (eui::Button* button = m_chapionsrank_button.get()) {
        button->onClick.clear();
        button->AddOnClick([self = engine::Ref<UIChampionsLeftTime>(this)] {
            if (UIChampionsLeftTime* badge = self.get()) badge->OnClickChampionsLeagueRank();
        });
    }
}

void UIChampionsLeftTime::Init(LobbyScene* lobby) {
    _lobbyScene = engine::Ref<LobbyScene>(lobby);
    const ChampionsLeagueData* league = League();
    // With no league data the end is the current moment, so the countdown goes straight to its
    // ended state.
    _endTime = static_cast<double>(league ? league->leftTime() : 0) + Now();
}

void UIChampionsLeftTime::SetChampionLeagueInfo() {
    // While the glow effect exists, further calls only refresh the rank. Its sorting order comes
    // from the lobby, so Init has to run first, or the glow is made with order 0.
    if (!_effectChampions)
        if (eui::Button* button = m_chapionsrank_button.get()) {
            const LobbyScene* lobby = _lobbyScene.get();
            _effectChampions = engine::Ref<EffectControl>(EffectManager::GetInstance()->PlayEffectLocalPos(
                EffectType::fx_champs_lower_tropy_glow, button->gameObject(), engine::Vector3::Zero(),
                std::string(eui::Panel::kUiLayer), lobby ? lobby->GetHighSortingOrder() : 0, false));
        }
    const ChampionsLeagueData* league = League();
    if (TweLabel* rank = m_label_champions_ranktop.get())
        rank->SetString(std::to_string(league ? league->ChampionsLeagueMyRank() : 0));
}

void UIChampionsLeftTime::SetChampionLeagueRefresh() {
    const ChampionsLeagueData* league = League();
    const bool isNew = league && league->isNewChampionsLeague;
    if (isNew) {
        const int rank = league->ChampionsLeagueMyRank();
        if (TweLabel* label = m_label_champions_ranktop.get())
            label->SetString(rank == 0 ? "--" : std::to_string(rank));
    }
    view_parts::SetActive(m_champions_rank, isNew);
}

void UIChampionsLeftTime::StartUpdatTime() {
    // Stopping the old routine first keeps two countdowns from running side by side. A badge that
    // is inactive gets no new one, so the call must be made again once it is shown.
    StopCoroutine(_countdown);
    if (gameObject()->activeInHierarchy()) _countdown = StartCoroutine(OnTimeUpdate());
}

int64_t UIChampionsLeftTime::LeftSeconds() const {
    // Truncation makes anything under one second read as 0: with 0.9 seconds left the ended text
    // already shows.
    return static_cast<int64_t>(std::trunc(_endTime - Now()));
}

float UIChampionsLeftTime::NextWait(int64_t left) {
    if (left >= kDay) {
        // At 90000 seconds the rest is 3600, so the next text comes when one day remains. On a
        // whole day the wait is 1 second, which takes 86400 to 86399 and on to the minute steps.
        const int64_t rest = left % kDay;
        return static_cast<float>(rest == 0 ? 1 : rest);
    }
    if (left > 60) {
        // 125 seconds waits 5, while 120 waits a full 60, since a wait of 0 would hold the routine
        // at the same value.
        const int64_t rest = left % 60;
        return static_cast<float>(rest == 0 ? 60 : rest);
    }
    return 1.0f;
}

void UIChampionsLeftTime::SetChampionsLeftTime() {
    if (!m_champions_rank || !m_champions_rank->activeInHierarchy()) return;
    LobbyScene* lobby = _lobbyScene.get();
    // Once the lobby has handled the end, the text stays.
    if (lobby && lobby->IsChampionsEnd) return;
    TweLabel* label = m_label_champions_timetop.get();
    const int64_t left = LeftSeconds();
    if (left > 0) {
        if (label) label->SetString(Util::GetStarLeagueLeftTimeString(left, false));
        return;
    }
    std::string ended = LocalizedString::GetString("6106");
    if (ended.size() > static_cast<size_t>(kEndTextLength)) ended = ended.substr(0, kEndTextLength) + "..";
    if (label) label->SetString(ended);
    UIManager* views = UIManager::GetInstance();
    // The ended text is already written here, but the end counts as handled only when the view
    // stack holds one view; otherwise the flag stays false and a later call can try again.
    if (!lobby || views->GetViewStackCount() != 1) return;
    lobby->IsChampionsEnd = true;
    const ChampionsLeagueData* league = League();
    const bool flagged = league && league->IsRewardPopupOpen();
    engine::Trace::Event("champions.badgeEnd", {{"result", !flagged}});
    if (!flagged) views->ShowPanel(UI_VIEW::ChampionsLeagueResultPopup);
}

engine::Routine UIChampionsLeftTime::OnTimeUpdate() {
    while (true) {
        const int64_t left = LeftSeconds();
        // Zero doesn't stop the loop: the pass at 0 is the one that handles the end, and the
        // routine finishes once the value falls to -1 or lower.
        if (left < 0) co_return;
        SetChampionsLeftTime();
        const float wait = NextWait(left);
        engine::Trace::Event("champions.countdown", {{"left", left}, {"wait", wait}});
        // Each step looks at the time left again, so an end that Init has moved a day away
        // takes the minute steps back to the day steps.
        co_await engine::WaitRealSeconds(wait);
    }
}

void UIChampionsLeftTime::OnClickChampionsLeagueRank() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    if (LocalData::InputLockLobbyEvent()) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->ShowPanel(UI_VIEW::ChampionsLeagueRankPopup);
}

engine::GameObject* UIChampionsLeftTime::Build(engine::GameObject* parent) {
    eui::Button* button =
        popup_template::AddButton(parent, kTemplateName, engine::Vector3::Zero(), 220, 90, nullptr);
    // AutoSetting finds the badge, its button and both labels by the names given here.
    engine::GameObject* badge = button->gameObject();
    if (auto* sprite = badge->GetComponent<eui::Sprite>()) sprite->spriteName = "lobby_champions_rank";
    popup_template::AddSprite(badge, "imgTrophy", engine::Vector3(-80.0f, 0.0f, 0.0f), 56, 56, 4)
        ->spriteName = "lobby_champions_trophy";
    popup_template::AddTweLabel(badge, "lblnum", engine::Vector3(20.0f, 18.0f, 0.0f), 120, 36, 28);
    popup_template::AddTweLabel(badge, "lbltime", engine::Vector3(20.0f, -20.0f, 0.0f), 160, 32, 22);
    return badge;
}
