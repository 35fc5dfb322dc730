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
#include "net/Packets.h"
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

// Over a day the badge is drawn again when the real-time clock brings the rest of the sale to a
// whole number of days, then a second later: 2 d 5 h left, the redraw comes 18,000 s on (still
// "2"), a second later "1"; at one day left "1" again, a second later the clock.
TEST_F(PackageShopTest, TheSaleBadgeIsRedrawnAsTheRealTimeClockReachesEachWholeDay) {
    engine::GameObject* badge = UISailEvent::Build(Column());
    auto* sale = badge->GetComponent<UISailEvent>();
    sale->AutoSetting();
    LocalData::SetPriceTime(
        std::map<std::string, std::string>{{"RUBY", "2024-03-01 00:00:00~2024-03-12 17:00:00"}});
    sale->Init(nullptr);
    sale->StartUpdatTime();
    const std::string label = "eventIcons/saleEvent/lblTime";
    const std::string days = LocalizedString::GetString("2504");
    EXPECT_EQ(LabelText(label), "2" + days);
    // A mark in the label tells whether the badge was drawn again.
    const auto mark = [&] { sale->lblSailTime->SetText("-"); };
    struct Step {
        float seconds;
        const char* reads;
    };
    const std::vector<Step> steps{{17999.0f, "-"}, {1.0f, "2"},        {1.0f, "1"},       {86398.0f, "-"},
                                  {1.0f, "1"},     {1.0f, "23:59:59"}, {1.0f, "23:59:58"}};
    float at = 0.0f;
    for (const Step& step : steps) {
        mark();
        world.StepWithDelta(step.seconds);
        at += step.seconds;
        SCOPED_TRACE("after " + std::to_string(static_cast<int64_t>(at)) + " s");
        const std::string reads = step.reads;
        EXPECT_EQ(LabelText(label), reads == "1" || reads == "2" ? reads + days : reads);
    }
}

// After most of a day of running, a float end time on the real-time clock read a second short for
// about a quarter of the starts: a sale with a whole day left showed the clock "23:59:59" instead
// of one day. The end is kept in whole microseconds, so the badge reads the same on every frame
// however old the clock is.
TEST_F(PackageShopTest, TheSaleBadgeKeepsWholeSecondsWhenTheRealTimeClockIsOld) {
    engine::GameObject* badge = UISailEvent::Build(Column());
    auto* sale = badge->GetComponent<UISailEvent>();
    sale->AutoSetting();
    LocalData::SetPriceTime(
        std::map<std::string, std::string>{{"RUBY", "2024-03-01 00:00:00~2024-03-11 12:00:00"}});
    const std::string label = "eventIcons/saleEvent/lblTime";
    const std::string oneDay = "1" + LocalizedString::GetString("2504");
    world.StepWithDelta(70000.0f);
    for (int frame = 0; frame < 20; ++frame) {
        SCOPED_TRACE("clock at " + std::to_string(world.realTimeMicros()) + " us");
        sale->Init(nullptr);
        sale->StartUpdatTime();
        EXPECT_EQ(LabelText(label), oneDay);
        world.RunFrames(1);
    }
    sale->Init(nullptr);
    sale->StartUpdatTime();
    world.StepWithDelta(1.0f);
    EXPECT_EQ(LabelText(label), "23:59:59") << "a second later";
}

// Shop replies of the wrong form (a list for the catalogue, an entry that is no record, fields of
// the wrong kind, periods that are no dates, a text that is no JSON) apply nothing that breaks the
// shop: a catalogue that is no record changes nothing, the shop still opens and lists a row per
// package it holds, and a sale period that does not read shows no badge.
TEST_F(PackageShopTest, MalformedShopRepliesLeaveTheShopWorking) {
    const std::vector<std::string> replies{
        R"({"pkg_price_data":[1,2]})",
        R"({"pkg_price_data":{"PACKAGE03":"x"}})",
        R"({"pkg_price_data":{"PACKAGE03":{"order":"first","price":50,"rewards":"RUBY","period":"soon",
            "price_type":7,"available":true}}})",
        R"({"pkg_price_data":{"PACKAGE04":{"order":1,"price":"fifty","price_type":"RUBY","available":"1",
            "rewards":{"RUBY":"many"},"period":"2024-03-01 00:00:00~2024-99-99 00:00:00"}}})",
        R"({"ruby_price_data":"RUBY"})",
        R"({"ruby_price_data":{"RUBY03":{"amount":"ten","price":0.99,"add_info":[1]}}})",
        R"({"ruby_price_data":{"RUBY04":null}})",
        R"({"price_time":["RUBY"]})",
        R"({"price_time":{"RUBY":"tomorrow"}})",
        R"({"price_time":{"RUBY":"2024-03-01 00:00:00~never"}})",
        R"({"price_time":{"RUBY":7}})",
        R"({"pkg_price_data":)",
        R"([])",
    };
    engine::GameObject* badge = UISailEvent::Build(Column());
    auto* sale = badge->GetComponent<UISailEvent>();
    sale->AutoSetting();
    for (const std::string& reply : replies) {
        SCOPED_TRACE(reply);
        LocalData::ApplyReply(ToC_EVENT_INFO::kName, reply);
        sale->Init(nullptr);
        sale->StartUpdatTime();
        EXPECT_FALSE(badge->activeSelf()) << "no sale period reads";
        ui->ShowPanel(UI_VIEW::SpecialShopPopup);
        world.RunFrames(105);
        auto* shop = ui->GetpnlView<SpecialShopPopup>(UI_VIEW::SpecialShopPopup);
        ASSERT_NE(shop, nullptr);
        ASSERT_TRUE(shop->_specialShopListInit);
        std::vector<std::string> rows;
        for (const auto& child : shop->_wrapContent->gameObject()->children()) {
            if (auto* package = child->GetComponent<UISpecialShopItem>()) rows.push_back(package->_key);
            if (auto* ruby = child->GetComponent<UIRubyItem>()) rows.push_back(ruby->_productCode);
        }
        std::vector<std::string> listed = shop->_lstEventInfo;
        listed.resize(std::min(listed.size(), rows.size()));
        EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + static_cast<long>(listed.size())),
                  listed)
            << "a row per package held, in the shop's order";
        if (&reply - replies.data() < 2) {
            EXPECT_EQ(rows,
                      (std::vector<std::string>{"PACKAGEAD", "PACKAGE01", "PACKAGE02", "RUBY01", "RUBY02"}))
                << "a catalogue of the wrong form changes nothing";
        }
        Tap("SpecialShopPopup/topPanel/btnClose");
        world.RunFrames(60);
        EXPECT_FALSE(Shown("SpecialShopPopup"));
    }
}

}  // namespace
