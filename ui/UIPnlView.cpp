/*
 * Runs the life of one view: collecting its parts, raising it above the view under it, playing its
 * show and hide animations, and putting it back. AutoSetting gathers panels, tweens, buttons and
 * labels into the lists the other methods work on. Show raises panel depths and sorting orders,
 * then either completes at once or starts a coroutine that polls until tweens and popup animator
 * are done; Hide mirrors this and takes the raises off again. The view and UIManager share
 * topPanelDepth and the list of animating views, so both completion methods report back to the
 * manager. Buttons are locked while an animation runs.
 */
#include "ui/UIPnlView.h"

#include <algorithm>

#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "ui/LanguageManager.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

// The flag is set before OnCreate runs, so a repeated or nested Awake does not run the creation
// step twice.
void UIPnlView::Awake() {
    if (_created) return;
    _created = true;
    OnCreate();
}

// Looks on the view's own object, not its children, and accepts the animator when its controller
// is named "Popup". The reference is cleared first, so a view without such an animator ends with
// null and is animated by tweens alone.
void UIPnlView::FindPopupAnimator() {
    popupAnimator = {};
    if (auto* animator = GetComponent<engine::anim::Animator>();
        animator && animator->controllerName() == "Popup")
        popupAnimator = engine::Ref<engine::anim::Animator>(animator);
}

// A popup starts at zero scale so that it is not seen at full size before its animator begins to
// grow it.
void UIPnlView::OnCreate() {
    if (!popupAnimator) FindPopupAnimator();
    if (popupAnimator) gameObject()->SetLocalScale({0.0f, 0.0f, 0.0f});
}

bool UIPnlView::IsAnimatorPlaying(const char* stateName) const {
    const engine::anim::Animator* animator = popupAnimator.get();
    if (!animator) return false;
    // A trigger not yet taken up by the animator counts as the animation still to come.
    if (animator->IsTriggerSet(stateName)) return true;
    // Any transition on layer 0 counts as playing, whichever state it leads to, because the state
    // name alone cannot be relied on during a blend.
    if (animator->IsInTransition(0)) return true;
    return animator->GetCurrentAnimatorStateInfo(0).IsName(stateName);
}

// Rebuilds the part lists from the object tree. Run it while the panels hold their own depths:
// highDepth is measured here, and a raise still in place would be counted into it and then added
// again by UpdatePanelDepthOrder.
void UIPnlView::AutoSetting() {
    engine::GameObject* self = gameObject();
    FindPopupAnimator();
    button_list.clear();
    rootPanel = engine::Ref<eui::Panel>(self->GetComponent<eui::Panel>());
    if (rootPanel) rootPanel->sortingLayerName = std::string(eui::Panel::kUiLayer);
    // One walk sorts the view's panels, tweens, buttons, labels and language helpers, each kind
    // in the order of the tree; the settings below change no part of the tree.
    std::vector<eui::Panel*> foundPanels;
    std::vector<eui::Tweener*> foundTweens;
    std::vector<eui::Button*> foundButtons;
    std::vector<eui::Label*> foundLabels;
    std::vector<UILanguageUtil*> foundUtils;
    // Self and descendants, depth first in child order, as GetComponentsInChildren visits them.
    const auto walk = [&](const auto& visit, const engine::GameObject* object) -> void {
        // The casts are independent tests, not a chain, so a component that matches two kinds
        // lands in both lists. The lambda receives itself as an argument because it cannot name
        // itself.
        for (engine::Component* c : object->GetComponents<engine::Component>()) {
            if (auto* panel = engine::ComponentCast<eui::Panel>(c)) foundPanels.push_back(panel);
            if (auto* tween = engine::ComponentCast<eui::Tweener>(c)) foundTweens.push_back(tween);
            if (auto* button = engine::ComponentCast<eui::Button>(c)) foundButtons.push_back(button);
            if (auto* label = engine::ComponentCast<eui::Label>(c)) foundLabels.push_back(label);
            if (auto* util = engine::ComponentCast<UILanguageUtil>(c)) foundUtils.push_back(util);
        }
        for (size_t i = 0; i < object->childCount(); ++i)
            visit(visit, object->GetChild(i));
    };
    walk(walk, self);
    panels.clear();
    for (eui::Panel* panel : foundPanels) {
        panel->sortingLayerName = std::string(eui::Panel::kUiLayer);
        panels.emplace_back(panel);
    }
    // -1 marks "not measured yet"; Init looks for it and measures again.
    highDepth = -1;
    if (rootPanel) highDepth = rootPanel->depth;
    for (const auto& panel : panels)
        if (panel) highDepth = std::max(highDepth, panel->depth);
    tweenAnimations.clear();
    for (eui::Tweener* tween : foundTweens) {
        // Show and hide tweens stay off until PlayTweenAnimation starts them. Left enabled, they
        // would also make IsGroupPlaying report a running animation. Tweens of other groups keep
        // their state.
        if (tween->tweenGroup == static_cast<int>(UITweenGroup::SHOW) ||
            tween->tweenGroup == static_cast<int>(UITweenGroup::HIDE))
            tween->SetEnabled(false);
        tweenAnimations.emplace_back(tween);
    }
    buttons.clear();
    for (eui::Button* button : foundButtons) {
        buttons.emplace_back(button);
        const std::string& name = button->gameObject()->name();
        // Buttons named in buttonNoAnimation stay out of button_list, so the animation lock does
        // not touch them; they are still in buttons.
        if (std::find(buttonNoAnimation.begin(), buttonNoAnimation.end(), name) == buttonNoAnimation.end())
            button_list.emplace_back(button);
    }
    lbl_langList.clear();
    for (eui::Label* label : foundLabels)
        if (!label->font.empty()) lbl_langList.emplace_back(label);
    languageUtils.clear();
    for (UILanguageUtil* util : foundUtils)
        languageUtils.emplace_back(util);
}

