/*
 * Runs the decoration shop's view: a row for each decoration of a layer, sliding up over the map,
 * with the centred row previewed on the map. SetShopData fetches a layer's entries and returns the
 * old rows' objects to the pool; BuildList then refills the rows. When a drag ends, the nearest
 * row springs to the middle and becomes the new preview. Rows take objects out of the shared pool
 * and give them back when cleared. The map holds the shop-open flag, which must change before
 * SetButtonVisible reads it. Leaving for the lobby swaps the scenes behind a curtain, in two
 * steps.
 */
#include "deco/DecorationMapScene.h"

#include <algorithm>
#include <cmath>

#include "app/AppManager.h"
#include "app/LoadingSceneFading.h"
#include "app/MessengerEvent.h"
#include "app/SceneManager.h"
#include "content/PatchSystemManager.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageDataManager.h"
#include "core/Util.h"
#include "deco/DecoNotiData.h"
#include "deco/DecoParts.h"
#include "deco/DecorationData.h"
#include "deco/DecorationMap.h"
#include "deco/DecorationPatchSystemManager.h"
#include "deco/DecorationTutorialPopup.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/AssetKey.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/UIRoot.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "popups/NoticeOrangePopup.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"
#include "worldmap/LobbyScene.h"
#include "worldmap/WorldMapScroll.h"

using engine::GameObject;
using engine::Vector3;
namespace eui = engine::ui;

using deco_parts::PartOf;
using deco_parts::SetActivePart;
using deco_parts::SetLabelText;

namespace {

// The shop's y when shown: the show tween ends here and the hide tween starts here, until Layout
// converts both ends to the screen's bottom anchor.
constexpr float kShopY = -418.0f;
// The list's y within the shop. RepositionList sets the view 31 lower, at 9, each time it places
// the list.
constexpr float kListY = 40.0f;
// How far from x 0 a row keeps shrinking, as a share of half the UI height; beyond that a row has
// its smallest look.
constexpr float kRowLookSpan = 0.3f;

// May be null, so callers test it before each use.
DecorationData* Data() {
    return LocalData::decorationData.get();
}

// False while there is no decoration data, so the view then acts as outside the tutorial.
bool PlayingTutorial() {
    return Data() && Data()->IsPlayTutorial();
}

UIManager* Views() {
    return UIManager::PeekInstance();
}

DecorationTutorialPopup* Tutorial() {
    UIManager* views = Views();
    return views ? views->GetpnlView<DecorationTutorialPopup>(UI_VIEW::DecorationTutorialPopup) : nullptr;
}

// Position of the player's head stage in the stage order, counted from 0. Without a stage manager
// it is 0; without player data, sequence number 0 is looked up instead.
int HeadIndex() {
    PlayerData* player = LocalData::playerData.get();
    const int head = player ? player->headStage() : 0;
    StageDataManager* stages = StageDataManager::GetInstance();
    return stages ? stages->GetStageIndexBySequenceNum(head) : 0;
}

// The row's preview pose: "off" while locked, else the still first frame of "idle" off the bus
// layer and "on" on it.
void PoseInRow(GameObject* object, const DecorationTableData& row, bool locked) {
    // An object without a skeleton keeps whatever look it has.
    auto* skeleton = object->GetComponent<engine::anim::SkeletonAnimation>();
    if (!skeleton) return;
    if (locked) {
        skeleton->state().SetAnimation(0, "off", false);
    } else if (row.layer == 0) {
        skeleton->state().SetAnimation(0, "on", false);
    } else if (const auto entry = skeleton->state().SetAnimation(0, "idle", false)) {
        entry->timeScale = 0.0f;
    }
}

}  // namespace

// ---- UIDecoShopItem ----

GameObject* UIDecoShopItem::BuildTemplate(GameObject* parent, const std::string& name) {
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    // The part names and their nesting matter: SetData, SetNotiCheck and SetSpine find them by
    // paths such as "Lock/lblNum", so renaming one here means changing its path there too.
    GameObject* row = GameObject::Create(name, parent);
    auto* widget = row->AddComponent<eui::Widget>();
    widget->SetDimensions(160, 200);
    // The row's touch area hands drags to the list's scroll view (it takes its children's drags).
    row->AddComponent<eui::BoxCollider>();
    GameObject* bg = GameObject::Create("Bg", row);
    AddSprite(bg, "bgEquip", Vector3::Zero(), 150, 190, 1);
    AddSprite(bg, "bgLock", Vector3::Zero(), 150, 190, 1);
    AddSprite(bg, "bgOn", Vector3::Zero(), 150, 190, 1);
    // The lock has a panel of its own so that SetData can give it a sorting order above the row's
    // decoration object.
    GameObject* lock = GameObject::Create("Lock", row);
    lock->AddComponent<eui::Panel>();
    AddSprite(lock, "imgLock", Vector3(0.0f, 20.0f, 0.0f), 50, 60, 4);
    AddLabel(lock, "lblNumShadow", Vector3(1.0f, -31.0f, 0.0f), 120, 30, 24);
    AddLabel(lock, "lblNum", Vector3(0.0f, -30.0f, 0.0f), 120, 30, 24);
    AddLabel(lock, "lblStageShadow", Vector3(1.0f, -61.0f, 0.0f), 140, 30, 20);
    AddLabel(lock, "lblStage", Vector3(0.0f, -60.0f, 0.0f), 140, 30, 20);
    AddLabel(row, "lblPackage", Vector3(0.0f, -75.0f, 0.0f), 140, 30, 20);
    GameObject* buy = GameObject::Create("Buy", row);
    buy->SetLocalPosition({0.0f, -75.0f, 0.0f});
    AddSprite(buy, "coin", Vector3(-40.0f, 0.0f, 0.0f), 30, 30, 4);
    AddSprite(buy, "orange", Vector3(-40.0f, 0.0f, 0.0f), 30, 30, 4);
    AddLabel(buy, "lblCount", Vector3(15.0f, 0.0f, 0.0f), 90, 30, 24);
    GameObject* hold = GameObject::Create("Hold", row);
    hold->SetLocalPosition({0.0f, -75.0f, 0.0f});
    AddLabel(hold, "lblText", Vector3::Zero(), 140, 30, 22);
    AddSprite(row, "Noti", Vector3(60.0f, 80.0f, 0.0f), 24, 24, 6);
    // Only a starting position; SetSpine moves and scales this anchor by the table's uiPosX,
    // uiPosY and uiScale for each entry.
    GameObject::Create("SpinePos", row)->SetLocalPosition({0.0f, 15.0f, 0.0f});
    row->AddComponent<UIDecoShopItem>();
    return row;
}

// Without a UI manager the reference stays empty; SetSpine then loads its object afresh and
// DeleteSpine has no pool to return it to.
void UIDecoShopItem::Awake() {
    if (UIManager* views = Views())
        decoScene = engine::Ref<DecorationMapScene>(
            views->GetpnlView<DecorationMapScene>(UI_VIEW::DecorationMapScene));
}

