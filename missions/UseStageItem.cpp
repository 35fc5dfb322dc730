/*
 * Runs the panel on which a player aims a booster at a board cell and confirms its use.
 * ShowBoosterUI picks a starting cell and lights it, taps then pass through OnClickCandy,
 * OnClickPos and SelectCandy to move the aim, and OnClickActivate asks the server to spend the
 * booster. An accepted reply starts the booster's own object, whose finish callback waits for the
 * board to settle before Close. The saved type, row and column carry the aim between these steps,
 * while isStartAnimation locks out taps, cancel and the back key from activation until the panel
 * closes. In a tutorial a target cell narrows the accepted taps, so it must be stored before
 * ShowBoosterUI runs.
 */
#include "missions/UseStageItem.h"

#include <tuple>

#include <nlohmann/json.hpp>

#include "board/IngameMidNode.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/ConstData.h"
#include "core/Util.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tile.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/EffectType.h"
#include "fx/SoundManager.h"
#include "ingame_ui/IngameFrontNode.h"
#include "ingame_ui/IngameTutorialPopup.h"
#include "missions/BrushStageItem.h"
#include "missions/HammerStageItem.h"
#include "missions/IngameStageItemNode.h"
#include "missions/LineStageItem.h"
#include "missions/ShuffleStageItem.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "pieces/BigCandy2x2.h"
#include "pieces/BigMonsterNode.h"
#include "pieces/Candy.h"
#include "shop/ServerLogManager.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

namespace {

// Indexed by the numeric value of StageItemType, in step with _stageItem. Entry 0 is a filler that
// the lookups skip. AutoSetting both creates and finds the booster objects by these names, so a
// changed name or order has to match the enum.
constexpr const char* kItemNames[6] = {
    "", "HammerStageItem", "WidthStageItem", "HeightStageItem", "BrushStageItem", "ShuffleStageItem"};
constexpr int kUseAccepted = 1;
constexpr int kDesignScreenHeight = 1136;
constexpr const char* kFinger = "Icon_finger";
constexpr const char* kDescHand = "Ui_popup_hand";
constexpr const char* kLineAim = "ingame_item_fork_idle";
constexpr float kDescHandStartDelayTime = 0.3f;
constexpr float kDescHandLoopDelayTime = 1.33333f;

// Builds a clickable object whose touch area is exactly width by height, set by hand because the
// collider is told not to follow the widget. The caption lives on a child named "panel", which
// Show looks up by that name to set the text.
engine::ui::Button* MakeButton(engine::GameObject* parent, const char* name, float x, float y, int width,
                               int height) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->SetLocalPosition({x, y, 0.0f});
    auto* widget = object->AddComponent<engine::ui::Widget>();
    widget->SetDimensions(width, height);
    auto* collider = object->AddComponent<engine::ui::BoxCollider>();
    collider->autoFromWidget = false;
    collider->size = {static_cast<float>(width), static_cast<float>(height)};
    engine::GameObject::Create("panel", object)->AddComponent<engine::ui::Label>();
    return object->AddComponent<engine::ui::Button>();
}

// The object is switched off before its component is added, so no booster is visible until
// ShowBoosterUI turns on the chosen one. The extra arguments go to the component, which is how
// LineStageItem serves both the width and the height booster.
template <class T, class... Args>
StageItemBase* MakeItem(engine::GameObject* parent, const char* name, Args... args) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->SetActive(false);
    return object->AddComponent<T>(args...);
}

}  // namespace

