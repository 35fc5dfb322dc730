/*
 * Runs the ranking view from opening to close: Show paints the fixed parts and requests the
 * ranking, and SetMessageList later reads the rows from LocalData, picks out the player's own row
 * and starts the list. Show hides the scroll area and the own row, and OnListReady brings the own
 * row back if one was found. Update drives the countdown and uses _isTimeOut as a latch, so that
 * the delayed close starts a single time. AutoSetting has to run before these, since it resolves
 * the widgets by the node names that Build gives them.
 */
#include "social/StarLeagueRankPopup.h"

#include <algorithm>
#include <string>

#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/ui/Panel.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectType.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "popups/ViewParts.h"
#include "social/LeagueParts.h"
#include "social/TournamentData.h"
#include "social/TournamentRankData.h"
#include "social/UITournamentItem.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;
using view_parts::Find;
using view_parts::SetActive;

namespace {

constexpr int kListWidth = 540;
constexpr int kListHeight = 440;
// Goes both to the base class's constructor and to the scroll list in Build, so the two work from
// one vertical position.
constexpr float kListY = -31.0f;

}  // namespace

StarLeagueRankPopup::StarLeagueRankPopup()
    : LeagueRankListPopup(MessengerEvent::RefreshStarLeagueRankList, kListY, UiMaxList) {}

// Missing league data counts as no time left, so Show, SetMessageList and SetTimerSpineAni treat
// it like an ended league.
int64_t StarLeagueRankPopup::LeftTime() const {
    return LocalData::tournamentData ? LocalData::tournamentData->leftTime() : 0;
}

void StarLeagueRankPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::StarLeagueRankPopup;
    AutoSettingList();
    engine::GameObject* view = gameObject();
    m_time_front = Find<eui::Label>(view, "Time/Label_time_front");
    m_time_back = Find<eui::Label>(view, "Time/Label_time_back");
    m_desc = Find<eui::Label>(view, "lblDesc");
    m_effect_pos = Find<engine::GameObject>(view, "imgDeco");
    m_accountInfo = Find<engine::GameObject>(view, "Account");
    m_tournament_item = Find<UITournamentItem>(view, "Account/UITournamentItem");
    lblTitle = Find<TweLabel>(view, "Title");
    if (UITournamentItem* own = m_tournament_item.get()) own->AutoSetting();
}

void StarLeagueRankPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    if (TweLabel* title = lblTitle.get()) title->SetLocalizedString(5601);
    const bool ended = LeftTime() <= 0;
    // A league that is already over on opening sets the latch at once. Update then does nothing,
    // and the popup stays open with the ranking instead of closing itself.
    if (ended) _isTimeOut = true;
    SetTimerSpineAni();
    if (eui::ScrollView* scroll = scrollView.get()) scroll->gameObject()->SetActive(false);
    NetworkConnector::GetInstance()->GetStarLeagueRanking(nullptr);
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    if (eui::Label* desc = m_desc.get()) desc->SetText(LocalizedString::GetString(ended ? "5604" : "5602"));
    SetActive(m_accountInfo, false);
    // The glimmer is kept in _effectStar, so a second Show adds no second one. It sorts one above
    // the popup's highest order. A null result leaves the ref empty, and the next Show tries
    // again.
    if (!_effectStar)
        if (engine::GameObject* deco = m_effect_pos.get())
            if (EffectControl* made = EffectManager::GetInstance()->PlayEffectLocalPos(
                    EffectType::fx_star_league_starglimmer, deco, engine::Vector3(-1.0f, 8.0f, 0.0f),
                    std::string(eui::Panel::kUiLayer), GetHighSortingOrder() + 1, true))
                _effectStar = engine::Ref<EffectControl>(made);
}

// Both labels sit on the same spot under "Time", so they must carry the same text or the digits
// would show doubled.
void StarLeagueRankPopup::SetCountdown(const std::string& text) {
    view_parts::SetText(m_time_front, text);
    view_parts::SetText(m_time_back, text);
}

void StarLeagueRankPopup::Update() {
    const TournamentData* league = LocalData::tournamentData.get();
    if (_isTimeOut || !league || !league->isStarLeagueOpen) return;
    const int64_t left = league->leftTime();
    if (left <= 0) {
        if (engine::anim::SkeletonAnimation* timer = _timer.get()) timer->timeScale = 0.0f;
        // Set before the coroutine starts, so the next frame stops at the first check; otherwise
        // each further frame would start another TimeOutLater.
        _isTimeOut = true;
        StartCoroutine(TimeOutLater());
        return;
    }
    SetCountdown(CountdownText(left));
}

engine::Routine StarLeagueRankPopup::TimeOutLater() {
    co_await engine::WaitSeconds(0.5f);
    StarLeagueTimeOut();
}

void StarLeagueRankPopup::StarLeagueTimeOut() {
    OnClickClose();
}

void StarLeagueRankPopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(viewType);
}

// ---- List ----

