/*
 * Builds a row of five booster buttons, binds their widgets, paints locks and counts on them, and
 * turns a press into a popup or a refusal. Build creates the object tree, and AutoSetting then
 * finds the same objects by name and fills the slots that the other methods read. Init has to run
 * after that binding, because it sets the locks through the slots and ends by repainting the
 * counts, which depend on the locks. Two Messenger listeners repaint the counts later and stay
 * registered until OnDestroy.
 */
#include "missions/IngameStageItemNode.h"

#include "app/BuildSetting.h"
#include "app/Messenger.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/ConstData.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageProcessData.h"
#include "core/VariableManager.h"
#include "devtools/DebugManager.h"
#include "engine/scene/Trace.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "fx/EffectSound.h"
#include "fx/SoundManager.h"
#include "missions/IngamePaintPopup.h"
#include "missions/UseStageItem.h"
#include "popups/BuyItemPopup.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* kCallbackSendBuy = "CallbackSendBuy";
constexpr const char* kRefreshItemCount = "RefreshItemCount";
constexpr float kButtonSpacing = 110.0f;
constexpr int kButtonSize = 96;
// Entry i is the picture of the StageItemType with value i + 1, so the order here must follow that
// enum.
constexpr const char* kIcons[IngameStageItemNode::kItemCount] = {"item_hammer", "item_fork_w", "item_fork_h",
                                                                 "item_brush", "item_shuffle"};

// Types count from 1 and slots from 0. A type of value 0 gives -1, so the result needs the range
// check made in Item.
int Index(StageItemType type) {
    return static_cast<int>(type) - 1;
}

}  // namespace

// Init uses this to clear the unlock stages, and OnClickButtonItem to skip the check of the held
// count.
bool IngameStageItemNode::IsFreeMode() {
    return DebugManager::IsOnlyOneSceneIngame() && BuildSetting::instance().targetServer != SERVER::real;
}

// The object names used here are a contract with AutoSetting, which searches for "Pos/Item1" to
// "Pos/Item5" and their children. A renamed object would leave its reference empty.
IngameStageItemNode* IngameStageItemNode::Build(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create(kObjectName, parent);
    root->SetLocalPosition({0.0f, -470.0f, 0.0f});
    engine::GameObject* pos = engine::GameObject::Create("Pos", root);
    for (int i = 0; i < kItemCount; ++i) {
        engine::GameObject* item = engine::GameObject::Create("Item" + std::to_string(i + 1), pos);
        // Subtracting 2, the middle index of five, centres the row: x runs -220, -110, 0, 110,
        // 220. A different kItemCount needs a different offset.
        item->SetLocalPosition({(static_cast<float>(i) - 2.0f) * kButtonSpacing, 0.0f, 0.0f});
        auto* icon = item->AddComponent<engine::ui::Sprite>();
        icon->SetDimensions(kButtonSize, kButtonSize);
        icon->SetSpriteName(kIcons[i]);
        auto* collider = item->AddComponent<engine::ui::BoxCollider>();
        // The press area is set by hand to the icon's 96 by 96 instead of being derived from a
        // widget.
        collider->autoFromWidget = false;
        collider->size = {static_cast<float>(kButtonSize), static_cast<float>(kButtonSize)};
        item->AddComponent<engine::ui::Button>();
        engine::GameObject* count = engine::GameObject::Create("lblCount", item);
        count->SetLocalPosition({30.0f, -30.0f, 0.0f});
        auto* countLabel = count->AddComponent<engine::ui::Label>();
        countLabel->SetText("+");
        countLabel->depth = 2;  // over the item's picture
        engine::GameObject* sp = engine::GameObject::Create("spItem", item);
        sp->AddComponent<engine::ui::Sprite>()->SetSpriteName(kIcons[i]);
        engine::GameObject* lock = engine::GameObject::Create("spLock", item);
        lock->AddComponent<engine::ui::Sprite>()->SetSpriteName("item_lock");
        lock->SetActive(false);
        // An empty anchor: GetStageItemPos reports its position. It is a different object from the
        // row's own "Pos".
        engine::GameObject::Create("Pos", item);
    }
    auto* bar = root->AddComponent<IngameStageItemNode>();
    // Binding comes last because it needs the finished tree. The locks stay hidden until the
    // caller runs Init.
    bar->AutoSetting();
    return bar;
}

