/*
 * Moves a lobby icon between running, ended and hidden, based on the league data and the saved
 * ranking in LocalData. SetEventInfos chooses the state and starts or stops the countdown. When
 * the countdown ends, one coroutine waits for a quiet lobby and requests the final ranking, while
 * a second one waits out the results window. A successful reply and the end of that window both
 * lead to HideAndForget, which drops the saved ranking and tells the lobby to refresh. Each
 * coroutine has its own handle, which must be empty whenever its coroutine is not running.
 */
#include "social/StarLeagueIcon.h"

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/Util.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "popups/ViewParts.h"
#include "social/TournamentData.h"
#include "social/TournamentRankData.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"
#include "worldmap/LobbyScene.h"

using engine::GameObject;
namespace eui = engine::ui;

namespace {

// Looked up afresh by each user instead of being kept, and null when there is no league data, so
// callers test it.
TournamentData* League() {
    return LocalData::tournamentData.get();
}

TournamentRankData* Ranking() {
    return LocalData::_tournamentInfo.get();
}

}  // namespace

GameObject* StarLeagueIcon::Build(GameObject* parent) {
    GameObject* icon = popup_template::AddButton(parent, kObjectName, {}, 120, 120, nullptr)->gameObject();
    icon->GetComponent<eui::Sprite>()->spriteName = "lobby_icon_starleague";
    popup_template::AddLabel(icon, "Label_Rank_Text", {0.0f, 28.0f, 0.0f}, 110, 26, 18)->depth = 6;
    popup_template::AddLabel(icon, "Label_Rank", {0.0f, 0.0f, 0.0f}, 110, 36, 30)->depth = 6;
    GameObject* time = GameObject::Create("Time", icon);
    time->SetLocalPosition({0.0f, -62.0f, 0.0f});
    popup_template::AddSprite(time, "imgTimeFrame", {}, 110, 30, 3)->spriteName = "lobby_time_frame";
    popup_template::AddLabel(time, "Label", {}, 110, 30, 20)->depth = 5;
    icon->AddComponent<StarLeagueIcon>();
    // Starts hidden; SetEventInfos switches it on once there is a league to show.
    icon->SetActive(false);
    return icon;
}

void StarLeagueIcon::AutoSetting() {
    GameObject* icon = gameObject();
    btnStarLeague = engine::Ref<eui::Button>(icon->GetComponent<eui::Button>());
    lblStarLegueLeftTime = view_parts::Find<eui::Label>(icon, "Time/Label");
    lblStarLeagueRank = view_parts::Find<eui::Label>(icon, "Label_Rank");
    lblRankTitle = view_parts::Find<eui::Label>(icon, "Label_Rank_Text");
    if (eui::Button* button = btnStarLeague.get()) {
        const engine::Ref<StarLeagueIcon> self(this);
        // Drops handlers from an earlier AutoSetting, so a tap opens the ranking once.
        button->onClick.clear();
        button->AddOnClick([self] {
            if (StarLeagueIcon* league = self.get()) league->OnClickButton();
        });
    }
}

// Returns true when the icon is shown, running or ended, and false when it is hidden. The running
// state is tested first and wins over a saved ranking.
bool StarLeagueIcon::SetEventInfos() {
    view_parts::SetText(lblRankTitle, LocalizedString::GetString("5701"));
    TournamentData* league = League();
    if (league && league->LobbyButtonEnable()) {
        gameObject()->SetActive(true);
        const int rank = league->StarLeagueMyRank();
        view_parts::SetActive(lblStarLeagueRank, rank != 0);
        if (rank != 0) view_parts::SetText(lblStarLeagueRank, std::to_string(rank));
        PlayTimeUpdate(league->leftTime());
        engine::Trace::Event("starLeague.icon", {{"state", "running"}, {"rank", rank}});
        return true;
    }
    TournamentRankData* ranking = Ranking();
    // The ended state needs both the league's results window and a saved ranking list, because the
    // final place is read from that list. The null tests come first, as the later ones use the
    // pointers.
    if (!league || !league->EndTournamentLeft() || !ranking || !ranking->GetTournamentList()) {
        StopTimeUpdate();
        gameObject()->SetActive(false);
        engine::Trace::Event("starLeague.icon", {{"state", "hidden"}});
        return false;
    }
    gameObject()->SetActive(true);
    // The countdown is stopped before the ended text is written, so a later tick cannot overwrite
    // it.
    StopTimeUpdate();
    view_parts::SetActive(lblStarLeagueRank, true);
    view_parts::SetText(lblStarLeagueRank, std::to_string(ranking->GetMyRank()));
    SetEndText();
    HideTimeUpdate();
    engine::Trace::Event(
        "starLeague.icon",
        {{"state", "ended"}, {"rank", ranking->GetMyRank()}, {"hideAfter", league->GetShowEventEndTime()}});
    return true;
}