void UIDecoShopItem::LateUpdate() {
    const float half = static_cast<float>(eui::UIRoot::GetFullHeight()) / 2.0f;
    const float span = kRowLookSpan * std::max(half, 1.0f);
    const float x = gameObject()->position().x;
    const float t = std::clamp(1.0f - std::fabs(x) / span, 0.0f, 1.0f);
    const float scale = 0.8f + 0.2f * t;
    gameObject()->SetLocalScale({scale, scale, 1.0f});
    // Only y is changed, going from normalPosY to centerPosY with t; x belongs to BuildList, which
    // spaces the rows.
    Vector3 at = gameObject()->localPosition();
    at.y = normalPosY + (centerPosY - normalPosY) * t;
    gameObject()->SetLocalPosition(at);
}

// The head index counts from 0 and openStage from 1, hence the added one: head index 9 reaches an
// entry with openStage 10, but not one with 11. A row without data is never reached.
bool UIDecoShopItem::IsReached() const {
    if (!_curData) return false;
    return HeadIndex() + 1 >= _curData->openStage;
}

// Fills a row for one entry. A held entry shows the hold text, whatever its stage or price; next
// comes an entry with a stage, locked until that stage is reached; the rest are free of a stage
// and show a price or the package text. Purchase type 0 is paid in coins, 1 in oranges, and 2 has
// no price button unless the entry has a stage.
void UIDecoShopItem::SetData(const DecorationTableData& entry, int sortingOrder, int index) {
    GameObject* row = gameObject();
    const std::string lockText = LocalizedString::GetString("1323");
    SetLabelText(row, "Lock/lblStage", lockText);
    SetLabelText(row, "Lock/lblStageShadow", lockText);
    // Must be set before SetNotiCheck, SetSpine and IsReached below, which all read the entry from
    // here.
    _curData = entry;
    _scrollSortingOrder = sortingOrder;
    _itemIndex = index;
    // The decoration object is drawn at the list's order plus one, so the lock goes one above it:
    // for a list at 10, the object is at 11 and the lock at 12.
    if (auto* lock = PartOf<eui::Panel>(row, "Lock")) lock->sortingOrder = sortingOrder + 2;
    SetNotiCheck();
    SetSpine();
    const bool reached = IsReached();
    const DecorationData* data = Data();
    const bool held = data && data->IsHoldDecoItem(entry.decoId);
    const bool coin = entry.purchaseType == 0;
    const bool orange = entry.purchaseType == 1;
    const std::string price = std::to_string(entry.purchaseCount);
    if (held) {
        // Rows are reused for other entries, so each branch sets every background and state part,
        // the ones it hides included; a part left out would keep the look of the row's last entry.
        SetActivePart(row, "Bg/bgEquip", true);
        SetActivePart(row, "Bg/bgLock", false);
        SetActivePart(row, "Bg/bgOn", false);
        SetActivePart(row, "Lock", false);
        SetActivePart(row, "Buy", false);
        SetActivePart(row, "Hold", true);
        SetLabelText(row, "Hold/lblText", LocalizedString::GetString("6809"));
        SetActivePart(row, "lblPackage", false);
    } else if (entry.openStage != 0) {
        SetActivePart(row, "Bg/bgEquip", reached);
        SetActivePart(row, "Bg/bgLock", !reached);
        SetActivePart(row, "Lock", !reached);
        SetActivePart(row, "Bg/bgOn", false);
        // The price stays on for a locked entry too, along with the lock and its stage number.
        SetActivePart(row, "Buy", true);
        SetActivePart(row, "Hold", false);
        SetActivePart(row, "lblPackage", false);
        SetLabelText(row, "Lock/lblNum", std::to_string(entry.openStage));
        SetLabelText(row, "Lock/lblNumShadow", std::to_string(entry.openStage));
        SetLabelText(row, "Buy/lblCount", price);
        SetActivePart(row, "Buy/coin", coin);
        SetActivePart(row, "Buy/orange", orange);
    } else {
        SetActivePart(row, "Bg/bgEquip", true);
        SetActivePart(row, "Bg/bgLock", false);
        SetActivePart(row, "Bg/bgOn", false);
        SetActivePart(row, "Lock", false);
        // A package entry swaps the price button for lblPackage, which stands at the same place;
        // exactly one of the two is shown.
        SetActivePart(row, "Buy", entry.purchaseType != 2);
        SetActivePart(row, "Hold", false);
        SetLabelText(row, "Buy/lblCount", price);
        SetActivePart(row, "Buy/coin", coin);
        SetActivePart(row, "Buy/orange", orange);
        SetActivePart(row, "lblPackage", entry.purchaseType == 2);
        if (entry.purchaseType == 2) SetLabelText(row, "lblPackage", LocalizedString::GetString("6810"));
    }
}

// Shows the new mark if a notice of the entry's layer names this decoId. Notices are kept under
// the layer number as text, so layer 3 is looked up as "3"; no data or no list means no mark.
void UIDecoShopItem::SetNotiCheck() {
    bool isNew = false;
    if (_curData && LocalData::_decoNotiData)
        if (const auto* list = LocalData::_decoNotiData->GetDecoNotiList(std::to_string(_curData->layer)))
            for (const auto& notice : *list)
                isNew = isNew || notice.deco_id == _curData->decoId;
    SetActivePart(gameObject(), "Noti", isNew);
}

// Puts the entry's decoration object on the row's anchor, taking it from the scene's pool if one
// waits there and loading it otherwise. It relies on _curData, so SetData stores the entry first.
void UIDecoShopItem::SetSpine() {
    if (!_curData) return;
    const DecorationTableData& row = *_curData;
    GameObject* anchor = gameObject()->Find("SpinePos");
    if (!anchor) return;
    anchor->SetLocalScale({row.uiScale, row.uiScale, 1.0f});
    anchor->SetLocalPosition({row.uiPosX, row.uiPosY, 0.0f});
    DecorationMapScene* scene = decoScene.get();
    // The pool is asked first, so going back to a layer reuses the objects its rows gave up
    // instead of loading them again.
    GameObject* object = scene ? scene->GetUISpine(row.fileName) : nullptr;
    if (!object) {
        if (engine::io::IsAssetKey(row.fileName))
            object = ResourceLoaderManager::GetInstance()->LoadDecorationObject(row.fileName, anchor);
        // A row whose object can't be had is hidden and keeps no object. BuildList switches each
        // row on before SetData, so a hidden row can come back with its next entry.
        gameObject()->SetActive(object != nullptr);
        if (!object) return;
    }
    object->SetName(row.fileName);
    // A pooled object still hangs under the inactive pool node, so it has to move under the anchor
    // to be seen.
    object->SetParent(anchor, false);
    object->SetActive(true);
    object->SetLocalPosition({1.0f, 1.0f, 1.0f});
    object->SetLocalScale(Vector3::One());
    // Half a turn about the vertical axis mirrors the object; DeleteSpine turns it back before
    // pooling.
    object->SetLocalEulerAngles(row.flipX ? Vector3(0.0f, 180.0f, 0.0f) : Vector3::Zero());
    RenderQueueModifier::SetSortingOrder(object, _scrollSortingOrder + 1);
    // Locked here takes three things together: the entry has a stage, the stage isn't reached, and
    // the player doesn't hold the entry. A held entry is thus never posed "off", even when its
    // stage lies ahead.
    PoseInRow(object, row,
              row.openStage != 0 && !IsReached() && !(Data() && Data()->IsHoldDecoItem(row.decoId)));
    // Takes the object's name out of the pool, now that this row has it. If the entry stayed,
    // another row with the same file name would pull the object away from this one.
    if (scene) scene->DeleteUISpine(row.fileName);
    _spineObject = engine::Ref<GameObject>(object);
}

