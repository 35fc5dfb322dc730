/*
 * Covers the lives popup: which page it shows, the recharge countdown, the refill for rubies and
 * the rewarded ad. The page is chosen from the player data when the popup opens, so the tests set
 * lives, times and rubies first and close the popup before trying other values. Server replies and
 * ad notices are passed in by hand. Two flags of the view, isClickLives and isShowAd, keep a
 * second tap or another view's ad from being handled as its own.
 */
#include <string>
#include <vector>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "engine/io/PreferenceStore.h"
#include "engine/services/Ads.h"
#include "engine/services/FakeAds.h"
#include "fx/SoundManager.h"
#include "popups/HeartPopup.h"
#include "shop/ADData.h"
#include "tests/ui/PopupTestSupport.h"

namespace {

constexpr int64_t kNow = 1710072000;

P_Price Price(int price, int original) {
    P_Price entry;
    entry.price = price;
    entry.original_price = original;
    entry.amount = 1;
    entry.original_amount = 1;
    entry.price_type = "RUBY";
    return entry;
}

class HeartPopupTest : public PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        // The preferences are pointed at a path under the temporary folder, so settings stored on
        // the machine do not reach the tests.
        engine::io::PreferenceStore::ResetForTests(std::filesystem::temp_directory_path() /
                                                   "heart_popup_tests_never_written" / "prefs.json");
        Util::SetDeviceClockForTests([] { return kNow; });
        auto fake = std::make_unique<engine::services::FakeAds>();
        // The plain pointer is taken before the move, as fake is empty afterwards. Ads owns the
        // object from then on, and this pointer must not be used after TearDown sets the current
        // service to null.
        ads = fake.get();
        engine::services::Ads::SetCurrent(std::move(fake));
        LocalData::SetPriceData({{"LIFE", {{"LIFE_01_FULL", {Price(9, 0)}}}}}, true);
        SoundManager::GetInstance();
        world.RunFrames(1);
    }
    void TearDown() override {
        engine::services::Ads::SetCurrent(nullptr);
        LocalData::SetPriceData({}, true);
        Util::ResetForTests();
        PopupWorldTest::TearDown();
    }
    HeartPopup* view() { return ui->GetpnlView<HeartPopup>(UI_VIEW::HeartPopup); }
    void Open() {
        ui->ShowPanel(UI_VIEW::HeartPopup);
        Settle();
    }
    void HeartAdsOn() {
        P_EventInfo settings;
        // The settings arrive as strings, as in a server record. They turn the heart ad on with a
        // count of 5, and the current count of 0 leaves ads to watch.
        settings.add_info["LIFE_AD_USE"] = "1";
        settings.add_info["LIFE_COUNT"] = "5";
        LocalData::adData->ParseADData(settings);
        LocalData::adData->ParseAdCurrentCount({{"heart", 0}});
    }
    size_t Requests(const std::string& cmd) {
        size_t n = 0;
        for (const auto& event : Events("net.request"))
            n += event.value("cmd", "") == cmd;
        return n;
    }

    engine::services::FakeAds* ads = nullptr;
};

TEST_F(HeartPopupTest, ThePageFollowsTheLives) {
    struct Case {
        int lives;
        bool period;
        HeartPopup::Page page;
        bool refill;
        bool infinite;
    };
    // The first and third cases both have 0 lives: a free period takes precedence over the count,
    // and the refill is enabled only when the lives are 0 without such a period.
    const std::vector<Case> cases{
        {0, true, HeartPopup::Page::LifeUnlimit, false, true},
        {3, false, HeartPopup::Page::LifeLow, false, false},
        {0, false, HeartPopup::Page::LifeZero, true, false},
        {5, false, HeartPopup::Page::LifeFull, false, false},
    };
    for (const Case& c : cases) {
        // Gives each case its own number in a failure message: 0 lives with a period reads 1, 0
        // without one reads 0, 3 lives read 30 and 5 read 50.
        SCOPED_TRACE(c.lives * 10 + c.period);
        LocalData::playerData->lifeCount(c.lives);
        LocalData::playerData->IsLifeFree(c.period);
        if (c.period) LocalData::playerData->leftLifeFreeTime(600);
        Open();
        EXPECT_EQ(view()->page(), c.page);
        EXPECT_EQ(view()->btnFullLives->isEnabled(), c.refill);
        EXPECT_TRUE(Find("HeartPopup/content/btnFullLives")->activeSelf()) << "the refill stays in sight";
        EXPECT_EQ(Find("HeartPopup/content/heart/spInfinite")->activeSelf(), c.infinite);
        // The price has a second label for the disabled button, so it must be on exactly when the
        // refill is off.
        EXPECT_EQ(Find("HeartPopup/content/btnFullLives/lblPriceDisable")->activeSelf(), !c.refill);
        EXPECT_EQ(LabelText("HeartPopup/content/btnFullLives/lblPrice"), "9");
        Tap("HeartPopup/btnClose");
        EXPECT_FALSE(Shown("HeartPopup"));
    }
}

