/*
 * Drives the offer shown when a stage runs out of moves: pay rubies or watch an ad to go on, look
 * at the board first, or decline. Show hands the reserved failure to Open, which loads the price
 * and the first visible state; a successful purchase and an accepted ad then meet in
 * GrantContinue. That leads either to extra moves and a hidden view, or on balance stages to a
 * cross that the player places on the board before using it. Hide starts the fail acting unless
 * _notDoMissionFailActing or _labybugPopup is set, so those flags must be set before the panel is
 * hidden. A repeating timer and Messenger events keep the ad cooldown, price and ruby balance
 * current while the view is enabled.
 */
#include "ingame_ui/IngameMissionItemPopup.h"

#include <cmath>

#include "app/BuildSetting.h"
#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "board/IngameMidNode.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "devtools/DebugManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Trace.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "events/LadyBugCrownData.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/EffectType.h"
#include "fx/FxPool.h"
#include "fx/SoundManager.h"
#include "ingame_ui/IngameFrontLimitNode.h"
#include "ingame_ui/IngameFrontNode.h"
#include "ingame_ui/IngameLadybugExitPopup.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "pieces/Candy.h"
#include "shop/ADData.h"
#include "shop/ADManager.h"
#include "shop/ADTypes.h"
#include "shop/PriceTime.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/TweLabel.h"
#include "ui/UIDimmedArea.h"
#include "ui/UIManager.h"

namespace {

namespace eui = engine::ui;

constexpr int kTitleText = 113;
constexpr int kItemText = 115;
constexpr int kShowBoardText = 116;
constexpr int kBackText = 117;
constexpr int kAdText = 6502;
constexpr const char* kItemSprite = "img_item_continue_02";
constexpr const char* kCrossMarker = "Item_fork_cross";
// One above kCrossLightOrder, so the marker is drawn over the two light lines that cross at the
// same point.
constexpr int kCrossMarkerOrder = 91;
constexpr int kCrossLightOrder = 90;

engine::GameObject* Node(engine::GameObject* parent, const char* name, engine::Vector3 position = {}) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->SetLocalPosition(position);
    return object;
}

// Returns the widget, not its object; callers that hang children or a collider on it go through
// gameObject().
eui::Sprite* AddSprite(engine::GameObject* parent, const char* name, const char* sprite,
                       engine::Vector3 position, int width, int height) {
    auto* widget = Node(parent, name, position)->AddComponent<eui::Sprite>();
    widget->SetSpriteName(sprite);
    widget->SetDimensions(width, height);
    return widget;
}

// Plain Label is the default type; TweLabel is chosen where the text is set by a number through
// SetLocalizedString.
template <class LabelType = eui::Label>
LabelType* AddLabel(engine::GameObject* parent, const char* name, engine::Vector3 position, int width,
                    int height) {
    auto* label = Node(parent, name, position)->AddComponent<LabelType>();
    label->SetDimensions(width, height);
    label->SetFontSize(28);
    return label;
}

// A button drawn as a sprite box; the caller adds its label.
engine::GameObject* AddButton(engine::GameObject* parent, const char* name, const char* sprite,
                              engine::Vector3 position, int width, int height) {
    engine::GameObject* object = AddSprite(parent, name, sprite, position, width, height)->gameObject();
    object->AddComponent<eui::BoxCollider>();
    object->AddComponent<eui::Button>();
    return object;
}

// The view's own animator: "missionFail" plays the pop-in ("MissionFail") once, then it rests.
std::shared_ptr<engine::anim::AnimatorController> MissionFailController() {
    // Built on the first call and then shared by later ones. The trigger leads from Idle to the
    // pop-in state, and exitTime 1.0 lets it fall back to Idle after one full play; ShowAnimation
    // waits for that return, so without the second transition its loop would not end.
    static const auto controller = [] {
        auto made = std::make_shared<engine::anim::AnimatorController>(IngameMissionItemPopup::kAnimatorName);
        made->AddState(0, "Idle", true, 1.0f);
        made->AddState(0, IngameMissionItemPopup::kShowState, false, IngameMissionItemPopup::kShowSeconds);
        made->AddTransition(0, "Idle", IngameMissionItemPopup::kShowState,
                            IngameMissionItemPopup::kShowTrigger);
        made->AddTransition(0, IngameMissionItemPopup::kShowState, "Idle").exitTime = 1.0f;
        return made;
    }();
    return controller;
}

// The sorting order of the panel that draws an object (the nearest one above it), 0 without one.
int PanelOrderOf(const engine::GameObject* object) {
    // The search starts at the object itself, so an object with its own Panel reports that panel's
    // order. A null object skips the loop and gives 0.
    for (; object; object = object->parent())
        if (const auto* panel = object->GetComponent<eui::Panel>()) return panel->sortingOrder;
    return 0;
}

// The offer's tree, as the view's asset lays it out.
void BuildTree(engine::GameObject* root) {
    // Node names and nesting here must agree with the paths in AutoSetting, odd spellings such as
    // "lblPruchase" included. A name changed on one side leaves the matching reference empty, and
    // the helpers then skip that widget silently.
    root->AddComponent<engine::anim::Animator>()->SetController(MissionFailController());
    engine::GameObject* offer = Node(root, "ItemBuyPopup");
    engine::GameObject* back = Node(offer, "Back_Panel");
    back->AddComponent<eui::Panel>()->depth = 1;
    AddSprite(back, "Background", "popup_bg", {0.0f, -40.0f, 0.0f}, 560, 718);
    AddLabel<TweLabel>(offer, "title", {0.0f, 290.0f, 0.0f}, 480, 60);
    engine::GameObject* item = Node(Node(offer, "FinishType"), "FailedOneImage", {0.0f, 130.0f, 0.0f});
    AddSprite(item, "spIcon", kItemSprite, {}, 160, 160);
    AddLabel(item, "lblDesc", {0.0f, -110.0f, 0.0f}, 460, 60);
    engine::GameObject* purchase =
        AddButton(offer, "btnPurchase", "btn_green", {0.0f, -63.9f, 0.0f}, 300, 90);
    engine::GameObject* panel = Node(purchase, "panel");
    AddSprite(panel, "spRuby", "icon_ruby", {-70.0f, 0.0f, 0.0f}, 48, 48);
    AddLabel(panel, "lblPruchase", {30.0f, 0.0f, 0.0f}, 160, 50);
    AddLabel(AddSprite(purchase, "spSale", "img_sale", {120.0f, 40.0f, 0.0f}, 80, 40)->gameObject(),
             "lblSale", {}, 70, 30);
    // Has the same name as the label inside spSale, but sits directly under the button.
    // AutoSetting binds this one, by the path btnPurchase/lblSale, to show the old price.
    AddLabel(purchase, "lblSale", {0.0f, 60.0f, 0.0f}, 160, 36);
    AddButton(offer, "btnClose", "btn_close", {240.0f, 300.0f, 0.0f}, 70, 70);
    AddLabel<TweLabel>(AddButton(offer, "btnShowGameScene", "btn_board", {0.0f, -485.6f, 0.0f}, 260, 70),
                       "lbl", {}, 240, 50);
    engine::GameObject* ruby = Node(offer, "ObjRuby", {0.0f, 230.0f, 0.0f});
    AddButton(ruby, "btnRubyPlus", "btn_plus", {110.0f, 0.0f, 0.0f}, 50, 50);
    AddLabel(ruby, "lblCount", {}, 160, 40);
    engine::GameObject* group = Node(offer, "groupAD", {0.0f, -200.0f, 0.0f});
    // Pass 1 builds ad1 at x -120 and pass 2 builds ad2 at x 120. The icon hangs under the label
    // in ad1 but under the button in ad2, and both the lookup paths and the way SetADInfo hides
    // the labels depend on that difference.
    for (int i = 1; i <= 2; ++i) {
        engine::GameObject* ad = Node(group, i == 1 ? "ad1" : "ad2", {i == 1 ? -120.0f : 120.0f, 0.0f, 0.0f});
        engine::GameObject* button = AddButton(ad, "btnAd", "btn_ad", {}, 200, 90);
        auto* name = AddLabel<TweLabel>(button, "btnName", {}, 180, 40);
        if (i == 1)
            AddSprite(name->gameObject(), "icon", "img_btn_ads", {-60.0f, 0.0f, 0.0f}, 40, 40);
        else
            AddSprite(button, "icon", "img_btn_ads_x2", {-60.0f, 0.0f, 0.0f}, 40, 40);
        AddLabel<TweLabel>(button, "coolTime", {}, 180, 40);
    }
    engine::GameObject* board = Node(root, "GameView");
    AddLabel<TweLabel>(AddButton(board, "btnBackMovePopup", "btn_board", {0.0f, -485.6f, 0.0f}, 260, 70),
                       "lbl", {}, 240, 50);
    engine::GameObject* use = Node(root, "UseItem");
    AddButton(use, "Touch", "touch_area", {}, 640, 900);
    AddButton(use, "btnUseItem", "btn_green", {0.0f, -485.6f, 0.0f}, 260, 70);
}

