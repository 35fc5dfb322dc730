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
constexpr float kListY = -61.0f;

}  // namespace

std::string ChampionsLeagueRankPopup::CountdownText(int64_t leftTime) {
    const int days = Util::GetDayFromTime(leftTime);
    if (days == 0) return Util::GetTimeString(leftTime);
    return std::to_string(days) + LocalizedString::GetString(std::to_string(dayOuntId));
}

int64_t ChampionsLeagueRankPopup::LeftTime() const {
    return LocalData::championsData ? LocalData::championsData->leftTime() : 0;
}

void ChampionsLeagueRankPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::ChampionsLeagueRankPopup;
    engine::GameObject* view = gameObject();
    popupFrame = Find<PopupFrame>(view, "frame");
    btnClose = Find<eui::Button>(view, "btnClose");
    scrollView = Find<eui::ScrollView>(view, "scrollView");
    wrapContent = Find<UIWrapContentEx>(view, "scrollView/wrapContent");
    m_time = Find<engine::GameObject>(view, "Time");
    m_time_front = Find<eui::Label>(view, "Time/Label_time_front");
    m_time_back = Find<eui::Label>(view, "Time/Label_time_back");
    m_descBg = Find<TweLabel>(view, "descBg");
    lblTitle = Find<TweLabel>(view, "Title");
    m_desc = Find<engine::GameObject>(view, "Desc");
    m_descLabel = Find<eui::Label>(view, "Desc/Label");
    m_fireWorkPos = Find<engine::GameObject>(view, "FireWorkPos");
    m_rowTemplate = Find<engine::GameObject>(view, "itemTemplate");
    if (PopupFrame* frame = popupFrame.get()) frame->AutoSetting(PopupFrame::SizeType::Big, rootPanel.get());
    SetActive(m_rowTemplate, false);
    if (eui::Button* close = btnClose.get()) {
        close->onClick.clear();
        close->AddOnClick([self = engine::Ref<ChampionsLeagueRankPopup>(this)] {
            if (ChampionsLeagueRankPopup* popup = self.get()) popup->OnClickClose();
        });
    }
}

void ChampionsLeagueRankPopup::SetStageData(Stage* headStage) {
    headStageData = engine::Ref<Stage>(headStage);
}

void ChampionsLeagueRankPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    _timedOut = false;
    if (engine::anim::SkeletonAnimation* timer = _timer.get()) timer->gameObject()->SetActive(false);
    if (TweLabel* end = m_descBg.get()) end->SetLocalizedString(6106);
    if (TweLabel* title = lblTitle.get()) title->SetLocalizedString(6107);
    view_parts::SetText(m_descLabel, LocalizedString::GetString("6117"));
    SetActive(m_time, false);
    SetActive(m_descBg, false);
    if (eui::ScrollView* scroll = scrollView.get()) scroll->gameObject()->SetActive(false);
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    EffectManager* effects = EffectManager::GetInstance();
    const std::string layer(eui::Panel::kUiLayer);
    if (!_effectTrophy)
        _effectTrophy = engine::Ref<EffectControl>(
            effects->PlayEffectLocalPos(EffectType::fx_champ_tropy_01, gameObject(), kTrophyPos, layer,
                                        GetHighSortingOrder() + 1, false));
    if (!_effectFirework)
        if (engine::GameObject* at = m_fireWorkPos.get())
            _effectFirework = engine::Ref<EffectControl>(
                effects->PlayEffectLocalPos(EffectType::fx_champs_firework, at, engine::Vector3::Zero(),
                                            layer, GetHighSortingOrder() + 1, false));
    NetworkConnector::GetInstance()->GetChanpionsLeagueRanking(nullptr);
}

void ChampionsLeagueRankPopup::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    if (PopupFrame* frame = popupFrame.get()) frame->SetUpsidePerEffect();
}

void ChampionsLeagueRankPopup::Hide() {
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    UIPnlView::Hide();
}

void ChampionsLeagueRankPopup::OnEnable() {
    _listListener = Messenger::AddListener<>(MessengerEvent::RefreshChampionsRankList,
                                             [self = engine::Ref<ChampionsLeagueRankPopup>(this)] {
                                                 if (ChampionsLeagueRankPopup* view = self.get())
                                                     view->SetMessageList();
                                             });
}

void ChampionsLeagueRankPopup::OnDisable() {
    if (_listListener != 0)
        Messenger::RemoveListener(MessengerEvent::RefreshChampionsRankList, _listListener);
    _listListener = 0;
}

void ChampionsLeagueRankPopup::SetCountdown(const std::string& text) {
    view_parts::SetText(m_time_front, text);
    view_parts::SetText(m_time_back, text);
}

void ChampionsLeagueRankPopup::ShowEnd() {
    if (engine::anim::SkeletonAnimation* timer = _timer.get()) timer->gameObject()->SetActive(false);
    SetActive(m_time, false);
    SetActive(m_descBg, true);
}

