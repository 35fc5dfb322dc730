#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/Messenger.h"
#include "core/ItemTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "net/Payloads.h"
#include "ui/PopupFrame.h"
#include "ui/PopupView.h"

class PriceTime;

// The item purchase popup (view BuyItemPopup): sells one pack of a start item or a booster for
// rubies. A caller prepares it (SetStartItemType or SetIngameItemType) and then shows view 7; an
// item without a price entry does not open. Buying sends ToS_BUY_ITEM with the entry's price;
// with too few rubies the ruby shop opens instead. A reply with buy_flag 1 queues the reward
// popup and broadcasts "CallbackSendBuy" with the item code. While open, the board holds still.
class BuyItemPopup : public PopupView {
public:
    // The item code, price category, title and description text ids of a start item or a
    // booster; an empty code for any other type.
    struct SaleItem {
        std::string itemCode;
        std::string category;
        std::string titleId;
        std::string descriptionId;
    };
    static SaleItem StartItemSale(StartItemType type);
    static SaleItem IngameItemSale(StageItemType type);

    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<engine::ui::Label> lblDescription;
    engine::Ref<engine::ui::Label> lblRuby;
    engine::Ref<engine::ui::Button> btnBuy;
    engine::Ref<engine::ui::Label> lblPrice;
    engine::Ref<engine::GameObject> saleTag;
    engine::Ref<engine::ui::Label> lblOriginalPrice;
    engine::Ref<engine::GameObject> item;
    engine::Ref<engine::ui::Sprite> imgIcon;
    engine::Ref<engine::ui::Label> lblAmount;
    engine::Ref<engine::GameObject> item2;

    std::string _itemCode;
    std::vector<P_Price> _priceItemList;
    std::optional<P_Price> _priceData;
    const PriceTime* sailLeftTime = nullptr;

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Hide() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetStartItemType(StartItemType type);
    void SetIngameItemType(StageItemType type);
    void SetItemData();
    void SetMoneyData();
    void OnClickBuy();
    void SendBuyItemCallback(const std::string& packetName, const std::string& replyJson);
    void OnClickClose();

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    void Prepare(const SaleItem& sale);

    Messenger::ListenerId _rubyListener = 0;
};
