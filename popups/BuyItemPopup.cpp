/*
 * Turns a start item or booster type into a price entry, shows it and sells it for rubies.
 * StartItemSale and IngameItemSale map the type to text ids and codes, Prepare looks up the price
 * with them, and SetItemData fills the widgets. Prepare has to run before each Show, because
 * OnDisable empties the price data that Show and OnClickBuy test. SendBuyItemCallback finishes the
 * purchase after OnClickBuy has already asked for the view to be hidden, so it can rely on
 * _itemCode, which hiding leaves in place, but not on _priceData.
 */
#include "popups/BuyItemPopup.h"

#include "app/MessengerEvent.h"
#include "board/StageManager.h"
#include "core/ConstData.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "engine/io/Log.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "shop/PriceTime.h"
#include "ui/ImageNameData.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

namespace {

constexpr float kIconScale = 1.3f;

// A widget that AutoSetting did not find leaves its Ref empty; the text is then dropped and the
// rest of the popup still fills in.
void SetText(const engine::Ref<eui::Label>& label, const std::string& text) {
    if (eui::Label* l = label.get()) l->SetText(text);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->SetActive(active);
}

// Prefers the view's own manager and falls back to the global one, which must exist by then
// because the result is a reference.
UIManager& Views(const engine::Ref<UIManager>& own) {
    UIManager* manager = own.get();
    return manager ? *manager : *UIManager::GetInstance();
}

}  // namespace

// An unlisted type gives an empty category and code. Prepare takes these as the sign to skip its
// lookups, so no price is found and the popup stays closed.
BuyItemPopup::SaleItem BuyItemPopup::StartItemSale(StartItemType type) {
    switch (type) {
        case StartItemType::StartItemType_LadyBug:
            return {"S_01_LADYBUG", "START", "1308", "1312"};
        case StartItemType::StartItemType_RandomFork:
            return {"S_02_RANDOM_FORK", "START", "1309", "1313"};
        case StartItemType::StartItemType_LightningBall:
            return {"S_03_LIGHTNINGBALL", "START", "1310", "1314"};
        case StartItemType::StartItemType_Squeezer:
            return {"S_04_SQUEEZER", "START", "1311", "1315"};
        default:
            return {};
    }
}

// The lambda runs only for the listed boosters, so GetStageItemType is not asked about any other
// type. StageItemType_Brush, for example, gives its code from ConstData with "BOOSTER", "141" and
// "142".
BuyItemPopup::SaleItem BuyItemPopup::IngameItemSale(StageItemType type) {
    const auto booster = [type](const char* title, const char* description) {
        return SaleItem{ConstData::GetStageItemType(type), "BOOSTER", title, description};
    };
    switch (type) {
        case StageItemType::StageItemType_DestroyOneCandy:
            return booster("104", "108");
        case StageItemType::StageItemType_DestroyWidth:
            return booster("105", "109");
        case StageItemType::StageItemType_DestroyHeight:
            return booster("106", "110");
        case StageItemType::StageItemType_Brush:
            return booster("141", "142");
        case StageItemType::StageItemType_Shuffle:
            return booster("145", "146");
        default:
            return {};
    }
}

// The paths must match the object names and nesting made in Build: a label under the buy button is
// found as "btnBuy/lblPrice", not "lblPrice".
void BuyItemPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    const auto object = [this](const char* path) {
        return engine::Ref<engine::GameObject>(gameObject()->Find(path));
    };
    popupFrame = Part<PopupFrame>("frame");
    btnClose = Part<eui::Button>("btnClose");
    lblTitle = Part<eui::Label>("lblTitle");
    lblDescription = Part<eui::Label>("lblDescription");
    lblRuby = Part<eui::Label>("ruby/lblRuby");
    btnBuy = Part<eui::Button>("btnBuy");
    lblPrice = Part<eui::Label>("btnBuy/lblPrice");
    saleTag = object("btnBuy/saleTag");
    lblOriginalPrice = Part<eui::Label>("btnBuy/saleTag/lblOriginalPrice");
    item = object("item");
    imgIcon = Part<eui::Sprite>("item/imgIcon");
    lblAmount = Part<eui::Label>("item/lblAmount");
    item2 = object("item2");
    if (PopupFrame* f = popupFrame.get()) f->AutoSetting(PopupFrame::SizeType::Small, rootPanel.get());
    // The click handlers hold a Ref rather than a bare this and test it on each click, so a
    // handler that finds no popup does nothing.
    const engine::Ref<BuyItemPopup> self(this);
    if (eui::Button* buy = btnBuy.get())
        buy->AddOnClick([self] {
            if (BuyItemPopup* view = self.get()) view->OnClickBuy();
        });
    if (eui::Button* close = btnClose.get())
        close->AddOnClick([self] {
            if (BuyItemPopup* view = self.get()) view->OnClickClose();
        });
}

void BuyItemPopup::SetStartItemType(StartItemType type) {
    Prepare(StartItemSale(type));
}

