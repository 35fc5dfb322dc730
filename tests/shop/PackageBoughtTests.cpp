// A ruby package bought from its row over the lobby: the lobby steps back for the reward box (HUD
// away, the map still, the backdrop fading in to 0.72) and comes back once the rewards are taken.
// A buy reply of the wrong form grants and shows nothing, and the row goes on working.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/LocalData.h"
#include "popups/RewardBoxEventPopup.h"
#include "shop/PackagePriceData.h"
#include "shop/UISpecialShopItem.h"
#include "tests/worldmap/WorldMapTestSupport.h"
#include "ui/PopupManager.h"
#include "ui/UIDimmedArea.h"
#include "worldmap/LobbyScene.h"

namespace {

// The setup sits in SetUp and not in a constructor because ASSERT macros return from their
// function, which a constructor does not allow. The base SetUp has to run first, as the lobby is
// looked up right after it.
class PackageBoughtTest : public worldmap_test::WheelTest {
protected:
    void SetUp() override {
        WheelTest::SetUp();
        lobby = LobbyScene::Find();
        ASSERT_NE(lobby, nullptr);
        views = UIManager::GetInstance();
        package.name = "1106";
        package.price = "50";
        package.price_type = "RUBY";
        package.available = "1";
        package.rewards = {{"B_05_SHUFFLE", 3}};
        package.period = "2020-01-01 00:00:00~2099-12-31 23:59:59";
        engine::GameObject* list = engine::GameObject::Create("rows", views->cameraObject());
        row = UISpecialShopItem::BuildRow(list, "0");
        row->SetSpecialData("PACKAGE02", package, 0);
    }

    // A panel that does not exist yet counts as not shown, so this can be asked before the first
    // opening.
    bool Shown(UI_VIEW view) const {
        const UIPnlView* panel = views->GetpnlView<UIPnlView>(view);
        return panel && panel->gameObject()->activeInHierarchy();
    }
    // The condition is tested before each frame and once more after the last. One that already
    // holds costs no frame, and the limit of 200 frames is 4 s.
    bool RunUntil(const std::function<bool()>& done, int frames = 200) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            world.RunFrames(1);
        }
        return done();
    }
    void OpenTheShop() {
        views->ShowPanel(UI_VIEW::RubyShopPopup);
        // Being active is not enough, since a panel may still be moving. The shop counts as open
        // only when no panel action is running and no panel waits to be shown.
        ASSERT_TRUE(RunUntil([&] {
            return Shown(UI_VIEW::RubyShopPopup) &&
                   !(views->GetActionPanelCount() > 0 || views->GetWaitShowCount() > 0);
        }));
    }

    LobbyScene* lobby = nullptr;
    UIManager* views = nullptr;
    P_PackageInfo package;
    UISpecialShopItem* row = nullptr;
};

TEST_F(PackageBoughtTest, TheLobbyStepsBackForTheRewardBoxAndReturnsOnceItIsTaken) {
    WorldMapScroll* map = MakeWheel();
    OpenTheShop();
    ASSERT_TRUE(lobby->isShowUI());
    // Drops the events recorded so far, so that the capture counted below can only come from the
    // purchase.
    engine::Trace::TakeCaptured();

    // The reply is handed to the row directly, without a server. The checks up to the next
    // RunFrames see what happens within this very call.
    row->CallbackBuyItem("ToC_BUY_ITEM", R"({"buy_flag":1,"ruby":0})");
    EXPECT_FALSE(lobby->isShowUI()) << "the HUD slides away";
    EXPECT_TRUE(map->isPaused()) << "the map stands still";
    UIDimmedArea* dimmed = views->GetDimmedArea();
    ASSERT_NE(dimmed, nullptr);
    EXPECT_TRUE(dimmed->gameObject()->activeSelf());
    EXPECT_NEAR(dimmed->alpha(), 0.0f, 1e-4) << "the backdrop fades in from nothing";
    EXPECT_TRUE(dimmed->inFade());
    const auto captures = Events("map.capture");
    ASSERT_EQ(captures.size(), 1u) << "one full-screen picture, taken at once";
    EXPECT_EQ(captures[0]["bus"], true);
    world.RunFrames(1);
    // 0.3 s are 15 frames of 0.02 s, so the first frame brings the alpha to 0.72 / 15 = 0.048.
    EXPECT_NEAR(dimmed->alpha(), 0.72f / 15.0f, 0.005f) << "0.3 s to 0.72";
    EXPECT_FALSE(LocalData::currBuyData);

    auto* box = views->GetpnlView<RewardBoxEventPopup>(UI_VIEW::RewardBoxEventPopup);
    ASSERT_NE(box, nullptr);
    // The fade must be over as well, since the full alpha of 0.72 is checked next.
    ASSERT_TRUE(RunUntil([&] {
        return Shown(UI_VIEW::RewardBoxEventPopup) &&
               !(views->GetActionPanelCount() > 0 || views->GetWaitShowCount() > 0) && !dimmed->inFade();
    }));
    EXPECT_FALSE(Shown(UI_VIEW::RubyShopPopup));
    EXPECT_GE(dimmed->alpha(), 0.72f - 1e-3) << "the box stands over the dimmed map";
    EXPECT_FALSE(lobby->isShowUI());
    EXPECT_TRUE(map->isPaused());
    // The reply names no rewards, so the box takes them from the package the row was given: one
    // code, hence one entry.
    ASSERT_EQ(box->_rewardDataList.size(), 1u);
    EXPECT_EQ(box->_rewardDataList[0].itemCode, "B_05_SHUFFLE");

    box->OnClickReceiveStep2();
    ASSERT_TRUE(RunUntil([&] {
        return Shown(UI_VIEW::RubyShopPopup) &&
               !(views->GetActionPanelCount() > 0 || views->GetWaitShowCount() > 0);
    }));
    EXPECT_FALSE(views->IsContaineViewStack(UI_VIEW::RewardBoxEventPopup));
    EXPECT_TRUE(lobby->isShowUI()) << "the HUD is back";
    EXPECT_FALSE(map->isPaused()) << "the map moves again";
    // A second backdrop left over from the reward box would show up in this count.
    EXPECT_EQ(views->GetDimmedAreaCount(), 1) << "one backdrop, the shop's";

    views->HidePanel(UI_VIEW::RubyShopPopup);
    ASSERT_TRUE(RunUntil([&] {
        return !Shown(UI_VIEW::RubyShopPopup) && !dimmed->gameObject()->activeSelf();
    })) << "closing the shop lifts the backdrop";
}