// Gives null both when the path leads nowhere and when the object lacks the component, so a
// missing node becomes an empty reference instead of a crash at setup.
template <class T>
T* Get(engine::GameObject* root, const char* path) {
    engine::GameObject* object = root->Find(path);
    return object ? object->GetComponent<T>() : nullptr;
}

// Like the four helpers after it, this does nothing on an empty reference, so callers can update
// widgets without checking that the layout has them.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* node = object.get()) node->SetActive(active);
}

// Switches the widget's whole object, so its children go with it: hiding a button hides its label
// too.
template <class W>
void SetShown(const engine::Ref<W>& widget, bool shown) {
    if (W* w = widget.get()) w->gameObject()->SetActive(shown);
}

void SetText(const engine::Ref<engine::ui::Label>& label, std::string text) {
    if (engine::ui::Label* l = label.get()) l->SetText(std::move(text));
}

void SetTextId(const engine::Ref<TweLabel>& label, int id) {
    if (TweLabel* l = label.get()) l->SetLocalizedString(id);
}

void SetButtonEnabled(const engine::Ref<eui::Button>& button, bool enabled) {
    if (eui::Button* b = button.get()) b->SetIsEnabled(enabled);
}

void SetSprite(const engine::Ref<eui::Sprite>& sprite, const char* name) {
    if (eui::Sprite* s = sprite.get()) s->SetSpriteName(name);
}

// Without player data the balance counts as 0, so a price above zero sends OnClickPurchase to the
// ruby shop rather than to the server.
int RubyBalance() {
    return LocalData::playerData ? LocalData::playerData->rubyAmount() : 0;
}

}  // namespace

// Both conditions must hold: the single-scene debug mode is on and the target server is not the
// real one. Open copies the result to _rubyFree, which skips the payment.
bool IngameMissionItemPopup::IsDeveloperFree() {
    return DebugManager::IsOnlyOneSceneIngame() && BuildSetting::instance().targetServer != SERVER::real;
}

// The tree is built only if "ItemBuyPopup" is not there yet, so a ready-made layout or a second
// call does not get a duplicate. This has to come first, because the lookups and button bindings
// below go by path.
void IngameMissionItemPopup::AutoSetting() {
    engine::GameObject* root = gameObject();
    if (!root->Find("ItemBuyPopup")) BuildTree(root);
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::PopupIngameMissionItem;
    _objItemBuyScene = root->Find("ItemBuyPopup");
    _objShowGameScene = root->Find("GameView");
    _objUseItemScene = root->Find("UseItem");
    _title = Get<TweLabel>(root, "ItemBuyPopup/title");
    _oneItem = root->Find("ItemBuyPopup/FinishType/FailedOneImage");
    _spOneSprite = Get<eui::Sprite>(root, "ItemBuyPopup/FinishType/FailedOneImage/spIcon");
    _lblOneDesc = Get<eui::Label>(root, "ItemBuyPopup/FinishType/FailedOneImage/lblDesc");
    _btnPurchase = BindButton(this, "ItemBuyPopup/btnPurchase", &IngameMissionItemPopup::OnClickPurchase);
    _btnClose = BindButton(this, "ItemBuyPopup/btnClose", &IngameMissionItemPopup::OnClickClose);
    _btnShowGamePopup =
        BindButton(this, "ItemBuyPopup/btnShowGameScene", &IngameMissionItemPopup::OnClickShowGameScene);
    _tweLblShowGamePopup = Get<TweLabel>(root, "ItemBuyPopup/btnShowGameScene/lbl");
    _btnBackMovePopup =
        BindButton(this, "GameView/btnBackMovePopup", &IngameMissionItemPopup::OnClickShowPopup);
    _tweLblBackMovePopup = Get<TweLabel>(root, "GameView/btnBackMovePopup/lbl");
    _btnRubyShowPopup =
        BindButton(this, "ItemBuyPopup/ObjRuby/btnRubyPlus", &IngameMissionItemPopup::OnOpenRubyShopPopup);
    _spRuby = Get<eui::Sprite>(root, "ItemBuyPopup/btnPurchase/panel/spRuby");
    _lblPurchase = Get<eui::Label>(root, "ItemBuyPopup/btnPurchase/panel/lblPruchase");
    _spSale = Get<eui::Sprite>(root, "ItemBuyPopup/btnPurchase/spSale");
    _lblSaleCount = Get<eui::Label>(root, "ItemBuyPopup/btnPurchase/lblSale");
    _btnAd1 = BindButton(this, "ItemBuyPopup/groupAD/ad1/btnAd", &IngameMissionItemPopup::OnClickADShow);
    // The second ad button shows the double reward's look; no action is bound to it.
    _btnAd2 = Get<eui::Button>(root, "ItemBuyPopup/groupAD/ad2/btnAd");
    _spriteAd1 = Get<eui::Sprite>(root, "ItemBuyPopup/groupAD/ad1/btnAd/btnName/icon");
    _spriteAd2 = Get<eui::Sprite>(root, "ItemBuyPopup/groupAD/ad2/btnAd/icon");
    _lblAd1 = Get<TweLabel>(root, "ItemBuyPopup/groupAD/ad1/btnAd/btnName");
    _lblAd2 = Get<TweLabel>(root, "ItemBuyPopup/groupAD/ad2/btnAd/btnName");
    _lblCoolTime1 = Get<TweLabel>(root, "ItemBuyPopup/groupAD/ad1/btnAd/coolTime");
    _lblCoolTime2 = Get<TweLabel>(root, "ItemBuyPopup/groupAD/ad2/btnAd/coolTime");
    _lblMyRubyCount = Get<eui::Label>(root, "ItemBuyPopup/ObjRuby/lblCount");
    groupAd = root->Find("ItemBuyPopup/groupAD");
    spriteBg = Get<eui::Sprite>(root, "ItemBuyPopup/Back_Panel/Background");
    _btnUseItem =
        BindButton(this, "UseItem/btnUseItem", &IngameMissionItemPopup::OnClickItemActivateAndFinish);
    BindButton(this, "UseItem/Touch", &IngameMissionItemPopup::OnTouchView);
}