// Empties the row and hands its object back to the pool. A second call changes nothing, since both
// the object and the entry are cleared at the end.
void UIDecoShopItem::DeleteSpine() {
    GameObject* object = _spineObject.get();
    if (object && _curData) {
        // The turn, pose and scale set for this row are undone first, so the next user gets the
        // object upright, unlocked and at full size.
        object->SetLocalEulerAngles(Vector3::Zero());
        PoseInRow(object, *_curData, false);
        object->SetLocalScale(Vector3::One());
        // The pool's key is the entry's file name, so this has to come before _curData is reset.
        if (DecorationMapScene* scene = decoScene.get()) scene->AddUISpine(_curData->fileName, object);
    }
    _spineObject = {};
    _curData.reset();
}

// Decides whether the shop's equip button is shown while this row is centred. For a held entry the
// decoration data decides; for one with a stage, only reaching that stage counts, whatever its
// purchase type; any other entry has the button unless it is a package (type 2).
bool UIDecoShopItem::IsEquipButton() const {
    if (!_curData) return false;
    const DecorationData* data = Data();
    if (data && data->IsHoldDecoItem(_curData->decoId)) return data->IsEquipBtnVisible(_curData->decoId);
    if (_curData->openStage != 0) return IsReached();
    return _curData->purchaseType != 2;
}

// ---- DecorationMapScene: template ----

GameObject* DecorationMapScene::BuildTemplate(GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    // Positions and sizes here are for a screen 640 wide. Layout later fits them to the real
    // screen once, and AutoSetting finds the parts by these names.
    GameObject* root = popup_template::MakeRoot(kTemplateName, parent);
    AddButton(root, "btnGoToLobby", Vector3(-250.0f, 500.0f, 0.0f), 110, 110, nullptr);
    eui::Button* download = AddButton(root, "btnDownLoad", Vector3(250.0f, 500.0f, 0.0f), 110, 110, nullptr);
    // The label has its own panel so that the button's effect can be drawn just below it: Show
    // reads this panel's sorting order and subtracts one.
    GameObject* downloadPanel = GameObject::Create("panel", download->gameObject());
    downloadPanel->AddComponent<eui::Panel>()->depth = 2;
    AddLabel(downloadPanel, "lblShadow", Vector3(1.0f, -51.0f, 0.0f), 130, 30, 20);
    AddLabel(downloadPanel, "lblTop", Vector3(0.0f, -50.0f, 0.0f), 130, 30, 20);
    // Kept inactive so that whatever is parented here, which is every pooled object, isn't shown.
    GameObject::Create("SpinePool", root)->SetActive(false);

    GameObject* shop = GameObject::Create("Shop", root);
    shop->SetLocalPosition({0.0f, kShopY, 0.0f});
    auto* shopArea = shop->AddComponent<eui::BoxCollider>();
    // The touch area has its own size instead of following a widget, since the shop node has none;
    // Layout widens it to the screen.
    shopArea->autoFromWidget = false;
    shopArea->size = {640.0f, 300.0f};
    // Both tweens move the same node and are told apart by group only. They stay disabled until
    // PlayTweenGroup starts one of them.
    for (int group : {TWEEN_SHOW, TWEEN_HIDE}) {
        auto* tween = shop->AddComponent<eui::TweenPosition>();
        tween->tweenGroup = group;
        tween->duration = group == TWEEN_SHOW ? 0.3f : 0.2f;
        tween->method = group == TWEEN_SHOW ? eui::TweenMethod::EaseOut : eui::TweenMethod::EaseIn;
        tween->from = {0.0f, group == TWEEN_SHOW ? -800.0f : kShopY, 0.0f};
        tween->to = {0.0f, group == TWEEN_SHOW ? kShopY : -800.0f, 0.0f};
        tween->SetEnabled(false);
    }
    AddSprite(shop, "bg", Vector3::Zero(), 640, 300, 0);
    AddSprite(shop, "equipbg", Vector3(194.0f, -110.0f, 0.0f), 230, 90, 1);
    AddSprite(shop, "closebg", Vector3(-194.0f, -110.0f, 0.0f), 230, 90, 1);
    AddButton(shop, "btnEquip", Vector3(194.0f, -110.0f, 0.0f), 200, 70, "lblEquip");
    AddButton(shop, "btnClose", Vector3(-194.0f, -110.0f, 0.0f), 200, 70, "lblClose");
    AddLabel(shop, "itemNum", Vector3(0.0f, 125.0f, 0.0f), 200, 30, 22);
    GameObject* scrollObject = GameObject::Create("scrollView", shop);
    scrollObject->SetLocalPosition({0.0f, kListY, 0.0f});
    auto* panel = scrollObject->AddComponent<eui::Panel>();
    panel->clipping = eui::Clipping::SoftClip;
    panel->SetClipRegion({0.0f, 0.0f}, {650.0f, 220.0f});
    panel->depth = 1;
    auto* scroll = scrollObject->AddComponent<eui::ScrollView>();
    scroll->movement = eui::ScrollView::Movement::Horizontal;
    // The view doesn't pull itself back into bounds; CenterNearest brings it to rest on a row
    // after each drag.
    scroll->restrictWithinPanel = false;
    GameObject* grid = GameObject::Create("Grid", scrollObject);
    // Lifts the whole list into place when the layer changes while the shop is already open. Its
    // two ends depend on the screen height, so Layout sets them.
    auto* listTween = grid->AddComponent<eui::TweenPosition>();
    listTween->tweenGroup = TWEEN_LIST_UP;
    listTween->duration = 0.25f;
    listTween->SetEnabled(false);

    GameObject* top = GameObject::Create("TopInfo", root);
    top->SetLocalPosition({0.0f, 520.0f, 0.0f});
    GameObject* coin = GameObject::Create("coin", top);
    // The balances stand between the lobby and download buttons of the top corners.
    coin->SetLocalPosition({-100.0f, 0.0f, 0.0f});
    AddSprite(coin, "imgCoin", Vector3(-60.0f, 0.0f, 0.0f), 40, 40, 2);
    AddLabel(coin, "count", Vector3::Zero(), 120, 40, 26);
    AddButton(coin, "btnPlus", Vector3(60.0f, 0.0f, 0.0f), 64, 64, nullptr);
    GameObject* orange = GameObject::Create("orange", top);
    orange->SetLocalPosition({100.0f, 0.0f, 0.0f});
    AddSprite(orange, "imgOrange", Vector3(-60.0f, 0.0f, 0.0f), 40, 40, 2);
    AddLabel(orange, "count", Vector3::Zero(), 120, 40, 26);
    AddButton(orange, "btnQuestion", Vector3(60.0f, 0.0f, 0.0f), 64, 64, nullptr);

    GameObject* tip = GameObject::Create("PurchaseTip", root);
    tip->AddComponent<eui::Widget>()->SetDimensions(160, 50);
    // The tip's rise and fade share a group and a duration, so a single PlayTweenGroup call runs
    // both and they end together.
    auto* tipMove = tip->AddComponent<eui::TweenPosition>();
    tipMove->tweenGroup = TWEEN_TIP;
    tipMove->duration = 1.0f;
    tipMove->SetEnabled(false);
    auto* tipFade = tip->AddComponent<eui::TweenAlpha>();
    tipFade->tweenGroup = TWEEN_TIP;
    tipFade->from = 1.0f;
    tipFade->to = 0.0f;
    tipFade->duration = 1.0f;
    tipFade->SetEnabled(false);
    AddLabel(tip, "Label_shadow", Vector3(1.0f, -1.0f, 0.0f), 120, 40, 30);
    AddLabel(tip, "Label", Vector3::Zero(), 120, 40, 30);
    AddSprite(tip, "coin", Vector3(-60.0f, 0.0f, 0.0f), 34, 34, 6);
    AddSprite(tip, "orange", Vector3(-60.0f, 0.0f, 0.0f), 34, 34, 6);
    // Stays hidden until SetTipAnimation places it and switches it on.
    tip->SetActive(false);
    GameObject::Create("tempPanel", root)->AddComponent<eui::Panel>();
    root->AddComponent<DecorationMapScene>();
    return root;
}