TEST_F(PackageBoughtTest, WithoutTheWorldMapOnlyTheBoxShows) {
    // MakeWheel is not called, so there is no map to pause or capture. The lobby then keeps its
    // HUD, and the box must still open.
    OpenTheShop();
    engine::Trace::TakeCaptured();
    row->CallbackBuyItem("ToC_BUY_ITEM", R"({"buy_flag":1})");
    EXPECT_TRUE(lobby->isShowUI());
    EXPECT_TRUE(Events("map.capture").empty());
    ASSERT_TRUE(RunUntil([&] { return Shown(UI_VIEW::RewardBoxEventPopup); }));
}

// Replies of the wrong form, an error reply and a refused purchase: nothing is shown, the lobby
// stays as it is, the held buy is cleared, and the row can buy again.
TEST_F(PackageBoughtTest, ABuyReplyOfTheWrongFormShowsNothingAndTheRowBuysAgain) {
    WorldMapScroll* map = MakeWheel();
    // Only the whole number 1 under the name ToC_BUY_ITEM is a purchase. Text, a list, 1.5, true
    // and other numbers are refused, and so is a good body that arrives under ToC_ERROR.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"ToC_BUY_ITEM", ""},
        {"ToC_BUY_ITEM", "not json"},
        {"ToC_BUY_ITEM", "[1,2]"},
        {"ToC_BUY_ITEM", "null"},
        {"ToC_BUY_ITEM", "{}"},
        {"ToC_BUY_ITEM", R"({"buy_flag":"1"})"},
        {"ToC_BUY_ITEM", R"({"buy_flag":[1]})"},
        {"ToC_BUY_ITEM", R"({"buy_flag":1.5})"},
        {"ToC_BUY_ITEM", R"({"buy_flag":2})"},
        {"ToC_BUY_ITEM", R"({"buy_flag":0})"},
        {"ToC_BUY_ITEM", R"({"buy_flag":true})"},
        {"ToC_ERROR", R"({"buy_flag":1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.text);
        // A held buy is planted in each round, so finding it empty afterwards shows that this
        // reply cleared it.
        LocalData::currBuyData = RewardData{};
        row->CallbackBuyItem(c.name, c.text);
        // Two frames give a box that opens late the chance to show itself before the checks.
        world.RunFrames(2);
        EXPECT_FALSE(LocalData::currBuyData);
        EXPECT_FALSE(views->IsContaineViewStack(UI_VIEW::RewardBoxEventPopup));
        EXPECT_TRUE(lobby->isShowUI());
        EXPECT_FALSE(map->isPaused());
    }
    // The same row that took all the bad replies gets a good one, which proves that none of them
    // left it stuck.
    row->CallbackBuyItem("ToC_BUY_ITEM", R"({"buy_flag":1})");
    EXPECT_TRUE(RunUntil([&] { return Shown(UI_VIEW::RewardBoxEventPopup); }));
}

}  // namespace