// ---- Life cycle ----

void IngameMissionItemPopup::OnEnable() {
    // Listeners live only while the view is enabled. Clearing _labybugPopup here lets a later Hide
    // start the fail acting again after the view has come back from the crown warning.
    Subscribe(true);
    _labybugPopup = false;
}

// The timer callback holds a bare this, so it is cancelled here and cannot run on a disabled or
// destroyed view. A _timeCheck of 0 means no timer is pending.
void IngameMissionItemPopup::OnDisable() {
    if (StageManager* manager = StageManager::PeekInstance())
        if (IngameFrontNode* hud = manager->GetIngameFrontNode()) hud->FinishStageItemPopup();
    Subscribe(false);
    if (_timeCheck != 0) CancelInvoke(_timeCheck);
    _timeCheck = 0;
}

// Repeated calls with the same value return at once, so a listener is not added twice. The two
// lists must stay in step: an event added above but not removed below would still reach the view
// after it is disabled.
void IngameMissionItemPopup::Subscribe(bool on) {
    if (on == _subscribed) return;
    _subscribed = on;
    using Self = IngameMissionItemPopup;
    if (on) {
        Messenger::AddListener(MessengerEvent::RefreshRubyAmount, this, &Self::RefreshRuby);
        Messenger::AddListener(MessengerEvent::RefreshPrice, this, &Self::SetRubyButtonUI);
        Messenger::AddListener(MessengerEvent::ADRefresh, this, &Self::SetRefreshAd);
        Messenger::AddListener(MessengerEvent::StartShowAD, this, &Self::StartADEvent);
        Messenger::AddListener(MessengerEvent::EndShowAD, this, &Self::EndADEvent);
    } else {
        Messenger::RemoveListener(MessengerEvent::RefreshRubyAmount, this, &Self::RefreshRuby);
        Messenger::RemoveListener(MessengerEvent::RefreshPrice, this, &Self::SetRubyButtonUI);
        Messenger::RemoveListener(MessengerEvent::ADRefresh, this, &Self::SetRefreshAd);
        Messenger::RemoveListener(MessengerEvent::StartShowAD, this, &Self::StartADEvent);
        Messenger::RemoveListener(MessengerEvent::EndShowAD, this, &Self::EndADEvent);
    }
}

// Handles two kinds of showing. A fresh one ends by calling Open; one that returns from the crown
// warning skips Open, so the price data, the visible state and _answer stay as they were when the
// warning took over.
void IngameMissionItemPopup::Show(const VIEW_OPTIONS& showOptions) {
    // The flag is read and cleared together, so it marks just one showing as a return and the next
    // one is fresh again.
    const bool back = _returnFromCrown;
    _returnFromCrown = false;
    // Starting as true on a return makes Open refuse the call even if something else invokes it
    // during that showing.
    _openedThisShow = back;
    UIPnlView::Show(showOptions);
    isShowAD = false;
    if (StageManager* manager = StageManager::PeekInstance()) manager->SetShowMissionFailItem(true);
    PlayShowEffects();
    SetADInfo();
    SetRefreshAd();
    // A timer left from an earlier Show is cancelled first; otherwise two chains would run and
    // _timeCheck would know only the newer one.
    if (_timeCheck != 0) CancelInvoke(_timeCheck);
    _timeCheck = 0;
    // Runs once by hand because the first timer tick comes only after kAdTimerInterval, and the
    // cooldown text should be right from the start.
    UpdateTime();
    ScheduleTimeCheck();
    // The HUD opens the offer for the reserved failure; a showing that comes back from the crown
    // warning keeps it as it was.
    if (!back)
        if (StageManager* manager = StageManager::PeekInstance()) Open(manager->GetReservedFinishGame());
}

// Restarts the two effects of the offer. The old ones are removed first, so showing the view again
// does not stack a second copy. Without an EffectManager nothing is touched.
void IngameMissionItemPopup::PlayShowEffects() {
    EffectManager* effects = EffectManager::PeekInstance();
    if (!effects) return;
    engine::GameObject* offer = _objItemBuyScene.get();
    engine::GameObject* back = offer ? offer->Find("Back_Panel") : nullptr;
    // The loop runs over pointers to the members, so the reset empties the members themselves and
    // not local copies.
    for (engine::Ref<EffectControl>* effect : {&_rewardBackEffect, &_coinEffect}) {
        if (EffectControl* control = effect->get()) EffectManager::RemoveEffect(control);
        *effect = {};
    }
    // The order is one above the panel that draws the background: with that panel at 10 the effect
    // gets 11 and appears in front of it.
    if (offer)
        _rewardBackEffect = engine::Ref<EffectControl>(
            effects->PlayPoolEffect(EffectType::fx_buy_5Turns_popup, offer, {0.0f, 115.0f, 0.0f}, "UI",
                                    PanelOrderOf(back) + 1, false, false));
    // In the tree made by BuildTree the icon is not below Back_Panel, so its order is looked up on
    // its own path: the nearest panel at or above it, plus one, or 1 when there is none.
    if (eui::Sprite* icon = _spOneSprite.get())
        _coinEffect = engine::Ref<EffectControl>(effects->PlayPoolEffect(
            EffectType::fx_buy_5Turns_popup_5, icon->gameObject(), {0.0f, 0.0f, -1.0f}, "UI",
            PanelOrderOf(icon->gameObject()) + 1, false, false));
}

void IngameMissionItemPopup::SetShowButtonsEnabled(bool enabled) {
    for (const engine::Ref<eui::Button>* button : {&_btnPurchase, &_btnClose, &_btnShowGamePopup})
        if (eui::Button* b = button->get()) b->SetEnabled(enabled);
}

engine::Routine IngameMissionItemPopup::ShowAnimation() {
    // The offer takes no press until its pop-in has ended.
    SetShowButtonsEnabled(false);
    // From here until OnCompleteShowAction the view counts as animating; that call must be
    // reached, since it also gives the three buttons back.
    SetIsPlayAnimation(true);
    PlayTweenAnimation(static_cast<int>(UITweenGroup::SHOW), true);
    engine::anim::Animator* animator = GetComponent<engine::anim::Animator>();
    // Fires the pop-in and lets a frame pass so the animator can react to the trigger. Without an
    // animator the routine still waits the one frame below and then completes.
    if (animator) {
        animator->SetTrigger(kShowTrigger);
        co_await engine::WaitFrame{};
    }
    co_await engine::WaitFrame{};
    // All three tests are needed. Right after SetTrigger the animator is still in Idle, so a test
    // of the state alone would end the wait before the pop-in began; the pending trigger and the
    // transition cover that gap.
    while (animator && (animator->IsTriggerSet(kShowTrigger) || animator->IsInTransition(0) ||
                        animator->GetCurrentAnimatorStateInfo(0).IsName(kShowState)))
        co_await engine::WaitFrame{};
    OnCompleteShowAction();
}