// The back key closes an open shop first and leaves for the lobby only when none is open. The rule
// returns true in both cases, even if OnClickShopClose ignores the call because input is locked or
// the tutorial runs. It returns false only for a view of another type.
void DecorationMapScene::RegisterBackKeyRule() {
    UIManager::SetBackKeyRule(UI_VIEW::DecorationMapScene, [](UIManager&, UIPnlView* view) {
        auto* scene = dynamic_cast<DecorationMapScene*>(view);
        if (!scene) return false;
        const DecorationMap* map = DecorationMap::instance();
        if (map && map->IsShopOpen())
            scene->OnClickShopClose();
        else
            scene->GoLobbyScene();
        return true;
    });
}

// Looks up the parts by path, binds the buttons and ends with Layout, which needs the references
// found here. A part that isn't found leaves an empty reference, so the other methods test each
// one before use.
void DecorationMapScene::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::DecorationMapScene;
    GameObject* root = gameObject();
    _shop = engine::Ref<GameObject>(root->Find("Shop"));
    _scrollView = engine::Ref<eui::ScrollView>(PartOf<eui::ScrollView>(root, "Shop/scrollView"));
    _listPanel = engine::Ref<eui::Panel>(PartOf<eui::Panel>(root, "Shop/scrollView"));
    _grid = engine::Ref<GameObject>(root->Find("Shop/scrollView/Grid"));
    _btnEquip = engine::Ref<eui::Button>(PartOf<eui::Button>(root, "Shop/btnEquip"));
    _btnClose = engine::Ref<eui::Button>(PartOf<eui::Button>(root, "Shop/btnClose"));
    _btnLobby = engine::Ref<eui::Button>(PartOf<eui::Button>(root, "btnGoToLobby"));
    _btnDownload = engine::Ref<eui::Button>(PartOf<eui::Button>(root, "btnDownLoad"));
    _itemNum = engine::Ref<eui::Label>(PartOf<eui::Label>(root, "Shop/itemNum"));
    _rubyCount = engine::Ref<eui::Label>(PartOf<eui::Label>(root, "TopInfo/coin/count"));
    _orangeCount = engine::Ref<eui::Label>(PartOf<eui::Label>(root, "TopInfo/orange/count"));
    _tip = engine::Ref<GameObject>(root->Find("PurchaseTip"));
    BindButton(this, "Shop/btnEquip", &DecorationMapScene::OnClickEquip);
    BindButton(this, "Shop/btnClose", &DecorationMapScene::OnClickShopClose);
    BindButton(this, "btnGoToLobby", &DecorationMapScene::OnClickLobby);
    BindButton(this, "btnDownLoad", &DecorationMapScene::OnClickDownload);
    BindButton(this, "TopInfo/coin/btnPlus", &DecorationMapScene::OnClickPlus);
    BindButton(this, "TopInfo/orange/btnQuestion", &DecorationMapScene::OnClickQuestion);
    RegisterBackKeyRule();
    Layout();
}

