/*
 * Shows the running league's group with a countdown and closes itself when the time runs out. Show
 * hides what depends on the ranking and asks the server for it; SetMessageList then points the
 * inherited list at the rows held in LocalData and reveals the timer and the rows. Update redraws
 * the countdown until no time is left, when ShowEnd swaps it for the end notice and a coroutine
 * closes the popup. That timed close also runs OnClickClose, which may open the head stage and
 * queue the result popup.
 */
#include "social/ChampionsLeagueRankPopup.h"

#include <algorithm>
#include <string>

#include "app/MessengerEvent.h"
#include "core/LocalData.h"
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
#include "social/ChampionsLeagueData.h"
#include "social/ChampionsLeagueRankData.h"
#include "social/LeagueParts.h"
#include "social/UIChampionsItem.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"
#include "worldmap/Stage.h"

namespace eui = engine::ui;
using view_parts::Find;
using view_parts::SetActive;

namespace {

constexpr int kListWidth = 540;
constexpr int kListHeight = 560;
// Shared by the constructor, which gives it to the base class, and by Build, which places the list
// with it; the two must agree.
constexpr float kListY = -61.0f;

}  // namespace

ChampionsLeagueRankPopup::ChampionsLeagueRankPopup()
    : LeagueRankListPopup(MessengerEvent::RefreshChampionsRankList, kListY, UiMaxList) {}

// With no league loaded this is 0, which Update, SetMessageList and OnClickClose all take as a
// league that has ended.
int64_t ChampionsLeagueRankPopup::LeftTime() const {
    return LocalData::championsData ? LocalData::championsData->leftTime() : 0;
}

// The paths must match the object names that Build gives, children included: the two time labels
// are looked up under "Time", the description's label under "Desc".
void ChampionsLeagueRankPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::ChampionsLeagueRankPopup;
    AutoSettingList();
    engine::GameObject* view = gameObject();
    m_time = Find<engine::GameObject>(view, "Time");
    m_time_front = Find<eui::Label>(view, "Time/Label_time_front");
    m_time_back = Find<eui::Label>(view, "Time/Label_time_back");
    m_descBg = Find<TweLabel>(view, "descBg");
    lblTitle = Find<TweLabel>(view, "Title");
    m_desc = Find<engine::GameObject>(view, "Desc");
    m_descLabel = Find<eui::Label>(view, "Desc/Label");
    m_fireWorkPos = Find<engine::GameObject>(view, "FireWorkPos");
}

void ChampionsLeagueRankPopup::SetStageData(Stage* headStage) {
    headStageData = engine::Ref<Stage>(headStage);
}

void ChampionsLeagueRankPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    _timedOut = false;
    // The timer is kept from an earlier opening; on the first one there is none yet. It stays
    // hidden until SetMessageList runs.
    if (engine::anim::SkeletonAnimation* timer = _timer.get()) timer->gameObject()->SetActive(false);
    if (TweLabel* end = m_descBg.get()) end->SetLocalizedString(6106);
    if (TweLabel* title = lblTitle.get()) title->SetLocalizedString(6107);
    view_parts::SetText(m_descLabel, LocalizedString::GetString("6117"));
    SetActive(m_time, false);
    SetActive(m_descBg, false);
    if (eui::ScrollView* scroll = scrollView.get()) scroll->gameObject()->SetActive(false);
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    // One above the popup's highest sorting order, so the trophy and the firework draw over it.
    const int order = GetHighSortingOrder() + 1;
    league_parts::PlayKeptEffect(_effectTrophy, EffectType::fx_champ_tropy_01, gameObject(), kTrophyPos,
                                 order);
    league_parts::PlayKeptEffect(_effectFirework, EffectType::fx_champs_firework, m_fireWorkPos.get(),
                                 engine::Vector3::Zero(), order);
    // No callback is passed: the rows are drawn when the refresh message named in the constructor
    // arrives.
    NetworkConnector::GetInstance()->GetChanpionsLeagueRanking(nullptr);
}

void ChampionsLeagueRankPopup::SetCountdown(const std::string& text) {
    view_parts::SetText(m_time_front, text);
    view_parts::SetText(m_time_back, text);
}

// Also a state change, not just a picture: Update takes an active m_descBg as a sign that the end
// has been handled.
void ChampionsLeagueRankPopup::ShowEnd() {
    if (engine::anim::SkeletonAnimation* timer = _timer.get()) timer->gameObject()->SetActive(false);
    SetActive(m_time, false);
    SetActive(m_descBg, true);
}

void ChampionsLeagueRankPopup::Update() {
    // When SetMessageList has already shown the end notice, this return keeps Update from starting
    // the timed close.
    if (_timedOut || (m_descBg && m_descBg->gameObject()->activeSelf())) return;
    const int64_t left = LeftTime();
    if (left <= 0) {
        ShowEnd();
        // Stops the next frame from starting a second close even when m_descBg is missing and the
        // test above cannot see the notice.
        _timedOut = true;
        StartCoroutine(TimeOutLater());
        return;
    }
    SetCountdown(CountdownText(left));
}

engine::Routine ChampionsLeagueRankPopup::TimeOutLater() {
    co_await engine::WaitSeconds(0.5f);
    ChampionsLeagueTimeOut();
}