// May run more than once, since ShowBoosterUI also calls it when the activate button is not bound
// yet. The tree is built only if "btnActivate" is absent, and a click handler is added only while
// the matching reference is empty, so a repeat call does not make one click act twice.
void UseStageItem::AutoSetting() {
    engine::GameObject* root = gameObject();
    if (!root->Find("btnActivate")) {
        // The panel's tree, built once: activate and cancel under the board, a touch catcher
        // over it, the description and the five booster objects.
        // The shades over the HUD above and below the board: each keeps its edge at the board
        // and grows toward the screen's edge on a taller screen.
        engine::GameObject* shades = engine::GameObject::Create("itemBG", root);
        // 568 is half the design height of 1136. The top shade hangs on its bottom edge at 568 -
        // kShadeHeight, so at its base height its upper edge lies at 568, the edge of the design
        // screen; the bottom shade mirrors this.
        for (const auto& [name, y, pivot] :
             {std::tuple{"bgTop", 568.0f - kShadeHeight, engine::ui::Pivot::Bottom},
              std::tuple{"bgBottom", -568.0f + kShadeHeight, engine::ui::Pivot::Top}}) {
            engine::GameObject* shade = engine::GameObject::Create(name, shades);
            shade->SetLocalPosition({0.0f, y, 0.0f});
            auto* sprite = shade->AddComponent<engine::ui::Sprite>();
            sprite->SetSpriteName("use_item_bg");
            sprite->pivot = pivot;
            sprite->SetDimensions(720, kShadeHeight);
            sprite->SetColor({0.0f, 0.0f, 0.0f, 0.5f});
        }
        engine::GameObject* description = engine::GameObject::Create("spDescription", root);
        description->SetLocalPosition({0.0f, 360.0f, 0.0f});
        description->AddComponent<engine::ui::Label>();
        engine::GameObject::Create("Hand", description);
        MakeButton(root, "Touch", 0.0f, -65.0f, 640, 640);
        MakeButton(root, "btnActivate", 120.0f, -470.0f, 200, 80);
        MakeButton(root, "btnCancel", -120.0f, -470.0f, 200, 80);
        MakeItem<HammerStageItem>(root, kItemNames[1]);
        MakeItem<LineStageItem>(root, kItemNames[2], StageItemType::StageItemType_DestroyWidth);
        MakeItem<LineStageItem>(root, kItemNames[3], StageItemType::StageItemType_DestroyHeight);
        MakeItem<BrushStageItem>(root, kItemNames[4]);
        MakeItem<ShuffleStageItem>(root, kItemNames[5]);
    }
    UIPnlView::AutoSetting();
    // Gives null when the child or its Button is missing; the matching reference then stays empty,
    // and the later methods test for that before using it.
    const auto bind = [root](const char* name) -> engine::ui::Button* {
        engine::GameObject* object = root->Find(name);
        return object ? object->GetComponent<engine::ui::Button>() : nullptr;
    };
    // The handlers reach the panel through a Ref tested at each click, instead of a bare this
    // pointer.
    const engine::Ref<UseStageItem> self(this);
    if (engine::ui::Button* activate = bind("btnActivate"); activate && !_btnActivate) {
        _btnActivate = activate;
        // SetTutorialItemType moves the button to x = 0, so its ordinary x is kept here for
        // ShowBoosterUI to put back. In the tree built above it is 120.
        _posBtnActivate = activate->gameObject()->localPosition().x;
        activate->AddOnClick([self] {
            if (UseStageItem* panel = self.get()) panel->OnClickActivate();
        });
    }
    if (engine::ui::Button* cancel = bind("btnCancel"); cancel && !_btnCancel) {
        _btnCancel = cancel;
        cancel->AddOnClick([self] {
            if (UseStageItem* panel = self.get()) panel->OnClickCloseCandyRePosition();
        });
    }
    if (engine::ui::Button* touch = bind("Touch"); touch && !_btnTouch) {
        _btnTouch = touch;
        touch->AddOnClick([self] {
            if (UseStageItem* panel = self.get()) panel->OnClickCandy();
        });
    }
    if (engine::GameObject* description = root->Find("spDescription"))
        _tweLblDescription = description->GetComponent<engine::ui::Label>();
    for (const auto& [path, sprite, height] : {std::tuple{"itemBG/bgTop", &_spBackGround1, &_nBG1Height},
                                               std::tuple{"itemBG/bgBottom", &_spBackGround2, &_nBG2Height}})
        if (engine::GameObject* shade = root->Find(path)) {
            *sprite = engine::Ref<engine::ui::Sprite>(shade->GetComponent<engine::ui::Sprite>());
            // This is the base height to which Show adds the extra for taller screens.
            if (*sprite) *height = (*sprite)->height();
        }
    for (int i = 1; i <= 5; ++i)
        if (engine::GameObject* item = root->Find(kItemNames[i]))
            _stageItem[static_cast<size_t>(i)] = item->GetComponent<StageItemBase>();
}

// Returns null for a value outside 1 to 5, and also when the booster's object was not found, so
// callers must test the result.
StageItemBase* UseStageItem::StageItem(StageItemType type) const {
    const int index = static_cast<int>(type);
    if (index < 1 || index > 5) return nullptr;
    return _stageItem[static_cast<size_t>(index)].get();
}

void UseStageItem::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    // Half the extra height (cut to whole units, the halving toward zero) on each side.
    const int extra = (static_cast<int>(Util::GetLocalScreenSize().y) - kDesignScreenHeight) / 2;
    // The extra is added to the stored base height and not to the current one, so showing the
    // panel again does not grow the shades twice. A screen 1280 high gives (1280 - 1136) / 2 = 72
    // more for each shade; 1137 gives 0.
    if (engine::ui::Sprite* top = _spBackGround1.get()) top->SetHeight(_nBG1Height + extra);
    if (engine::ui::Sprite* bottom = _spBackGround2.get()) bottom->SetHeight(_nBG2Height + extra);
    for (const auto& [button, text] :
         {std::pair{_btnActivate.get(), "102"}, std::pair{_btnCancel.get(), "2304"}})
        if (engine::GameObject* panel = button ? button->gameObject()->Find("panel") : nullptr)
            if (auto* label = panel->GetComponent<engine::ui::Label>())
                label->SetText(LocalizedString::GetString(text));
}