void DecorationMapScene::Layout() {
    // Runs once: the positions below are multiplied in place, and a second pass would scale the
    // scaled values again.
    if (_laidOut) return;
    _laidOut = true;
    UIManager* views = Views();
    const float a = views ? views->GetScaleWidth() : 1.0f;
    const float b = views ? views->GetScaleHeight() : 1.0f;
    const engine::Vector2 screen = Util::GetLocalScreenSize();
    const float h = screen.y;
    const int wi = static_cast<int>(screen.x);
    dicSpine.clear();
    shopItemList.clear();
    GameObject* shop = _shop.get();
    if (shop) {
        if (auto* area = shop->GetComponent<eui::BoxCollider>()) {
            area->center = {0.0f, -70.0f};
            area->size.x = screen.x;
        }
        const Vector3 authored = shop->localPosition();
        // Below the screen's lower edge at any height: with a height of 1280 the hidden y is -896,
        // while the edge lies at -640.
        const Vector3 hidden{authored.x, -0.7f * h, authored.z};
        shop->SetLocalPosition(hidden);
        for (eui::TweenPosition* tween : shop->GetComponents<eui::TweenPosition>()) {
            // Both tweens share the hidden position as their outer end, and their inner end is
            // moved to the bottom anchor. Only the show tween reports its end, for the tutorial's
            // next step.
            if (tween->tweenGroup == TWEEN_SHOW) {
                tween->from = hidden;
                tween->to =
                    views ? views->ConvertAnchorUIPos(eui::Anchor::Side::Bottom, tween->to) : tween->to;
                // The callback holds a reference, not the bare pointer, so it does nothing if the
                // view is gone by then.
                const engine::Ref<DecorationMapScene> self(this);
                tween->SetOnFinished([self] {
                    if (DecorationMapScene* scene = self.get()) scene->OnShowTweenDone();
                });
            } else {
                tween->to = hidden;
                tween->from =
                    views ? views->ConvertAnchorUIPos(eui::Anchor::Side::Bottom, tween->from) : tween->from;
            }
        }
        // Only the width follows the screen; the strip keeps its height.
        if (auto* bg = PartOf<eui::Sprite>(shop, "bg")) bg->SetDimensions(wi, bg->height());
        for (const char* name : {"btnEquip", "btnClose"})
            if (GameObject* button = shop->Find(name)) {
                Vector3 p = button->localPosition();
                p.x *= a;
                button->SetLocalPosition(p);
            }
        if (GameObject* equipBg = shop->Find("equipbg")) {
            Vector3 p = equipBg->localPosition();
            // Keeps the button's background a fixed 126 from the screen's right edge. A width of
            // 640 gives 320 - 126 = 194, the template's own position; a width of 800 gives 274.
            // The close background below mirrors this on the left.
            p.x = static_cast<float>(wi / 2 - 126);
            equipBg->SetLocalPosition(p);
        }
        if (GameObject* closeBg = shop->Find("closebg")) {
            Vector3 p = closeBg->localPosition();
            p.x = static_cast<float>(126 - wi / 2);
            closeBg->SetLocalPosition(p);
        }
    }
    if (GameObject* grid = _grid.get())
        if (auto* tween = grid->GetComponent<eui::TweenPosition>()) {
            // Starts the list 300 below the screen's half height, which is -940 for a height of
            // 1280, and ends at the grid's resting place.
            tween->from = {0.0f, -(0.5f * h + 300.0f), 0.0f};
            tween->to = Vector3::Zero();
            const engine::Ref<DecorationMapScene> self(this);
            tween->SetOnFinished([self] {
                if (DecorationMapScene* scene = self.get()) scene->OnListTweenDone();
            });
        }
    // Rows move apart only on a screen wider than the template's; at a scale of 1 or less the
    // default spacing stays. BuildList and RepositionList both use this value, so rows and scroll
    // position agree.
    if (a > 1.0f) _spacing = std::floor(a * kSpacing) - static_cast<float>(SHOP_BTN_POS_OFFSET);
    for (const eui::Button* button : {_btnLobby.get(), _btnDownload.get()})
        if (button) {
            const Vector3 p = button->gameObject()->localPosition();
            button->gameObject()->SetLocalPosition({p.x * a, p.y * b, 0.0f});
        }
    if (GameObject* top = gameObject()->Find("TopInfo")) {
        const Vector3 p = top->localPosition();
        // Drops the balances by another 50 on screens that Util reports as iPhone X, after the
        // usual scaling.
        top->SetLocalPosition({p.x * a, p.y * b - (Util::IsIPhoneX() ? 50.0f : 0.0f), p.z});
    }
    if (eui::Panel* panel = _listPanel.get()) {
        // Five units of margin on each side of the screen: a width of 640 gives 650, as in the
        // template.
        panel->SetClipRegion(panel->clipCenter, {static_cast<float>(wi + 10), panel->clipSize.y});
    }
}

void DecorationMapScene::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    const std::string text = LocalizedString::GetString("6819");
    SetLabelText(gameObject(), "btnDownLoad/panel/lblTop", text);
    SetLabelText(gameObject(), "btnDownLoad/panel/lblShadow", text);
    SetButtonVisible();
    AppManager* app = AppManager::PeekInstance();
    // The button effects are left out on low quality devices; with no app manager to ask, they are
    // played.
    if (!app || !app->IsLowQualityDevice()) {
        struct ButtonEffect {
            EffectType type;
            eui::Button* button;
        };
        const int listOrder = listSortingOrder();
        const ButtonEffect effects[4] = {{EffectType::fx_DecoIcon_ToLobby, _btnLobby.get()},
                                         {EffectType::fx_Deco_ButtonCancel, _btnClose.get()},
                                         {EffectType::fx_Deco_ButtonApply, _btnEquip.get()},
                                         {EffectType::fx_Deco_Download_button, _btnDownload.get()}};
        for (int i = 0; i < 4; ++i) {
            // An effect that already exists is kept, so showing the view again doesn't stack a
            // second one on the same button.
            if (_effects[i] || !effects[i].button) continue;
            // The first three effects take the list's order. The download button's goes one below
            // its label panel, so the text stays on top of it.
            int order = listOrder;
            if (i == 3)
                if (auto* panel = PartOf<eui::Panel>(gameObject(), "btnDownLoad/panel"))
                    order = panel->sortingOrder - 1;
            if (EffectControl* effect = EffectManager::GetInstance()->PlayEffectLocalPos(
                    effects[i].type, effects[i].button->gameObject(), Vector3::Zero(), "UI", order, false))
                _effects[i] = engine::Ref<GameObject>(effect->gameObject());
        }
    }
    engine::Trace::Event("view.open", {{"view", static_cast<int>(viewType)}, {"name", UiViewName(viewType)}});
}

void DecorationMapScene::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    SetAmounts();
}

void DecorationMapScene::OnEnable() {
    UIPnlView::OnEnable();
    // The listener ids are kept with their names so that OnDisable can remove exactly these.
    const auto add = [this](std::string_view name, void (DecorationMapScene::*method)()) {
        _listeners.emplace_back(name, Messenger::AddListener(name, this, method));
    };
    add(MessengerEvent::RefreshRubyAmount, &DecorationMapScene::SetAmounts);
    add(MessengerEvent::RefreshOrangeAmount, &DecorationMapScene::SetAmounts);
}

void DecorationMapScene::OnDisable() {
    for (const auto& [name, id] : _listeners)
        Messenger::RemoveListener(name, id);
    // Without this, the next disable would try to remove ids that are already gone.
    _listeners.clear();
    UIPnlView::OnDisable();
}

// Called once the view has finished showing and on each refresh message. Coins read 0 without
// player data, but oranges stay blank until their amount is known, so that an unknown amount
// doesn't look like zero.
void DecorationMapScene::SetAmounts() {
    const PlayerData* player = LocalData::playerData.get();
    if (eui::Label* ruby = _rubyCount.get())
        ruby->SetText(Util::GetCommaNumber(player ? player->rubyAmount() : 0));
    if (eui::Label* orange = _orangeCount.get())
        orange->SetText(player && player->orangeKnown() ? Util::GetCommaNumber(player->orange())
                                                        : std::string());
}

// The base order for the rows' objects, locks and most button effects; 0 if the list has no panel.
int DecorationMapScene::listSortingOrder() const {
    const eui::Panel* panel = _listPanel.get();
    return panel ? panel->sortingOrder : 0;
}

// Works out the corner buttons from the current state, so call it after that state has changed.
// The tutorial hides both. Otherwise both need the shop to be closed, and the download button also
// goes once all stages are downloaded; without a patch manager it counts as not yet done.
void DecorationMapScene::SetButtonVisible() {
    eui::Button* lobby = _btnLobby.get();
    eui::Button* download = _btnDownload.get();
    if (lobby) lobby->gameObject()->SetActive(true);
    if (download) download->gameObject()->SetActive(true);
    if (PlayingTutorial()) {
        if (lobby) lobby->gameObject()->SetActive(false);
        if (download) download->gameObject()->SetActive(false);
        return;
    }
    const DecorationMap* map = DecorationMap::instance();
    const bool shopOpen = map && map->IsShopOpen();
    if (lobby) lobby->gameObject()->SetActive(!shopOpen);
    if (download) {
        const PatchSystemManager* patches = PatchSystemManager::PeekInstance();
        const bool all = patches && patches->IsAllStageDownload();
        download->gameObject()->SetActive(!all && !shopOpen);
    }
}