// The order matters: the base call and SetShowButtonsEnabled turn buttons on, then SetRubyButtonUI
// and SetADInfo may turn some off again, for example the purchase button when no price row was
// found.
void IngameMissionItemPopup::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    SetShowButtonsEnabled(true);
    // The view's end of animation enables every button: the price and the ads say again which
    // of theirs take a press.
    if (_savedFinishType == ReservedFinishType::FailedTurnOver) SetRubyButtonUI();
    SetADInfo();
    // The delayed call keeps a reference and looks it up again when it fires, because the view may
    // be gone after kBubbleDelay.
    const engine::Ref<IngameMissionItemPopup> self(this);
    Invoke(kBubbleDelay, [self] {
        if (IngameMissionItemPopup* popup = self.get()) popup->SetBubbleEffect();
    });
}

// Runs some time after the pop-in, so it checks again that the view is still active; an offer
// closed in the meantime gets no bubble. An earlier bubble is removed before the new one starts.
void IngameMissionItemPopup::SetBubbleEffect() {
    EffectManager* effects = EffectManager::PeekInstance();
    engine::GameObject* offer = _objItemBuyScene.get();
    if (!effects || !offer || !gameObject()->activeInHierarchy()) return;
    if (EffectControl* old = _popupBubble.get()) EffectManager::RemoveEffect(old);
    _popupBubble = engine::Ref<EffectControl>(effects->PlayPoolEffect(
        EffectType::popup_small, offer, {}, "UI", PanelOrderOf(offer->Find("Back_Panel")) + 1, false, false));
}

// Clears the effects, tells the stage that the offer is no longer shown, hides the view and only
// then decides about the failure.
void IngameMissionItemPopup::Hide() {
    ClearEffect();
    StageManager* manager = StageManager::PeekInstance();
    if (manager) manager->SetShowMissionFailItem(false);
    UIPnlView::Hide();
    // The fail acting is skipped when a continue was granted, which sets _notDoMissionFailActing,
    // or when the crown warning takes over and will settle the outcome itself. In the remaining
    // case hiding the offer means declining it.
    if (!manager || _notDoMissionFailActing || _labybugPopup) return;
    manager->DoMissionFailActing();
}

// ---- Opening ----

void IngameMissionItemPopup::Open(ReservedFinishType finishType) {
    // Lets one call through per showing. A second call would otherwise clear _answer and
    // _notDoMissionFailActing in the middle of an offer, and a continue already granted could end
    // in the fail acting.
    if (_openedThisShow) return;
    _openedThisShow = true;
    _notDoMissionFailActing = false;
    _rubyFree = false;
    _answer.clear();
    RefreshRuby();
    // Stored before the early return below, since OnCompleteShowAction, OnClickPurchase and
    // AfterMissionItemPurchase test it to tell whether this failure has an offer.
    _savedFinishType = finishType;
    SetTextId(_tweLblShowGamePopup, kShowBoardText);
    SetTextId(_tweLblBackMovePopup, kBackText);
    if (finishType != ReservedFinishType::FailedTurnOver) {
        // No offer for this failure: the view goes at once and the fail acting starts.
        if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::PopupIngameMissionItem);
        return;
    }
    SetActive(_oneItem, true);
    SetTextId(_title, kTitleText);
    SetSprite(_spOneSprite, kItemSprite);
    SetText(_lblOneDesc, LocalizedString::GetString(std::to_string(kItemText)));
    // The price is loaded before SetRubyButtonUI draws it; that method also uses a non-empty
    // _savedItemCode as the sign that a row was found.
    SavePriceData(kItemCode);
    ChangeState(VisibleState::NormalPopup);
    // Set before the button is drawn, because a free offer hides the price and enables the button
    // even without a price row.
    _rubyFree = IsDeveloperFree();
    SetRubyButtonUI();
}

// Each state except Max shows exactly one of the three scenes and switches the other two off. The
// scenes are set explicitly in each case, so a state can be entered from any other.
void IngameMissionItemPopup::ChangeState(VisibleState state) {
    _visibleState = state;
    switch (state) {
        case VisibleState::NormalPopup:
            SetActive(_objItemBuyScene, true);
            SetActive(_objShowGameScene, false);
            SetActive(_objUseItemScene, false);
            return;
        case VisibleState::ShowBackground:
        case VisibleState::LostWaiter:
            SetActive(_objItemBuyScene, false);
            SetActive(_objShowGameScene, true);
            SetActive(_objUseItemScene, false);
            // LostWaiter shows the same board scene as ShowBackground but without the button that
            // leads back to the offer, and it leaves the dimmed area alone.
            SetShown(_btnBackMovePopup, state == VisibleState::ShowBackground);
            if (state == VisibleState::ShowBackground)
                if (UIManager* views = UIManager::PeekInstance())
                    if (UIDimmedArea* dim = views->GetDimmedArea())
                        dim->OnFade(0.78431374f, 0.19607843f, 0.3f);
            return;
        case VisibleState::ActivateItem:
            SetActive(_objItemBuyScene, false);
            SetActive(_objShowGameScene, false);
            SetActive(_objUseItemScene, true);
            // The use button starts off even though PlaceCrossItem sets a first cross by itself;
            // OnTouchView turns it on once the player has picked a usable spot.
            SetButtonEnabled(_btnUseItem, false);
            if (StageManager* manager = StageManager::PeekInstance())
                if (IngameFrontNode* hud = manager->GetIngameFrontNode()) hud->HideStageItemNode();
            return;
        case VisibleState::Max:
            return;
    }
}

// ---- Price ----

void IngameMissionItemPopup::SavePriceData(const std::string& itemCode) {
    const P_Price* row = LocalData::GetPriceItem(kPriceCategory, itemCode, 1);
    if (!row) return;
    _savedItemPrice = row->price;
    _savedOriPrice = row->original_price;
    _savedItemCode = itemCode;
    _savedPriceType = row->price_type;
}

// A remaining time of exactly 0 still counts as a running sale; a missing price time does not.
bool IngameMissionItemPopup::IsSaleRunning() const {
    const PriceTime* sale = LocalData::GetPriceTime(kPriceCategory);
    return sale && sale->GetLeftTime() >= 0;
}

bool IngameMissionItemPopup::saleShown() const {
    return _spSale && _spSale->gameObject()->activeSelf();
}

// An empty result can mean a hidden or missing label as well as one without text. The test looks
// at the label's own active flag, not its parents, so the text is still reported while the whole
// offer scene is switched off.
std::string IngameMissionItemPopup::priceLabel() const {
    const eui::Label* label = _lblPurchase.get();
    return label && label->gameObject()->activeSelf() ? label->text() : std::string();
}