// Starts the glow on the activate button afresh at each completed opening. Effects left from an
// earlier opening are destroyed first, and clearing the tutorial one also lets
// PlayActivateTutorialEffect play again, as it refuses while its reference is set.
void UseStageItem::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    for (EffectControl* old : {_effectActivate1.get(), _effectActivateTutorial.get()})
        if (old) engine::Destroy(old->gameObject());
    _effectActivate1.reset();
    _effectActivateTutorial.reset();
    engine::ui::Button* activate = _btnActivate.get();
    EffectManager* effects = EffectManager::GetInstance();
    if (activate && effects)
        _effectActivate1 =
            effects->PlayEffect(EffectType::use_item_button_01, activate->gameObject(),
                                activate->gameObject()->position(), "", RootSortingOrder() + 1, false);
}

int UseStageItem::RootSortingOrder() const {
    const engine::ui::Panel* root = rootPanel.get();
    return root ? root->sortingOrder : 0;
}

// Prefers the sorting order of a Panel on the button's "panel" child. MakeButton puts only a Label
// there, so a tree built by this code falls back to the root's order.
int UseStageItem::GetButtonSortingOrder() const {
    const engine::ui::Button* activate = _btnActivate.get();
    if (const engine::GameObject* panel = activate ? activate->gameObject()->Find("panel") : nullptr)
        if (const auto* own = panel->GetComponent<engine::ui::Panel>()) return own->sortingOrder;
    return RootSortingOrder();
}

engine::anim::SkeletonAnimation* UseStageItem::spineHand() const {
    return _spineHand.get();
}

engine::anim::SkeletonAnimation* UseStageItem::spineDescHand() const {
    return _spineDescHand.get();
}

EffectControl* UseStageItem::lineAimEffect() const {
    return _effectLineDestroyWidth.get();
}

// The finger is loaded on first need and then reused; later openings only move it, show it or hide
// it.
void UseStageItem::LoadSpineHand() {
    if (!_spineHand)
        _spineHand = IngameTutorialPopup::LoadPlaceholderSpine(kFinger, gameObject(), RootSortingOrder() + 1);
}

// Shows the pointing hand of the description after startDelay, then restarts it every loopDelay
// seconds. The spine is created on the first run and kept, so later runs only set its looping
// animation again.
engine::Routine UseStageItem::DescHandRoutine(float startDelay, float loopDelay) {
    co_await engine::WaitSeconds{startDelay};
    engine::GameObject* point = gameObject()->Find("spDescription/Hand");
    if (!point) co_return;
    if (!_spineDescHand) {
        _spineDescHand = IngameTutorialPopup::LoadPlaceholderSpine(kDescHand, point, RootSortingOrder() + 1);
        if (auto* hand = _spineDescHand.get()) {
            engine::Vector3 at = point->position();
            at.z -= 1.0f;
            hand->gameObject()->SetPosition(at);
            hand->state().SetAnimation(0, "animation", true);
        }
    } else if (auto* hand = _spineDescHand.get()) {
        hand->state().SetAnimation(0, "animation", true);
    }
    // The hand is fetched anew on each pass, so the loop ends once the reference is empty.
    // Otherwise it runs until ShowBoosterUI replaces the routine or OnDisable stops it.
    while (auto* hand = _spineDescHand.get()) {
        // Hidden and shown again: the hand points once more.
        hand->gameObject()->SetActive(false);
        hand->gameObject()->SetActive(true);
        co_await engine::WaitSeconds{loopDelay};
    }
}

// Does nothing while the effect already exists. That matters for a shuffle tutorial, where
// OnClickPos can ask for it just after SetTutorialItemType has done so.
void UseStageItem::PlayActivateTutorialEffect() {
    engine::ui::Button* activate = _btnActivate.get();
    EffectManager* effects = EffectManager::GetInstance();
    if (_effectActivateTutorial || !activate || !effects) return;
    _effectActivateTutorial =
        effects->PlayEffectLocalPos(EffectType::use_item_button_03, activate->gameObject(),
                                    {0.0f, 0.0f, 1.0f}, "", RootSortingOrder() + 2, false);
}

// Tints the button's default colour together with its child sprites, inactive ones included, so
// that the two agree. A tutorial uses 0.7 while the button is locked and 1.0 once the target has
// been tapped.
void UseStageItem::SetActivateTint(float shade) {
    engine::ui::Button* activate = _btnActivate.get();
    if (!activate) return;
    const engine::Color tint{shade, shade, shade, 1.0f};
    activate->SetDefaultColor(tint);
    for (engine::ui::Sprite* sprite :
         activate->gameObject()->GetComponentsInChildren<engine::ui::Sprite>(true))
        sprite->SetColor(tint);
}

// The line aim comes from a pool, so it is handed back under its pool name and not destroyed. The
// reference is emptied first, which makes a repeated call harmless: activation, OnExit and
// OnDestroy can all reach this for the same effect.
void UseStageItem::ReturnLineAimEffect() {
    EffectControl* aim = _effectLineDestroyWidth.get();
    _effectLineDestroyWidth.reset();
    if (EffectManager* effects = EffectManager::PeekInstance(); effects && aim)
        effects->ReturnObject(kLineAim, aim->gameObject());
}