// The flag changes even when there are no buttons to lock. Unlocking enables everything in
// button_list, including a button the view had disabled itself, so such a state has to be set
// again after the animation completes.
void UIPnlView::SetIsPlayAnimation(bool playing) {
    _isPlayAnimation = playing;
    if (button_list.empty()) return;
    if (playing)
        SetDisableButtons();
    else
        SetEnableButtons();
}

void UIPnlView::SetEnableButtons() {
    for (const auto& button : button_list)
        if (button) button->SetIsEnabled(true);
}

void UIPnlView::SetDisableButtons() {
    for (const auto& button : button_list)
        if (button) button->SetIsEnabled(false);
}

void UIPnlView::Init() {
    uiManager = engine::Ref<UIManager>(UIManager::GetInstance());
    if (!rootPanel) rootPanel = engine::Ref<eui::Panel>(GetComponent<eui::Panel>());
    const bool anyPanel = std::any_of(panels.begin(), panels.end(), [](const auto& p) { return bool(p); });
    // Gathers again when the list is empty or all its references are dead; inactive children are
    // included.
    if (!anyPanel) {
        panels.clear();
        for (eui::Panel* panel : gameObject()->GetComponentsInChildren<eui::Panel>(true))
            panels.emplace_back(panel);
    }
    if (highDepth == -1) {
        if (rootPanel) highDepth = rootPanel->depth;
        for (const auto& panel : panels)
            if (panel) highDepth = std::max(highDepth, panel->depth);
        // A view without panels, or with negative depths only, counts as depth 0, so it cannot
        // lower the manager's running top depth.
        highDepth = std::max(highDepth, 0);
    }
}

