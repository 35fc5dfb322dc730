/*
 * Runs a ranking popup whose three tabs share one scroll list. Opening the popup or switching tabs
 * sends a ranking request and records the tab; the rows are drawn when the refresh message arrives
 * and SetMessageList passes the recorded tab to SetSubType. That step restarts the coroutine that
 * refills the list from LocalData::_commonRankList, moves the knob and picks the skeletal
 * animation with its effects. Build makes the object tree and AutoSetting finds the parts again by
 * path, so the names in both must stay the same.
 */
#include "social/FriendAndGlobalRankPopup.h"

#include <algorithm>
#include <string>

#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Panel.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectType.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "popups/ViewParts.h"
#include "social/FacebookManager.h"
#include "social/UICommonRankItem.h"
#include "social/UIFriendsDragTab.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

namespace {

constexpr int kListWidth = 540;
constexpr int kListHeight = 700;
// Used when Build creates the scroll list and again when the coroutine resets it, so a refilled
// list returns to the place it was built at.
constexpr float kListY = -50.0f;
constexpr const char* kAnimationAsset = "popup_ranking";

// Gives an empty reference when the path or the component is missing. The callers therefore test
// each part before use, and a view without one of them skips that step instead of failing.
template <class T>
engine::Ref<T> Part(engine::GameObject* view, const char* path) {
    engine::GameObject* object = view->Find(path);
    return engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// A manager that does not exist yet counts as logged out.
bool FacebookLoggedIn() {
    const FacebookManager* facebook = FacebookManager::PeekInstance();
    return facebook && facebook->IsLoggedIn();
}

}  // namespace

// The same text goes to the server request and to the trace events. A value outside the enum falls
// to the friends mode "F".
const char* FriendAndGlobalRankPopup::ModeOf(SubTab tab) {
    switch (tab) {
        case SubTab::AllRank:
            return "G";
        case SubTab::BestRank:
            return "H";
        case SubTab::FriendRank:
        default:
            return "F";
    }
}

void FriendAndGlobalRankPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::FriendAndGlobalRankPopup;
    engine::GameObject* view = gameObject();
    popupFrame = Part<PopupFrame>(view, "frame");
    btnClose = Part<eui::Button>(view, "btnClose");
    btnAllFriends = Part<eui::Button>(view, "Tabs/btnAllFriends");
    btnCandyFriends = Part<eui::Button>(view, "Tabs/btnCandyFriends");
    btnBestRank = Part<eui::Button>(view, "Tabs/btnBest");
    lblAllFriend = Part<TweLabel>(view, "Tabs/labelAllFriendsRank");
    lblCandyRank = Part<TweLabel>(view, "Tabs/labelCandyRank");
    lblBestRank = Part<TweLabel>(view, "Tabs/labelBestRank");
    lblTitle = Part<TweLabel>(view, "Title");
    m_desc = Part<eui::Label>(view, "lblNothingMessage");
    scrollView = Part<eui::ScrollView>(view, "scrollView");
    wrapContent = Part<UIWrapContentEx>(view, "scrollView/wrapContent");
    textureLoading = engine::Ref<engine::GameObject>(view->Find("scrollView/textureLoading"));
    m_commonRankItem = engine::Ref<engine::GameObject>(view->Find("itemTemplate"));
    dragTab = Part<UIFriendsDragTab>(view, "Tabs/dragTab");
    if (PopupFrame* frame = popupFrame.get()) frame->AutoSetting(PopupFrame::SizeType::Big, rootPanel.get());
    if (UIFriendsDragTab* knob = dragTab.get()) knob->AutoSetting();
    // The row template stays hidden; LoadRankListEnumerator hands it to MakeRows as the pattern
    // for the visible rows.
    SetActive(m_commonRankItem.get(), false);
    const engine::Ref<FriendAndGlobalRankPopup> self(this);
    // Clears the old handlers first, so running AutoSetting twice does not make one click act
    // twice. The handler holds a reference that it checks at click time, so a click that outlives
    // the popup does nothing.
    const auto bind = [&self](const engine::Ref<eui::Button>& button,
                              void (FriendAndGlobalRankPopup::*action)()) {
        if (eui::Button* live = button.get()) {
            live->onClick.clear();
            live->AddOnClick([self, action] {
                if (FriendAndGlobalRankPopup* popup = self.get()) (popup->*action)();
            });
        }
    };
    bind(btnClose, &FriendAndGlobalRankPopup::OnClickClose);
    // The button names do not match the modes: btnAllFriends opens the friends list ("F"), while
    // btnCandyFriends opens AllRank ("G").
    bind(btnAllFriends, &FriendAndGlobalRankPopup::SetFacebookFriendRank);
    bind(btnCandyFriends, &FriendAndGlobalRankPopup::SetAllRank);
    bind(btnBestRank, &FriendAndGlobalRankPopup::SetBestRank);
}

void FriendAndGlobalRankPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    if (TweLabel* label = lblAllFriend.get()) label->SetLocalizedString(5702);
    if (TweLabel* label = lblCandyRank.get()) label->SetLocalizedString(5703);
    if (TweLabel* label = lblBestRank.get()) label->SetLocalizedString(5707);
    if (TweLabel* label = lblTitle.get()) label->SetLocalizedString(5701);
    if (UIWrapContentEx* list = wrapContent.get()) list->gameObject()->SetActive(false);
    SetActive(textureLoading.get(), true);
    // Requests the friends list directly because ChangeTab returns early when the tab is already
    // current, as it is when _subTab still holds FriendRank from the last opening. This way each
    // opening asks for fresh data, and without the click sound.
    NetworkConnector::GetInstance()->GetUserRanking(ModeOf(SubTab::FriendRank), nullptr);
    engine::Trace::Event("ranking.request", {{"mode", ModeOf(SubTab::FriendRank)}});
    if (eui::Label* desc = m_desc.get()) desc->gameObject()->SetActive(false);
    // Resets the tab left from an earlier opening. The refresh handler reads this field to decide
    // what to draw, so it has to agree with the mode just requested.
    _subTab = SubTab::FriendRank;
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
}

void FriendAndGlobalRankPopup::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    if (PopupFrame* frame = popupFrame.get()) frame->SetUpsidePerEffect();
}

void FriendAndGlobalRankPopup::Hide() {
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    UIPnlView::Hide();
}

void FriendAndGlobalRankPopup::OnEnable() {
    // The subscription lasts while the popup is enabled, and its id is kept so that OnDisable can
    // remove exactly this listener.
    _listListener = Messenger::AddListener<>(MessengerEvent::RefreshFriendRankingList,
                                             [self = engine::Ref<FriendAndGlobalRankPopup>(this)] {
                                                 if (FriendAndGlobalRankPopup* view = self.get())
                                                     view->SetMessageList();
                                             });
}

void FriendAndGlobalRankPopup::OnDisable() {
    if (_listListener != 0)
        Messenger::RemoveListener(MessengerEvent::RefreshFriendRankingList, _listListener);
    // Zero means no listener is held, so a second OnDisable removes nothing.
    _listListener = 0;
}

void FriendAndGlobalRankPopup::SetMessageList() {
    // The message carries no tab, so the rows are drawn under whichever tab _subTab holds when it
    // arrives.
    SetSubType(_subTab);
}

// ---- Tabs ----

void FriendAndGlobalRankPopup::ChangeTab(SubTab tab) {
    // A click on the current tab gives no sound and sends no request. For another tab, this method
    // only asks and records the choice; rows, knob and animation change later in SetSubType.
    if (_subTab == tab) return;
    // Stays visible until the first row is filled in OnMessageInitializeItem, or until SetSubType
    // finds the list empty.
    SetActive(textureLoading.get(), true);
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    NetworkConnector::GetInstance()->GetUserRanking(ModeOf(tab), nullptr);
    engine::Trace::Event("ranking.request", {{"mode", ModeOf(tab)}});
    _subTab = tab;
}

