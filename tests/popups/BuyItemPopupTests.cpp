/*
 * Walks the item purchase popup through its course: choose an item, show its price, send the buy
 * request and handle the reply. The price comes from the shared tables in LocalData, and a sale
 * counts only while the device clock lies inside the sale's period, so the fixture fixes both. A
 * bought item is announced by a Messenger broadcast, which the fixture collects in a list of
 * codes. All of this state is global and has to be cleared after each test.
 */
#include <string>
#include <vector>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "board/StageManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "net/ServerConnector.h"
#include "popups/BuyItemPopup.h"
#include "shop/PriceTime.h"
#include "tests/support/ArtFolder.h"
#include "tests/ui/PopupTestSupport.h"
#include "ui/ImageNameData.h"

namespace {

// The original price is the one before a sale, and 0 means that the item has none. Both amounts
// are set alike, so no entry carries a bonus.
P_Price Entry(int price, int originalPrice, int amount) {
    P_Price entry;
    entry.price = price;
    entry.original_price = originalPrice;
    entry.amount = amount;
    entry.original_amount = amount;
    entry.price_type = "RUBY";
    return entry;
}

class BuyItemPopupTest : public PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        // The clock stands still at one moment, so a sale period set around it stays running
        // however long the test takes.
        Util::SetDeviceClockForTests([] { return int64_t{1710072000}; });
        LocalData::SetPriceData({{"START", {{"S_02_RANDOM_FORK", {Entry(8, 0, 3)}}}},
                                 {"BOOSTER", {{"B_04_P_BRUSH", {Entry(15, 20, 3)}}}}},
                                true);
        // The listener captures the fixture, so its id is kept and TearDown removes it. A later
        // broadcast would otherwise call into a destroyed object.
        bought = Messenger::AddListener<std::string>(
            MessengerEvent::CallbackSendBuy, [this](const std::string& code) { codes.push_back(code); });
    }
    void TearDown() override {
        Messenger::RemoveListener(MessengerEvent::CallbackSendBuy, bought);
        LocalData::SetPriceData({}, true);
        LocalData::SetPriceTime(std::map<std::string, PriceTime>{});
        LocalData::currBuyData.reset();
        Util::ResetForTests();
        PopupWorldTest::TearDown();
    }
    BuyItemPopup* view() { return ui->GetpnlView<BuyItemPopup>(UI_VIEW::BuyItemPopup); }
    // Prepares the popup as a caller does and shows view 7.
    void OpenBooster(StageItemType type) {
        // The item has to be chosen before the panel is shown: an item without a price keeps the
        // popup closed, and that is decided on showing.
        view()->SetIngameItemType(type);
        ui->ShowPanel(UI_VIEW::BuyItemPopup);
        Settle();
    }
    void OpenStartItem(StartItemType type) {
        view()->SetStartItemType(type);
        ui->ShowPanel(UI_VIEW::BuyItemPopup);
        Settle();
    }
    size_t BuyRequests() {
        size_t n = 0;
        // The comparison adds 1 or 0. An event without a cmd field reads as an empty string and is
        // not counted.
        for (const auto& event : Events("net.request"))
            n += event.value("cmd", "") == "ToS_BUY_ITEM";
        return n;
    }

    Messenger::ListenerId bought = 0;
    std::vector<std::string> codes;
};

TEST_F(BuyItemPopupTest, ItemsWithoutAPriceLeaveThePopupClosed) {
    OpenStartItem(StartItemType::StartItemType_End);
    EXPECT_FALSE(Shown("BuyItemPopup"));
    OpenBooster(StageItemType::StageItemType_None);
    EXPECT_FALSE(Shown("BuyItemPopup"));
    OpenBooster(StageItemType::StageItemType_Shuffle);
    EXPECT_FALSE(Shown("BuyItemPopup")) << "no price entry for the shuffle";
    // The sale data is looked up by item type alone, so it can be read while the popup is closed.
    EXPECT_EQ(BuyItemPopup::IngameItemSale(StageItemType::StageItemType_Brush).itemCode, "B_04_P_BRUSH");
    EXPECT_EQ(BuyItemPopup::StartItemSale(StartItemType::StartItemType_Squeezer).titleId, "1311");
}