// Can be called again: the references are looked up anew and the locks hidden, so Init must follow
// to restore them. A missing child leaves an empty reference, which the other methods test for.
void IngameStageItemNode::AutoSetting() {
    engine::GameObject* root = gameObject();
    for (int i = 0; i < kItemCount; ++i) {
        IngameBottomItem& item = _arrItem[static_cast<size_t>(i)];
        engine::GameObject* object = root->Find("Pos/Item" + std::to_string(i + 1));
        if (!object) continue;
        item._obj = object;
        if (engine::GameObject* label = object->Find("lblCount"))
            item._lblCount = label->GetComponent<engine::ui::Label>();
        if (engine::GameObject* sp = object->Find("spItem"))
            item._spItem = sp->GetComponent<engine::ui::Sprite>();
        item._lock = object->Find("spLock");
        if (engine::GameObject* lock = item._lock.get()) lock->SetActive(false);
        item._pos = object->Find("Pos");
        engine::ui::Button* button = object->GetComponent<engine::ui::Button>();
        // An already bound button is skipped, so a repeated call does not touch its handlers.
        if (button && !item._btnButton) {
            item._btnButton = button;
            const auto type = static_cast<StageItemType>(i + 1);
            // Handlers already on the button are dropped, so one press leads to one
            // OnClickButtonItem call.
            button->onClick.clear();
            // The handler holds a Ref instead of a bare this, so a press after the bar is gone
            // does nothing.
            button->AddOnClick([handle = engine::Ref<IngameStageItemNode>(this), type] {
                if (IngameStageItemNode* bar = handle.get()) bar->OnClickButtonItem(type);
            });
        }
    }
}

// Can be repeated: the locks are computed afresh from the current head stage, while the purchase
// listener is added once.
void IngameStageItemNode::Init() {
    StageManager* manager = StageManager::PeekInstance();
    // Without progress data the head stage counts as 0, which locks each booster whose unlock
    // stage is above 0, except in event runs.
    const int headStage = LocalData::stageProcessData ? LocalData::stageProcessData->GetHeadStageNum() : 0;
    // A copy: the developer mode opens every booster without touching the shared table.
    std::vector<int> unlock;
    if (VariableManager* variables = VariableManager::GetInstance()) unlock = variables->GetBoosterUnlock();
    // With every threshold at 0, a head stage of 0 or more passes the comparison below.
    if (IsFreeMode()) unlock.assign(unlock.size(), 0);
    const int stageNum = manager ? manager->GetStageInfo().GetStageNum() : 0;
    // Bounded by both the table and the bar: a short or empty table leaves the remaining slots as
    // they are, and extra entries are ignored.
    for (size_t i = 0; i < unlock.size() && i < static_cast<size_t>(kItemCount); ++i) {
        IngameBottomItem& item = _arrItem[i];
        // With an unlock stage of 12, head stage 11 is locked and 12 is open. At stage number
        // 100000 or above the head stage no longer matters.
        const bool locked = stageNum < kEventStageStart && headStage < unlock[i];
        if (engine::ui::Button* button = item._btnButton.get()) button->SetIsEnabled(!locked);
        if (engine::ui::Label* label = item._lblCount.get()) label->gameObject()->SetActive(!locked);
        if (engine::ui::Sprite* icon = item._spItem.get()) icon->gameObject()->SetActive(!locked);
        if (engine::GameObject* lock = item._lock.get()) lock->SetActive(locked);
    }
    // An id of 0 means not registered. Without this test a second Init would add a second
    // listener.
    if (_buyListener == 0)
        _buyListener = Messenger::AddListener<std::string>(
            kCallbackSendBuy, [handle = engine::Ref<IngameStageItemNode>(this)](const std::string& code) {
                if (IngameStageItemNode* bar = handle.get()) bar->CallbackSendBuyItem(code);
            });
    // Must come after the loop, since RefreshItemCount skips slots whose lock is showing.
    RefreshItemCount();
}