void FriendAndGlobalRankPopup::SetFacebookFriendRank() {
    ChangeTab(SubTab::FriendRank);
}

void FriendAndGlobalRankPopup::SetAllRank() {
    ChangeTab(SubTab::AllRank);
}

void FriendAndGlobalRankPopup::SetBestRank() {
    ChangeTab(SubTab::BestRank);
}

// The sides follow the button positions in Build: friends left, AllRank centre, BestRank right. A
// change to the tab order has to be made in both places.
void FriendAndGlobalRankPopup::SetFriendsDragTab() {
    UIFriendsDragTab* knob = dragTab.get();
    if (!knob) return;
    switch (_subTab) {
        case SubTab::FriendRank:
            knob->Move(UIFriendsDragTab::MoveTab::Left);
            break;
        case SubTab::BestRank:
            knob->Move(UIFriendsDragTab::MoveTab::Right);
            break;
        case SubTab::AllRank:
            knob->Move(UIFriendsDragTab::MoveTab::Center);
            break;
    }
}

void FriendAndGlobalRankPopup::SetSubType(SubTab tab) {
    _subTab = tab;
    if (eui::Label* desc = m_desc.get()) desc->gameObject()->SetActive(false);
    // Points at the shared list and does not copy it. A later reply can change its length while
    // rows are on screen, which is why OnMessageInitializeItem checks the bounds each time.
    m_rankInfoList = &LocalData::_commonRankList;
    const bool empty = m_rankInfoList->empty();
    if (empty)
        if (UIWrapContentEx* list = wrapContent.get()) list->gameObject()->SetActive(true);
    // The fill spans several frames, so a running one is stopped first; otherwise two refreshes
    // close together would both reset and build rows in the same list. An inactive popup skips the
    // fill but still goes through the rest of this method.
    if (gameObject()->activeInHierarchy()) {
        StopCoroutine(_listRoutine);
        _listRoutine = StartCoroutine(LoadRankListEnumerator());
    }
    SetFriendsDragTab();
    engine::Trace::Event("ranking.draw",
                         {{"mode", ModeOf(tab)}, {"rows", static_cast<int>(m_rankInfoList->size())}});
    switch (tab) {
        case SubTab::AllRank:
            // With no entries no row is ever filled, so nothing else would turn the loading
            // picture off. With entries it is left on here for the first row to clear.
            if (empty) SetActive(textureLoading.get(), false);
            PlayTabAnimation("korea_ranking_start", "korea_ranking_idle");
            HideSpine(_secondAnimation);
            break;
        case SubTab::BestRank:
            if (empty) SetActive(textureLoading.get(), false);
            PlayTabAnimation("honor_ranking_start", "honor_ranking_idle");
            HideSpine(_secondAnimation);
            break;
        case SubTab::FriendRank:
            // An empty friends list has two outcomes: a logged-in player gets the second animation
            // and message 5705, a logged-out player gets neither.
            if (!empty) {
                PlayTabAnimation("kakao_ranking_start", "kakao_ranking_idle");
                HideSpine(_secondAnimation);
                break;
            }
            SetActive(textureLoading.get(), false);
            if (!FacebookLoggedIn()) break;
            PlaySecondAnimation();
            if (eui::Label* desc = m_desc.get()) {
                desc->SetText(LocalizedString::GetString("5705"));
                desc->gameObject()->SetActive(true);
            }
            HideSpine(_tabAnimation);
            break;
    }
}

void FriendAndGlobalRankPopup::OnClickClose() {
    // Lets the start animation play again at the next opening. Tab changes while the popup stays
    // open go straight to the idle loop.
    _startPlayed = false;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(viewType);
}

// ---- List ----