std::string IngameMissionItemPopup::salePriceLabel() const {
    const eui::Label* label = _lblSaleCount.get();
    return label && label->gameObject()->activeSelf() ? label->text() : std::string();
}

bool IngameMissionItemPopup::purchaseEnabled() const {
    return _btnPurchase && _btnPurchase->isEnabled();
}

bool IngameMissionItemPopup::adGroupShown() const {
    return groupAd && groupAd->activeSelf();
}

// Also the listener for RefreshPrice, so it first reads the row again: a price that changed while
// the offer is up reaches both the label and the amount sent by OnClickPurchase.
void IngameMissionItemPopup::SetRubyButtonUI() {
    if (!_savedItemCode.empty()) SavePriceData(_savedItemCode);
    // Without a price row there is nothing to buy: the button is off (the ad and the decline
    // still work).
    SetButtonEnabled(_btnPurchase, !_savedItemCode.empty() || _rubyFree);
    bool sale = false;
    // With no row, or when the offer is free, there is no amount to show, so the ruby icon and the
    // price label go away and sale stays false.
    if (_savedItemCode.empty() || _rubyFree) {
        SetShown(_spRuby, false);
        SetShown(_lblPurchase, false);
    } else {
        SetShown(_spRuby, true);
        SetShown(_lblPurchase, true);
        // The label shows what is charged; the old price only beside a running sale.
        SetText(_lblPurchase, Util::GetCommaNumber(_savedItemPrice));
        // Three things make a sale: it is running, an old price exists, and it differs from the
        // current one. With a price of 20 and an old price of 30 the button shows 20 and the sale
        // label 30; with an old price of 0 or 20 the sale mark is hidden.
        sale = IsSaleRunning() && _savedOriPrice != 0 && _savedOriPrice != _savedItemPrice;
    }
    SetShown(_spSale, sale);
    SetShown(_lblSaleCount, sale);
    if (sale) SetText(_lblSaleCount, std::to_string(_savedOriPrice));
    SetButtonEnabled(_btnRubyShowPopup, true);
}

// Called by Open for the first value and by the RefreshRubyAmount event afterwards, so the count
// follows a change in the balance while the offer is up.
void IngameMissionItemPopup::RefreshRuby() {
    SetText(_lblMyRubyCount, Util::GetCommaNumber(RubyBalance()));
}

// ---- Ads ----

void IngameMissionItemPopup::SetADInfo() {
    const ADData* ads = LocalData::adData.get();
    // The ad is ready when no cooldown is left, 0 included. Missing ad data also counts as ready
    // here, but SetRefreshAd hides the whole ad group in that case.
    const bool ready = !ads || ads->GetADLeftTime(ADType::CONTINUE_AD_REWARD) <= 0;
    SetButtonEnabled(_btnAd1, ready);
    SetButtonEnabled(_btnAd2, ready);
    SetSprite(_spriteAd1, ready ? "img_btn_ads" : "img_btn_ads_off");
    SetSprite(_spriteAd2, ready ? "img_btn_ads_x2" : "img_btn_ads_offx2");
    // The first ad button's icon sits under its label, so the label stays and only its text goes.
    SetTextId(_lblAd1, kAdText);
    if (!ready)
        if (TweLabel* label = _lblAd1.get()) label->SetText("");
    // The second label can be hidden as a whole, because its icon hangs on the button and stays
    // visible.
    SetShown(_lblAd2, ready);
    if (ready) SetTextId(_lblAd2, kAdText);
    // The cooldown labels show exactly when the ad is not ready; their text comes from UpdateTime.
    SetShown(_lblCoolTime1, !ready);
    SetShown(_lblCoolTime2, !ready);
}

// Shows the ad group only if there is ad data, this use is switched on and its count check passes.
// The rest of the offer then moves to the matching layout, so position, button and background
// changes belong together.
void IngameMissionItemPopup::SetRefreshAd() {
    const ADData* ads = LocalData::adData.get();
    const bool shown = ads && ads->isUseAdCheck(ADUseName(ADUse::CONTINUE_AD_USE)) &&
                       ads->isEnableAdCheck(ADMaxCount::CONTINUE_COUNT);
    SetActive(groupAd, shown);
    if (_btnPurchase) _btnPurchase->gameObject()->SetLocalPosition(shown ? purchaseBtn_ori : purchaseBtn_new);
    // Both board buttons get the same position, so the button that opens the board view and the
    // one that leaves it sit in the same place on screen.
    for (eui::Button* button : {_btnShowGamePopup.get(), _btnBackMovePopup.get()})
        if (button) button->gameObject()->SetLocalPosition(shown ? gameViewPos_ori : gameViewPos_new);
    if (eui::Sprite* background = spriteBg.get()) background->SetHeight(shown ? bgHeight_ori : bgHeight_new);
}

// Each tick schedules the next, so the chain runs until OnDisable or a new Show cancels it.
// _timeCheck is set to 0 first because the handle that has just fired must not be cancelled later.
void IngameMissionItemPopup::ScheduleTimeCheck() {
    _timeCheck = Invoke(kAdTimerInterval, [this] {
        _timeCheck = 0;
        UpdateTime();
        ScheduleTimeCheck();
    });
}

// Compares the remaining time with isAdCoolTime, so SetADInfo runs only when the cooldown starts
// or ends. With 2 seconds left and the flag off, the flag and buttons change and the text is
// written; at 1 only the text changes; at 0 the flag clears and the buttons come back.
void IngameMissionItemPopup::UpdateTime() {
    const ADData* ads = LocalData::adData.get();
    const int64_t left = ads ? ads->GetADLeftTime(ADType::CONTINUE_AD_REWARD) : 0;
    if (left > 0) {
        if (!isAdCoolTime) {
            isAdCoolTime = true;
            SetADInfo();
        }
        const std::string text = Util::GetTimeString(left);
        for (const auto& label : {_lblCoolTime1, _lblCoolTime2})
            if (TweLabel* l = label.get()) l->SetText(text);
    } else if (isAdCoolTime) {
        isAdCoolTime = false;
        SetADInfo();
    }
}

// The click sound comes before the checks, so a press is heard even when no ad is loaded or one is
// already under way.
void IngameMissionItemPopup::OnClickADShow() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    if (isShowAD || !ADManager::IsRewardADLoad()) return;
    // Set before the request goes out. Until it is cleared it blocks a second ad, a purchase, the
    // close button, the back key and the board view.
    isShowAD = true;
    _answer = "ad";
    // A refused request ends the ad flow, so that the offer can be declined again.
    const engine::Ref<IngameMissionItemPopup> self(this);
    // The reply handler here deals only with an error. The go-ahead is handled by StartADEvent,
    // which listens for StartShowAD.
    NetworkConnector::GetInstance()->StartAD(ADType::CONTINUE_AD_REWARD, ADMaxCount::CONTINUE_COUNT,
                                             ADUse::CONTINUE_AD_USE,
                                             [self](const std::string& name, const std::string&) {
                                                 IngameMissionItemPopup* popup = self.get();
                                                 if (popup && name == ToC_ERROR::kName)
                                                     popup->isShowAD = false;
                                             });
}

