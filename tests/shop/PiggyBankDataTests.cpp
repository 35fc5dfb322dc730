/*
 * Checks how PiggyBankData reads its event and what it derives from it: whether the event is open,
 * which animation and text fit the coin count, and whether a stage adds coins. The fixture parses
 * one complete event before each of its tests, and several tests parse further events into the
 * same object to see which settings survive. Time comes from the test clock `now`, and the
 * period's end or a purchase closes the event. The last tests cover the hooks and the default
 * reward keys.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "ShopTestSupport.h"
#include "core/ConstData.h"
#include "shop/PiggyBankData.h"

namespace {

using namespace shop_test;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

// The event as the server sends it; the period runs until 2019-03-15 23:59:59 (kNow is within).
constexpr const char* kPiggyEvent = R"({"event_code":"PIGGY_BANK","add_info":{
    "PREIOD":"2019-03-01 10:00:00~2019-03-15 23:59:59","P_CODE":"store.piggy","EVT_STAGE":"12",
    "EVT_CODE":"PB01","MAX_STACK_COIN":"150","BUY_STACK_COIN":"50","ADD_REWARD":"LIFE_FREE_60:1"}})";

class PiggyBankDataTest : public ShopTest {
protected:
    PiggyBankDataTest() {
        Util::SetLanguageTextSource([](const std::string& id) {
            // Only text 6702 has a slot for a number; the other texts carry their id, so a test
            // can see which one was chosen.
            return id == "6702" ? std::string("Collect {0} rubies") : "text " + id;
        });
        piggy.ParseEvent(Read<P_EventInfo>(kPiggyEvent));
    }
    PiggyBankData piggy;
};

TEST_F(PiggyBankDataTest, ParsesTheEventSettings) {
    EXPECT_EQ(piggy.pcode(), "store.piggy");
    EXPECT_EQ(piggy.eventStage(), 12);
    EXPECT_EQ(piggy.eventCode(), "PB01");
    EXPECT_EQ(piggy.maxStackCoin(), 150);
    EXPECT_EQ(piggy.buyStackCoin(), 50);
    EXPECT_EQ(piggy.endTime(), (UtcDateTime{2019, 3, 15, 23, 59, 59}));
    // The time left is in seconds, counted from the test clock to the end of the period.
    EXPECT_EQ(piggy.leftTime(), (UtcDateTime{2019, 3, 15, 23, 59, 59}.ToUnixSeconds() - kNow));
    EXPECT_TRUE(piggy.IsOpenPiggyEvent());
    ASSERT_NE(piggy.GetAddReward(), nullptr);
    // "LIFE_FREE_60:1" is split at the colon into icon and amount, and the duration comes from the
    // ConstData table under the same code.
    EXPECT_THAT(*piggy.GetAddReward(),
                UnorderedElementsAre(Pair("reward_icon_0", "LIFE_FREE_60"),
                                     Pair("reward_time_0", ConstData::_dicLifeFreeItem.at("LIFE_FREE_60")),
                                     Pair("reward_amount_0", "1")));
}

TEST_F(PiggyBankDataTest, MissingSettingsKeepEarlierValues) {
    // P_CODE and BUY_STACK_COIN are absent and keep their values, whereas MAX_STACK_COIN is
    // present but unreadable and becomes 0.
    piggy.ParseEvent(Read<P_EventInfo>(R"({"event_code":"PIGGY_BANK","add_info":{
        "PREIOD":"2019-03-01 10:00:00~2019-03-20 00:00:00","MAX_STACK_COIN":"lots","ADD_REWARD":""}})"));
    EXPECT_EQ(piggy.pcode(), "store.piggy");
    EXPECT_EQ(piggy.buyStackCoin(), 50);
    EXPECT_EQ(piggy.maxStackCoin(), 0) << "not a number";
    EXPECT_NE(piggy.GetAddReward(), nullptr) << "an empty extra reward keeps the earlier one";
    // This event has no PREIOD, and unlike the other settings a missing period is not carried
    // over, which the checks on the time left rely on.
    piggy.ParseEvent(Read<P_EventInfo>(R"({"event_code":"PIGGY_BANK","add_info":{"ADD_REWARD":"RUBY"}})"));
    EXPECT_EQ(piggy.GetAddReward()->at("reward_icon_0"), "LIFE_FREE_60") << "no ':' keeps the earlier one";

    piggy.currentPiggyCoin(400);
    EXPECT_EQ(piggy.leftTime(), 0) << "without a period the event is over";
    EXPECT_FALSE(piggy.IsOpenPiggyEvent()) << "even above the buy threshold";
    // A bank that has parsed no event has no reward map, so callers must check the pointer.
    EXPECT_EQ(PiggyBankData().GetAddReward(), nullptr);
}

TEST_F(PiggyBankDataTest, PeriodEndAndPurchaseCloseTheEvent) {
    // At the very second of the end the time left is 0 and the event is already closed.
    now = UtcDateTime{2019, 3, 15, 23, 59, 59}.ToUnixSeconds();
    EXPECT_FALSE(piggy.IsOpenPiggyEvent());
    // The clock goes back inside the period, so that the purchase alone closes the event.
    now = kNow;
    piggy.piggyPurchase(true);
    EXPECT_FALSE(piggy.IsOpenPiggyEvent());
}

TEST_F(PiggyBankDataTest, LooksFollowTheThresholds) {
    struct Case {
        int coins;
        const char* animation;
        const char* ingame;
        const char* description;
    };
    // The counts sit on both sides of each threshold: 49 and 50 around buying, 149 and 150 around
    // full. 400 shows that more coins than the maximum still look full.
    const Case cases[] = {
        {0, "01", "idle_01", "Collect 50 rubies"}, {49, "01", "idle_01", "Collect 50 rubies"},
        {50, "02", "idle", "text 6703"},           {149, "02", "idle", "text 6703"},
        {150, "03", "idle_03", "text 6704"},       {400, "03", "idle_03", "text 6704"},
    };
    for (const Case& c : cases) {
        piggy.currentPiggyCoin(c.coins);
        // Both counts get the same value, so the expectations hold whichever of them a getter
        // reads.
        piggy.prePiggyCoin(c.coins);
        EXPECT_EQ(piggy.popupAniName(), c.animation) << c.coins;
        EXPECT_EQ(piggy.IngameSpineName(), c.ingame) << c.coins;
        EXPECT_EQ(piggy.popupDesc(), c.description) << c.coins;
    }
}

TEST_F(PiggyBankDataTest, StageStartDecidesWhetherThePlayAdds) {
    struct Case {
        bool league;
        int stageNum;
        int stars;
        bool adds;
    };
    const Case cases[] = {
        {false, 205, 0, true},   // the head stage, not cleared
        {false, 206, 0, true},   // past the head stage
        {false, 204, 0, false},  // below the head stage, even without stars
        {false, 204, 2, false},  // an already starred stage below the head stage
        {false, 205, 1, false},  //
        {true, 104, 3, true},    // a league stage always adds
    };
    for (const Case& c : cases) {
        // The flag starts at the opposite of the expected value, so the update has to write it for
        // the case to pass.
        piggy.enablePiggyStage(!c.adds);
        piggy.UpdateEnablePiggyStage(c.league, c.stageNum, 205, c.stars);
        EXPECT_EQ(piggy.enablePiggyStage(), c.adds) << c.stageNum << " league " << c.league;
    }
    piggy.piggyPurchase(true);
    piggy.enablePiggyStage(true);
    // Stage 204 with three stars would clear the flag in an open event.
    piggy.UpdateEnablePiggyStage(false, 204, 205, 3);
    EXPECT_TRUE(piggy.enablePiggyStage()) << "closed: the flag keeps its value";
}

TEST_F(PiggyBankDataTest, ProductRegistrationAndRewardKeysGoThroughTheHooks) {
    bool inGame = false;
    int registered = 0;
    std::pair<std::string, int> asked;
    // The hooks are set on the class, and parsing through `piggy` uses them.
    PiggyBankData::SetHooks({[&] { return inGame; }, [&] { ++registered; },
                             [&](const std::string& code, int amount) {
                                 asked = {code, amount};
                                 return std::map<std::string, std::string>{{"reward_icon_0", "icon_life"}};
                             }});
    piggy.ParseEvent(Read<P_EventInfo>(kPiggyEvent));
    EXPECT_EQ(registered, 0) << "outside the in-game scene";
    inGame = true;
    // The bank still holds store.piggy from the parse before, but registration needs a product id
    // in the event being parsed.
    piggy.ParseEvent(Read<P_EventInfo>(R"({"event_code":"PIGGY_BANK","add_info":{"ADD_REWARD":"RUBY:x"}})"));
    EXPECT_EQ(registered, 0) << "no product id";
    piggy.ParseEvent(Read<P_EventInfo>(kPiggyEvent));
    EXPECT_EQ(registered, 1);
    // `asked` keeps the last call only, so it shows the code and amount of the final parse.
    EXPECT_EQ(asked, (std::pair<std::string, int>("LIFE_FREE_60", 1)));
    // The map returned by the hook becomes the reward as it is, in place of the default keys.
    EXPECT_EQ(piggy.GetAddReward()->at("reward_icon_0"), "icon_life");
}

TEST(PiggyBankRewardKeysTest, DefaultKeys) {
    using Keys = std::map<std::string, std::string>;
    // An amount of 0 becomes "5" for LIFE_01_FULL, while for RUBY the amount key is left out.
    EXPECT_EQ(PiggyBankData::DefaultRewardAddInfo("LIFE_01_FULL", 0),
              (Keys{{"reward_icon_0", "LIFE_01_FULL"}, {"reward_amount_0", "5"}}));
    EXPECT_EQ(PiggyBankData::DefaultRewardAddInfo("RUBY", 0), (Keys{{"reward_icon_0", "RUBY"}}));
    EXPECT_EQ(PiggyBankData::DefaultRewardAddInfo("LIFE_FREE_7", 2),
              (Keys{{"reward_icon_0", "LIFE_FREE_7"}, {"reward_amount_0", "2"}}))
        << "an unlimited-lives code without a duration";
}

}  // namespace
