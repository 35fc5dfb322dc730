/*
 * Checks StarRewardData, which collects stars until a reward box is full and then pays out a box
 * picked by the server. The tests follow that path: loading the weighted boxes, counting stars up
 * to the requirement, picking and paying, then the end of the period and the save record. A full
 * box sets needOpenBox, which holds the event open past its end, so the order of count changes and
 * time reads matters here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "EventsTestSupport.h"
#include "events/StarRewardData.h"

namespace {

using namespace events_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The reward must agree in code and amount; ElementsAre adds order and count.
MATCHER_P2(Reward, code, amount, "") {
    return arg.itemCode == code && arg.amount == amount;
}

// Boxes 0, 1, 2 and 4 are kept; box 3 has weight 0 and box 5 a weight that is not a number.
constexpr const char* kStarBox = R"({"event_code":"STAR_REWARDS","add_info":{
    "PREIOD":"2019-03-01 00:00:00~2019-03-11 00:00:00","START_STAGE":"5","REQ_STAR":"20",
    "PROB_ON_0":"40","REWARD_ON_0":"RUBY:5,B_01_HAMMER",
    "PROB_ON_1":"30","REWARD_ON_1":"LIFE_FREE_60:1,:3,RUBY:",
    "PROB_ON_2":"20","REWARD_ON_2":"B_02_H_FIREWORK:2",
    "PROB_ON_3":"0","REWARD_ON_3":"RUBY:100",
    "PROB_ON_4":"10","REWARD_ON_4":"RUBY:50,LIFE:2",
    "PROB_ON_5":"ten","REWARD_ON_5":"RUBY:1"}})";

class StarRewardDataTest : public EventsTest {
protected:
    StarRewardDataTest() {
        // Set before the load so that the box asks this fixture for the player's stage and reports
        // its saves here.
        StarRewardData::SetHooks({[this] { return headStageIndex; }, [this] { ++saves; }});
        box.InitData();
        box.LoadData(Event(kStarBox));
    }
    StarRewardData box;
    // START_STAGE 5 is held as index 4, so the player starts exactly on the first stage that shows
    // the event.
    int headStageIndex = 4;
    int saves = 0;
};

TEST_F(StarRewardDataTest, ServerEventGivesTheWeightedBoxes) {
    EXPECT_EQ(box.reqStarCount, 20);
    EXPECT_EQ(box.reqHeadStageIndex, 4);
    ASSERT_EQ(box.GetRewardItemList().size(), 4u);
    EXPECT_EQ(box.GetRewardItemList()[0].prob, 40);
    // An entry needs both a code and an amount: "B_01_HAMMER" is dropped here, and ":3" and
    // "RUBY:" are dropped from box 1.
    EXPECT_THAT(box.GetRewardItemList()[0].rewardDataList, ElementsAre(Reward("RUBY", 5)));
    EXPECT_THAT(box.GetRewardItemList()[1].rewardDataList, ElementsAre(Reward("LIFE_FREE_60", 1)));
    EXPECT_EQ(box.GetRewardItemList()[3].prob, 10) << "box 4 is the fourth kept";
    EXPECT_TRUE(box.ExistEvent());
    headStageIndex = 3;
    EXPECT_FALSE(box.ExistEvent()) << "START_STAGE 5 hides it below index 4";

    // Box 9 has a weight but no rewards and is still kept. The new boxes replace the earlier four,
    // and START_STAGE 1 becomes index 0.
    box.LoadData(Event(R"({"event_code":"STAR_REWARDS","add_info":{"START_STAGE":"1","PROB_ON_9":"1"}})"));
    EXPECT_EQ(box.reqHeadStageIndex, 0);
    EXPECT_EQ(box.reqStarCount, 20) << "absent: kept";
    EXPECT_EQ(box.GetRewardItemList().size(), 1u);
    EXPECT_TRUE(box.ExistEvent());
    box.LoadData(Event(R"({"event_code":"STAR_REWARDS","add_info":{"START_STAGE":"first"}})"));
    // Text that is not a number reads as 0, and one less gives -1.
    EXPECT_EQ(box.reqHeadStageIndex, -1);
    EXPECT_FALSE(box.ExistEvent()) << "no boxes";
}

TEST_F(StarRewardDataTest, CountsAreClampedAndFillTheBox) {
    struct Case {
        int value;
        int stored;
        bool full;
    };
    // The requirement is 20, so stored counts stay within 0 and 20: -3 becomes 0 and 35 becomes
    // 20.
    const Case cases[] = {{7, 7, false}, {-3, 0, false}, {19, 19, false}, {20, 20, true}, {35, 20, true}};
    int previous = 0;
    for (const Case& c : cases) {
        // Cleared for each row; otherwise the flag raised by 20 would also satisfy the row for 35.
        box.needOpenBox = false;
        box.currentStarCount(c.value);
        // The setter keeps the count it replaces, after clamping: the row for 19 sees 0, not -3.
        EXPECT_EQ(box.prevStarCount, previous) << c.value;
        EXPECT_EQ(box.currentStarCount(), c.stored) << c.value;
        EXPECT_EQ(box.needOpenBox, c.full) << c.value;
        EXPECT_EQ(box.IsOpenReward(), c.full) << c.value;
        previous = c.stored;
    }
    // One save per row; loading the event in the fixture added none.
    EXPECT_EQ(saves, 5);

    // Index 0 is below the required 4, so the event does not exist and the setter leaves count,
    // previous count and saves alone.
    headStageIndex = 0;
    box.currentStarCount(3);
    EXPECT_EQ(box.currentStarCount(), 20) << "ignored while the event does not exist";
    EXPECT_EQ(box.prevStarCount, 20);
    EXPECT_EQ(saves, 5);
}

TEST_F(StarRewardDataTest, ServerPickIsShownOnceAndResetsTheCount) {
    box.currentStarCount(20);
    // Picks are positions among the kept boxes, counted from 0. Position 3 is box 4, because box 3
    // was dropped for its weight of 0.
    box.SetOnLinePickBoxNumber(4 - 1);  // the server's result 4
    EXPECT_THAT(box.GetRewardDataList(), ElementsAre(Reward("RUBY", 50), Reward("LIFE", 2)));
    // Lowered to 2 so that the previous count after the payout shows the count was read at that
    // moment, not when the box was picked.
    box.currentStarCount(2);
    box.AddRewardItems();
    EXPECT_EQ(box.currentStarCount(), 0);
    EXPECT_EQ(box.prevStarCount, 2);
    EXPECT_EQ(refreshes, 1);
    // A second call finds no pick, so it neither resets the count nor broadcasts again.
    box.AddRewardItems();
    EXPECT_EQ(refreshes, 1) << "the pick is consumed";
    EXPECT_TRUE(box.rewardedPick());

    box.SetOnLinePickBoxNumber(-1);
    EXPECT_THAT(box.GetRewardDataList(), IsEmpty());
    // Four boxes are kept, so 3 is the last valid position.
    box.SetOnLinePickBoxNumber(4);
    EXPECT_THAT(box.GetRewardDataList(), IsEmpty()) << "outside the kept boxes";
    box.PickOfflineReward();
    // Position 0 is a kept box holding RUBY 5, yet the list is empty once PickOfflineReward has
    // run.
    box.SetOnLinePickBoxNumber(0);
    box.PickOfflineReward();
    EXPECT_THAT(box.GetRewardDataList(), IsEmpty()) << "no server pick";
}

TEST_F(StarRewardDataTest, EndOfThePeriodRemovesTheEventUnlessABoxIsPending) {
    // Ten seconds past the end, but the count of 20 fills the box and raises needOpenBox, which
    // keeps the event.
    now = box.endTime.ToUnixSeconds() + 10;
    box.currentStarCount(20);
    EXPECT_EQ(box.leftTime(), 0);
    EXPECT_TRUE(box.ExistEvent()) << "a full box keeps the event after its end";
    EXPECT_EQ(refreshes, 0);

    // The flag has to go first; the new count of 5 is below 20 and does not raise it again, so the
    // next leftTime removes the event and broadcasts once.
    box.needOpenBox = false;
    box.currentStarCount(5);
    EXPECT_EQ(box.leftTime(), 0);
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(box.ExistEvent());
    EXPECT_EQ(box.reqStarCount, -1);
    EXPECT_EQ(box.reqHeadStageIndex, -1);
    // Removal also replaces the count, so the 5 held until then becomes the previous one.
    EXPECT_EQ(box.prevStarCount, 5);
    EXPECT_EQ(box.currentStarCount(), 0) << "the read clamps below 0 first";
    EXPECT_TRUE(box.needOpenBox) << "so a later read does not remove it again";
    box.leftTime();
    EXPECT_EQ(refreshes, 1);

    StarRewardData fresh;
    fresh.InitData();
    fresh.CheckData();
    EXPECT_EQ(fresh.reqStarCount, -1) << "no period: over";
}

TEST_F(StarRewardDataTest, SaveRecordRoundTrip) {
    box.currentStarCount(12);
    box.showNoticePopup = true;
    // Four boxes are loaded at this point, but the record's rewardItemList comes out empty.
    const SaveStarRewardData record = box.GetSaveData();
    EXPECT_EQ(nlohmann::json::parse(engine::codec::ToJsonText(record)), nlohmann::json::parse(R"({
        "reqStarCount":20,"reqHeadStageIndex":4,"startTime":"2019-03-01T00:00:00Z",
        "endTime":"2019-03-11T00:00:00Z","currentStarCount":12,"rewardItemList":[],"showNoticePopup":true})"));

    SaveStarRewardData read;
    ASSERT_TRUE(engine::codec::ParseRecord(engine::codec::ToJsonText(record), read));
    StarRewardData restored;
    restored.LoadSaveData(read);
    EXPECT_EQ(restored.GetSaveData(), record);
    EXPECT_FALSE(restored.needOpenBox);
    EXPECT_THAT(restored.GetRewardItemList(), IsEmpty()) << "boxes are not saved";

    // A saved count above the requirement is capped at 20 on loading. needOpenBox is not in the
    // record; it follows from the count, so 12 leaves it false and 50 raises it.
    read.currentStarCount = 50;
    restored.LoadSaveData(read);
    EXPECT_EQ(restored.currentStarCount(), 20);
    EXPECT_TRUE(restored.needOpenBox);
}

}  // namespace