void UIPnlView::Show(const VIEW_OPTIONS& showOptions) {
    Init();
    // Language and fonts are applied on each show, since a cached view may have been hidden when
    // the language changed.
    SetLanguageUtil();
    SetLocalizing();
    options = showOptions;
    // The object must be active before the coroutine is started further down, since an inactive
    // one runs no routine.
    gameObject()->SetActive(true);
    UIManager* manager = uiManager.get();
    if (options.isBackDimmedArea && manager) manager->OnBackDimmedArea();
    // The highest sorting order of the view below becomes this view's offset. If that is 6, panels
    // with own orders 0 and 1 end at 6 and 7.
    if (manager)
        if (UIPnlView* below = manager->GetPrevViewPanel()) AddSortOrder(below->GetHighSortingOrder());
    UpdatePanelDepthOrder();
    engine::Trace::Event(
        "ui.show",
        {{"view", UiViewName(viewType)}, {"depth", GetRootDepth()}, {"sortingOrder", GetHighSortingOrder()}});
    SetIsPlayAnimation(false);
    SetStartShape();
    if (!options.isShowAnimation) {
        OnCompleteShowAction();
        return;
    }
    if (manager) manager->AddActionPanelList(this);
    _onShowAnimation = StartCoroutine(ShowAnimation());
}

void UIPnlView::SetStartShape() {
    for (const auto& tween : tweenAnimations) {
        if (!tween || tween->tweenGroup != static_cast<int>(UITweenGroup::SHOW)) continue;
        if (auto* scale = dynamic_cast<eui::TweenScale*>(tween.get()))
            gameObject()->SetLocalScale(scale->from);
        else if (auto* position = dynamic_cast<eui::TweenPosition*>(tween.get()))
            gameObject()->SetLocalPosition(position->from);
    }
    if (popupAnimator) gameObject()->SetLocalScale({0.0f, 0.0f, 0.0f});
}

engine::Routine UIPnlView::ShowAnimation() {
    SetIsPlayAnimation(true);
    PlayTweenAnimation(static_cast<int>(UITweenGroup::SHOW), true);
    if (engine::anim::Animator* animator = popupAnimator.get()) {
        // The trigger and the state checked by IsAnimatorPlaying share one name. The wait gives
        // the animator a frame to take the trigger up before the first completion check.
        animator->SetTrigger("start");
        co_await engine::WaitFrame{};
    }
    while (true) {
        if (IsCompleteShowAnimation()) {
            OnCompleteShowAction();
            co_await engine::WaitFrame{};
            co_return;
        }
        co_await engine::WaitFrame{};
    }
}

// A tween on an inactive object is not counted: it would not advance, and waiting for it would
// keep the animation from ever completing.
bool UIPnlView::IsGroupPlaying(int group) const {
    for (const auto& tween : tweenAnimations)
        if (tween && tween->tweenGroup == group && tween->gameObject()->activeInHierarchy() &&
            tween->enabled())
            return true;
    return false;
}

bool UIPnlView::IsCompleteShowAnimation() {
    return !IsGroupPlaying(static_cast<int>(UITweenGroup::SHOW)) && !IsAnimatorPlaying("start");
}

bool UIPnlView::IsCompleteHideAnimation() {
    return !IsGroupPlaying(static_cast<int>(UITweenGroup::HIDE)) && !IsAnimatorPlaying("end");
}

void UIPnlView::OnCompleteShowAction() {
    SetIsPlayAnimation(false);
    if (UIManager* manager = uiManager.get()) manager->CompleteShowActionPanel(this);
}

void UIPnlView::Hide() {
    // Stops a show still in progress, so its loop cannot report completion while the view is being
    // hidden.
    if (_onShowAnimation) StopCoroutine(_onShowAnimation);
    _onShowAnimation = {};
    if (!options.isHideAnimation) {
        OnCompleteHideAction();
        return;
    }
    // A view whose object is inactive runs no routine: it completes at once.
    if (!gameObject()->activeInHierarchy()) {
        OnCompleteHideAction();
        return;
    }
    if (UIManager* manager = uiManager.get()) manager->AddActionPanelList(this);
    _onHideAnimation = StartCoroutine(HideAnimation());
}

engine::Routine UIPnlView::HideAnimation() {
    SetIsPlayAnimation(true);
    PlayTweenAnimation(static_cast<int>(UITweenGroup::HIDE), true);
    if (engine::anim::Animator* animator = popupAnimator.get()) {
        animator->SetTrigger("end");
        co_await engine::WaitFrame{};
    }
    while (true) {
        if (IsCompleteHideAnimation()) {
            OnCompleteHideAction();
            co_return;
        }
        co_await engine::WaitFrame{};
    }
}