// A refusal releases the ad lock and shows a notice, leaving the offer open. Otherwise the ad
// starts, and its callback holds a reference because the view may be gone when the ad ends.
void IngameMissionItemPopup::StartADEvent(bool allowed) {
    if (!allowed) {
        isShowAD = false;
        PopupManager::OpenCommonPopup("", "6508", {{"MOVE_TO", "HEAD"}}, "Close", nullptr);
        return;
    }
    const engine::Ref<IngameMissionItemPopup> self(this);
    ADManager::RewardADShow([self](bool isReward, const std::string& network) {
        if (IngameMissionItemPopup* popup = self.get()) popup->ADRewardCallback(isReward, network);
    });
}

void IngameMissionItemPopup::ADRewardCallback(bool isReward, const std::string& adNetworkName) {
    // The next ad is requested half a second later whatever the result, since OnClickADShow
    // accepts a press only when one is loaded. The call captures nothing, so it does not depend on
    // the view's data.
    Invoke(0.5f, [] { ADManager::RewardLoad(); });
    // An ad that ended without a reward just releases the lock, and the player can try again or
    // decline. With a reward the lock stays on until EndAD has been answered.
    if (!isReward) {
        isShowAD = false;
        return;
    }
    const engine::Ref<IngameMissionItemPopup> self(this);
    NetworkConnector::GetInstance()->EndAD(ADType::CONTINUE_AD_REWARD, adNetworkName,
                                           [self](const std::string& name, const std::string&) {
                                               IngameMissionItemPopup* popup = self.get();
                                               if (popup && name == ToC_ERROR::kName)
                                                   popup->EndADEvent(false);
                                           });
}

// Reached from the EndShowAD event with the server's decision, and from ADRewardCallback with
// false when the request fails. After an accepted ad isShowAD stays set until the next Show, so
// close and back remain blocked.
void IngameMissionItemPopup::EndADEvent(bool accepted) {
    LocalData::currBuyData.reset();
    if (!accepted) {
        isShowAD = false;
        SetActive(_objUseItemScene, false);
        SetActive(_objItemBuyScene, true);
        SetActive(_objShowGameScene, true);
        return;
    }
    GrantContinue(kAdMoves, "ad");
}

// ---- Buying ----

void IngameMissionItemPopup::OnClickPurchase() {
    // Buying is refused during an ad flow, so one offer cannot be paid for in two ways at once,
    // and for a failure that has no offer.
    if (isShowAD || _savedFinishType != ReservedFinishType::FailedTurnOver) return;
    // A free offer sends no request: it calls the reply handler directly, and _rubyFree alone
    // decides the grant there.
    if (_rubyFree) {
        _answer = "buy";
        CallbackBuyItem("", "");
        return;
    }
    if (_savedItemCode.empty()) return;
    _answer = "buy";
    // A balance equal to the price is enough: with a price of 30, 30 rubies go on to the server
    // and 29 open the ruby shop while the offer stays as it is.
    if (RubyBalance() < _savedItemPrice) {
        SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
        OnOpenRubyShopPopup();
        return;
    }
    SoundManager::PlayEffectSound(EffectSound::sound_ui_continue);
    // Switching the scenes directly takes the purchase button away while the reply is pending, so
    // a second press cannot buy again. _visibleState is left at NormalPopup, which makes
    // OnTouchView and OnClickItemActivateAndFinish ignore presses on the scene now shown.
    SetActive(_objUseItemScene, true);
    SetActive(_objItemBuyScene, false);
    SetActive(_objShowGameScene, false);
    const engine::Ref<IngameMissionItemPopup> self(this);
    NetworkConnector::GetInstance()->SendBuyItem(std::to_string(_savedItemPrice), _savedPriceType,
                                                 _savedItemCode, 1,
                                                 [self](const std::string& name, const std::string& result) {
                                                     if (IngameMissionItemPopup* popup = self.get())
                                                         popup->CallbackBuyItem(name, result);
                                                 });
}

// Sorts the reply into three outcomes: an error brings the offer back, a free offer or buy_flag 1
// grants the continue, and anything else redraws the price and returns to the offer.
void IngameMissionItemPopup::CallbackBuyItem(const std::string& packetName, const std::string& result) {
    LocalData::currBuyData.reset();
    if (packetName == "ToC_ERROR") {
        SetActive(_objUseItemScene, false);
        SetActive(_objItemBuyScene, true);
        SetActive(_objShowGameScene, true);
        return;
    }
    ToC_BUY_ITEM reply;
    // The reply is parsed only when the packet name fits, and buy_flag is read only after parsing
    // succeeded, so a strange or broken reply counts as not bought.
    const bool parsed = packetName == ToC_BUY_ITEM::kName && ParseReply(result, reply);
    if (_rubyFree || (parsed && reply.buy_flag == 1)) {
        GrantContinue(kBuyMoves, _rubyFree ? "free" : "buy");
        return;
    }
    SetRubyButtonUI();
    SetActive(_objUseItemScene, false);
    SetActive(_objItemBuyScene, true);
    SetActive(_objShowGameScene, false);
}

// The one place where purchase, free offer and ad come together. _notDoMissionFailActing is set
// during the grant, so a second reply for the same offer returns here and does not add moves
// twice.
void IngameMissionItemPopup::GrantContinue(int moves, const char* via) {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager || _notDoMissionFailActing) return;
    if (engine::Trace::Enabled())
        engine::Trace::Event("stage.continue", {{"item", _savedItemCode}, {"moves", moves}, {"via", via}});
    AfterMissionItemPurchase(true, moves);
    if (IngameFrontNode* hud = manager->GetIngameFrontNode())
        hud->BigCatState(CatNode::CatEmotionType::CatEmotionType_Normal);
    // Counts the continue for the stage and for the player. An ad continue is recorded under the
    // same item code as a purchase, because Open stored that code; without a price row the
    // player's record is skipped.
    manager->AddCountContinueItem();
    if (LocalData::playerData && !_savedItemCode.empty())
        LocalData::playerData->AddUsedContinueItem(_savedItemCode);
}

void IngameMissionItemPopup::AfterMissionItemPurchase(bool isSuccess, int addTurnCount) {
    StageManager* manager = StageManager::PeekInstance();
    if (!isSuccess || !manager) return;
    // Lifts the reserved failure before play resumes, in both the extra-moves and the balance
    // case.
    manager->ReserveFinishGame(ReservedFinishType::FinishNone);
    // Balance stages give a cross instead of moves, so addTurnCount has no effect there. The view
    // stays open until the player has used the cross.
    if (manager->GetStageInfo().GetGameMode() == GameMode::GAMEMODE_BALANCE) {
        PlaceCrossItem();
        return;
    }
    if (_savedFinishType != ReservedFinishType::FailedTurnOver) return;
    // Must come before HidePanel at the end; otherwise Hide would take the closing view for a
    // decline and start the fail acting just after the moves were granted.
    _notDoMissionFailActing = true;
    _saveMissionItem = MissionItemType::MissionItemType_AddTurn;
    if (UIManager* views = UIManager::PeekInstance()) views->ReturnBackDimmedArea(true);
    manager->MissionItemStartState({});
    // The action has to run before EndMissionItem, which asks the move counter whether it is still
    // adding moves to choose the next game state.
    ActionMissionItem(MissionItemType::MissionItemType_AddTurn, addTurnCount);
    EndMissionItem(MissionItemType::MissionItemType_AddTurn);
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::PopupIngameMissionItem);
}

