// The package shop (view 24), the lobby's shop icon and the sale badge of the ruby counter.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/Util.h"
#include "engine/ui/Panel.h"
#include "fx/SoundManager.h"
#include "shop/PackagePriceData.h"
#include "shop/SpecialShopIcon.h"
#include "shop/SpecialShopPopup.h"
#include "shop/UIRubyItem.h"
#include "shop/UISailEvent.h"
#include "shop/UISpecialShopItem.h"
#include "tests/ui/PopupTestSupport.h"

namespace {

// 2024-03-10 12:00:00 UTC.
constexpr int64_t kNow = 1710072000;

P_PackageInfo Package(int order, const char* available, const char* priceType) {
    P_PackageInfo package;
    package.order = order;
    package.available = available;
    package.price_type = priceType;
    package.price = "50";
    package.name = "1106";
    package.period = "2024-03-01 00:00:00~2024-03-12 17:00:00";
    return package;
}

class PackageShopTest : public PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        Util::SetDeviceClockForTests([] { return kNow; });
        SoundManager::GetInstance();
        std::map<std::string, P_PackageInfo> packages = {{"PACKAGE01", Package(2, "1", "RUBY")},
                                                         {"PACKAGE02", Package(1, "0", "PAYMENT")},
                                                         {"PACKAGEAD", Package(0, "1", "AD")}};
        LocalData::packagePriceData->SetParsing(packages);
        P_Ruby_Price pack;
        pack.amount = 10;
        pack.p_code = "ruby_pack_01";
        pack.price = "0.99";
        LocalData::SetRubyPriceData({{"RUBY01", pack}, {"RUBY02", pack}});
        world.RunFrames(1);
    }
    void TearDown() override {
        Util::ResetForTests();
        PopupWorldTest::TearDown();
    }
    engine::GameObject* Column() {
        engine::GameObject* column = engine::GameObject::Create("eventIcons", ui->cameraObject());
        column->AddComponent<engine::ui::Panel>()->depth = 50;
        return column;
    }
};

TEST_F(PackageShopTest, TheShopOpensWithItsAnimationThenListsPackagesAndRubyPacks) {
    ui->ShowPanel(UI_VIEW::SpecialShopPopup);
    world.RunFrames(5);
    auto* shop = ui->GetpnlView<SpecialShopPopup>(UI_VIEW::SpecialShopPopup);
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->lblTitle->gameObject()->activeSelf()) << "the title comes with the animation";
    EXPECT_FALSE(shop->_specialShopListInit);
    world.RunFrames(100);
    EXPECT_TRUE(shop->lblTitle->gameObject()->activeSelf());
    ASSERT_TRUE(shop->_specialShopListInit);
    EXPECT_EQ(shop->_lstEventInfo, (std::vector<std::string>{"PACKAGEAD", "PACKAGE01", "PACKAGE02"}))
        << "by order, sold out last";
    std::vector<std::string> rows;
    for (const auto& child : shop->_wrapContent->gameObject()->children()) {
        if (auto* package = child->GetComponent<UISpecialShopItem>()) rows.push_back(package->_key);
        if (auto* ruby = child->GetComponent<UIRubyItem>()) rows.push_back(ruby->_productCode);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"PACKAGEAD", "PACKAGE01", "PACKAGE02", "RUBY01", "RUBY02"}));

    // A refresh builds the list again.
    Messenger::Broadcast(MessengerEvent::RefreshSpecialShopPopup);
    EXPECT_FALSE(shop->_specialShopListInit);
    world.RunFrames(100);
    EXPECT_TRUE(shop->_specialShopListInit);
    EXPECT_EQ(shop->_wrapContent->gameObject()->children().size(), 5u);

    Tap("SpecialShopPopup/topPanel/btnClose");
    EXPECT_FALSE(Shown("SpecialShopPopup"));
}

TEST_F(PackageShopTest, TheShopIconOpensTheRubyShop) {
    engine::GameObject* icon = SpecialShopIcon::Build(Column());
    auto* shop = icon->GetComponent<SpecialShopIcon>();
    shop->AutoSetting();
    ASSERT_TRUE(shop->SetEventInfos());
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_TRUE(shop->_spine);
    Tap("eventIcons/btnSpecialShopIcon");
    EXPECT_TRUE(ui->IsTopView(UI_VIEW::RubyShopPopup));
}

TEST_F(PackageShopTest, TheSaleBadgeCountsDownTheRubySale) {
    engine::GameObject* badge = UISailEvent::Build(Column());
    auto* sale = badge->GetComponent<UISailEvent>();
    sale->AutoSetting();
    sale->Init(nullptr);
    EXPECT_FALSE(badge->activeSelf()) << "no sale";

    // Two days and five hours left.
    LocalData::SetPriceTime(
        std::map<std::string, std::string>{{"RUBY", "2024-03-01 00:00:00~2024-03-12 17:00:00"}});
    sale->Init(nullptr);
    sale->StartUpdatTime();
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(LabelText("eventIcons/saleEvent/lblTime"), "2" + LocalizedString::GetString("2504"));

    // Under a day: the clock.
    LocalData::SetPriceTime(
        std::map<std::string, std::string>{{"RUBY", "2024-03-01 00:00:00~2024-03-10 12:01:05"}});
    sale->Init(nullptr);
    sale->StartUpdatTime();
    EXPECT_EQ(LabelText("eventIcons/saleEvent/lblTime"), "1:05");
    world.RunFrames(51);
    EXPECT_EQ(LabelText("eventIcons/saleEvent/lblTime"), "1:04");

    // A whole day left reads as one day; a second later the clock takes over.
    LocalData::SetPriceTime(
        std::map<std::string, std::string>{{"RUBY", "2024-03-01 00:00:00~2024-03-11 12:00:00"}});
    sale->Init(nullptr);
    sale->StartUpdatTime();
    EXPECT_EQ(LabelText("eventIcons/saleEvent/lblTime"), "1" + LocalizedString::GetString("2504"));
    world.RunFrames(51);
    EXPECT_EQ(LabelText("eventIcons/saleEvent/lblTime"), "23:59:59");
}

}  // namespace