// The counts are repainted at every enable, but the listener is added once and kept until
// OnDestroy.
void IngameStageItemNode::OnEnable() {
    RefreshItemCount();
    if (_refreshListener == 0)
        _refreshListener =
            Messenger::AddListener<>(kRefreshItemCount, [handle = engine::Ref<IngameStageItemNode>(this)] {
                if (IngameStageItemNode* bar = handle.get()) bar->RefreshItemCount();
            });
}

// Each id is removed under the name it was added with. Setting both to 0 makes a repeated call
// harmless and lets OnEnable and Init register again.
void IngameStageItemNode::OnDestroy() {
    if (_refreshListener != 0) Messenger::RemoveListener(kRefreshItemCount, _refreshListener);
    if (_buyListener != 0) Messenger::RemoveListener(kCallbackSendBuy, _buyListener);
    _refreshListener = 0;
    _buyListener = 0;
}

// Works in two passes: unlocked labels first go back to "+", then those with a positive count get
// their number. A count that drops from 1 to 0 therefore shows "+" again. Without player data the
// labels keep their text.
void IngameStageItemNode::RefreshItemCount() {
    PlayerData* player = LocalData::playerData.get();
    if (!player) return;
    for (IngameBottomItem& item : _arrItem) {
        const engine::GameObject* lock = item._lock.get();
        if (engine::ui::Label* label = item._lblCount.get(); label && !(lock && lock->activeSelf()))
            label->SetText("+");
    }
    for (int i = 0; i < kItemCount; ++i) {
        const std::string code = ConstData::GetStageItemType(static_cast<StageItemType>(i + 1));
        const int count = player->GetItemCount(code);
        IngameBottomItem& item = _arrItem[static_cast<size_t>(i)];
        const engine::GameObject* lock = item._lock.get();
        // A count of zero or less keeps the "+" from the first pass, and a locked slot keeps its
        // hidden label untouched.
        if (count <= 0 || (lock && lock->activeSelf())) continue;
        if (engine::ui::Label* label = item._lblCount.get()) label->SetText(std::to_string(count));
    }
}

// The bought code is not needed, as all five counts are read again from the player data.
void IngameStageItemNode::CallbackSendBuyItem(const std::string& /*itemCode*/) {
    RefreshItemCount();
}

// Type 5 gives slot 4, while 0 and 6 fall outside and give null. The pointer leads into _arrItem,
// so it must not outlive the bar.
const IngameBottomItem* IngameStageItemNode::Item(StageItemType type) const {
    const int index = Index(type);
    if (index < 0 || index >= kItemCount) return nullptr;
    return &_arrItem[static_cast<size_t>(index)];
}

// An unknown type or missing anchor gives the zero vector, which a caller cannot tell from an
// anchor at the origin.
engine::Vector3 IngameStageItemNode::GetStageItemPos(StageItemType type) const {
    const IngameBottomItem* item = Item(type);
    const engine::GameObject* pos = item ? item->_pos.get() : nullptr;
    return pos ? pos->position() : engine::Vector3::Zero();
}

engine::GameObject* IngameStageItemNode::GetButtonObject(StageItemType type) const {
    const IngameBottomItem* item = Item(type);
    return item ? item->_obj.get() : nullptr;
}

std::string IngameStageItemNode::countText(StageItemType type) const {
    const IngameBottomItem* item = Item(type);
    const engine::ui::Label* label = item ? item->_lblCount.get() : nullptr;
    return label ? label->text() : std::string();
}

// The lock object's active flag is the sole record of the lock, so hiding that object also unlocks
// the slot for RefreshItemCount. An unknown or unbound slot answers false.
bool IngameStageItemNode::IsLocked(StageItemType type) const {
    const IngameBottomItem* item = Item(type);
    const engine::GameObject* lock = item ? item->_lock.get() : nullptr;
    return lock && lock->activeSelf();
}