void StarLeagueRankPopup::SetMessageList() {
    // The character starts even when there is no ranking, because the return for missing data
    // comes only further down.
    SetSpineAni();
    const TournamentRankData* ranking = LocalData::_tournamentInfo.get();
    m_rankList = ranking ? ranking->GetTournamentList() : nullptr;
    if (!m_rankList) return;
    const PlayerData* player = LocalData::playerData.get();
    const std::string me = player ? player->userId() : std::string();
    // The rank is the row's place in the list: a match at index 4 gives rank 5. The first match
    // wins. An empty user id is not compared, so a missing player cannot match a row with a blank
    // id.
    for (size_t i = 0; i < m_rankList->size(); ++i)
        if (!me.empty() && (*m_rankList)[i].user_id == me) {
            m_accountdata = (*m_rankList)[i];
            m_account_rank = static_cast<int>(i) + 1;
            _hasAccount = true;
            break;
        }
    SetAccountInfo();
    // This text stays on the labels, since Update writes no countdown once no time is left.
    if (LeftTime() <= 0) SetCountdown(LocalizedString::GetString("5605"));
    engine::Trace::Event("starLeague.draw",
                         {{"rows", RankCount()}, {"own", _hasAccount ? m_account_rank : 0}});
    // If the popup is inactive, the rows and the own row are still set, but the list is not
    // started.
    if (gameObject()->activeInHierarchy()) StartRankList();
}

void StarLeagueRankPopup::SetAccountInfo() {
    if (UITournamentItem* own = m_tournament_item.get(); own && _hasAccount)
        own->SetRankData(m_accountdata, m_account_rank);
}

void StarLeagueRankPopup::OnListReady() {
    // Shown only if SetMessageList found the player, so a row without data does not appear.
    SetActive(m_accountInfo, _hasAccount);
}

// ---- Animations ----

void StarLeagueRankPopup::SetTimerSpineAni() {
    engine::anim::SkeletonAnimation* timer = league_parts::LoadSpine(_timer, "Timer", gameObject());
    if (!timer) return;
    RenderQueueModifier::SetSortingOrder(timer->gameObject(), GetHighSortingOrder());
    timer->gameObject()->SetLocalPosition(kTimerPos);
    timer->gameObject()->SetLocalScale(engine::Vector3(0.7f, 0.7f, 1.0f));
    timer->skeleton().SetToSetupPose();
    timer->state().SetAnimation(0, "idle", true);
    // Scale 0 freezes the timer of an ended league; Update does the same when the end comes while
    // the popup is open.
    timer->timeScale = LeftTime() <= 0 ? 0.0f : 0.7f;
}

void StarLeagueRankPopup::SetSpineAni() {
    engine::anim::SkeletonAnimation* spine = league_parts::LoadSpine(_spine, "popup_league", gameObject());
    if (!spine) return;
    RenderQueueModifier::SetSortingOrder(spine->gameObject(), GetHighSortingOrder());
    spine->gameObject()->SetLocalPosition(kSpinePos);
    spine->gameObject()->SetLocalScale(engine::Vector3(0.9f, 0.9f, 1.0f));
    spine->skeleton().SetToSetupPose();
    engine::anim::AnimationState& state = spine->state();
    state.SetAnimation(0, "league_bottom_start", false);
    // The id doubles as the sign that a listener is attached. A redraw during the intro restarts
    // the clip but keeps the one listener, so its end is not handled twice.
    if (_spineCompleteListener == 0)
        _spineCompleteListener = state.Complete.Add(
            [self = engine::Ref<StarLeagueRankPopup>(this)](engine::anim::TrackEntry& entry) {
                if (StarLeagueRankPopup* view = self.get()) view->OnCompelteSpine(entry.animationName());
            });
}

void StarLeagueRankPopup::OnCompelteSpine(const std::string& animationName) {
    if (animationName != "league_bottom_start" || !_spine) return;
    engine::anim::AnimationState& state = _spine->state();
    if (_spineCompleteListener != 0) state.Complete.Remove(_spineCompleteListener);
    // Back to 0 so that the next SetSpineAni attaches a listener again; otherwise a later intro
    // would end without moving on to the idle loop.
    _spineCompleteListener = 0;
    state.SetAnimation(0, "league_bottom_idle", true);
}

// ---- Template ----

engine::GameObject* StarLeagueRankPopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    // The node names and their nesting are the paths AutoSetting searches, so a rename has to be
    // made in both places.
    engine::GameObject* root = popup_template::MakeRoot("StarLeagueRankPopup", parent);
    root->AddComponent<StarLeagueRankPopup>();
    popup_template::AddFrame(root, 620, 1040)->AddComponent<PopupFrame>();
    popup_template::AddTweLabel(root, "Title", engine::Vector3(0.0f, 470.0f, 0.0f), 400, 60, 36);
    engine::GameObject* time = engine::GameObject::Create("Time", root);
    time->SetLocalPosition(engine::Vector3(20.0f, 211.0f, 0.0f));
    AddLabel(time, "Label_time_back", engine::Vector3::Zero(), 200, 40, 28);
    AddLabel(time, "Label_time_front", engine::Vector3::Zero(), 200, 40, 28);
    AddLabel(root, "lblDesc", engine::Vector3(0.0f, 330.0f, 0.0f), 520, 80, 22);
    popup_template::AddSprite(root, "imgDeco", engine::Vector3(0.0f, 400.0f, 0.0f), 120, 60, 3);
    engine::GameObject* account = engine::GameObject::Create("Account", root);
    account->SetLocalPosition(engine::Vector3(0.0f, -340.0f, 0.0f));
    UITournamentItem::BuildTemplate(account)->AddComponent<UITournamentItem>();
    account->SetActive(false);
    UIWrapContentEx* list =
        popup_template::AddScrollList(root, "wrapContent", kListY, kListWidth, kListHeight, kRowHeight);
    list->gameObject()->parent()->SetActive(false);
    // Renamed to tell the list's row pattern from the own row under "Account", which has its
    // component added above.
    UITournamentItem::BuildTemplate(root)->SetName("itemTemplate");
    AddButton(root, "btnClose", engine::Vector3(270.0f, 480.0f, 0.0f), 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}