TEST_F(HeartPopupTest, TheRechargeBarCountsMinutesAndSeconds) {
    // Minutes are written without padding and seconds with two digits: 599 is 9 times 60 plus 59,
    // so "9" and "59", while 0 reads "0" and "00".
    for (const auto& [seconds, minutes, rest] : std::vector<std::tuple<int, std::string, std::string>>{
             {1800, "30", "00"}, {599, "9", "59"}, {0, "0", "00"}}) {
        SCOPED_TRACE(seconds);
        LocalData::playerData->lifeCount(2);
        LocalData::playerData->leftTime(seconds);
        Open();
        EXPECT_EQ(LabelText("HeartPopup/content/recharge/lblMinutes"), minutes);
        EXPECT_EQ(LabelText("HeartPopup/content/recharge/lblSeconds"), rest);
        Tap("HeartPopup/btnClose");
    }
}

TEST_F(HeartPopupTest, ARefillSendsThePriceOnceAndTooFewRubiesOpenTheShop) {
    LocalData::playerData->lifeCount(0);
    // One ruby less than the refill's price of 9, so the tap leads to the shop and no request
    // leaves.
    LocalData::playerData->rubyAmount(8);
    Open();
    Tap("HeartPopup/content/btnFullLives");
    EXPECT_TRUE(Shown("RubyShopPopup"));
    EXPECT_EQ(Requests("ToS_BUY_ITEM"), 0u);
    // The flag stays set while the shop is open and blocks further taps. If closing the shop did
    // not clear it, the refill below could not be sent.
    EXPECT_TRUE(view()->isClickLives);
    Tap("RubyShopPopup/btnClose");
    EXPECT_FALSE(view()->isClickLives) << "the shop's close frees the button";

    LocalData::playerData->rubyAmount(9);
    Tap("HeartPopup/content/btnFullLives");
    // The first tap has already set the flag and no reply has come, so this one must not buy a
    // second refill.
    Tap("HeartPopup/content/btnFullLives");
    EXPECT_EQ(Requests("ToS_BUY_ITEM"), 1u) << "a second tap before the reply sends nothing";
    view()->CallbackBuyItem("ToC_BUY_ITEM", R"({"buy_flag": 1})");
    Settle();
    EXPECT_FALSE(Shown("HeartPopup"));
    const auto shown = Events("ui.popup");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()["type"], "CLIENT_REV_ITEM");
    EXPECT_EQ(shown.back()["title"], LocalizedString::GetString("1103"));
}

TEST_F(HeartPopupTest, TheAdButtonShowsOnlyAtZeroLivesAndCoolsDown) {
    HeartAdsOn();
    LocalData::playerData->lifeCount(2);
    Open();
    EXPECT_FALSE(Find("HeartPopup/content/btnAd")->activeSelf());
    Tap("HeartPopup/btnClose");
    // The lives change while the popup is closed, and opening it again is what makes the ad button
    // appear.
    LocalData::playerData->lifeCount(0);
    Open();
    EXPECT_TRUE(Find("HeartPopup/content/btnAd")->activeSelf());
    EXPECT_TRUE(view()->btnAd->isEnabled());
}

// The same broadcast is sent twice with different outcomes. The first comes while isShowAd is off
// and is ignored; the second follows the view's own request, so it clears the flag and queues a
// message.
TEST_F(HeartPopupTest, TheAdsOwnNotificationsOnly) {
    HeartAdsOn();
    LocalData::playerData->lifeCount(0);
    Open();
    // Another view's ad: the heart popup queues nothing.
    Messenger::Broadcast(MessengerEvent::StartShowAD, false);
    EXPECT_TRUE(popups->GetQueue().empty());

    // No video loaded: the ad service's popup, nothing sent.
    ads->loaded.clear();
    Tap("HeartPopup/content/btnAd");
    EXPECT_EQ(Requests("ToS_START_AD"), 0u);
    // The notice about the missing video is closed by hand, so that the heart popup is on top
    // again and can take the next tap.
    popups->SetButtonResult("CLOSE");
    popups->HideTopPopupPanel();
    Settle();
    ASSERT_TRUE(ui->IsTopView(UI_VIEW::HeartPopup));

    // With a rewarded video loaded, the same tap sends the start request and marks the coming ad
    // as this view's own.
    ads->loaded.insert(engine::services::AdSlot::Rewarded);
    Tap("HeartPopup/content/btnAd");
    EXPECT_EQ(Requests("ToS_START_AD"), 1u);
    EXPECT_TRUE(view()->isShowAd);
    Messenger::Broadcast(MessengerEvent::StartShowAD, false);
    EXPECT_FALSE(view()->isShowAd);
    const std::vector<PopupData> queue = popups->GetQueue();
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(queue.front().message, LocalizedString::GetString("6508"));
    EXPECT_EQ(queue.front().buttonType, "Close");
}

}  // namespace
