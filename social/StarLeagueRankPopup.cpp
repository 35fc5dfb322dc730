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

namespace {

constexpr int kListWidth = 540;
constexpr int kListHeight = 440;
constexpr float kListY = -31.0f;

template <class T>
engine::Ref<T> Part(engine::GameObject* view, const char* path) {
    engine::GameObject* object = view->Find(path);
    return engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

std::string StarLeagueRankPopup::CountdownText(int64_t leftTime) {
    const int days = Util::GetDayFromTime(leftTime);
    if (days == 0) return Util::GetTimeString(leftTime);
    return std::to_string(days) + LocalizedString::GetString(std::to_string(dayOuntId));
}

int64_t StarLeagueRankPopup::LeftTime() const {
    return LocalData::tournamentData ? LocalData::tournamentData->leftTime() : 0;
}

void StarLeagueRankPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::StarLeagueRankPopup;
    engine::GameObject* view = gameObject();
    popupFrame = Part<PopupFrame>(view, "frame");
    btnClose = Part<eui::Button>(view, "btnClose");
    scrollView = Part<eui::ScrollView>(view, "scrollView");
    wrapContent = Part<UIWrapContentEx>(view, "scrollView/wrapContent");
    m_time_front = Part<eui::Label>(view, "Time/Label_time_front");
    m_time_back = Part<eui::Label>(view, "Time/Label_time_back");
    m_desc = Part<eui::Label>(view, "lblDesc");
    m_effect_pos = engine::Ref<engine::GameObject>(view->Find("imgDeco"));
    m_accountInfo = engine::Ref<engine::GameObject>(view->Find("Account"));
    m_tournament_item = Part<UITournamentItem>(view, "Account/UITournamentItem");
    lblTitle = Part<TweLabel>(view, "Title");
    m_rowTemplate = engine::Ref<engine::GameObject>(view->Find("itemTemplate"));
    if (PopupFrame* frame = popupFrame.get()) frame->AutoSetting(PopupFrame::SizeType::Big, rootPanel.get());
    if (UITournamentItem* own = m_tournament_item.get()) own->AutoSetting();
    SetActive(m_rowTemplate.get(), false);
    if (eui::Button* close = btnClose.get()) {
        close->onClick.clear();
        close->AddOnClick([self = engine::Ref<StarLeagueRankPopup>(this)] {
            if (StarLeagueRankPopup* popup = self.get()) popup->OnClickClose();
        });
    }
}

void StarLeagueRankPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    if (TweLabel* title = lblTitle.get()) title->SetLocalizedString(5601);
    const bool ended = LeftTime() <= 0;
    if (ended) _isTimeOut = true;
    SetTimerSpineAni();
    if (eui::ScrollView* scroll = scrollView.get()) scroll->gameObject()->SetActive(false);
    NetworkConnector::GetInstance()->GetStarLeagueRanking(nullptr);
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    if (eui::Label* desc = m_desc.get()) desc->SetText(LocalizedString::GetString(ended ? "5604" : "5602"));
    SetActive(m_accountInfo.get(), false);
    if (!_effectStar)
        if (engine::GameObject* deco = m_effect_pos.get())
            if (EffectControl* made = EffectManager::GetInstance()->PlayEffectLocalPos(
                    EffectType::fx_star_league_starglimmer, deco, engine::Vector3(-1.0f, 8.0f, 0.0f),
                    std::string(eui::Panel::kUiLayer), GetHighSortingOrder() + 1, true))
                _effectStar = engine::Ref<EffectControl>(made);
}

void StarLeagueRankPopup::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    if (PopupFrame* frame = popupFrame.get()) frame->SetUpsidePerEffect();
}

void StarLeagueRankPopup::Hide() {
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    UIPnlView::Hide();
}

void StarLeagueRankPopup::OnEnable() {
    _listListener = Messenger::AddListener<>(MessengerEvent::RefreshStarLeagueRankList,
                                             [self = engine::Ref<StarLeagueRankPopup>(this)] {
                                                 if (StarLeagueRankPopup* view = self.get())
                                                     view->SetMessageList();
                                             });
}

void StarLeagueRankPopup::OnDisable() {
    if (_listListener != 0)
        Messenger::RemoveListener(MessengerEvent::RefreshStarLeagueRankList, _listListener);
    _listListener = 0;
}