// Applies to the two line boosters only. One pooled effect serves both: it lies at 0 degrees for
// the width booster and is turned by 90 for the height booster. It copies the booster object's
// position, so that object must be moved to the new cell first.
void UseStageItem::PlaceLineAimEffect() {
    const bool horizontal = _savedItemType == StageItemType::StageItemType_DestroyWidth;
    if (!horizontal && _savedItemType != StageItemType::StageItemType_DestroyHeight) return;
    StageItemBase* item = _currStageItem.get();
    if (!item) return;
    const engine::Vector3 at = item->gameObject()->position();
    if (!_effectLineDestroyWidth)
        if (EffectManager* effects = EffectManager::GetInstance())
            _effectLineDestroyWidth = effects->PlayPoolEffect(EffectType::ingame_item_fork_idle, gameObject(),
                                                              at, "", 90, true, false);
    if (EffectControl* aim = _effectLineDestroyWidth.get()) {
        aim->gameObject()->SetPosition(at);
        aim->gameObject()->SetLocalEulerAngles({0.0f, 0.0f, horizontal ? 0.0f : 90.0f});
    }
}

EffectControl* UseStageItem::PlayShine(const std::string& name, Candy* candy, int order, bool autoDelete) {
    if (!candy) return nullptr;
    return PlayShineAt(name, candy->gameObject(), candy->gameObject()->position(), order, autoDelete);
}

EffectControl* UseStageItem::PlayShineAt(const std::string& name, engine::GameObject* parent,
                                         engine::Vector3 worldPos, int order, bool autoDelete) {
    EffectManager* effects = EffectManager::GetInstance();
    if (!effects || !parent) return nullptr;
    EffectControl* effect = effects->PlayEffect(name, parent, worldPos, "", order, autoDelete);
    // Each effect made here is remembered so that ClearEffect can destroy it when the aim moves or
    // the panel closes. Effects played with autoDelete off depend on this.
    if (effect) _lstShineEffect.emplace_back(effect);
    return effect;
}

void UseStageItem::SetButtons(bool enabled) {
    if (engine::ui::Button* activate = _btnActivate.get()) activate->SetIsEnabled(enabled);
    if (engine::ui::Button* cancel = _btnCancel.get()) cancel->SetIsEnabled(enabled);
}

// Opens the aim for one booster and returns false, with nothing shown, when there is no current
// phase. The row and column arguments are ignored: the phase proposes the cell, and a tutorial
// target is read from the fields that SetTutorialItemType fills. The callback is kept until the
// booster is accepted.
bool UseStageItem::ShowBoosterUI(StageItemType type, int /*targetRow*/, int /*targetColumn*/,
                                 Callback callback, ColorType color) {
    if (!_btnActivate) AutoSetting();
    isStartAnimation = false;
    if (engine::ui::Button* touch = _btnTouch.get()) touch->SetIsEnabled(true);
    if (engine::ui::Button* activate = _btnActivate.get()) {
        engine::GameObject* object = activate->gameObject();
        engine::Vector3 at = object->localPosition();
        at.x = _posBtnActivate;
        object->SetLocalPosition(at);
    }
    _printType = color;
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) return false;
    CandyMatrix cell = phase->GetPossibleUsingStageItemMatrix(type, color);
    // Cell (0, 0) stands in when no cell qualifies, and for the shuffle, which has no target. It
    // keeps the saved row and column non-negative, which OnClickActivate demands; the validity
    // test further down decides whether activate may be pressed.
    if (cell.IsNotFound() || type == StageItemType::StageItemType_Shuffle) cell = CandyMatrix(0, 0);
    manager->SetShowStageItem(true);
    // All boosters are hidden first, so the one from an earlier opening cannot stay visible beside
    // the new one.
    for (const auto& item : _stageItem)
        if (StageItemBase* i = item.get()) i->gameObject()->SetActive(false);
    _callFuncItemCountUpdate = std::move(callback);
    StageItemBase* item = StageItem(type);
    _currStageItem = item;
    if (item) {
        item->gameObject()->SetActive(true);
        item->SetData(cell.row, cell.column);
        item->LoadStateItem();
        // Above the tutorial's pointer while a tutorial target is still set from an earlier opening.
        item->SpineDepth(_isTutorialTarget ? RootSortingOrder() + 1 : 91);
        if (phase->GetCandy(cell.row, cell.column)) item->SetColorType(color);
        item->RefreshCandyColor();
        if (type != StageItemType::StageItemType_Shuffle)
            item->gameObject()->SetPosition(phase->CandyWorldPosition(cell.row, cell.column));
    }
    _savedItemType = type;
    _savedRow = cell.row;
    _savedColumn = cell.column;
    // With no valid cell anywhere activate stays off (the shuffle needs none).
    const bool valid = type == StageItemType::StageItemType_Shuffle ||
                       phase->IsPossibleUsingStageItem(cell.row, cell.column, type, color);
    // Both buttons go on before activate may be switched off again. In the reverse order
    // SetButtons would undo the block for an invalid cell.
    SetButtons(true);
    if (!valid)
        if (engine::ui::Button* activate = _btnActivate.get()) activate->SetIsEnabled(false);
    // Cleared only now, because the depth chosen for the booster above still reads the value from
    // the previous opening. The tutorial branch below sets it again.
    _isTutorialTarget = false;
    engine::GameObject* activateObject = _btnActivate ? _btnActivate->gameObject() : nullptr;
    engine::GameObject* cancelObject = _btnCancel ? _btnCancel->gameObject() : nullptr;
    if (activateObject) activateObject->SetActive(true);
    if (_tutorialTargetRow >= 0 && _tutorialTargetColumn >= 0) {
        // A tutorial step: no cancel, and the finger on the cell the step names.
        if (cancelObject) cancelObject->SetActive(false);
        _isTutorialTarget = true;
        LoadSpineHand();
        if (auto* finger = _spineHand.get()) {
            finger->state().SetAnimation(0, "animation", true);
            finger->gameObject()->SetPosition(
                phase->CandyWorldPosition(_tutorialTargetRow, _tutorialTargetColumn));
            finger->gameObject()->SetActive(true);
        }
    } else {
        if (cancelObject) cancelObject->SetActive(true);
        // Outside a tutorial a finger loaded earlier is moved to the proposed cell but kept
        // hidden.
        if (auto* finger = _spineHand.get()) {
            finger->gameObject()->SetPosition(phase->CandyWorldPosition(cell.row, cell.column));
            finger->gameObject()->SetActive(false);
        }
    }
    ShowEffectAreaStageItem(cell.row, cell.column, type);
    // An earlier loop is stopped before a new one starts; two at once would both switch the same
    // hand off and on.
    if (_descHandRoutine.IsRunning()) StopCoroutine(_descHandRoutine);
    _descHandRoutine = StartCoroutine(DescHandRoutine(kDescHandStartDelayTime, kDescHandLoopDelayTime));
    if (engine::ui::Label* label = _tweLblDescription.get())
        label->SetText(
            LocalizedString::GetString(type == StageItemType::StageItemType_Shuffle ? "144" : "101"));
    _lastOutcome.clear();
    engine::Trace::Event(
        "booster.aim",
        {{"type", static_cast<int>(type)}, {"row", cell.row}, {"column", cell.column}, {"valid", valid}});
    return true;
}

