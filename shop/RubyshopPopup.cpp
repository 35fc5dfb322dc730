/*
 * Builds and runs the scrolling shop list. Build makes the object tree, AutoSetting finds its
 * parts by name, and Show clears the old rows and puts up the loading sprite. When the show
 * animation ends, OnCompleteShowAction starts the BuildRows coroutine, which fills the table from
 * LocalData over several frames. The handle _rowsRoutine ties these steps together: it is stopped
 * before rows are removed or a new build starts. While enabled, the view also listens for ruby
 * changes to keep its counter current.
 */
#include "shop/RubyshopPopup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "engine/ui/BoxCollider.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "shop/PackagePriceData.h"
#include "shop/RowWidgets.h"
#include "shop/RubyPrice.h"
#include "shop/UIRubyItem.h"
#include "shop/UISpecialShopItem.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;
using shop_widgets::PartOf;

namespace {

constexpr float kFirstRowWait = 0.1f;
// Half of a 1200-unit-high design screen; taller screens are measured against it.
constexpr int kDesignHalfHeight = 600;

// The list's window on the design screen: below the title (whose bottom is at y 320) down to
// the frame's bottom edge, a little wider than the 600-unit rows. The rows start at its top.
constexpr float kListY = -115.0f;
constexpr float kListWidth = 620.0f;
// Centred at y -115, the window runs from 300, 20 units below the title, down to -530.
constexpr float kListHeight = 830.0f;
// The frame, which keeps its size on every screen. On any screen the window ends no nearer to the
// frame's edges than it does at the bottom on the design screen (y -530, 20 units inside).
constexpr int kFrameWidth = 680;
constexpr int kFrameHeight = 1100;
// 415 + 115 = 530, the distance from the frame's centre to the window's bottom edge. updateAnchor
// uses it as the limit both upwards and downwards; half the frame is 550.
constexpr float kWindowEdge = kListHeight / 2.0f - kListY;
constexpr float kRowWidth = 600.0f;
// Room between two rows (half of it above and below each).
constexpr float kRowGap = 10.0f;

}  // namespace

// The paths must match the names given in Build. A part that is not found leaves its reference
// null, which the other methods test for.
void RubyshopPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::RubyShopPopup;
    engine::GameObject* root = gameObject();
    _tweLblTitle = PartOf<eui::Label>(root, "Title");
    btnClose = PartOf<eui::Button>(root, "btnClose");
    trCoin = engine::Ref<engine::GameObject>(root->Find("coin"));
    lblCoin = PartOf<eui::Label>(root, "coin/Label");
    scrollView = PartOf<eui::ScrollView>(root, "scrollView");
    _panelScrollView = PartOf<eui::Panel>(root, "scrollView");
    uiTable = PartOf<eui::Table>(root, "scrollView/Table");
    textureLoading = engine::Ref<engine::GameObject>(root->Find("textureLoading"));
    const engine::Ref<RubyshopPopup> self(this);
    if (eui::Button* close = btnClose.get()) {
        // Cleared first, so that running this again does not make one click close the view twice.
        close->onClick.clear();
        close->AddOnClick([self] {
            if (RubyshopPopup* view = self.get()) view->OnClickClose();
        });
    }
}

// Runs once per view, because the list's y is scaled from its current value and a second pass
// would scale it again. The flag is set before the height is known, so a first call without a
// UIManager also uses up the single run.
void RubyshopPopup::updateAnchor() {
    if (isAnchor) return;
    isAnchor = true;
    UIManager* views = UIManager::PeekInstance();
    const int half = views ? views->GetFullHeight() / 2 : 0;
    // Screens no taller than the design keep the positions from the template.
    if (half <= kDesignHalfHeight) return;
    const float h = static_cast<float>(half);
    if (eui::Button* close = btnClose.get()) {
        engine::GameObject* object = close->gameObject();
        engine::Vector3 at = object->localPosition();
        at.y = h - 32.0f;
        object->SetLocalPosition(at);
    }
    if (engine::GameObject* coin = trCoin.get()) {
        engine::Vector3 at = coin->localPosition();
        // On an iPhone X the counter sits 35 units lower: with h at 700, y is 636 instead of 671.
        at.y = h - (Util::IsIPhoneX() ? 64.0f : 29.0f);
        coin->SetLocalPosition(at);
    }
    if (eui::Label* title = _tweLblTitle.get()) {
        engine::Vector3 at = title->gameObject()->localPosition();
        // The gap to the top edge grows with the screen: 250 units at h 600, giving y 350, and 300
        // units at h 720, giving y 420.
        at.y = h - 250.0f * (h / kDesignHalfHeight);
        title->gameObject()->SetLocalPosition(at);
    }
    if (eui::Panel* panel = _panelScrollView.get()) {
        engine::GameObject* list = panel->gameObject();
        const float scale = h / kDesignHalfHeight;
        engine::Vector3 at = list->localPosition();
        at.y *= scale;
        list->SetLocalPosition(at);
        // The window grows with the screen, but the frame does not: it is held inside the frame,
        // so that no row is drawn past the frame's edges.
        const float center = at.y + panel->clipCenter.y;
        // With h at 720 the scale is 1.2: the list moves from y -115 to -138 and the half height
        // becomes 498. The top is then 360, within the limit, while the bottom of -636 is held at
        // -530.
        const float half = panel->clipSize.y * scale / 2.0f;
        const float top = std::min(center + half, kWindowEdge);
        const float bottom = std::max(center - half, -kWindowEdge);
        // The clip centre is relative to the list object, so its y is taken off again. In the same
        // example the middle is -85, the centre becomes 53 and the height 890.
        panel->SetClipRegion({panel->clipCenter.x, (top + bottom) / 2.0f - at.y},
                             {panel->clipSize.x, top - bottom});
    }
}