engine::Routine FriendAndGlobalRankPopup::LoadRankListEnumerator() {
    // Empties the list, waits for the popup's own animation, builds rows, gives them a frame, then
    // sets the callback and the scroll range. SetSubType may stop it at any of the waits, so each
    // run begins with the reset.
    UIWrapContentEx* list = wrapContent.get();
    eui::ScrollView* scroll = scrollView.get();
    if (!list || !scroll || !m_commonRankItem) co_return;
    view_parts::ResetList(*list, *scroll, kListY);
    while (isPlayAnimation())
        co_await engine::WaitFrame{};

    // Read after the wait, so a list that changed meanwhile is counted as it is now. At most
    // UiMaxList rows are made, while the range below covers the full count, so a longer list
    // reuses its rows as it scrolls.
    const int count = m_rankInfoList ? static_cast<int>(m_rankInfoList->size()) : 0;
    view_parts::MakeRows<UICommonRankItem>(*list, *m_commonRankItem, std::min(count, UiMaxList), kRowHeight);
    co_await engine::WaitFrame{};

    list->gameObject()->SetActive(true);
    // Set before the sort below, so rows placed by it already have their filler.
    list->onInitializeItem = [self = engine::Ref<FriendAndGlobalRankPopup>(this)](
                                 engine::GameObject* row, int wrapIndex, int realIndex) {
        if (FriendAndGlobalRankPopup* view = self.get())
            view->OnMessageInitializeItem(row, wrapIndex, realIndex);
    };
    // Positions run from 0 at the top down to -(count - 1). A single row gets 0 to 1: the list
    // pulls rows toward the window's middle within the range, and 1 keeps it at the top (the
    // filler leaves a row without an entry as it is).
    list->minIndex = count == 1 ? 0 : 1 - count;
    // For 5 entries the range is -4 to 0. For none it is 1 to 0, which contains no position.
    list->maxIndex = count == 1 ? 1 : 0;
    list->SortBasedOnScrollMovement();
    scroll->ResetPosition();
    _listPlacedFrame = engine::Time::frameCount();
}

// True while the fill runs and through the frame after placement: placed in frame 100, the list
// still counts as settling in 100 and 101, and no longer in 102. A negative frame means that
// nothing has been placed.
bool FriendAndGlobalRankPopup::ListSettling() const {
    return _listRoutine.IsRunning() ||
           (_listPlacedFrame >= 0 && engine::Time::frameCount() <= _listPlacedFrame + 1);
}

void FriendAndGlobalRankPopup::OnMessageInitializeItem(engine::GameObject* row, int wrapIndex,
                                                       int realIndex) {
    (void)wrapIndex;
    auto* item = row ? row->GetComponent<UICommonRankItem>() : nullptr;
    // List indexes run downward, so index -3 is entry 3 and shows rank 4. The extra index 1 in a
    // single-row list becomes -1 and is rejected by the check below.
    const int position = -realIndex;
    if (!item || !m_rankInfoList || position < 0 || position >= static_cast<int>(m_rankInfoList->size()))
        return;
    // The rank shown comes from the place in the list, so the entries must already be in ranking
    // order.
    item->SetRankData((*m_rankInfoList)[static_cast<size_t>(position)], position + 1,
                      _subTab == SubTab::BestRank);
    SetActive(textureLoading.get(), false);
}

std::vector<UICommonRankItem*> FriendAndGlobalRankPopup::Rows() const {
    return view_parts::ListRows<UICommonRankItem>(wrapContent.get());
}

// ---- Animations and effects ----

engine::anim::SkeletonAnimation* FriendAndGlobalRankPopup::LoadAnimation(
    engine::Ref<engine::anim::SkeletonAnimation>& held) {
    // Loads on first use and again if the held object is gone. The caller passes its own slot, so
    // the tab and second animations are separate objects made from the same asset.
    if (!held) {
        // The loader may be unset; that case and a failed load both log a warning and return null,
        // and the callers then play nothing.
        const auto& load = PopupFrame::services().loadSpineObject;
        engine::GameObject* object = load ? load(kAnimationAsset, gameObject()) : nullptr;
        if (!object) {
            engine::Log::Warning("ranking: no skeletal animation \"", kAnimationAsset, "\"");
            return nullptr;
        }
        held = engine::Ref<engine::anim::SkeletonAnimation>(
            object->GetComponent<engine::anim::SkeletonAnimation>());
    }
    return held.get();
}