// ---- The shop ----

void DecorationMapScene::SetShopData(int layerNum, bool isEmptyLayerTouch, bool isShopOpen) {
    // Touching the layer already shown changes nothing. HideDecoShop sets the number to -1, so the
    // same layer can be opened again after closing.
    if (layerNum == _currentShopLayerNum) return;
    std::vector<DecorationTableData> entries =
        Data() ? Data()->GetShopDecoTableListDataByLayer(layerNum) : std::vector<DecorationTableData>{};
    // A layer without entries has no shop: nothing opens, and an open shop keeps its layer.
    if (entries.empty()) {
        engine::Trace::Event("deco.shop", {{"what", "none"}, {"layer", layerNum}});
        return;
    }
    // Read before the next line overwrites the layer number, which is what tells an open shop (0
    // or more) from a closed one (-1).
    const bool wasOpen = _currentShopLayerNum >= 0;
    _currentShopLayerNum = layerNum;
    tableDataList = std::move(entries);
    DecorationMap* map = DecorationMap::instance();
    // Drops the old layer's preview before BuildList sets the new one.
    if (map) map->ResetPreview();
    // Every row gives its object back before any row is filled, so BuildList finds them all in the
    // pool.
    for (const engine::Ref<UIDecoShopItem>& item : shopItemList)
        if (UIDecoShopItem* row = item.get()) row->DeleteSpine();
    engine::Trace::Event("deco.shop", {{"what", isShopOpen ? "open" : "switch"},
                                       {"layer", layerNum},
                                       {"entries", tableDataList.size()},
                                       {"empty", isEmptyLayerTouch}});
    // The list slides up by itself only for a change of layer within an open shop. On opening, the
    // whole shop slides and the list just rides along.
    BuildList(wasOpen && !isShopOpen);
    if (isShopOpen) {
        if (map) map->IsShopOpen(true);
        if (GameObject* shop = _shop.get()) {
            shop->SetActive(true);
            // A hide tween still running would move the same node against the show tween, so it is
            // stopped first.
            for (eui::Tweener* tween : eui::TweenersOfGroup(shop, TWEEN_HIDE))
                tween->SetEnabled(false);
            eui::PlayTweenGroup(shop, TWEEN_SHOW, true);
        }
        // Comes after the flag is set on the map, which is what hides the lobby and download
        // buttons.
        SetButtonVisible();
    }
}

// Fills the rows from tableDataList, previews the equipped entry or else the first, and scrolls to
// it. With shopWasOpen the list also slides up from below.
void DecorationMapScene::BuildList(bool shopWasOpen) {
    GameObject* grid = _grid.get();
    if (!grid) return;
    const size_t count = tableDataList.size();
    // Rows are made only when a layer needs more than exist, and are then kept. After a layer of 8
    // entries, one of 5 reuses rows 0 to 4 and the loop below hides 5 to 7.
    while (shopItemList.size() < count) {
        GameObject* row = UIDecoShopItem::BuildTemplate(grid, std::to_string(shopItemList.size()));
        row->SetActive(true);
        shopItemList.emplace_back(row->GetComponent<UIDecoShopItem>());
    }
    for (size_t i = count; i < shopItemList.size(); ++i)
        if (UIDecoShopItem* row = shopItemList[i].get()) row->gameObject()->SetActive(false);
    int selected = -1;
    if (const DecorationMap* map = DecorationMap::instance(); map && Data()) {
        // The entry equipped on this plate and layer becomes the selected one. If nothing is
        // equipped, or the id isn't in the list, selected stays -1.
        const std::string equipped =
            Data()->GetEquipByPlateNameAndLayer(map->plateNum(), _currentShopLayerNum);
        for (size_t i = 0; i < count && !equipped.empty(); ++i)
            if (tableDataList[i].decoId == equipped) selected = static_cast<int>(i);
    }
    auto* listTween = grid->GetComponent<eui::TweenPosition>();
    if (shopWasOpen) {
        // Moves the list to the slide's start before it is filled, so the new rows don't flash at
        // their final place. The counter is hidden until OnListTweenDone.
        if (listTween) grid->SetLocalPosition(listTween->from);
        if (eui::Label* num = _itemNum.get()) num->gameObject()->SetActive(false);
    }
    for (size_t i = 0; i < count; ++i) {
        UIDecoShopItem* row = shopItemList[i].get();
        if (!row) continue;
        // Has to come before SetData, which hides the row again if its object can't be loaded.
        row->gameObject()->SetActive(true);
        // Row 0 stands at 0, row 1 at one spacing, row 2 at two; RepositionList uses the same sum
        // to bring a row to the middle.
        row->gameObject()->SetLocalPosition({static_cast<float>(i) * _spacing, 0.0f, 0.0f});
        row->SetData(tableDataList[i], listSortingOrder(), static_cast<int>(i) + 1);
    }
    if (shopWasOpen && listTween) {
        listTween->SetEnabled(true);
        listTween->ResetToBeginning();
        listTween->PlayForward();
    }
    if (count > 0) {
        // With nothing equipped the first row takes the focus. Preview, equip button and centred
        // index are set here directly, because SetCenteredRow only runs after a drag's spring.
        const int focus = selected < 0 ? 0 : selected;
        if (DecorationMap* map = DecorationMap::instance())
            map->SetShopPreview(tableDataList[static_cast<size_t>(focus)]);
        if (UIDecoShopItem* row = shopItemList[static_cast<size_t>(focus)].get())
            if (eui::Button* equip = _btnEquip.get()) equip->gameObject()->SetActive(row->IsEquipButton());
        _centeredIndex = focus;
    } else {
        _centeredIndex = -1;
        if (eui::Button* equip = _btnEquip.get()) equip->gameObject()->SetActive(false);
    }
    RepositionList(selected);
}

// Jumps to a row without animation. The view moves left by the row's x and the clip window moves
// right by as much, so the window stays put on the screen: with a spacing of 200, index 2 gives a
// view x of -400 and a clip offset of 400.
void DecorationMapScene::RepositionList(int index) {
    eui::ScrollView* scroll = _scrollView.get();
    if (!scroll) return;
    scroll->SetEnabled(true);
    // A list with one entry has nothing to scroll to, so dragging is switched off for it.
    scroll->disableDragIfFits = tableDataList.size() == 1;
    // A spring left over from the last drag would pull the view away from the position set below.
    scroll->DisableSpring();
    const size_t count = tableDataList.size();
    // An index of -1, meaning nothing equipped, goes to the first row, and the counter then reads
    // "1/5" for five entries.
    if (index < 0 || count == 0) index = 0;
    const float x = count > 0 ? static_cast<float>(index) * _spacing : 0.0f;
    scroll->gameObject()->SetLocalPosition({-x, kListY - 31.0f, 0.0f});
    if (eui::Panel* panel = _listPanel.get()) panel->clipOffset = {x, 0.0f};
    if (eui::Label* num = _itemNum.get())
        num->SetText(std::to_string(index + 1) + "/" + std::to_string(count));
    // In the tutorial the list can't be dragged, and LateUpdate skips it too, so the focus stays
    // on the row set by BuildList.
    scroll->SetEnabled(!PlayingTutorial());
}