TEST_F(BuyItemPopupTest, ShowsTheFirstEntryAndTheSaleTag) {
    testsupport::ArtFolder art;
    // The picture must be in the folder before the popup opens, since the icon takes its size from
    // it. The growth to 1.3 is a scale on the object, so the sprite still reports 70 by 66.
    art.Add("Popup", ImageNameData::GetIconName("S_02_RANDOM_FORK"), 70, 66);
    OpenStartItem(StartItemType::StartItemType_RandomFork);
    ASSERT_TRUE(Shown("BuyItemPopup"));
    const engine::GameObject* icon = Find("BuyItemPopup/item/imgIcon");
    EXPECT_EQ(icon->GetComponent<engine::ui::Sprite>()->width(), 70) << "at its picture's size, then grown";
    EXPECT_EQ(icon->GetComponent<engine::ui::Sprite>()->height(), 66);
    EXPECT_FLOAT_EQ(icon->localScale().x, 1.3f);
    EXPECT_EQ(LabelText("BuyItemPopup/lblTitle"), "1309");
    EXPECT_EQ(LabelText("BuyItemPopup/lblDescription"), "1313");
    EXPECT_EQ(LabelText("BuyItemPopup/item/lblAmount"), "x3");
    EXPECT_EQ(LabelText("BuyItemPopup/btnBuy/lblPrice"), "8");
    // The fork's original price is 0, so its plain price of 8 shows and there is nothing to tag.
    EXPECT_FALSE(Find("BuyItemPopup/btnBuy/saleTag")->activeSelf());
    Tap("BuyItemPopup/btnClose");
    EXPECT_FALSE(Shown("BuyItemPopup"));

    // No sale period: the original price shows; a running sale shows the price with the tag.
    OpenBooster(StageItemType::StageItemType_Brush);
    EXPECT_EQ(LabelText("BuyItemPopup/btnBuy/lblPrice"), "20");
    Tap("BuyItemPopup/btnClose");
    PriceTime sale;
    // The period runs from a minute before the fixed clock to an hour after it, so the sale is on.
    // It is stored under the group name BOOSTER, not under the item's code.
    sale.startTime = UtcDateTime::FromUnixSeconds(1710072000 - 60);
    sale.endTime = UtcDateTime::FromUnixSeconds(1710072000 + 3600);
    LocalData::SetPriceTime(std::map<std::string, PriceTime>{{"BOOSTER", sale}});
    OpenBooster(StageItemType::StageItemType_Brush);
    EXPECT_EQ(LabelText("BuyItemPopup/btnBuy/lblPrice"), "15");
    EXPECT_TRUE(Find("BuyItemPopup/btnBuy/saleTag")->activeSelf());
    EXPECT_EQ(LabelText("BuyItemPopup/btnBuy/saleTag/lblOriginalPrice"), "20");
}

TEST_F(BuyItemPopupTest, ExactlyThePriceSendsOneLessOpensTheRubyShop) {
    // One ruby short of the price of 8. The tap must open the shop and send nothing; with exactly
    // 8 below, the same popup sends its request without being opened again.
    LocalData::playerData->rubyAmount(7);
    OpenStartItem(StartItemType::StartItemType_RandomFork);
    Tap("BuyItemPopup/btnBuy");
    EXPECT_TRUE(Shown("RubyShopPopup"));
    EXPECT_TRUE(Shown("BuyItemPopup")) << "the purchase popup stays under the shop";
    EXPECT_EQ(BuyRequests(), 0u);
    Tap("RubyShopPopup/btnClose");

    LocalData::playerData->rubyAmount(8);
    Tap("BuyItemPopup/btnBuy");
    EXPECT_FALSE(Shown("BuyItemPopup")) << "hidden as soon as the request is sent";
    EXPECT_EQ(BuyRequests(), 1u);
    // The purchase is remembered here while the request is under way. The amount is the 3 pieces
    // of the entry, not the price.
    ASSERT_TRUE(LocalData::currBuyData.has_value());
    EXPECT_EQ(LocalData::currBuyData->itemCode, "S_02_RANDOM_FORK");
    EXPECT_EQ(LocalData::currBuyData->amount, 3);
}

TEST_F(BuyItemPopupTest, TheBoardTakesNoTapsWhileItIsOpen) {
    StageManager* board = StageManager::GetInstance();
    ASSERT_FALSE(board->isShowOptionPopup());
    OpenBooster(StageItemType::StageItemType_Brush);
    ASSERT_TRUE(Shown("BuyItemPopup"));
    EXPECT_TRUE(board->isShowOptionPopup()) << "the board's taps are held";
    // The back key must release the board's hold just as it closes the popup, or the board would
    // go on ignoring taps.
    BackKey();
    EXPECT_FALSE(Shown("BuyItemPopup"));
    EXPECT_FALSE(board->isShowOptionPopup());
}

TEST_F(BuyItemPopupTest, ABoughtBoosterQueuesTheRewardAndBroadcastsItsCode) {
    OpenBooster(StageItemType::StageItemType_Brush);
    // Nothing taps Buy in this test, so the pending purchase is set by hand before the replies are
    // passed in.
    LocalData::currBuyData = RewardData{"B_04_P_BRUSH", 3};
    // Each of these two replies meets only one of the conditions: the right command with the wrong
    // flag, then the right flag with another command.
    view()->SendBuyItemCallback("ToC_BUY_ITEM", R"({"buy_flag": 2})");
    view()->SendBuyItemCallback("ToC_ERROR", R"({"buy_flag": 1})");
    EXPECT_TRUE(codes.empty()) << "only buy_flag 1 of a ToC_BUY_ITEM counts";
    view()->SendBuyItemCallback("ToC_BUY_ITEM", R"({"buy_flag": 1})");
    Settle();
    EXPECT_EQ(codes, std::vector<std::string>{"B_04_P_BRUSH"});
    EXPECT_FALSE(Shown("BuyItemPopup"));
    ASSERT_TRUE(Shown("RewardPopup"));
    EXPECT_EQ(LabelText("RewardPopup/Title"), "1103");
    const auto shown = Events("ui.popup");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()["type"], "CLIENT_REV_ITEM");
}

}  // namespace