// Opens the booster for a tutorial step. The target is stored before ShowBoosterUI is called,
// because that call reads it to hide cancel and place the finger. No count callback is passed, and
// the tutorial's own callback waits until OnDisable.
bool UseStageItem::SetTutorialItemType(StageItemType type, int row, int column, Callback callback,
                                       ColorType color) {
    _tutorialTargetRow = row;
    _tutorialTargetColumn = column;
    _ccTutorialFinish = std::move(callback);
    const bool shown = ShowBoosterUI(type, row, column, nullptr, color);
    if (engine::ui::Label* label = _tweLblDescription.get()) label->gameObject()->SetActive(false);
    engine::ui::Button* activate = _btnActivate.get();
    if (activate) {
        engine::GameObject* object = activate->gameObject();
        engine::Vector3 at = object->localPosition();
        at.x = 0.0f;
        object->SetLocalPosition(at);
    }
    // The shuffle needs no aiming, so its tap is made here at (0, 0) and activate is highlighted
    // at once. OnClickPos still compares that tap with the target, so it goes through as the
    // tutorial tap when the step names (0, 0).
    if (type == StageItemType::StageItemType_Shuffle) {
        if (EffectControl* effect = _effectActivate1.get()) effect->gameObject()->SetActive(true);
        PlayActivateTutorialEffect();
        OnClickPos(0, 0);
        return shown;
    }
    // The player must tap the target cell first: activate stays off and greyed until then.
    if (activate) activate->SetIsEnabled(false);
    SetActivateTint(0.7f);
    if (EffectControl* effect = _effectActivate1.get()) effect->gameObject()->SetActive(false);
    return shown;
}

// Turns the last touch into a board cell and passes it to OnClickPos. Taps are ignored while the
// panel or the booster object reports a started animation, so the aim cannot move during use.
void UseStageItem::OnClickCandy() {
    StageItemBase* item = _currStageItem.get();
    if (!item || item->isStartAnimation() || isStartAnimation) return;
    StageManager* manager = StageManager::PeekInstance();
    IngameMidNode* node = manager ? manager->GetCurMidNode() : nullptr;
    if (!node) return;
    const engine::Vector2 screen = engine::ui::Input::Instance().touchScreenPosition();
    const engine::Vector2 ui = engine::ui::UIRoot::ScreenToUi(screen);
    engine::GameObject* container = node->GetCandyContainer();
    if (!container) return;
    const engine::Vector3 local = container->InverseTransformPoint({ui.x, ui.y, 0.0f});
    // Here row counts along x and column along y, the reverse of the usual reading. If cells were
    // 70 wide, a local x of 150 would give 150 / 70 = row 2. Both casts and the division cut
    // toward zero.
    const int row = static_cast<int>(local.x) / static_cast<int>(Candy::kCellWidth);
    const int column = static_cast<int>(local.y) / static_cast<int>(Candy::kCellHeight);
    OnClickPos(row, column);
}