void UIPnlView::OnCompleteHideAction() {
    SetIsPlayAnimation(false);
    openMoveInfo.clear();
    // The raises come off before the backdrop is handled and the object goes inactive, so the
    // cached view is back at its own depths for the next show.
    ReturnDepthOrder();
    UIManager* manager = uiManager.get();
    // Not forced: under another popup the backdrop moves down under it.
    if (options.isBackDimmedArea && manager) manager->ReturnBackDimmedArea(false);
    gameObject()->SetActive(false);
    if (options.isPopupStyle)
        if (PopupManager* popups = PopupManager::GetInstance()) popups->OnClosePopup();
    if (manager) manager->CompleteHideActionPanel(this);
    // Runs last, when the view is inactive and the manager has been told, so the callback can
    // already work with the new state.
    if (_finishCallBack) _finishCallBack();
}

void UIPnlView::UpdatePanelDepthOrder() {
    UIManager* manager = uiManager.get();
    const int top = manager ? manager->topPanelDepth : 0;
    // A view shown again before it was hidden keeps only the new raise.
    SetPanelDepth(top + UIManager::DEPTH_OFFSET);
    // Moves the shared top past this view. With top 0 and highDepth 2, the offset is 3, panels 0
    // to 2 become 3 to 5 and the top becomes 5; the next view then starts at 8.
    if (manager) manager->AddTopPanelDepth(highDepth + UIManager::DEPTH_OFFSET);
}

// The offset is a total, not a step: the raise already in place is subtracted. A panel of own
// depth 2 raised by 3 stands at 5, and a new offset of 8 moves it to 10.
void UIPnlView::SetPanelDepth(int offset) {
    for (const auto& panel : panels)
        if (panel) panel->depth += offset - offsetDepth;
    // The root panel is moved separately only when it is missing from panels; otherwise it would
    // be raised twice.
    if (rootPanel && std::none_of(panels.begin(), panels.end(),
                                  [this](const auto& p) { return p.get() == rootPanel.get(); }))
        rootPanel->depth += offset - offsetDepth;
    offsetDepth = offset;
}

void UIPnlView::ReturnDepthOrder() {
    for (const auto& panel : panels) {
        if (!panel) continue;
        panel->depth -= offsetDepth;
        panel->sortingOrder -= offsetSortingOrder;
    }
    // Zeroing the offsets makes a second call harmless and lets the next raise start from the
    // panels' own values.
    offsetDepth = 0;
    offsetSortingOrder = 0;
}

// Like SetPanelDepth, takes the total offset, so repeating a call with the same n changes nothing.
void UIPnlView::AddSortOrder(int n) {
    for (const auto& panel : panels)
        if (panel) panel->sortingOrder += n - offsetSortingOrder;
    offsetSortingOrder = n;
}

int UIPnlView::GetRootDepth() const {
    return rootPanel ? rootPanel->depth : 0;
}

int UIPnlView::GetHighSortingOrder() const {
    int high = rootPanel ? rootPanel->sortingOrder : 0;
    for (const auto& panel : panels)
        if (panel) high = std::max(high, panel->sortingOrder);
    return high;
}

void UIPnlView::PlayTweenAnimation(int group, bool forward) {
    for (const auto& tween : tweenAnimations) {
        if (!tween || tween->tweenGroup != group) continue;
        tween->SetEnabled(true);
        // Resetting the factor makes a tween that has already run play again from its beginning,
        // or from its end when played backwards.
        tween->SetTweenFactor(forward ? 0.0f : 1.0f);
        tween->Play(forward);
    }
}

void UIPnlView::SetLanguageUtil() {
    for (const auto& util : languageUtils)
        if (UILanguageUtil* live = util.get()) live->SetLabelSetting();
}

void UIPnlView::SetLocalizing() {
    const LanguageManager* languages = LanguageManager::PeekInstance();
    // Without a language manager the labels keep the fonts they have.
    if (!languages) return;
    for (const auto& label : lbl_langList)
        if (eui::Label* live = label.get()) languages->SwapFont(*live);
}