void BuyItemPopup::SetIngameItemType(StageItemType type) {
    Prepare(IngameItemSale(type));
}

// Clears what the previous item left before looking anything up, so an item without a price cannot
// be shown with the last one's. The sale time and the price entry must both be set before
// SetItemData, which reads them.
void BuyItemPopup::Prepare(const SaleItem& sale) {
    sailLeftTime = nullptr;
    _itemCode = sale.itemCode;
    _priceItemList.clear();
    _priceData.reset();
    if (!sale.category.empty()) sailLeftTime = LocalData::GetPriceTime(sale.category);
    SetText(lblTitle, sale.titleId.empty() ? std::string() : LocalizedString::GetString(sale.titleId));
    SetText(lblDescription,
            sale.descriptionId.empty() ? std::string() : LocalizedString::GetString(sale.descriptionId));
    if (!_itemCode.empty()) _priceItemList = LocalData::GetPriceItemList(sale.category, _itemCode);
    // The first entry of the list is the pack on offer: its amount and prices are the ones shown
    // and bought.
    if (!_priceItemList.empty()) _priceData = _priceItemList.front();
    SetItemData();
}

void BuyItemPopup::SetItemData() {
    if (!_priceData) {
        engine::Log::Warning("item purchase: no price entry for \"", _itemCode,
                             "\"; the popup does not open");
        // Prepare normally runs before the popup is shown, and then there is nothing to hide; Show
        // makes the same price test and closes the view. This call covers an item change while the
        // popup is already open.
        if (gameObject()->activeInHierarchy()) Views(uiManager).HidePanel(viewType);
        return;
    }
    const P_Price& entry = *_priceData;
    SetText(lblAmount, "x" + std::to_string(entry.amount));
    SetActive(item, true);
    SetActive(item2, false);
    if (eui::Sprite* icon = imgIcon.get()) {
        // The sprite name goes first so that MakePixelPerfect sizes the new icon, not the previous
        // one. The scale then enlarges the result by 1.3, so an icon 100 wide appears 130 wide.
        icon->SetSpriteName(ImageNameData::GetIconName(_itemCode));
        icon->MakePixelPerfect();
        icon->gameObject()->SetLocalScale(engine::Vector3(kIconScale, kIconScale, kIconScale));
    }
    // Without sale data the sale counts as over. Zero time left still counts as running; only a
    // negative value ends it.
    const bool saleOver = !sailLeftTime || sailLeftTime->GetLeftTime() < 0;
    // With price 90 and original_price 120, a running sale shows 90 and a tag with 120, and an
    // ended one shows 120 without a tag. An original_price of 0 means there is no second price, so
    // price is shown in both cases.
    if (saleOver && entry.original_price != 0) {
        SetText(lblPrice, Util::GetCommaNumber(entry.original_price));
        SetActive(saleTag, false);
        return;
    }
    SetText(lblPrice, Util::GetCommaNumber(entry.price));
    // Equal prices get no tag, since there is no reduction to show.
    const bool tag = !saleOver && entry.original_price != 0 && entry.original_price != entry.price;
    SetActive(saleTag, tag);
    if (tag) SetText(lblOriginalPrice, Util::GetCommaNumber(entry.original_price));
}

void BuyItemPopup::SetMoneyData() {
    const PlayerData* player = LocalData::playerData.get();
    SetText(lblRuby, Util::GetCommaNumber(player ? player->rubyAmount() : 0));
}

// The price test comes after the base Show, so a view without a price is closed again through the
// manager. It returns before the stage flag is set.
void BuyItemPopup::Show(const VIEW_OPTIONS& showOptions) {
    PopupView::Show(showOptions);
    if (!_priceData) {
        // An item without a price entry does not open.
        engine::Log::Warning("item purchase: nothing on sale; closing");
        Views(uiManager).HidePanel(viewType);
        return;
    }
    if (PopupFrame* f = popupFrame.get()) f->SetEffect();
    SetMoneyData();
    // OnDisable takes this flag back, so it is cleared however the popup gets disabled. Without a
    // stage there is nothing to mark.
    if (StageManager* stage = StageManager::PeekInstance()) stage->setShowOptionPopup(true);
}

void BuyItemPopup::Hide() {
    if (PopupFrame* f = popupFrame.get()) f->Hide();
    PopupView::Hide();
}

// The ruby amount can change while the popup is open, for example after a visit to the ruby shop;
// the listener redraws the label then.
void BuyItemPopup::OnEnable() {
    _rubyListener =
        Messenger::AddListener<>(MessengerEvent::RefreshRubyAmount, [self = engine::Ref<BuyItemPopup>(this)] {
            if (BuyItemPopup* view = self.get()) view->SetMoneyData();
        });
}

void BuyItemPopup::OnDisable() {
    if (_rubyListener != 0) Messenger::RemoveListener(MessengerEvent::RefreshRubyAmount, _rubyListener);
    // Zero stands for no listener, so a second OnDisable in a row does not remove the same id
    // twice.
    _rubyListener = 0;
    if (StageManager* stage = StageManager::PeekInstance()) stage->setShowOptionPopup(false);
    // Dropping the price here is what makes a new Prepare necessary before the next Show.
    // _itemCode is kept for a purchase reply that arrives after the popup is gone.
    _priceItemList.clear();
    _priceData.reset();
}