// Handles a chosen cell, whether from a touch or from the shuffle tutorial. With a tutorial target
// set, only the first tap on exactly that cell counts: it clears _isTutorialTarget, and from then
// on every tap is dropped while the target remains set.
void UseStageItem::OnClickPos(int row, int column) {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager || !manager->GetCurPhaseState()) return;
    if (_tutorialTargetRow >= 0 && _tutorialTargetColumn >= 0) {
        if (!_isTutorialTarget || row != _tutorialTargetRow || column != _tutorialTargetColumn) return;
        // On the target: the tutorial points at activate, which lights up again.
        if (IngameTutorialPopup* tutorial = IngameTutorialPopup::GetShowing())
            if (engine::ui::Button* activate = _btnActivate.get())
                tutorial->EmphasisUseItem(activate->gameObject()->position());
        SetActivateTint(1.0f);
        if (EffectControl* effect = _effectActivate1.get()) effect->gameObject()->SetActive(true);
        PlayActivateTutorialEffect();
        _isTutorialTarget = false;
    }
    // Enabled before SelectCandy, which may switch it off again for an unusable cell. For the
    // shuffle SelectCandy returns at once, so this line alone settles the button's state.
    if (engine::ui::Button* activate = _btnActivate.get()) activate->SetIsEnabled(true);
    ClearEffect();
    SelectCandy(row, column);
    if (IngameTutorialPopup* tutorial = IngameTutorialPopup::GetShowing()) tutorial->StartDisplay();
}

// Moves the aim. The phase answers the tap with the cell to use, and that answer, not the tapped
// cell, is what gets lit, saved and later spent on. When it finds none, the aim drops to (0, 0)
// with activate off.
void UseStageItem::SelectCandy(int row, int column) {
    if (_savedItemType == StageItemType::StageItemType_Shuffle) return;
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) return;
    CandyMatrix cell = phase->GetPossibleUsingStageItemMatrix(row, column, _savedItemType, _printType);
    const bool valid = !cell.IsNotFound();
    if (!valid) cell = CandyMatrix(0, 0);
    if (StageItemBase* item = _currStageItem.get()) {
        item->SetData(cell.row, cell.column);
        item->PlayIdle();
        item->gameObject()->SetPosition(phase->CandyWorldPosition(cell.row, cell.column));
        // The brush keeps the colour it was opened with, since that is the colour it paints; the
        // other boosters take the colour of the piece they point at.
        if (_savedItemType != StageItemType::StageItemType_Brush)
            if (const Candy* candy = phase->GetCandy(cell.row, cell.column))
                item->SetColorType(candy->GetColorType());
        item->RefreshCandyColor();
    }
    ShowEffectAreaStageItem(cell.row, cell.column, _savedItemType);
    // Comes after the booster object has been moved, because the aim effect copies its position.
    PlaceLineAimEffect();
    _savedRow = cell.row;
    _savedColumn = cell.column;
    SetButtons(true);
    // On the not-found cell activate stays off.
    if (!valid)
        if (engine::ui::Button* activate = _btnActivate.get()) activate->SetIsEnabled(false);
    engine::Trace::Event("booster.aim", {{"type", static_cast<int>(_savedItemType)},
                                         {"row", cell.row},
                                         {"column", cell.column},
                                         {"valid", valid}});
}

// Starts the use of the booster on the saved cell. Both buttons and isStartAnimation are locked
// before anything is sent, so a second press cannot send a second request; Close releases the
// lock.
void UseStageItem::OnClickActivate() {
    if (_savedItemType == StageItemType::StageItemType_None || _savedRow < 0 || _savedColumn < 0 ||
        isStartAnimation)
        return;
    SetButtons(false);
    isStartAnimation = true;
    ReturnLineAimEffect();
    StageManager* manager = StageManager::PeekInstance();
    const bool tutorial = manager && manager->GetGameState() == StageManager::GameState::TutorialStarted;
    // Tutorials and free mode pass a ready-made accepting reply through the same handler as a
    // server reply, so the booster then plays by the same path.
    if (tutorial || IngameStageItemNode::IsFreeMode()) {
        // Applied at once, without a request.
        ResultUseStageItem(kUseReply, R"({"use_flag":1})");
        return;
    }
    const std::string code = ConstData::GetStageItemType(_savedItemType);
    const int stageNum = manager ? manager->GetStageInfo().GetStageNum() : 0;
    // The reply arrives later, so the panel is reached through a Ref and the reply is dropped if
    // the panel no longer exists.
    const engine::Ref<UseStageItem> self(this);
    NetworkConnector::GetInstance()->SendUseItem(code, 1, stageNum,
                                                 [self](const std::string& name, const std::string& reply) {
                                                     if (UseStageItem* panel = self.get())
                                                         panel->ResultUseStageItem(name, reply);
                                                 });
    engine::Trace::Event("booster.request", {{"item_code", code}});
}