void FriendAndGlobalRankPopup::HideSpine(const engine::Ref<engine::anim::SkeletonAnimation>& animation) {
    if (engine::anim::SkeletonAnimation* live = animation.get()) live->gameObject()->SetActive(false);
}

void FriendAndGlobalRankPopup::PlayTabAnimation(const std::string& startName, const std::string& idleName) {
    engine::anim::SkeletonAnimation* animation = LoadAnimation(_tabAnimation);
    if (!animation) return;
    // Stored before SetRankingEffect runs, because that method picks the effects by the start
    // name.
    _aniStartName = startName;
    _aniIdleName = idleName;
    animation->gameObject()->SetActive(true);
    RenderQueueModifier::SetSortingOrder(animation->gameObject(), GetHighSortingOrder() + 1);
    animation->gameObject()->SetLocalPosition(kTabAnimationPos);
    animation->skeleton().SetToSetupPose();
    SetRankingEffect();
    engine::anim::AnimationState& state = animation->state();
    // The start animation plays once per opening. A second tab, or a refresh of the same one,
    // arrives here with the flag set and begins its idle loop at once.
    if (_startPlayed) {
        state.SetAnimation(0, _aniIdleName, true);
        return;
    }
    _startPlayed = true;
    state.SetAnimation(0, _aniStartName, false);
    // Closing clears _startPlayed but leaves the listener, so reopening before a start animation
    // has completed would otherwise add a second one.
    if (_completeListener != 0) state.Complete.Remove(_completeListener);
    _completeListener = state.Complete.Add(
        [self = engine::Ref<FriendAndGlobalRankPopup>(this)](engine::anim::TrackEntry& entry) {
            if (FriendAndGlobalRankPopup* view = self.get())
                view->OnCompleteTabAnimation(entry.animationName());
        });
}

void FriendAndGlobalRankPopup::OnCompleteTabAnimation(const std::string& animationName) {
    // Ignores completions of other animations. If the player moves from korea to honor during the
    // start, the listener remains, but "honor_ranking_idle" does not equal "honor_ranking_start",
    // so its loops change nothing.
    if (animationName != _aniStartName || !_tabAnimation) return;
    engine::anim::AnimationState& state = _tabAnimation->state();
    if (_completeListener != 0) state.Complete.Remove(_completeListener);
    _completeListener = 0;
    state.SetAnimation(0, _aniIdleName, true);
}

// The effects are children of the tab animation's object, so hiding that animation hides them too,
// and SetSubType needs no separate step for them.
void FriendAndGlobalRankPopup::SetRankingEffect() {
    engine::anim::SkeletonAnimation* animation = _tabAnimation.get();
    if (!animation) return;
    const int order = GetHighSortingOrder();
    const std::string layer(eui::Panel::kUiLayer);
    // Makes an effect once and afterwards just switches it on. If creation fails the slot stays
    // empty, and the next call tries again.
    const auto show = [&](engine::Ref<EffectControl>& held, EffectType type, int sortingOrder) {
        if (EffectControl* live = held.get()) {
            live->gameObject()->SetActive(true);
            return;
        }
        if (EffectControl* made = EffectManager::GetInstance()->PlayEffectLocalPos(
                type, animation->gameObject(), engine::Vector3::Zero(), layer, sortingOrder, false))
            held = engine::Ref<EffectControl>(made);
    };
    const auto hide = [](const engine::Ref<EffectControl>& held) {
        if (EffectControl* live = held.get()) live->gameObject()->SetActive(false);
    };
    if (_aniStartName == "korea_ranking_start") {
        show(_effectKorea, EffectType::fx_rankpopup_korea, order);
        hide(_effectLegend);
        hide(_effectLegend_etc);
    } else if (_aniStartName == "honor_ranking_start") {
        show(_effectLegend, EffectType::fx_rankpopup_legend, order);
        // Drawn in front of the animation, while the other effect lies behind it. With a high
        // order of 10, they are at 10, the animation at 11 and this one at 12.
        show(_effectLegend_etc, EffectType::fx_rankpopup_legend_01, order + 2);
        hide(_effectKorea);
    } else {
        hide(_effectKorea);
        hide(_effectLegend);
        hide(_effectLegend_etc);
    }
}

