// Buying a ruby package from its row: too few rubies open the ruby shop; enough ask with "522",
// whose OK sends ToS_BUY_ITEM with the row's price, type and key; a bought package shows its
// rewards in the reward box, whose receive button opens the ruby shop.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "engine/ui/Input.h"
#include "fx/SoundManager.h"
#include "shop/PackagePriceData.h"
#include "shop/UISpecialShopItem.h"
#include "tests/net/NetHarness.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UIPnlView.h"

namespace {

using nlohmann::json;

// The server stands before the harness, so it outlives it. Unlike a test that calls the row's
// callback itself, this one sends the purchase through the real request and reply.
class PackageBuyTest : public ::testing::Test {
protected:
    PackageBuyTest() {
        engine::ui::Input::Reset();
        NetworkConnector::SetGameServerUrl(server.url());
        h.connector()->UnLockRequest();
        h.network()->sessionToken("session-5");
        LocalData::playerData->userId("u-5");
        ui = UIManager::GetInstance();
        SoundManager::GetInstance();
        h.world().RunFrames(2);
        // Every purchase is granted with buy_flag 1, so whether a request is sent at all depends
        // on the client's own check of the rubies.
        server.SetScript([](const nettest::CannedServer::Received& in) {
            if (in.cmd == "ToS_BUY_ITEM")
                return nettest::CannedServer::Answer{
                    200, nettest::Envelope("ToC_BUY_ITEM", {{"buy_flag", 1}, {"ruby", 0}}), false};
            return nettest::CannedServer::Default(in);
        });
        package.name = "1106";
        package.price = "50";
        package.price_type = "RUBY";
        package.available = "1";
        package.rewards = {{"B_05_SHUFFLE", 3}};
        package.period = "2020-01-01 00:00:00~2099-12-31 23:59:59";
    }
    ~PackageBuyTest() override { engine::ui::Input::Reset(); }

    bool Shown(UI_VIEW view) const {
        const UIPnlView* panel = ui->GetpnlView<UIPnlView>(view);
        return panel && panel->gameObject()->activeInHierarchy();
    }
    void Settle(int frames = 40) {
        // Runs all the frames, because the condition never holds.
        h.StepUntil([] { return false; }, frames);
    }
    // Presses through the input layer, so the button has to be visible. An ASSERT here ends the
    // helper, not the test.
    void Tap(const std::string& path) {
        engine::GameObject* object = ui->cameraObject()->Find(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->activeInHierarchy()) << path;
        engine::ui::Input::Tap(engine::ui::Input::ScreenPositionOf(object));
        h.world().RunFrames(1);
    }

    nettest::CannedServer server;
    nettest::Harness h;
    UIManager* ui = nullptr;
    P_PackageInfo package;
};

TEST_F(PackageBuyTest, FortyNineRubiesOpenTheShopAndFiftyBuyThroughTheQuestion) {
    engine::GameObject* list = engine::GameObject::Create("rows", ui->cameraObject());
    UISpecialShopItem* row = UISpecialShopItem::BuildRow(list, "0");
    row->SetSpecialData("PACKAGE02", package, 0);

    // One ruby short of the price of 50: the row must lead to the ruby shop and ask nothing.
    LocalData::playerData->rubyAmount(49);
    row->OnClickBuy();
    Settle();
    EXPECT_TRUE(Shown(UI_VIEW::RubyShopPopup));
    EXPECT_TRUE(PopupManager::GetInstance()->GetQueue().empty()) << "no question without the rubies";
    // The shop has to be closed again, or the later check that it stays hidden would fail for the
    // wrong reason.
    ui->HidePanel(UI_VIEW::RubyShopPopup);
    Settle();

    // Exactly the price is enough, so the comparison must let 50 against 50 through.
    LocalData::playerData->rubyAmount(50);
    row->OnClickBuy();
    // The queue is read right after the click, before any frame runs, to see the question just as
    // the row put it in.
    const std::vector<PopupData> queue = PopupManager::GetInstance()->GetQueue();
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0].title, "");
    EXPECT_EQ(queue[0].message, LocalizedString::GetString("522"));
    EXPECT_EQ(queue[0].buttonType, "BUY");
    EXPECT_EQ(queue[0].add_info, (std::map<std::string, std::string>{{"MOVE_TO", "HEAD"}}));
    Settle();
    EXPECT_FALSE(Shown(UI_VIEW::RubyShopPopup));
    Tap("CommonPopup/btnOk");
    // This wait spans the OK press, the request, the server's reply and the opening of the box.
    ASSERT_TRUE(h.StepUntil([&] { return Shown(UI_VIEW::RewardBoxEventPopup); }));
    const auto buys = server.received("ToS_BUY_ITEM");
    ASSERT_EQ(buys.size(), 1u);
    // The price goes out as text and the amount as a number. A missing key yields the default,
    // which differs from the expected value, so the check fails without an exception.
    EXPECT_EQ(buys[0].packet.value("price", ""), "50");
    EXPECT_EQ(buys[0].packet.value("price_type", ""), "RUBY");
    EXPECT_EQ(buys[0].packet.value("product_code", ""), "PACKAGE02");
    EXPECT_EQ(buys[0].packet.value("amount", 0), 1);
    EXPECT_FALSE(LocalData::currBuyData);

    // The box opens by itself; its receive button opens the ruby shop.
    ASSERT_TRUE(h.StepUntil([&] {
        // The button may not exist or may still be hidden while the box opens, so the pointer is
        // tested before its state is asked for.
        engine::GameObject* button = ui->cameraObject()->Find("RewardBoxEventPopup/btnReceiveStep2");
        return button && button->activeInHierarchy();
    }));
    // A few more frames let the button come to rest, since Tap aims at its position at that
    // moment.
    Settle(10);
    Tap("RewardBoxEventPopup/btnReceiveStep2");
    Settle();
    EXPECT_FALSE(Shown(UI_VIEW::RewardBoxEventPopup));
    EXPECT_TRUE(Shown(UI_VIEW::RubyShopPopup));
}

}  // namespace