// Makes a row the current one once the spring has brought it to the middle. The spring's callback
// carries an index from when it began, so the index is checked against the present list, and a row
// without an entry is ignored.
void DecorationMapScene::SetCenteredRow(int index) {
    if (index < 0 || static_cast<size_t>(index) >= tableDataList.size()) return;
    UIDecoShopItem* row = shopItemList[static_cast<size_t>(index)].get();
    if (!row || !row->GetShopItemData()) return;
    _centeredIndex = index;
    if (eui::Button* equip = _btnEquip.get()) equip->gameObject()->SetActive(row->IsEquipButton());
    if (eui::Label* num = _itemNum.get())
        num->SetText(std::to_string(index + 1) + "/" + std::to_string(tableDataList.size()));
    engine::Trace::Event("deco.shop", {{"what", "center"}, {"index", index + 1}});
    if (DecorationMap* map = DecorationMap::instance()) map->SetShopPreview(*row->GetShopItemData());
}

void DecorationMapScene::LateUpdate() {
    eui::ScrollView* scroll = _scrollView.get();
    if (!scroll || !scroll->enabled()) return;
    const bool dragging = scroll->isDragging();
    // Acts on the one frame where a drag turns into no drag; testing only for no drag would
    // restart the spring every frame.
    if (_wasDragging && !dragging) CenterNearest();
    _wasDragging = dragging;
}

// Finds the row closest to the panel's middle and springs the view so that it ends up there. The
// row becomes current only when the spring is done.
void DecorationMapScene::CenterNearest() {
    eui::ScrollView* scroll = _scrollView.get();
    eui::Panel* panel = _listPanel.get();
    if (!scroll || !panel || tableDataList.empty()) return;
    const engine::Vector2 center = panel->worldCenter();
    int best = -1;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < tableDataList.size() && i < shopItemList.size(); ++i) {
        const UIDecoShopItem* row = shopItemList[i].get();
        if (!row) continue;
        const float d = std::fabs(row->gameObject()->position().x - center.x);
        // The strict comparison lets the earlier row win when two are equally far away.
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    if (best < 0) return;
    const GameObject* target = shopItemList[static_cast<size_t>(best)]->gameObject();
    // Both points are brought into the panel's own space, as the view's local position moves in
    // those units. A row 50 to the right of the middle gives an offset of 50, and the view springs
    // 50 to the left.
    const Vector3 local = panel->gameObject()->InverseTransformPoint(target->position());
    const Vector3 cc = panel->gameObject()->InverseTransformPoint({center.x, center.y, 0.0f});
    const float offset = local.x - cc.x;
    const engine::Ref<DecorationMapScene> self(this);
    scroll->SpringTo(scroll->gameObject()->localPosition() - Vector3{offset, 0.0f, 0.0f}, 8.0f, [self, best] {
        if (DecorationMapScene* scene = self.get()) scene->SetCenteredRow(best);
    });
}

// The tutorial goes on only once the shop has stopped moving.
void DecorationMapScene::OnShowTweenDone() {
    engine::Trace::Event("deco.shop", {{"what", "shown"}, {"layer", _currentShopLayerNum}});
    if (PlayingTutorial())
        if (DecorationTutorialPopup* tutorial = Tutorial()) tutorial->NextStepTutorial();
}

// Brings back the counter that BuildList hid for the slide.
void DecorationMapScene::OnListTweenDone() {
    if (eui::Label* num = _itemNum.get()) num->gameObject()->SetActive(true);
}

// Closes the shop and frees its rows. The preview on the map is left as it is; OnClickShopClose
// resets it before calling here.
void DecorationMapScene::HideDecoShop() {
    if (PlayingTutorial())
        if (DecorationTutorialPopup* tutorial = Tutorial()) tutorial->HideTutorial();
    DecorationMap* map = DecorationMap::instance();
    if (map) map->IsShopOpen(false);
    if (GameObject* shop = _shop.get()) {
        // Stops a show tween that is still running, since both tweens move the same node.
        for (eui::Tweener* tween : eui::TweenersOfGroup(shop, TWEEN_SHOW))
            tween->SetEnabled(false);
        eui::PlayTweenGroup(shop, TWEEN_HIDE, true);
    }
    // Closing counts the layer's new decorations as seen, so their notices go. The layer comes
    // from the listed entries, and nothing is removed if no list was ever loaded.
    if (!tableDataList.empty() && LocalData::_decoNotiData)
        LocalData::_decoNotiData->DeleteDecoNotiData(std::to_string(tableDataList.front().layer));
    engine::Trace::Event("deco.shop", {{"what", "close"}, {"layer", _currentShopLayerNum}});
    // Marks the shop as closed for SetShopData; the trace above needs the old number, so it comes
    // first.
    _currentShopLayerNum = -1;
    for (const engine::Ref<UIDecoShopItem>& item : shopItemList)
        if (UIDecoShopItem* row = item.get()) row->DeleteSpine();
    SetButtonVisible();
}

void DecorationMapScene::OnClickShopClose() {
    if (LocalData::InputLockLobbyEvent() || PlayingTutorial()) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    if (DecorationMap* map = DecorationMap::instance()) map->ResetPreview();
    HideDecoShop();
}

void DecorationMapScene::OnClickEquip() {
    if (LocalData::InputLockLobbyEvent()) return;
    if (PlayingTutorial()) {
        const DecorationTutorialPopup* tutorial = Tutorial();
        // During the tutorial the button answers only while the pointing hand is shown.
        if (!tutorial || !tutorial->GetHandActive()) return;
    }
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    if (DecorationMap* map = DecorationMap::instance()) map->SetEquip();
}

void DecorationMapScene::OnClickPlus() {
    if (LocalData::InputLockLobbyEvent() || PlayingTutorial()) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    if (UIManager* views = Views()) views->ShowPanel(UI_VIEW::RubyShopPopup);
}

void DecorationMapScene::OnClickQuestion() {
    if (LocalData::InputLockLobbyEvent() || PlayingTutorial()) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager* views = Views();
    if (!views || !views->ShowPanel(UI_VIEW::NoticeOrangePopup)) return;
    if (auto* popup = views->GetpnlView<NoticeOrangePopup>(UI_VIEW::NoticeOrangePopup))
        popup->SetData(NoticeOrangePopup::OrangePopupType::Notice);
}