EffectControl* FriendAndGlobalRankPopup::effect(int which) const {
    switch (which) {
        case 0:
            return _effectKorea.get();
        case 1:
            return _effectLegend.get();
        default:
            return _effectLegend_etc.get();
    }
}

void FriendAndGlobalRankPopup::PlaySecondAnimation() {
    engine::anim::SkeletonAnimation* animation = LoadAnimation(_secondAnimation);
    if (!animation) return;
    animation->gameObject()->SetActive(true);
    // One step lower than the tab animation, which uses the high order plus 1.
    RenderQueueModifier::SetSortingOrder(animation->gameObject(), GetHighSortingOrder());
    animation->gameObject()->SetLocalPosition(kSecondAnimationPos);
    animation->skeleton().SetToSetupPose();
    animation->state().SetAnimation(0, "ranking_visit_idle", true);
}

// ---- Template ----

engine::GameObject* FriendAndGlobalRankPopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddTweLabel;
    engine::GameObject* root = popup_template::MakeRoot("FriendAndGlobalRankPopup", parent);
    root->AddComponent<FriendAndGlobalRankPopup>();
    popup_template::AddFrame(root, 620, 1040)->AddComponent<PopupFrame>();
    AddTweLabel(root, "Title", engine::Vector3(0.0f, 470.0f, 0.0f), 400, 60, 36);
    engine::GameObject* tabs = engine::GameObject::Create("Tabs", root);
    // The tabs, and under them their drag knob, between the title and the list.
    tabs->SetLocalPosition(engine::Vector3(0.0f, 400.0f, 0.0f));
    // The x values are the knob's own stop positions, so the knob comes to rest directly under the
    // button of its tab.
    const struct {
        const char* button;
        const char* label;
        float x;
    } kTabs[] = {{"btnAllFriends", "labelAllFriendsRank", UIFriendsDragTab::_leftPositionX},
                 {"btnCandyFriends", "labelCandyRank", UIFriendsDragTab::_centerPositionX},
                 {"btnBest", "labelBestRank", UIFriendsDragTab::_rightPostionX}};
    for (const auto& tab : kTabs) {
        AddButton(tabs, tab.button, engine::Vector3(tab.x, 0.0f, 0.0f), 124, 64, nullptr);
        AddTweLabel(tabs, tab.label, engine::Vector3(tab.x, 0.0f, 0.0f), 124, 40, 22);
    }
    engine::GameObject* knob = engine::GameObject::Create("dragTab", tabs);
    knob->SetLocalPosition(engine::Vector3(UIFriendsDragTab::_leftPositionX, -66.0f, 0.0f));
    popup_template::AddSprite(knob, "imgKnob", engine::Vector3::Zero(), 60, 30, 6);
    auto* box = knob->AddComponent<eui::BoxCollider>();
    // Keeps the collider at the fixed 64 by 64 set below instead of following the 60 by 30 sprite.
    box->autoFromWidget = false;
    box->size = engine::Vector2(64.0f, 64.0f);
    knob->AddComponent<UIFriendsDragTab>();

    UIWrapContentEx* list =
        popup_template::AddScrollList(root, "wrapContent", kListY, kListWidth, kListHeight, kRowHeight);
    engine::GameObject* scroll = list->gameObject()->parent();
    // Placed beside the row container rather than inside it, so the loading picture can show while
    // the container is inactive.
    popup_template::AddSprite(scroll, "textureLoading", engine::Vector3::Zero(), 80, 80, 8);
    list->gameObject()->SetActive(false);
    AddLabel(root, "lblNothingMessage", engine::Vector3(0.0f, 120.0f, 0.0f), 480, 80, 26)
        ->gameObject()
        ->SetActive(false);
    UICommonRankItem::BuildTemplate(root);
    AddButton(root, "btnClose", engine::Vector3(270.0f, 480.0f, 0.0f), 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}