// The checks run in a fixed order: board state, colours, held count, then the booster's own popup.
// The lock is not tested here; Init disables a locked button instead.
void IngameStageItemNode::OnClickButtonItem(StageItemType type) {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    const StageInfo& stage = manager->GetStageInfo();
    // Applies to move limits alone: with 0 moves left a booster is refused. The limit pointer is
    // tested before it is asked for the remainder.
    const bool noMoves = stage.GetLimitType() == Clear2Tag::COMPLETE2_TURN && stage.GetLimitInfo() &&
                         stage.GetLimitInfo()->GetRemain() <= 0;
    if (noMoves || manager->GetGameState() != StageManager::GameState::Started ||
        !manager->IsPossibleUsingStageItemTiming() || manager->isNeedCheckTutorial()) {
        engine::Trace::Event("booster.press", {{"type", static_cast<int>(type)}, {"opened", "nothing"}});
        return;
    }
    // Played after the board checks, so a press refused by them is silent, while one that leads to
    // a message or the purchase popup is heard.
    SoundManager::PlayEffectSound(EffectSound::sound_ui_booster_click);
    if (type == StageItemType::StageItemType_Brush || type == StageItemType::StageItemType_Shuffle) {
        const PhaseState* phase = manager->GetCurPhaseState();
        // Brush and shuffle need at least two enabled colours. This precedes the count check, so a
        // phase with one colour shows the message instead of offering a purchase.
        if (!phase || phase->GetEnableColorCandyList().size() < 2) {
            PopupManager::OpenCommonPopup("", "147", "Close", nullptr);
            engine::Trace::Event("booster.press", {{"type", static_cast<int>(type)}, {"opened", "text 147"}});
            return;
        }
    }
    UIManager* views = UIManager::PeekInstance();
    PlayerData* player = LocalData::playerData.get();
    // Free mode is tested first, so there neither player data nor a held booster is required.
    if (!IsFreeMode() && (!player || player->GetItemCount(type) <= 0)) {
        // The purchase popup sells the booster; without a price entry it does not open.
        if (auto* purchase = views ? views->GetpnlView<BuyItemPopup>(UI_VIEW::BuyItemPopup) : nullptr)
            purchase->SetIngameItemType(type);
        // A returned panel is not enough to be traced as "purchase"; the popup must also be on the
        // view stack.
        const bool shown = views && views->ShowPanel(UI_VIEW::BuyItemPopup) != nullptr &&
                           views->IsContaineViewStack(UI_VIEW::BuyItemPopup);
        engine::Trace::Event("booster.press",
                             {{"type", static_cast<int>(type)}, {"opened", shown ? "purchase" : "nothing"}});
        return;
    }
    if (type == StageItemType::StageItemType_None || !views) return;
    const engine::Ref<IngameStageItemNode> self(this);
    // Handed to the popups, which may outlast the bar; the Ref turns a late call into nothing.
    auto refresh = [self] {
        if (IngameStageItemNode* bar = self.get()) bar->RefreshItemCount();
    };
    if (type == StageItemType::StageItemType_Brush) {
        // A second press on the brush while its picker is on top acts as the picker's skip and
        // opens nothing new.
        if (views->IsTopView(UI_VIEW::IngamePaintPopup)) {
            if (auto* picker = dynamic_cast<IngamePaintPopup*>(views->GetTopViewPanel()))
                picker->OnClickSkip();
            return;
        }
        auto* picker = dynamic_cast<IngamePaintPopup*>(views->ShowPanel(UI_VIEW::IngamePaintPopup));
        engine::GameObject* button = GetButtonObject(type);
        if (picker) picker->Open(button, button ? button->parent() : nullptr, refresh);
        engine::Trace::Event("booster.press",
                             {{"type", static_cast<int>(type)}, {"opened", picker ? "picker" : "nothing"}});
        return;
    }
    // Hammer, both lines and shuffle share this panel.
    auto* panel = dynamic_cast<UseStageItem*>(views->ShowPanel(UI_VIEW::PopupUseStageItem));
    if (panel) panel->ShowBoosterUI(type, -1, -1, refresh, ColorType::ColorType_None);
    engine::Trace::Event("booster.press",
                         {{"type", static_cast<int>(type)}, {"opened", panel ? "panel" : "nothing"}});
}