void DecorationMapScene::OnClickDownload() {
    if (LocalData::InputLockLobbyEvent()) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // The callback may run after this view is gone, so it goes through a reference.
    const engine::Ref<DecorationMapScene> self(this);
    StartCoroutine(DecorationPatchSystemManager::GetInstance()->OnCheckShowPatchPopup([self] {
        DecorationMapScene* scene = self.get();
        if (!scene) return;
        // Remembered until the player leaves: OnCurtainShown then calls ConnectComplete on the
        // world map instead of SetBusByDecoration.
        scene->isAssetBunndleDownLoad = true;
        const PatchSystemManager* patches = PatchSystemManager::PeekInstance();
        if (eui::Button* download = scene->_btnDownload.get())
            download->gameObject()->SetActive(!(patches && patches->IsAllStageDownload()));
    }));
}

void DecorationMapScene::OnClickLobby() {
    if (LocalData::InputLockLobbyEvent()) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    GoLobbyScene();
}

// Shows the price just paid as a rising, fading text, such as "-500", at a viewport point (0 to 1
// on both axes). Type 0 adds the coin icon and type 1 the orange; any other type shows the number
// alone.
void DecorationMapScene::SetTipAnimation(Vector3 viewport, int type, int count) {
    GameObject* tip = _tip.get();
    if (!tip) return;
    SetActivePart(tip, "coin", type == 0);
    SetActivePart(tip, "orange", type == 1);
    const std::string text = "-" + std::to_string(count);
    SetLabelText(tip, "Label", text);
    SetLabelText(tip, "Label_shadow", text);
    // The UI conversion takes pixels: x 0.5 on a screen 1080 wide becomes 540.
    const engine::Vector2 screen{viewport.x * static_cast<float>(engine::Screen::width()),
                                 viewport.y * static_cast<float>(engine::Screen::height())};
    const engine::Vector2 ui = eui::UIRoot::ScreenToUi(screen);
    tip->SetPosition({ui.x, ui.y + 0.2f, 0.0f});
    tip->SetActive(true);
    // The last fade left the tip at alpha 0, so it is made opaque again.
    if (auto* widget = tip->GetComponent<eui::Widget>()) widget->SetAlpha(1.0f);
    if (auto* move = tip->GetComponent<eui::TweenPosition>()) {
        // Read only after SetPosition above, so the rise of 100 starts from the new place and not
        // from where the last tip was.
        move->from = tip->localPosition();
        move->to = move->from + Vector3{0.0f, 100.0f, 0.0f};
    }
    engine::Trace::Event("deco.shop", {{"what", "tip"}, {"text", text}, {"type", type}});
    eui::PlayTweenGroup(tip, TWEEN_TIP, true);
}

// Gives the zero vector if there is no equip button, which a caller can't tell from a real
// position at the origin.
Vector3 DecorationMapScene::GetEquipButtonPos() const {
    const eui::Button* equip = _btnEquip.get();
    return equip ? equip->gameObject()->position() : Vector3{};
}

// Only looks; the object stays in the pool until DeleteUISpine. Null means either an unknown name
// or an entry whose object no longer exists.
GameObject* DecorationMapScene::GetUISpine(const std::string& fileName) const {
    const auto it = dicSpine.find(fileName);
    return it == dicSpine.end() ? nullptr : it->second.get();
}

// Holds one object per file name: if a live one is already there, the call changes nothing. An
// entry whose object is gone is replaced.
void DecorationMapScene::AddUISpine(const std::string& fileName, GameObject* object) {
    if (!object) return;
    if (const auto it = dicSpine.find(fileName); it != dicSpine.end() && it->second) return;
    object->SetParent(gameObject()->Find("SpinePool"), false);
    dicSpine[fileName] = engine::Ref<GameObject>(object);
}

// Forgets the entry only; the object itself lives on with the row that took it.
void DecorationMapScene::DeleteUISpine(const std::string& fileName) {
    dicSpine.erase(fileName);
}

// ---- Leaving for the lobby ----

void DecorationMapScene::GoLobbyScene() {
    UIManager* views = Views();
    // The lock doubles as the mark that leaving has begun, so a second press does nothing.
    // OnCurtainGone releases it.
    if (!views || views->backButtonLock) return;
    LocalData::ClearPlayData();
    views->backButtonLock = true;
    engine::Trace::Event("deco.shop", {{"what", "leave"}});
    GameObject* object = SceneManager::LoadObject(LoadingSceneFading::kTemplateName);
    LoadingSceneFading* curtain = object ? object->GetComponent<LoadingSceneFading>() : nullptr;
    if (!curtain) {
        if (object) engine::Destroy(object);
        // Without a curtain both steps run at once, in the same order, so the lobby still appears
        // and the back key is freed again.
        OnCurtainShown();
        OnCurtainGone();
        return;
    }
    _loadingSceneFading = engine::Ref<LoadingSceneFading>(curtain);
    curtain->SetLoadingType(LoadingType::Normal, true);
    curtain->BeginFade(1);
    // Both events are emptied before use so that only this view's two steps are attached: the
    // first runs when the screen is covered, the second when it is clear again.
    curtain->OnCompleteLoadingStep1.Clear();
    curtain->OnCompleteLoadingStep2.Clear();
    const engine::Ref<DecorationMapScene> self(this);
    curtain->OnCompleteLoadingStep1.Add([self] {
        if (DecorationMapScene* scene = self.get()) scene->OnCurtainShown();
    });
    curtain->OnCompleteLoadingStep2.Add([self] {
        if (DecorationMapScene* scene = self.get()) scene->OnCurtainGone();
    });
}

// Swaps the decoration map for the lobby while the curtain covers the screen. It also runs without
// a curtain, so each use of it is guarded.
void DecorationMapScene::OnCurtainShown() {
    LoadingSceneFading* curtain = _loadingSceneFading.get();
    if (curtain) curtain->OnCompleteLoadingStep1.Clear();
    if (UIManager* views = Views()) views->HidePanel(UI_VIEW::DecorationMapScene);
    if (LobbyScene* lobby = LobbyScene::Find()) {
        lobby->SetVisible(true);
        lobby->ShowUI();
    }
    if (DecorationMap* map = DecorationMap::instance()) map->SetVisible(false);
    if (WorldMapScroll* world = WorldMapScroll::instance()) {
        world->gameObject()->SetActive(true);
        // After a download the world map has to take up the new content, hence the different call;
        // otherwise only the bus is set.
        if (isAssetBunndleDownLoad)
            world->ConnectComplete();
        else
            world->SetBusByDecoration();
    }
    // Comes last, so the curtain opens only when the lobby and world map are in place.
    if (curtain) curtain->BeginFade(-1);
}

// Ends the change of scene: the world map's animations resume, the back key works again and the
// curtain is destroyed. Without this step the back button lock would stay on.
void DecorationMapScene::OnCurtainGone() {
    if (WorldMapScroll* world = WorldMapScroll::instance()) world->ResumeSpineAnimation();
    if (UIManager* views = Views()) views->backButtonLock = false;
    if (LoadingSceneFading* curtain = _loadingSceneFading.get()) engine::Destroy(curtain->gameObject());
    _loadingSceneFading = {};
    engine::Trace::Event("deco.shop", {{"what", "lobby"}});
}
