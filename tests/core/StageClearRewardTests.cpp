/*
 * Checks the reward chests along the stage map: how their table is read from the server's event,
 * which chest shows for a given head stage, and when a win tells the lobby to refresh. The event
 * counts positions from 1 and the table from 0, so P15 is index 14, which is stage 115 with
 * fifteen stages to a chapter. The answers hang on state shared through LocalData, namely the head
 * stage, successStageEvent and bOnlineMode, which the tests set directly or through replies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ClientStateTestSupport.h"
#include "core/StageClearRewardData.h"

namespace {

using client_state_test::BusRecorder;
using client_state_test::ClientStateTest;

class StageClearRewardTest : public ClientStateTest {
protected:
    void SetUp() override {
        ClientStateTest::SetUp();
        MakeStages(5);
    }
    StageClearRewardData& Chests() { return *LocalData::stageClearRewardData; }
    // The chest event as the server sends it: one character, then the 1-based stage position.
    void ChestEvent(const nlohmann::json& settings) {
        Reply("ToC_EVENT_INFO",
              {{"event_info", {{{"event_code", "STAGE_CLEAR_REWARDS"}, {"add_info", settings}}}}});
    }
    void HeadStage(int stage) { Player().headStage(stage); }
};

TEST_F(StageClearRewardTest, TheChestTableComesFromTheEvent) {
    // A setting is a list of name and amount pairs. The lone RUBY at the end of P45 has no amount
    // and is left out. Pxx has no number and P0 would give index -1, so neither makes a chest.
    ChestEvent({{"P15", "RUBY:5"},
                {"P30", "RUBY:1:B_01_HAMMER:2:LIFE_FREE_30:1"},
                {"P45", "B_02_H_FIREWORK:1:RUBY"},
                {"Pxx", "RUBY:9"},
                {"P0", "RUBY:9"}});
    EXPECT_EQ(Chests().GetRewardStageIndexes(), (std::vector<int>{14, 29, 44}));
    // Before any finish the offline table is read, which this system leaves empty.
    EXPECT_TRUE(Chests().GetRewardList(14).empty());
    // Switches the lookup to the event's table. In play the flag is set by the time a finish has
    // been answered, as a later test checks.
    Chests().bOnlineMode = true;
    EXPECT_EQ(Chests().GetRewardList(14), (std::vector<RewardData>{{"RUBY", 5}}));
    EXPECT_EQ(Chests().GetRewardList(29),
              (std::vector<RewardData>{{"RUBY", 1}, {"B_01_HAMMER", 2}, {"LIFE_FREE_30", 1}}));
    EXPECT_EQ(Chests().GetRewardList(44), (std::vector<RewardData>{{"B_02_H_FIREWORK", 1}}));
    EXPECT_TRUE(Chests().GetRewardList(13).empty());

    // A login reply without the event empties the event table but keeps the chests.
    Reply("ToC_INIT", {{"event_info", nlohmann::json::array()}, {"head_stage", 101}, {"max_area", 5}});
    EXPECT_EQ(LocalData::GetEventInfo("STAGE_CLEAR_REWARDS"), nullptr);
    EXPECT_EQ(Chests().GetRewardStageIndexes().size(), 3u);
}

TEST_F(StageClearRewardTest, ChestLooksCycleAlongTheMap) {
    ChestEvent({{"P15", "RUBY:1"}, {"P30", "RUBY:1"}, {"P45", "RUBY:1"}, {"P60", "RUBY:1"}});
    struct Case {
        int index;
        int look;
    };
    // The look follows the chest's place in the row, not its index: chests one to three get 1 to 3
    // and the fourth, at index 59, starts over at 1. Index 20 has no chest and falls back to 1.
    for (const Case c : {Case{14, 1}, Case{29, 2}, Case{44, 3}, Case{59, 1}, Case{20, 1}})
        EXPECT_EQ(Chests().GetBoxNumber(c.index), c.look) << c.index;
    EXPECT_EQ(StageClearRewardData::GetBoxName(2), "lobby_giftbox_2");
}

TEST_F(StageClearRewardTest, TheNextChestDependsOnTheHeadStageAndAPendingAdvance) {
    ChestEvent({{"P15", "RUBY:1"}, {"P30", "RUBY:1"}, {"P45", "RUBY:1"}});
    HeadStage(115);  // index 14
    EXPECT_FALSE(Chests().IsRewardBox(14));
    EXPECT_TRUE(Chests().IsRewardBox(29));
    EXPECT_EQ(Chests().GetOpenStageIndex(), 29);
    EXPECT_EQ(Chests().GetNextStageIndex(), 29);
    // While an advance is pending, the chest at the head's own index still counts as ahead.
    LocalData::successStageEvent = true;
    EXPECT_TRUE(Chests().IsRewardBox(14));
    EXPECT_EQ(Chests().GetOpenStageIndex(), 14);

    LocalData::successStageEvent = false;
    HeadStage(401);  // index 45: every chest is behind
    // The two getters report "none" differently: 0 here and -1 below. Stage 401 is index 45
    // because three chapters of fifteen lie before it.
    EXPECT_EQ(Chests().GetOpenStageIndex(), 0);
    EXPECT_EQ(Chests().GetNextStageIndex(), -1);
    EXPECT_EQ(Chests().GetStageRewardState(), StageRewardState::CommingSoon);
    HeadStage(101);
    EXPECT_EQ(Chests().GetStageRewardState(), StageRewardState::NextStage);
}

TEST_F(StageClearRewardTest, AFinishOntoAChestTellsTheLobby) {
    ChestEvent({{"P15", "RUBY:1"}});
    // Stages 101 to 113 all end up cleared, 113 being entered first, so the head is reset to 114.
    Progress().ServerUpdateStageInfo({{"s" + std::to_string(113), P_StageInfo{1, 1}}});
    for (int stage = 101; stage < 113; ++stage)
        Progress().ServerUpdateStageInfo({{"s" + std::to_string(stage), P_StageInfo{1, 1}}});
    LocalData::ResetHeadStage();
    ASSERT_EQ(Player().headStage(), 114);

    // A win that moves the head onto the chest at index 14 (stage 115).
    BusRecorder bus;
    LocalData::FinishGame(114, 10, 1, true, true);
    // The reply brings the new head, 115, which is the chest's index 14. The message is expected
    // once for the finish and its reply together.
    Reply("ToC_FINISH_GAME", {{"head_stage", 115}});
    EXPECT_EQ(std::count(bus.heard.begin(), bus.heard.end(), "RefrshStageClearReward"), 1);
    EXPECT_TRUE(Chests().bOnlineMode);
    EXPECT_TRUE(Chests().IsRewardBox(14)) << "shown until the advance has been played";
    LocalData::successStageEvent = false;
    EXPECT_FALSE(Chests().IsRewardBox(14));

    // A win that lands short of the chest tells nothing.
    bus.heard.clear();
    // Progress is cleared and filled again only up to 112, so the head is 113 and the win moves it
    // to 114, index 13, one short of the chest.
    Progress().ALLClear();
    for (int stage = 101; stage < 113; ++stage)
        Progress().ServerUpdateStageInfo({{"s" + std::to_string(stage), P_StageInfo{1, 1}}});
    LocalData::ResetHeadStage();
    LocalData::FinishGame(113, 10, 1, true, true);
    Reply("ToC_FINISH_GAME", {{"head_stage", 114}});
    // The advance is still flagged. Only the message depends on the chest.
    EXPECT_TRUE(LocalData::successStageEvent);
    EXPECT_EQ(std::count(bus.heard.begin(), bus.heard.end(), "RefrshStageClearReward"), 0);
}

TEST_F(StageClearRewardTest, NoChestShowsOnceTheLastStageIsFirstCleared) {
    // With one area, stage 115 is the last. The head and the pending advance are the same as in
    // the earlier test where the chest at 14 did show, so the cleared last stage is what hides it.
    LocalData::SetMaxArea(1);
    ChestEvent({{"P15", "RUBY:1"}});
    Progress().ServerUpdateStageInfo({{"s115", P_StageInfo{1, 1}}});
    HeadStage(115);
    LocalData::successStageEvent = true;
    EXPECT_FALSE(Chests().IsRewardBox(14));
}

}  // namespace