void StarLeagueRankPopup::SetCountdown(const std::string& text) {
    if (eui::Label* front = m_time_front.get()) front->SetText(text);
    if (eui::Label* back = m_time_back.get()) back->SetText(text);
}

void StarLeagueRankPopup::Update() {
    const TournamentData* league = LocalData::tournamentData.get();
    if (_isTimeOut || !league || !league->isStarLeagueOpen) return;
    const int64_t left = league->leftTime();
    if (left <= 0) {
        if (engine::anim::SkeletonAnimation* timer = _timer.get()) timer->timeScale = 0.0f;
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
    SetSpineAni();
    const TournamentRankData* ranking = LocalData::_tournamentInfo.get();
    m_starleague_list = ranking ? ranking->GetTournamentList() : nullptr;
    if (!m_starleague_list) return;
    const PlayerData* player = LocalData::playerData.get();
    const std::string me = player ? player->userId() : std::string();
    for (size_t i = 0; i < m_starleague_list->size(); ++i)
        if (!me.empty() && (*m_starleague_list)[i].user_id == me) {
            m_accountdata = (*m_starleague_list)[i];
            m_account_rank = static_cast<int>(i) + 1;
            _hasAccount = true;
            break;
        }
    SetAccountInfo();
    if (LeftTime() <= 0) SetCountdown(LocalizedString::GetString("5605"));
    engine::Trace::Event("starLeague.draw", {{"rows", static_cast<int>(m_starleague_list->size())},
                                             {"own", _hasAccount ? m_account_rank : 0}});
    if (gameObject()->activeInHierarchy()) {
        StopCoroutine(_listRoutine);
        _listRoutine = StartCoroutine(LoadRankListEnumerator());
    }
}

void StarLeagueRankPopup::SetAccountInfo() {
    if (UITournamentItem* own = m_tournament_item.get(); own && _hasAccount)
        own->SetRankData(m_accountdata, m_account_rank);
}

engine::Routine StarLeagueRankPopup::LoadRankListEnumerator() {
    UIWrapContentEx* list = wrapContent.get();
    eui::ScrollView* scroll = scrollView.get();
    if (!list || !scroll || !m_rowTemplate) co_return;
    view_parts::ResetList(*list, *scroll, kListY);
    while (isPlayAnimation())
        co_await engine::WaitFrame{};
    const int count = m_starleague_list ? static_cast<int>(m_starleague_list->size()) : 0;
    view_parts::MakeRows<UITournamentItem>(*list, *m_rowTemplate, std::min(count, UiMaxList), kRowHeight);
    co_await engine::WaitFrame{};
    SetActive(m_accountInfo.get(), _hasAccount);
    scroll->gameObject()->SetActive(true);
    list->onInitializeItem = [self = engine::Ref<StarLeagueRankPopup>(this)](engine::GameObject* row,
                                                                             int wrapIndex, int realIndex) {
        if (StarLeagueRankPopup* view = self.get()) view->OnMessageInitializeItem(row, wrapIndex, realIndex);
    };
    list->minIndex = count == 1 ? 0 : 1 - count;
    list->maxIndex = count == 1 ? 1 : 0;
    list->SortBasedOnScrollMovement();
    scroll->ResetPosition();
}

void StarLeagueRankPopup::OnMessageInitializeItem(engine::GameObject* row, int wrapIndex, int realIndex) {
    (void)wrapIndex;
    auto* item = row ? row->GetComponent<UITournamentItem>() : nullptr;
    const int entry = -realIndex;
    // A single entry gives the range 0 to 1: a row without an entry keeps what it showed.
    if (!item || !m_starleague_list || entry < 0 || entry >= static_cast<int>(m_starleague_list->size()))
        return;
    item->SetRankData((*m_starleague_list)[static_cast<size_t>(entry)], 1 - realIndex);
}

std::vector<UITournamentItem*> StarLeagueRankPopup::Rows() const {
    return view_parts::ListRows<UITournamentItem>(wrapContent.get());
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
    _spineCompleteListener = 0;
    state.SetAnimation(0, "league_bottom_idle", true);
}

// ---- Template ----

engine::GameObject* StarLeagueRankPopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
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
    UITournamentItem::BuildTemplate(root)->SetName("itemTemplate");
    AddButton(root, "btnClose", engine::Vector3(270.0f, 480.0f, 0.0f), 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}