// Applies the item to the running phase and does nothing without one. CrossDestroy clears cells,
// AddTurn adds moves, and other types, such as the BalanceClear passed by PlaceCrossItem, return
// without a change.
void IngameMissionItemPopup::ActionMissionItem(MissionItemType type, int addTurnCount) {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager || !manager->GetCurPhaseState()) return;
    if (type == MissionItemType::MissionItemType_CrossDestroy) {
        ClearCrossCells();
        return;
    }
    if (type != MissionItemType::MissionItemType_AddTurn) return;
    IngameFrontNode* hud = manager->GetIngameFrontNode();
    IngameFrontLimitNode* limit = hud ? hud->limitNode() : nullptr;
    // The move counter brings the moves in one by one and then returns the game to Started;
    // without one they are added at once.
    if (limit)
        limit->AddExtraMoves(addTurnCount);
    else
        manager->GetStageState().AddExtraTurn(addTurnCount);
    SoundManager::PlayEffectSound(EffectSound::sound_item_5turn_plus);
}

// Returns control to the game after an item. The failure's cell is reset to -1, -1, which lies
// outside the board, so the old cause is not kept.
void IngameMissionItemPopup::EndMissionItem(MissionItemType type) {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    manager->SetLastUpdated(true);
    manager->setAfterUseItem(true);
    manager->SetFailCauseCandyMatrix(-1, -1);
    using GameState = StageManager::GameState;
    const bool waits =
        type == MissionItemType::MissionItemType_AddTurn || type == MissionItemType::MissionItemType_AddTime;
    const IngameFrontNode* hud = manager->GetIngameFrontNode();
    const IngameFrontLimitNode* limit = hud ? hud->limitNode() : nullptr;
    // With moves still being counted in, the game waits and the counter sets Started itself. A
    // cross, or moves added without a counter, goes to Started at once.
    manager->SetGameState(waits && limit && limit->IsAddingMoves() ? GameState::WaitForMissionItem
                                                                   : GameState::Started);
}

// ---- Declining and the board view ----

void IngameMissionItemPopup::OnClickClose() {
    // An ad flow on its way keeps the offer: the server may already have granted the ad.
    if (isShowAD) return;
    StageManager* manager = StageManager::PeekInstance();
    // An answer already recorded stays: a player who tried to buy or watch an ad and then closes
    // the offer keeps "buy" or "ad", and only an untouched offer becomes "decline".
    if (_answer.empty()) _answer = "decline";
    const LadyBugCrownData* crown = LocalData::_ladyBugCrown.get();
    // On a stage that counts for the crown the decline is not final yet. Both flags are set before
    // HidePanel, so Hide leaves the fail acting out and the next Show knows it is a return.
    if (manager && crown && crown->IsCurrStageLadyBug(manager->GetStageInfo().GetStageNum())) {
        _labybugPopup = true;
        _returnFromCrown = true;
        UIManager* views = UIManager::PeekInstance();
        if (!views) return;
        views->HidePanel(UI_VIEW::PopupIngameMissionItem);
        // The cast gives null if the view is missing or of another type. Otherwise the warning is
        // told which view to show again when the player backs out.
        auto* warning =
            dynamic_cast<IngameLadybugExitPopup*>(views->GetpnlView(UI_VIEW::IngameLadybugExitPopup));
        if (warning) warning->SetNextUI(UI_VIEW::PopupIngameMissionItem);
        if (!warning || !views->ShowPanel(UI_VIEW::IngameLadybugExitPopup)) {
            // Without the warning the decline goes on as on any other stage.
            _labybugPopup = false;
            _returnFromCrown = false;
            if (manager) manager->DoMissionFailActing();
        }
        return;
    }
    // On other stages hiding is enough: with both flags unset, Hide starts the fail acting itself.
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::PopupIngameMissionItem);
}

// The back key acts as the close button, except while a cross is being placed or an ad flow is
// running, when it does nothing. A granted cross therefore cannot be dropped by accident.
bool IngameMissionItemPopup::CallAndoirdBackKey() {
    if (_visibleState == VisibleState::ActivateItem || isShowAD) return false;
    OnClickClose();
    return false;
}

void IngameMissionItemPopup::OnClickShowGameScene() {
    if (isShowAD) return;
    ChangeState(VisibleState::ShowBackground);
}

// Calls FadeIn by hand because ShowBackground changed the dimmed area with OnFade and the
// NormalPopup state does not touch it.
void IngameMissionItemPopup::OnClickShowPopup() {
    if (UIManager* views = UIManager::PeekInstance())
        if (UIDimmedArea* dim = views->GetDimmedArea()) dim->FadeIn();
    ChangeState(VisibleState::NormalPopup);
}

void IngameMissionItemPopup::OnOpenRubyShopPopup() {
    // Used by the plus button and by a purchase the balance cannot cover. The notice appears when
    // there is no UIManager or ShowPanel reports failure.
    UIManager* views = UIManager::PeekInstance();
    if (views && views->ShowPanel(UI_VIEW::RubyShopPopup)) return;
    // Until the ruby shop is in the game its place is a notice of the shop.
    PopupManager::OpenCommonPopup("501", "522", {{"MOVE_TO", "HEAD"}}, "Close", nullptr);
}

// ---- The cross item of balance stages ----

void IngameMissionItemPopup::PlaceCrossItem() {
    // The continue is granted: no hide from here on starts the fail acting.
    _notDoMissionFailActing = true;
    if (UIManager* views = UIManager::PeekInstance()) views->ReturnBackDimmedArea(true);
    ActionMissionItem(MissionItemType::MissionItemType_BalanceClear, 0);
    ChangeState(VisibleState::ActivateItem);
    // Must be set before the placement below: AllocateMissionItem returns at once for the type
    // None, and CrossCells gives no cells for a type other than CrossDestroy.
    _saveMissionItem = MissionItemType::MissionItemType_CrossDestroy;
    // Negative coordinates ask for the default spot in the middle of the board, so a cross is
    // visible before the first touch.
    AllocateMissionItem(-1, -1);
}