void ChampionsLeagueRankPopup::Update() {
    if (_timedOut || (m_descBg && m_descBg->gameObject()->activeSelf())) return;
    const int64_t left = LeftTime();
    if (left <= 0) {
        ShowEnd();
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
        headStageData = {};
        node->OnClickStage();
    }
    const ChampionsLeagueData* league = LocalData::championsData.get();
    const ChampionsLeagueRankData* ranking = LocalData::_championsInfo.get();
    const bool resultDue =
        ranking && ranking->GetIsChampionsRankData() && league && league->IsRewardPopupOpen();
    if (resultDue || LocalData::champions_reward) {
        engine::Trace::Event("champions.resultQueued", {{"from", "rank"}});
        PopupManager::GetInstance()->OpenPopup(
            std::string(PopupType::CHAMPIONSLEAGUE_REWARD_POPUP), "", "", "NONE", nullptr,
            [](const std::string&) { LocalData::champions_reward.reset(); });
    }
}

// ---- List ----

void ChampionsLeagueRankPopup::SetMessageList() {
    engine::GameObject* view = gameObject();
    const auto& load = PopupFrame::services().loadSpineObject;
    const std::string layer(eui::Panel::kUiLayer);
    if (!_queen && load)
        if (engine::GameObject* made = load("popup_league_queen", view))
            _queen = engine::Ref<engine::anim::SkeletonAnimation>(
                made->GetComponent<engine::anim::SkeletonAnimation>());
    if (engine::anim::SkeletonAnimation* queen = _queen.get()) {
        RenderQueueModifier::SetSortingOrder(queen->gameObject(), GetHighSortingOrder());
        queen->gameObject()->SetLocalPosition(kQueenPos);
        queen->skeleton().SetToSetupPose();
        queen->state().SetAnimation(0, "idle", true);
    }
    SetActive(m_desc, true);
    if (!_timer && load)
        if (engine::GameObject* made = load("Timer", view))
            _timer = engine::Ref<engine::anim::SkeletonAnimation>(
                made->GetComponent<engine::anim::SkeletonAnimation>());
    if (engine::anim::SkeletonAnimation* timer = _timer.get()) {
        timer->gameObject()->SetActive(true);
        RenderQueueModifier::SetSortingOrder(timer->gameObject(), GetHighSortingOrder());
        timer->gameObject()->SetLocalPosition(kTimerPos);
        timer->gameObject()->SetLocalScale(engine::Vector3(0.7f, 0.7f, 1.0f));
        timer->skeleton().SetToSetupPose();
        timer->state().SetAnimation(0, "idle", true);
        timer->timeScale = 0.7f;
    }
    const ChampionsLeagueRankData* ranking = LocalData::_championsInfo.get();
    m_championsleague_list = ranking ? ranking->GetChampionsList() : nullptr;
    if (LeftTime() <= 0)
        ShowEnd();
    else
        SetActive(m_time, true);
    const int rows = m_championsleague_list ? static_cast<int>(m_championsleague_list->size()) : 0;
    engine::Trace::Event("champions.draw", {{"view", "rank"}, {"rows", rows}});
    if (view->activeInHierarchy() && rows > 0) {
        StopCoroutine(_listRoutine);
        _listRoutine = StartCoroutine(LoadRankListEnumerator());
    }
}

engine::Routine ChampionsLeagueRankPopup::LoadRankListEnumerator() {
    UIWrapContentEx* list = wrapContent.get();
    eui::ScrollView* scroll = scrollView.get();
    if (!list || !scroll || !m_rowTemplate) co_return;
    view_parts::ResetList(*list, *scroll, kListY);
    while (isPlayAnimation())
        co_await engine::WaitFrame{};
    const int count = m_championsleague_list ? static_cast<int>(m_championsleague_list->size()) : 0;
    view_parts::MakeRows<UIChampionsItem>(*list, *m_rowTemplate, std::min(count, UiMaxList), kRowHeight);
    co_await engine::WaitFrame{};
    scroll->gameObject()->SetActive(true);
    list->onInitializeItem = [self = engine::Ref<ChampionsLeagueRankPopup>(this)](
                                 engine::GameObject* row, int wrapIndex, int realIndex) {
        if (ChampionsLeagueRankPopup* view = self.get())
            view->OnMessageInitializeItem(row, wrapIndex, realIndex);
    };
    list->minIndex = count == 1 ? 0 : 1 - count;
    list->maxIndex = count == 1 ? 1 : 0;
    list->SortBasedOnScrollMovement();
    scroll->ResetPosition();
}

void ChampionsLeagueRankPopup::OnMessageInitializeItem(engine::GameObject* row, int wrapIndex,
                                                       int realIndex) {
    (void)wrapIndex;
    auto* item = row ? row->GetComponent<UIChampionsItem>() : nullptr;
    const int entry = -realIndex;
    // A single entry gives the range 0 to 1: a row without an entry keeps what it showed.
    if (!item || !m_championsleague_list || entry < 0 ||
        entry >= static_cast<int>(m_championsleague_list->size()))
        return;
    item->SetRankData((*m_championsleague_list)[static_cast<size_t>(entry)], 1 - realIndex);
}

std::vector<UIChampionsItem*> ChampionsLeagueRankPopup::Rows() const {
    return view_parts::ListRows<UIChampionsItem>(wrapContent.get());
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
    AddLabel(time, "Label_time_back", engine::Vector3::Zero(), 200, 40, 28);
    AddLabel(time, "Label_time_front", engine::Vector3::Zero(), 200, 40, 28);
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