// Decides what follows a reply: an accepted one starts the booster and updates the counts, while a
// refused one leads to OnFaileUseItem, directly for an error packet and otherwise after the player
// answers the popup.
void UseStageItem::ResultUseStageItem(const std::string& packetName, const std::string& result) {
    // Only a reply record that parses with use_flag 1 spends the booster; anything else (a
    // refusal, another flag, another reply or an error) closes the panel as a refusal.
    bool accepted = false;
    if (packetName == kUseReply) {
        // With exceptions turned off, text that is not JSON gives a discarded value, which is not
        // an object and so counts as a refusal. {"use_flag":1} is accepted, {"use_flag":0} is not.
        const nlohmann::json json = nlohmann::json::parse(result, nullptr, false);
        if (json.is_object()) {
            ToC_USE_ITEM reply;
            from_json(json, reply);
            accepted = reply.use_flag == kUseAccepted;
        }
    }
    StageManager* manager = StageManager::PeekInstance();
    StageItemBase* item = _currStageItem.get();
    if (!accepted) {
        _lastOutcome = "refused";
        engine::Trace::Event("booster.use", {{"outcome", "refused"}, {"reply", packetName}});
        // The request layer shows its own popup for an error reply.
        if (packetName == "ToC_ERROR") {
            OnFaileUseItem("");
            return;
        }
        const engine::Ref<UseStageItem> self(this);
        PopupManager::OpenCommonPopup("", "7", "Close", [self](const std::string& answer) {
            if (UseStageItem* panel = self.get()) panel->OnFaileUseItem(answer);
        });
        return;
    }
    if (!item || !manager || !manager->GetCurPhaseState()) {
        // Nothing to play the booster on: the panel closes.
        Close();
        return;
    }
    _lastOutcome = "applied";
    const std::string code = ConstData::GetStageItemType(_savedItemType);
    ServerLogManager::GetInstance()->UsedGameItemItem(code);
    engine::Trace::Event(
        "booster.use",
        {{"outcome", "applied"}, {"item_code", code}, {"row", _savedRow}, {"column", _savedColumn}});
    const engine::Ref<UseStageItem> self(this);
    // The booster plays its own action and calls back when finished; that callback begins the wait
    // for the board and the closing of the panel.
    item->UseStageItem(true, [self] {
        if (UseStageItem* panel = self.get()) panel->OnFinishStateItem();
    });
    // The steps from here on do not wait for the finish callback, so the use is counted and the
    // caller's display refreshed as soon as the booster has been started. The callback is empty in
    // a tutorial.
    manager->setAfterUseItem(true);
    manager->GetCurPhaseState()->AddUsingStageItemCount(1);
    ClearEffect();
    if (_callFuncItemCountUpdate) _callFuncItemCountUpdate();
}

// The popup's answer makes no difference: each refusal clears the highlight, hides the booster and
// closes the panel.
void UseStageItem::OnFaileUseItem(const std::string& /*result*/) {
    ClearEffect();
    if (StageItemBase* item = _currStageItem.get()) item->gameObject()->SetActive(false);
    Close();
}

void UseStageItem::OnFinishStateItem() {
    StartCoroutine(WaitStillThenClose());
}

// Checks once a frame until no chain is active and no pieces are busy, then marks the board as
// updated and moved and closes. The panel stays locked all this time, as isStartAnimation is
// cleared only in Close.
engine::Routine UseStageItem::WaitStillThenClose() {
    while (true) {
        StageManager* manager = StageManager::PeekInstance();
        if (!manager || (!manager->IsActivateChain() && !manager->IsActivityCandys())) break;
        co_await engine::WaitFrame{};
    }
    // The manager is fetched again because it may have gone during the wait; a missing manager
    // also ends the loop above, and the panel still closes.
    if (StageManager* manager = StageManager::PeekInstance()) {
        manager->SetLastUpdated(true);
        manager->SetLastMoved(true);
    }
    Close();
}

// Cancel is refused once a use has begun, since the request may already have been sent. Before
// that, closing costs nothing because no request has gone out.
void UseStageItem::OnClickCloseCandyRePosition() {
    if (isStartAnimation) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    Close();
}

// The common end for cancel, refusal, the back key and a finished booster. It notifies the HUD,
// releases the input lock, clears the aim through OnExit and hides the booster before asking the
// view manager to hide the panel.
void UseStageItem::Close() {
    StageManager* manager = StageManager::PeekInstance();
    if (manager)
        if (IngameFrontNode* hud = manager->GetIngameFrontNode()) hud->FinishStageItemPopup();
    isStartAnimation = false;
    OnExit();
    if (StageItemBase* item = _currStageItem.get()) item->gameObject()->SetActive(false);
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::PopupUseStageItem);
}