void ChampionsLeagueRankPopup::ChampionsLeagueTimeOut() {
    OnClickClose();
}

void ChampionsLeagueRankPopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(viewType);
    if (LeftTime() > 0 && headStageData) {
        Stage* node = headStageData.get();
        // Cleared before the stage is opened, so a second close cannot open it again; `node` keeps
        // the pointer for the call.
        headStageData = {};
        node->OnClickStage();
    }
    const ChampionsLeagueData* league = LocalData::championsData.get();
    const ChampionsLeagueRankData* ranking = LocalData::_championsInfo.get();
    const bool resultDue =
        ranking && ranking->GetIsChampionsRankData() && league && league->IsRewardPopupOpen();
    // Either reason is enough: a held ranking whose league has its result flagged, or a reward
    // that is already waiting.
    if (resultDue || LocalData::champions_reward) {
        engine::Trace::Event("champions.resultQueued", {{"from", "rank"}});
        PopupManager::GetInstance()->OpenPopup(
            std::string(PopupType::CHAMPIONSLEAGUE_REWARD_POPUP), "", "", "NONE", nullptr,
            [](const std::string&) { LocalData::champions_reward.reset(); });
    }
}

// ---- List ----

void ChampionsLeagueRankPopup::SetMessageList() {
    if (engine::anim::SkeletonAnimation* queen =
            league_parts::LoadSpine(_queen, "popup_league_queen", gameObject())) {
        RenderQueueModifier::SetSortingOrder(queen->gameObject(), GetHighSortingOrder());
        queen->gameObject()->SetLocalPosition(kQueenPos);
        // The spine object is reused between openings, so its pose is reset before the idle
        // animation starts; otherwise parts the animation does not key would keep their last
        // position.
        queen->skeleton().SetToSetupPose();
        queen->state().SetAnimation(0, "idle", true);
    }
    SetActive(m_desc, true);
    if (engine::anim::SkeletonAnimation* timer = league_parts::LoadSpine(_timer, "Timer", gameObject())) {
        timer->gameObject()->SetActive(true);
        RenderQueueModifier::SetSortingOrder(timer->gameObject(), GetHighSortingOrder());
        timer->gameObject()->SetLocalPosition(kTimerPos);
        timer->gameObject()->SetLocalScale(engine::Vector3(0.7f, 0.7f, 1.0f));
        timer->skeleton().SetToSetupPose();
        timer->state().SetAnimation(0, "idle", true);
        timer->timeScale = 0.7f;
    }
    const ChampionsLeagueRankData* ranking = LocalData::_championsInfo.get();
    // The rows stay owned by the ranking data; the popup only points at them, and at nothing when
    // there is no ranking or no row.
    m_rankList = ranking ? ranking->GetChampionsList() : nullptr;
    // Has to come after the timer was switched on above, because ShowEnd switches it off again for
    // a league that is over.
    if (LeftTime() <= 0)
        ShowEnd();
    else
        SetActive(m_time, true);
    const int rows = RankCount();
    engine::Trace::Event("champions.draw", {{"view", "rank"}, {"rows", rows}});
    // A reply may arrive when the popup is no longer active; the list pointer is then updated but
    // no rows are built.
    if (gameObject()->activeInHierarchy() && rows > 0) StartRankList();
}

// ---- Template ----

engine::GameObject* ChampionsLeagueRankPopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    engine::GameObject* root = popup_template::MakeRoot("ChampionsLeagueRankPopup", parent);
    root->AddComponent<ChampionsLeagueRankPopup>();
    popup_template::AddFrame(root, 620, 1100)->AddComponent<PopupFrame>();
    popup_template::AddTweLabel(root, "Title", engine::Vector3(0.0f, 490.0f, 0.0f), 400, 60, 36);
    engine::GameObject* time = engine::GameObject::Create("Time", root);
    time->SetLocalPosition(engine::Vector3(20.0f, 260.0f, 0.0f));
    // Both labels sit at the same point and SetCountdown gives them the same text, so they must be
    // moved and sized together.
    AddLabel(time, "Label_time_back", engine::Vector3::Zero(), 200, 40, 28);
    AddLabel(time, "Label_time_front", engine::Vector3::Zero(), 200, 40, 28);
    // Starts inactive because an active notice would make Update return at once, leaving the
    // countdown blank.
    popup_template::AddTweLabel(root, "descBg", engine::Vector3(0.0f, 260.0f, 0.0f), 480, 50, 26)
        ->gameObject()
        ->SetActive(false);
    engine::GameObject* desc = engine::GameObject::Create("Desc", root);
    desc->SetLocalPosition(engine::Vector3(0.0f, 340.0f, 0.0f));
    AddLabel(desc, "Label", engine::Vector3::Zero(), 520, 60, 22);
    engine::GameObject::Create("FireWorkPos", root)->SetLocalPosition(engine::Vector3(0.0f, 420.0f, 0.0f));
    UIWrapContentEx* list =
        popup_template::AddScrollList(root, "wrapContent", kListY, kListWidth, kListHeight, kRowHeight);
    list->gameObject()->parent()->SetActive(false);
    UIChampionsItem::BuildTemplate(root)->SetName("itemTemplate");
    AddButton(root, "btnClose", engine::Vector3(270.0f, 500.0f, 0.0f), 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}