void BuyItemPopup::OnClickBuy() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    if (!_priceData) return;
    // A copy, because hiding the popup leads to OnDisable, which resets _priceData.
    const P_Price entry = *_priceData;
    const PlayerData* player = LocalData::playerData.get();
    UIManager& views = Views(uiManager);
    // Missing player data is treated like too few rubies. Having exactly the price is enough: 90
    // rubies buy a pack at 90. On this path the popup is not hidden, so the player can return to
    // it from the shop.
    if (!player || player->rubyAmount() < entry.price) {
        views.ShowPanel(UI_VIEW::RubyShopPopup);
        return;
    }
    const engine::Ref<BuyItemPopup> self(this);
    NetworkConnector::GetInstance()->SendBuyItem(
        std::to_string(entry.price), entry.price_type, _itemCode, entry.amount,
        [self](const std::string& packetName, const std::string& replyJson) {
            if (BuyItemPopup* view = self.get()) view->SendBuyItemCallback(packetName, replyJson);
        });
    // Hides without waiting for the reply, which also keeps the player from pressing the buy
    // button twice for one pack.
    views.HidePanel(viewType);
}

void BuyItemPopup::SendBuyItemCallback(const std::string& packetName, const std::string& replyJson) {
    if (packetName != ToC_BUY_ITEM::kName) return;
    ToC_BUY_ITEM reply;
    // A reply that cannot be parsed, or one with another buy_flag, ends here: no reward popup and
    // no broadcast.
    if (!ParseReply(replyJson, reply) || reply.buy_flag != 1) return;
    UIManager& views = Views(uiManager);
    // OnClickBuy has already asked for the hide, so this acts only when the view is on top at the
    // moment of the reply.
    if (views.IsTopView(viewType)) views.HidePanel(viewType);
    const std::optional<RewardData> bought = LocalData::currBuyData;
    // The reward shown comes from currBuyData when it is set. Otherwise the code of the prepared
    // item is used with an amount of 1, as the price entry may be cleared by now.
    const std::string code = bought ? bought->itemCode : _itemCode;
    const int amount = bought ? bought->amount : 1;
    const PopupManager::AddInfo rewards = PopupManager::GetRewardAddInfo(code, amount, "1103");
    PopupManager::GetInstance()->OpenPopup(std::string(PopupType::CLIENT_REV_ITEM), "1103", "",
                                           std::string(PopupButtonType::NONE), &rewards, nullptr);
    Messenger::Broadcast(MessengerEvent::CallbackSendBuy, std::string(code));
}

void BuyItemPopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    Views(uiManager).HidePanel(viewType);
}

// Creates the object tree that AutoSetting searches by path; a renamed or moved child here leaves
// the matching Ref empty there.
engine::GameObject* BuyItemPopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    engine::GameObject* root = popup_template::MakeRoot("BuyItemPopup", parent);
    root->AddComponent<BuyItemPopup>();
    popup_template::AddFrame(root, 560, 560)->AddComponent<PopupFrame>();
    AddLabel(root, "lblTitle", engine::Vector3(0.0f, 230.0f, 0.0f), 440, 50, 34);
    AddLabel(root, "lblDescription", engine::Vector3(0.0f, -60.0f, 0.0f), 480, 90, 24);
    engine::GameObject* ruby =
        AddSprite(root, "ruby", engine::Vector3(-170.0f, 170.0f, 0.0f), 160, 44, 3)->gameObject();
    AddLabel(ruby, "lblRuby", engine::Vector3(20.0f, 0.0f, 0.0f), 110, 40, 24);
    engine::GameObject* itemGroup = engine::GameObject::Create("item", root);
    itemGroup->SetLocalPosition(engine::Vector3(0.0f, 60.0f, 0.0f));
    AddSprite(itemGroup, "imgIcon", engine::Vector3::Zero(), 100, 100, 4);
    AddLabel(itemGroup, "lblAmount", engine::Vector3(70.0f, -50.0f, 0.0f), 100, 40, 28);
    engine::GameObject* second = engine::GameObject::Create("item2", root);
    second->SetActive(false);
    eui::Button* buy = AddButton(root, "btnBuy", engine::Vector3(0.0f, -190.0f, 0.0f), 240, 90, "lblPrice");
    engine::GameObject* tag =
        AddSprite(buy->gameObject(), "saleTag", engine::Vector3(90.0f, 45.0f, 0.0f), 100, 40, 6)
            ->gameObject();
    AddLabel(tag, "lblOriginalPrice", engine::Vector3::Zero(), 90, 32, 20);
    // Starts hidden; SetItemData turns it on only for a running sale with two different prices.
    tag->SetActive(false);
    AddButton(root, "btnClose", engine::Vector3(250.0f, 250.0f, 0.0f), 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}