// The coroutine is stopped before the rows go; otherwise a build still waiting could add rows to
// the emptied table.
void RubyshopPopup::RemoveRows() {
    if (_rowsRoutine) StopCoroutine(_rowsRoutine);
    _specialShopListInit = false;
    if (eui::Table* table = uiTable.get()) {
        // The pointers are copied out first, so that destroying rows does not depend on the
        // table's child list staying unchanged during the loop.
        std::vector<engine::GameObject*> rows;
        for (const auto& child : table->gameObject()->children())
            rows.push_back(child.get());
        for (engine::GameObject* row : rows)
            engine::Destroy(row);
    }
}

// The table stays hidden behind the loading sprite until BuildRows swaps them, so the show
// animation plays without rows.
void RubyshopPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    updateAnchor();
    RemoveRows();
    if (eui::Table* table = uiTable.get()) table->gameObject()->SetActive(false);
    if (engine::GameObject* loading = textureLoading.get()) loading->SetActive(true);
    // Fresh prices for the next showing; only with a session (no request before the login).
    NetworkConnector* network = NetworkConnector::GetInstance();
    if (!network->sessionToken().empty()) network->RubbyShopPriceRefresh(nullptr);
    SetRubyAmount();
    if (eui::Label* title = _tweLblTitle.get()) title->SetText(LocalizedString::GetString("501"));
}

void RubyshopPopup::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    LoadItemlist();
}

// Does nothing when the view is no longer active, as when it was hidden before its show animation
// ended. It removes no rows itself, so the table must be empty already; Show sees to that.
void RubyshopPopup::LoadItemlist() {
    if (!gameObject()->activeInHierarchy()) return;
    if (_rowsRoutine) StopCoroutine(_rowsRoutine);
    _rowsRoutine = StartCoroutine(BuildRows());
}

engine::Routine RubyshopPopup::BuildRows() {
    PackagePriceData* packages = LocalData::packagePriceData.get();
    // Sorted before GetPackageInfo is read below, since the rows follow the order of that list.
    if (packages) packages->PackageSort();
    if (engine::GameObject* loading = textureLoading.get()) loading->SetActive(false);
    co_await engine::WaitSeconds(kFirstRowWait);
    // Fetched after the wait, not before, because the table may have gone in the meantime.
    eui::Table* table = uiTable.get();
    if (!table) co_return;
    table->gameObject()->SetActive(true);
    _lstEventInfo.clear();
    int index = 0;
    // Passed to the package rows so that they can order their drawing relative to the list's
    // panel; 0 when there is no panel.
    const int sortingOrder = _panelScrollView ? _panelScrollView->sortingOrder : 0;
    if (packages) {
        const PackagePriceData::PackageList list = packages->GetPackageInfo();
        for (const auto& [key, package] : list) {
            _lstEventInfo.push_back(key);
            UISpecialShopItem* row =
                UISpecialShopItem::BuildRow(table->gameObject(), std::to_string(index++));
            row->SetSpecialData(key, package, sortingOrder);
            // Asks the table to lay itself out again now that it has one more row.
            table->repositionNow = true;
        }
    }
    for (int i = 0; i < LocalData::GetRubyPriceCount(); ++i) {
        UIRubyItem* row = UIRubyItem::BuildRow(table->gameObject(), std::to_string(i));
        row->SetData(LocalData::GetRubyPriceData(UIRubyItem::ProductCode(i)), i);
        table->repositionNow = true;
    }
    // Gives the table a frame to place the new rows before the scroll position is reset against
    // them.
    co_await engine::WaitFrame();
    if (eui::ScrollView* scroll = scrollView.get()) scroll->ResetPosition();
    // Reached only when the whole build has run; a stopped build leaves it false, as RemoveRows
    // set it.
    _specialShopListInit = true;
}

