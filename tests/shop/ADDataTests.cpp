/*
 * Feeds ad configuration and server replies as JSON into an ADData object and checks what its
 * getters answer afterwards. The fixture parses one shared configuration before each of its tests,
 * so maxima, switches and rewards are in place when a test adds watched counts or next watch
 * times. Those come through parse calls of their own, and the placement gate needs maxima and
 * counts together. The last test works without the fixture, on static name lookups and a fresh
 * object.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "ShopTestSupport.h"
#include "net/Packets.h"
#include "shop/ADData.h"

namespace {

using namespace shop_test;
using ::testing::ElementsAre;

// Good and bad values stand side by side: "x" and "many" are no numbers, "true" is no switch
// value, and BROKEN and the lone RUBY are rewards without an amount.
constexpr const char* kAdConfig = R"({"event_code":"AD_CONFIG","add_info":{
    "START_AD_HEAD_STAGE":"10","CLEAR_AD_HEAD_STAGE":"x",
    "LOBBY_AD_USE":"1","SHOP_AD_USE":"true","CONTINUE_AD_USE":"0","LIFE_AD_USE_COUNT":"1",
    "LOBBY_COUNT":"3","LIFE_COUNT":"5","SHOP_COUNT":"many",
    "LOBBY_AD_REWARD1":"RUBY:5,LIFE:1,BROKEN","SHOP_AD_REWARD":"RUBY"}})";

class ADDataTest : public ShopTest {
protected:
    ADDataTest() { ad.ParseADData(Read<P_EventInfo>(kAdConfig)); }
    ADData ad;
};

MATCHER_P2(Reward, code, amount, "") {
    return arg.itemCode == code && arg.amount == amount;
}

TEST_F(ADDataTest, ConfigSortsSwitchesMaximaAndRewards) {
    EXPECT_EQ(ad.lobbyBeforeHeadStage(), 10);
    EXPECT_EQ(ad.ingameClearHeadStage(), 0) << "not a number";
    EXPECT_TRUE(ad.isUseAdCheck("LOBBY_AD_USE"));
    EXPECT_FALSE(ad.isUseAdCheck("SHOP_AD_USE")) << "only \"1\" switches on";
    EXPECT_FALSE(ad.isUseAdCheck("CONTINUE_AD_USE"));
    EXPECT_FALSE(ad.isUseAdCheck("CLEAR_AD_USE")) << "absent";
    // The name carries both AD_USE and COUNT. The switch wins, so its "1" means on and the maximum
    // of the same name stays 0.
    EXPECT_TRUE(ad.isUseAdCheck("LIFE_AD_USE_COUNT")) << "both marks: a switch";
    EXPECT_EQ(ad.GetADMaxCount("LIFE_AD_USE_COUNT"), 0);
    EXPECT_EQ(ad.GetADMaxCount("LOBBY_COUNT"), 3);
    EXPECT_EQ(ad.GetADMaxCount("SHOP_COUNT"), 0);
    EXPECT_EQ(ad.GetADMaxCount("CONTINUE_COUNT"), 0);
    ASSERT_NE(ad.GetAdRewardData("LOBBY_AD_REWARD1"), nullptr);
    // The part without an amount is dropped and the others keep their order. A list left with
    // nothing yields null, not an empty vector, so callers must test the pointer.
    EXPECT_THAT(*ad.GetAdRewardData("LOBBY_AD_REWARD1"), ElementsAre(Reward("RUBY", 5), Reward("LIFE", 1)));
    EXPECT_EQ(ad.GetAdRewardData("SHOP_AD_REWARD"), nullptr) << "no reward in it: not stored";

    ad.ParseADData(Read<P_EventInfo>(R"({"event_code":"AD_CONFIG","add_info":{"SHOP_AD_USE":"1"}})"));
    EXPECT_EQ(ad.lobbyBeforeHeadStage(), 10) << "a threshold the event lacks stays";
    EXPECT_FALSE(ad.isUseAdCheck("LOBBY_AD_USE")) << "switches are replaced";
    EXPECT_TRUE(ad.isUseAdCheck("SHOP_AD_USE"));
    EXPECT_EQ(ad.GetADMaxCount("LOBBY_COUNT"), 0);
    EXPECT_EQ(ad.GetAdRewardData("LOBBY_AD_REWARD1"), nullptr);
}

TEST_F(ADDataTest, WatchedCountsGateThePlacements) {
    EXPECT_FALSE(ad.isEnableAdCheck(ADMaxCount::LOBBY_COUNT)) << "no counts yet";
    ad.SetAdCount(ADType::LOBBY_AD_REWARD1, 1);
    EXPECT_FALSE(ad.isEnableAdCheck(ADMaxCount::LOBBY_COUNT)) << "a count is never added locally";

    // The reply's short keys meet the configured maxima here: lobby 2 against 3, heart 5 against
    // LIFE_COUNT 5. A placement opens only while its count is below its maximum, and a missing
    // count closes it too.
    const auto reply = Read<ToC_EVENT_INFO>(R"({"ad_counts":{"lobby":2,"heart":5,"shop":0}})");
    ad.ParseAdCurrentCount(reply.ad_counts);
    EXPECT_TRUE(ad.isEnableAdCheck(ADMaxCount::LOBBY_COUNT)) << "2 of 3";
    EXPECT_FALSE(ad.isEnableAdCheck(ADMaxCount::LIFE_COUNT)) << "5 of 5";
    EXPECT_FALSE(ad.isEnableAdCheck(ADMaxCount::SHOP_COUNT)) << "maximum 0";
    EXPECT_FALSE(ad.isEnableAdCheck(ADMaxCount::CONTINUE_COUNT)) << "no count sent";
    EXPECT_FALSE(ad.isEnableAdCheck(ADMaxCount::NONE));
    EXPECT_FALSE(ad.isEnableAdCheck(static_cast<ADMaxCount>(9)));

    ad.SetAdCount(ADType::LOBBY_AD_REWARD1, 3);
    EXPECT_FALSE(ad.isEnableAdCheck(ADMaxCount::LOBBY_COUNT)) << "3 of 3";
    ad.SetAdCount(ADType::HEARTPOPUP_AD_REWARD, 4);
    EXPECT_TRUE(ad.isEnableAdCheck(ADMaxCount::LIFE_COUNT));
    ad.SetAdCount(ADType::MAIL_AD_REWARD, 0);  // no count of its own: ignored

    ad.ParseAdCurrentCount({{"continue", 0}});
    EXPECT_FALSE(ad.isEnableAdCheck(ADMaxCount::LIFE_COUNT)) << "the table is replaced whole";
}

TEST_F(ADDataTest, NextWatchTimesAreFiledUnderServerIds) {
    const auto reply = Read<ToC_EVENT_INFO>(
        R"({"ad_next_time":{"lobby":1552219500,"continue":1552219100,"heart":1552219200}})");
    ad.ParseAdNextTime(reply.ad_next_time);
    // The expected numbers put the test clock at 1552219200: 1552219500 gives 300 and 1552219100
    // gives -100. Zero has two meanings, a time that is exactly now and a time that is not known.
    EXPECT_EQ(ad.GetADLeftTime(ADType::LOBBY_AD_REWARD1), 300);
    EXPECT_EQ(ad.GetADLeftTime(ADType::CONTINUE_AD_REWARD), -100) << "passed: negative";
    EXPECT_EQ(ad.GetADLeftTime(ADType::HEARTPOPUP_AD_REWARD), 0);
    EXPECT_EQ(ad.GetADLeftTime(ADType::SHOP_AD_REWARD), 0) << "not in the table";

    ad.SetSaveADNextTime(ADType::SHOP_AD_REWARD, 1552229200);
    EXPECT_EQ(ad.GetADLeftTime(ADType::SHOP_AD_REWARD), 0) << "a time is never added locally";
    ad.SetSaveADNextTime(ADType::LOBBY_AD_REWARD1, 1552229200);
    EXPECT_EQ(ad.GetADLeftTime(ADType::LOBBY_AD_REWARD1), 10000);

    ad.ParseAdNextTime({});
    EXPECT_EQ(ad.GetADLeftTime(ADType::LOBBY_AD_REWARD1), 0) << "rebuilt whole";
}

TEST(ADDataNamesTest, ServerIdsAndMemberNames) {
    const char* ids[] = {"", "game_start", "lobby1", "mail", "shop", "heart", "continue1", "stage_clear", ""};
    // The position in ids is the numeric value of the ADType, so reordering that enum fails here.
    for (int value = 0; value <= 8; ++value)
        EXPECT_EQ(ADData::GetADServerID(static_cast<ADType>(value)), ids[value]) << value;
    EXPECT_EQ(ADUseName(ADUse::LOBBY_AD_USE), "LOBBY_AD_USE");
    EXPECT_EQ(ADMaxCountName(ADMaxCount::SHOP_COUNT), "SHOP_COUNT");
    EXPECT_EQ(ADTypeName(ADType::CLEAR_AD_INGAME), "CLEAR_AD_INGAME");
    EXPECT_EQ(ADUseName(static_cast<ADUse>(-1)), "");

    ADData fresh;
    EXPECT_EQ(fresh.sessionKey(), "");
    fresh.sessionKey("session-1");
    EXPECT_EQ(fresh.sessionKey(), "session-1");
}

}  // namespace