// Undoes what opening did outside the panel: the highlights on the board, the pooled line aim, and
// the manager's flag that ShowBoosterUI set to true.
void UseStageItem::OnExit() {
    ClearEffect();
    ReturnLineAimEffect();
    if (StageManager* manager = StageManager::PeekInstance()) manager->SetShowStageItem(false);
}

// Returns false in both cases; during a use the key has no effect on the panel.
bool UseStageItem::CallAndoirdBackKey() {
    // The back key cancels: the panel closes as the cancel button does, so the bar comes back.
    if (isStartAnimation) return false;
    Close();
    return false;
}

void UseStageItem::OnDisable() {
    UIPnlView::OnDisable();
    // The callback is moved out and the field emptied before the call, so it runs once even if it
    // leads back here.
    Callback tutorial = std::move(_ccTutorialFinish);
    _ccTutorialFinish = nullptr;
    if (tutorial) tutorial();
    // Negative targets mean no tutorial, so the next ShowBoosterUI shows cancel again and accepts
    // taps on any cell.
    _tutorialTargetRow = -1;
    _tutorialTargetColumn = -1;
    // Ends the hand loop and any wait for the board that is still running on this panel.
    StopAllCoroutines();
}

// The line aim is a child of this panel, so it goes back to its pool before the base class tears
// the panel down.
void UseStageItem::OnDestroy() {
    ReturnLineAimEffect();
    UIPnlView::OnDestroy();
}

// Removes the highlight of the current aim: the shine effects kept by PlayShineAt and the
// expanding pieces on the board. An effect may already be gone, so each reference is tested;
// without a phase only the effects are cleared.
void UseStageItem::ClearEffect() {
    for (const auto& shine : _lstShineEffect)
        if (EffectControl* effect = shine.get()) engine::Destroy(effect->gameObject());
    _lstShineEffect.clear();
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (phase) phase->StopExpandAnimation();
}

// Lights what the booster would hit from the given cell. The previous highlight is cleared first,
// so areas do not pile up as the aim moves. Types without a case, such as the shuffle, get only
// that clearing.
void UseStageItem::ShowEffectAreaStageItem(int row, int column, StageItemType type) {
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) return;
    ClearEffect();
    switch (type) {
        case StageItemType::StageItemType_DestroyOneCandy:
            // Looks for a large piece before a single one, so that a cell it covers lights the
            // whole piece. If neither exists, nothing is lit.
            if (BigCandy2x2* node = phase->GetBigNodeCandy(row, column)) {
                // A 2x2 piece lights as a whole; a nest marks the egg the hammer would break.
                const Candy* cell = phase->GetCandy(row, column);
                auto* nest = dynamic_cast<BigMonsterNode*>(node);
                if (nest && cell && cell->GetCandyType() == CandyType::CandyType_BigMonsterEgg)
                    PlayShineAt("fx_hammer_target_01", node->gameObject(), nest->GetEggPosition(row, column),
                                90);
                else
                    PlayShineAt("fx_hammer_area_light_003", node->gameObject(),
                                node->gameObject()->position(), 6);
            } else if (Candy* candy = phase->GetCandy(row, column)) {
                // Two effects share the piece: the shine at order 6 and the target mark at order
                // 90, which keeps the mark on top.
                PlayShine("block_shine", candy, 6, false);
                PlayShine("fx_hammer_target_01", candy, 90, false);
                candy->ShineExpandAnimation(true, nullptr);
            }
            break;
        case StageItemType::StageItemType_Brush:
            if (Candy* candy = phase->GetCandy(row, column)) {
                candy->SetCandyDepth(CandyDepth::Expand, -1.0f);
                PlayShine("block_shine", candy, 6, false);
            }
            break;
        case StageItemType::StageItemType_DestroyWidth:
            // The width booster runs along x, so the row varies and the column stays fixed. Aimed
            // at row 3, column 5, it tries (0, 5), (1, 5) and so on, and expands only pieces the
            // booster may be used on.
            for (int r = 0; r < phase->GetCandyRowCount(); ++r)
                if (Candy* candy = phase->GetCandy(r, column);
                    candy && phase->IsPossibleUsingStageItem(r, column, type, _printType))
                    candy->ExpandAnimation(true, nullptr);
            break;
        case StageItemType::StageItemType_DestroyHeight:
            // The height booster keeps the row and varies the column. It also asks whether each
            // column is enabled, so pieces in other columns stay unlit.
            for (int c = 0; c < phase->GetCandyColumnCount(); ++c)
                if (Candy* candy = phase->GetCandy(row, c);
                    candy && phase->IsInEnableColumn(c) &&
                    phase->IsPossibleUsingStageItem(row, c, type, _printType))
                    candy->ExpandAnimation(true, nullptr);
            break;
        default:
            break;
    }
}