// Moves the cross to the wanted cell and returns true only when it covers at least one usable
// cell. The chosen position is kept in _saveRow and _saveColumn, from which ClearCrossCells later
// works out what to remove.
bool IngameMissionItemPopup::AllocateMissionItem(int row, int column) {
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (_saveMissionItem == MissionItemType::MissionItemType_None || !phase) return false;
    const int first = phase->GetEnableColumnCount();
    const int end = phase->GetEnableColumnMaxCount();
    if (row < 0 || column < 0) {
        // Picks the middle of the enabled area, rounded down. With 9 rows the row is floor(4.5) =
        // 4; with first 2 and end 9 the column is floor(2 + 3.5) = 5.
        row = static_cast<int>(std::floor(phase->GetCandyRowCount() * 0.5f));
        column = static_cast<int>(std::floor(first + (end - first) * 0.5f));
    }
    // The phase may answer with a different cell from the one asked for, so the code below uses
    // the saved cell and not the row and column passed in.
    const CandyMatrix cell = phase->GetPossibleUsingMissionItemMatrix(row, column, _saveMissionItem);
    _saveColumn = cell.column;
    _saveRow = cell.row;
    if (_saveMissionItem != MissionItemType::MissionItemType_CrossDestroy) return false;
    const std::vector<std::pair<int, int>> cells = CrossCells();
    // Stops the pulsing on the whole board before the new cross starts, so pieces of the previous
    // position do not keep moving. This also happens when the new position turns out to have no
    // cells.
    for (int r = 0; r < phase->GetCandyRowCount(); ++r)
        for (int c = 0; c < end; ++c)
            if (Candy* candy = phase->GetCandy(r, c)) candy->StopExpandAnimation();
    // Without usable cells the marker and lights are not moved, and the false result keeps
    // OnTouchView from enabling the use button.
    if (cells.empty()) return false;
    for (const auto& [r, c] : cells)
        if (Candy* candy = phase->GetCandy(r, c)) candy->ExpandAnimation(true, nullptr);
    const engine::Vector3 at = phase->CandyWorldPosition(_saveRow, _saveColumn);
    // The marker is loaded at the first placement and reused later. ClearEffect only switches it
    // off, which is why it is activated again below.
    if (!_skeletonAnimation) {
        engine::GameObject* object = FxPool::LoadSpineObject(kCrossMarker, gameObject());
        auto* marker = object ? object->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
        if (marker && !marker->valid()) marker->Initialize(kCrossMarker);
        _skeletonAnimation = marker;
    }
    if (engine::anim::SkeletonAnimation* marker = _skeletonAnimation.get()) {
        marker->gameObject()->SetActive(true);
        marker->state().SetAnimation(0, "idle", true);
        marker->gameObject()->SetPosition(at);
        if (auto* renderer = marker->gameObject()->GetComponent<engine::anim::MeshRenderer>())
            renderer->sortingOrder = kCrossMarkerOrder;
    }
    EffectManager* effects = EffectManager::GetInstance();
    // The two lights are the same effect, one of them turned by 90 degrees to form the cross.
    // Lights that still exist are just moved, so dragging the cross around does not create new
    // ones.
    for (auto* light : {&_lineDestroyWidthEffect, &_lineDestroyHeightEffect}) {
        if (EffectControl* effect = light->get()) {
            effect->gameObject()->SetPosition(at);
            continue;
        }
        if (!effects) continue;
        *light = effects->PlayPoolEffect(EffectType::ingame_item_fork_idle, gameObject(), at, "",
                                         kCrossLightOrder, true, false);
        if (EffectControl* effect = light->get())
            effect->gameObject()->SetLocalEulerAngles(
                {0.0f, 0.0f, light == &_lineDestroyHeightEffect ? 90.0f : 0.0f});
    }
    if (engine::Trace::Enabled())
        engine::Trace::Event("stage.cross",
                             {{"row", _saveRow}, {"column", _saveColumn}, {"cells", cells.size()}});
    return true;
}

// Lists the column first, centre included, then the row without the centre, so no cell appears
// twice. On a 3 by 3 board with the centre at 1, 1 and all cells usable this gives (0,1), (1,1),
// (2,1), (1,0), (1,2). Highlighting and clearing both use this list, so what pulses is what gets
// removed.
std::vector<std::pair<int, int>> IngameMissionItemPopup::CrossCells() const {
    std::vector<std::pair<int, int>> cells;
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase || _saveMissionItem != MissionItemType::MissionItemType_CrossDestroy) return cells;
    for (int r = 0; r < phase->GetCandyRowCount(); ++r)
        if (phase->IsPossibleUsingMissionItem(r, _saveColumn, _saveMissionItem))
            cells.emplace_back(r, _saveColumn);
    for (int c = phase->GetEnableColumnCount(); c < phase->GetEnableColumnMaxCount(); ++c)
        if (c != _saveColumn && phase->IsPossibleUsingMissionItem(_saveRow, c, _saveMissionItem))
            cells.emplace_back(_saveRow, c);
    return cells;
}

// Turns the touch from screen to UI coordinates and then into a board cell. A touch outside the
// board is ignored and leaves the present cross and button as they are.
void IngameMissionItemPopup::OnTouchView() {
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (_visibleState != VisibleState::ActivateItem || !phase) return;
    const engine::Vector2 ui =
        engine::ui::UIRoot::ScreenToUi(engine::ui::Input::Instance().touchScreenPosition());
    const CandyMatrix cell = phase->CalcMatrix({ui.x, ui.y, 0.0f});
    if (cell.IsNotFound()) return;
    if (AllocateMissionItem(cell.row, cell.column)) SetButtonEnabled(_btnUseItem, true);
}

// The state is tested as well, because the button's own flag can be on while the offer is showing.
bool IngameMissionItemPopup::useItemEnabled() const {
    return _btnUseItem && _btnUseItem->isEnabled() && _visibleState == VisibleState::ActivateItem;
}

engine::anim::SkeletonAnimation* IngameMissionItemPopup::crossMarker() const {
    return _skeletonAnimation.get();
}

// The saved type, row and column decide what is cleared, so they must still be those of the last
// placement. Effects go first, so the marker and lights are off before the pieces are removed;
// Hide clears again and finds the references already empty.
void IngameMissionItemPopup::OnClickItemActivateAndFinish() {
    if (_visibleState != VisibleState::ActivateItem) return;
    ClearEffect();
    ActionMissionItem(_saveMissionItem, 0);
    EndMissionItem(_saveMissionItem);
    _notDoMissionFailActing = true;
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::PopupIngameMissionItem);
}

void IngameMissionItemPopup::ClearCrossCells() {
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) return;
    // The cells are read once before any removal, so the cross is judged on the board as the
    // player saw it.
    const std::vector<std::pair<int, int>> cells = CrossCells();
    // Each piece takes one removal of its own (a layer comes off a locked one), all before
    // anything falls into the row or the column.
    std::vector<engine::Ref<Candy>> pieces;
    // Pieces are collected by reference first, because after a removal the same row and column may
    // hold a different piece. The loop below skips a piece that has gone in the meantime.
    for (const auto& [r, c] : cells)
        if (Candy* candy = phase->GetCandy(r, c)) pieces.emplace_back(candy);
    for (const engine::Ref<Candy>& piece : pieces) {
        if (Candy* candy = piece.get()) {
            candy->StopExpandAnimation();
            candy->ActionRemoveCandy(0, false);
        }
    }
    if (engine::Trace::Enabled())
        engine::Trace::Event("stage.cross.use",
                             {{"row", _saveRow}, {"column", _saveColumn}, {"cells", cells.size()}});
}

// The marker is only switched off so it can be reused, while the pooled effects are removed and
// their references reset. That makes a repeated call harmless and lets the next showing start
// fresh ones.
void IngameMissionItemPopup::ClearEffect() {
    if (engine::anim::SkeletonAnimation* marker = _skeletonAnimation.get())
        marker->gameObject()->SetActive(false);
    for (auto* light : {&_lineDestroyWidthEffect, &_lineDestroyHeightEffect, &_popupBubble,
                        &_rewardBackEffect, &_coinEffect}) {
        if (EffectControl* effect = light->get()) EffectManager::RemoveEffect(effect);
        light->reset();
    }
}