void RubyshopPopup::Hide() {
    UIPnlView::Hide();
    // The member is emptied before the call, so the callback runs once, and one that it sets for a
    // later hide is not wiped out.
    if (callBack) std::exchange(callBack, nullptr)();
}

// Paired with OnDisable: the id stored here is what removes the listener there. The handler holds
// a reference and tests it, not a bare this.
void RubyshopPopup::OnEnable() {
    _rubyListener = Messenger::AddListener<>(MessengerEvent::RefreshRubyAmount,
                                             [self = engine::Ref<RubyshopPopup>(this)] {
                                                 if (RubyshopPopup* view = self.get()) view->SetRubyAmount();
                                             });
}

void RubyshopPopup::OnDisable() {
    Messenger::RemoveListener(MessengerEvent::RefreshRubyAmount, _rubyListener);
    _rubyListener = 0;
}

// Shows 0 while there is no player data.
void RubyshopPopup::SetRubyAmount() {
    const PlayerData* player = LocalData::playerData.get();
    if (eui::Label* coin = lblCoin.get())
        coin->SetText(Util::GetCommaNumber(player ? player->rubyAmount() : 0));
}

void RubyshopPopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // Closes through the UIManager by view type instead of calling Hide directly, so the manager
    // takes part in the closing.
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(viewType);
}

// Static, so it works without an open shop. It relies on currPaymentData still holding the
// purchase, so it must be called before that is cleared. A pack of 500 rubies puts "500" into text
// "504".
void RubyshopPopup::OpenRevItemPopup() {
    if (!LocalData::currPaymentData) return;
    const std::string code = LocalData::currPaymentData->gameServerProductCode;
    const RubyPrice* pack = LocalData::GetRubyPriceData(code);
    if (!pack) return;
    PopupManager::AddInfo addInfo = PopupManager::GetRewardAddInfo(code, pack->amount, "502");
    PopupManager::GetInstance()->OpenPopup("CLIENT_REV_ITEM", LocalizedString::GetString("502"),
                                           LocalizedString::GetString("504", {std::to_string(pack->amount)}),
                                           "NONE", &addInfo, nullptr);
}

// The child names are a contract with AutoSetting: renaming one here leaves its reference null
// there. The label has to sit under "coin" to be found as "coin/Label", and the table under
// "scrollView".
engine::GameObject* RubyshopPopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    engine::GameObject* root = popup_template::MakeRoot("RubyShopPopup", parent);
    root->AddComponent<RubyshopPopup>();
    popup_template::AddFrame(root, kFrameWidth, kFrameHeight);
    AddLabel(root, "Title", {0.0f, 350.0f, 0.0f}, 480, 60, 40);
    AddButton(root, "btnClose", {280.0f, 520.0f, 0.0f}, 64, 64, nullptr);
    engine::GameObject* coin = AddSprite(root, "coin", {-200.0f, 520.0f, 0.0f}, 200, 50, 3)->gameObject();
    AddLabel(coin, "Label", {20.0f, 0.0f, 0.0f}, 140, 44, 26);
    // The rows scroll in a clipped window under the title and the ruby counter.
    engine::GameObject* list = engine::GameObject::Create("scrollView", root);
    list->SetLocalPosition({0.0f, kListY, 0.0f});
    auto* panel = list->AddComponent<eui::Panel>();
    panel->depth = 1;
    panel->clipping = eui::Clipping::SoftClip;
    panel->SetClipRegion({0.0f, 0.0f}, {kListWidth, kListHeight});
    list->AddComponent<eui::ScrollView>()->movement = eui::ScrollView::Movement::Vertical;
    engine::GameObject* table = engine::GameObject::Create("Table", list);
    // The window's top edge, and 300 units left of its centre, so rows 600 wide leave 10 units
    // free on each side of the 620-unit window.
    table->SetLocalPosition({-kRowWidth / 2.0f, kListHeight / 2.0f, 0.0f});
    auto* rows = table->AddComponent<eui::Table>();
    rows->columns = 1;
    // The padding applies above and below a row, so 5 units each add up to the gap of 10 between
    // neighbours.
    rows->padding = {0.0f, kRowGap / 2.0f};
    AddSprite(root, "textureLoading", engine::Vector3::Zero(), 80, 80, 5);
    popup_template::AddShowHideTweens(root);
    return root;
}