void StarLeagueIcon::UpdateUITime() {
    const int64_t left = LeftSeconds();
    if (left > 0) {
        // 86400 is the number of seconds in a day: 86399 left divides to 0 and shows a time text,
        // while 86400 divides to 1 and shows a day count.
        view_parts::SetText(lblStarLegueLeftTime,
                            left / 86400 == 0 ? Util::GetTimeString(left) : DayCountText(left));
        return;
    }
    // At zero the text changes only while the results window is open; otherwise the last countdown
    // text stays.
    if (TournamentData* league = League(); league && league->EndTournamentLeft()) SetEndText();
}

void StarLeagueIcon::SetEndText() {
    view_parts::SetText(lblStarLegueLeftTime, LocalizedString::GetString("5605"));
}

void StarLeagueIcon::OnTimeUpdateEnd() {
    UpdateUITime();
    // An earlier wait is stopped first, so two of them cannot both send the request.
    if (_resultRoutine) StopCoroutine(_resultRoutine);
    _resultRoutine = StartCoroutine(OnWaitFinalResult());
}

engine::Routine StarLeagueIcon::OnWaitFinalResult() {
    // Only under no popup: the lobby must be the only open view.
    while (true) {
        // The league and the views are read again on each pass, since either can change or go away
        // during the one-second wait.
        const TournamentData* league = League();
        const UIManager* views = UIManager::PeekInstance();
        if (league && league->isStarLeagueOpen && league->leftTime() <= 0 && views &&
            views->GetViewStackCount() == 1)
            break;
        co_await engine::WaitRealSeconds(1.0f);
    }
    engine::Trace::Event("starLeague.finalRequest", {});
    // The reply can arrive after this coroutine has finished and the icon is gone, so the callback
    // tests a Ref instead of using a bare pointer.
    const engine::Ref<StarLeagueIcon> self(this);
    NetworkConnector::GetInstance()->GetStarLeagueRanking(
        [self](const std::string& packetName, const std::string& result) {
            if (StarLeagueIcon* icon = self.get()) icon->ResultPacket(packetName, result);
        });
    // Started without waiting for the reply, so the icon still goes away when the window ends if
    // no answer comes.
    HideTimeUpdate();
    // The coroutine is about to end, so it empties its own handle; OnTimeUpdateEnd would otherwise
    // try to stop a finished one.
    _resultRoutine = {};
}

void StarLeagueIcon::ResultPacket(const std::string& packetName, const std::string& result) {
    (void)result;
    engine::Trace::Event("starLeague.final", {{"reply", packetName}});
    // Runs for a refused reply too, and before HideAndForget, so the saved ranking has not yet
    // been dropped by it when the lobby queues the reward.
    if (LobbyScene* lobby = LobbyScene::Find()) lobby->SetStarLeagueRewardPopup();
    // A refused request keeps the saved ranking: the icon shows the ended league from it.
    if (packetName != ToC_GET_TOURNAMENT::kName) {
        Messenger::Broadcast(MessengerEvent::RefreshLobbyMain);
        return;
    }
    HideAndForget();
}

void StarLeagueIcon::HideAndForget() {
    if (_hideRoutine) StopCoroutine(_hideRoutine);
    _hideRoutine = {};
    gameObject()->SetActive(false);
    // The ranking is dropped before the broadcast, so listeners that refresh do so without it.
    if (TournamentRankData* ranking = Ranking()) ranking->SetDeleteTournamentRankData();
    Messenger::Broadcast(MessengerEvent::RefreshLobbyMain);
}

void StarLeagueIcon::HideTimeUpdate() {
    // Restarting replaces the running wait, which keeps a single hide pending however often the
    // icon is refreshed.
    if (_hideRoutine) StopCoroutine(_hideRoutine);
    _hideRoutine = StartCoroutine(OnHideButton48Minute());
}

engine::Routine StarLeagueIcon::OnHideButton48Minute() {
    // The rest of the results window after the stored end (0 before it was read in this run).
    const TournamentData* league = League();
    // The league pointer is used only before the wait, as the data may be replaced in the
    // meantime. A value of 3600 hides the icon an hour later, and 0 hides it without a wait.
    const int64_t wait = league ? league->GetShowEventEndTime() : 0;
    if (wait > 0) co_await engine::WaitRealSeconds(static_cast<float>(wait));
    engine::Trace::Event("starLeague.icon", {{"state", "windowOver"}});
    // Emptied before HideAndForget, which stops whatever this handle holds and would otherwise
    // stop the very coroutine that is calling it.
    _hideRoutine = {};
    HideAndForget();
}

void StarLeagueIcon::OnDisable() {
    // The wait does not go on while the icon is disabled. SetEventInfos starts a new one from the
    // time still left, so nothing has to be saved here.
    if (_hideRoutine) StopCoroutine(_hideRoutine);
    _hideRoutine = {};
}

void StarLeagueIcon::OnClickButton() {
    // A locked lobby drops the tap before the sound, so the player gets no click for a tap that
    // does nothing.
    if (LocalData::InputLockLobbyEvent()) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->ShowPanel(UI_VIEW::StarLeagueRankPopup);
}
