/*
 * Checks how finished plays, server replies and saved games change the stage records, and what is
 * derived from them, such as the head stage, star sums and the chapter reward. Plays enter through
 * Finish and server data through Reply or ServerUpdateStageInfo; results are read back from
 * Progress, Player and LocalData. A stage number is the chapter times 100 plus the place in it,
 * with 15 stages to a chapter, so 115 ends chapter 1.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "ClientStateTestSupport.h"
#include "core/SaveFiles.h"
#include "engine/codec/JsonRecord.h"
#include "ui/PopupManager.h"

namespace {

using client_state_test::ClientStateTest;
using client_state_test::kServerTime;

class StageProgressTest : public ClientStateTest {
protected:
    void SetUp() override {
        ClientStateTest::SetUp();
        MakeStages(3);
    }
    // A finished normal stage as the request layer records it.
    static void Finish(int stageNum, int score, int star) {
        // A star count of 0 records a loss, and 1 to 3 a win.
        LocalData::FinishGame(stageNum, score, star, true, true);
    }
};

// Trace of stage 105: a loss gives 1 fail and a streak of 1, two wins end the streak, and the
// final loss makes 2 fails and a new streak of 1. Best score and stars stay at the 900 and 2 of
// the first win, while the last play's own score of 100 is kept apart.
TEST_F(StageProgressTest, WinsAndLossesAreCountedAndTheBestResultKept) {
    Finish(105, 300, 0);
    const StageProcess* record = Progress().GetStageProcess(105);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->failCount, 1);
    EXPECT_EQ(record->continuityFailCount, 1);
    EXPECT_EQ(record->score, 300);
    EXPECT_EQ(record->successCount, 0);

    Finish(105, 900, 2);
    Finish(105, 400, 1);
    Finish(105, 100, 0);
    record = Progress().GetStageProcess(105);
    EXPECT_EQ(record->failCount, 2);
    EXPECT_EQ(record->continuityFailCount, 1);
    EXPECT_EQ(record->successCount, 2);
    EXPECT_EQ(record->score, 900);
    EXPECT_EQ(record->star, 2);
    EXPECT_EQ(LocalData::lastPlayFinishStageNum(), 105);
    EXPECT_EQ(LocalData::lastPlayFinishStageScore(), 100);
}

TEST_F(StageProgressTest, TheHeadStageFollowsTheLastWinWithinTheAvailableChapters) {
    EXPECT_EQ(Progress().GetHeadStageNum(), 101);
    for (const int stage : {101, 102, 103, 104})
        Finish(stage, 10, 1);
    EXPECT_EQ(Progress().GetHeadStageNum(), 105);
    EXPECT_EQ(Player().headStage(), 105) << "recomputed on the next read";
    Finish(301, 10, 0);
    EXPECT_EQ(Progress().GetHeadStageNum(), 105) << "a loss is no win";
    // Stages 105 to 314 are not won here, so the head follows this win and does not wait at the
    // first gap.
    Finish(315, 10, 3);
    EXPECT_EQ(Progress().GetHeadStageNum(), 315) << "the last stage of the last chapter stays the head";
    LocalData::SetMaxArea(2);
    EXPECT_EQ(Progress().GetHeadStageNum(), 215) << "the server's chapter limit";
}

TEST_F(StageProgressTest, AWinThatAdvancesThePlayerRaisesTheLobbyEventOnce) {
    // The first clear runs from gameStartTime to the server time set by the reply below, here 60
    // seconds.
    LocalData::gameStartTime = UtcDateTime::FromUnixSeconds(kServerTime - 60);
    Reply("ToC_AUTH", {{"server_time", kServerTime}});
    Finish(101, 50, 1);
    EXPECT_TRUE(LocalData::successStageEvent);
    const StageProcess* record = Progress().GetStageProcess(101);
    ASSERT_TRUE(record->firstClearEndTime.has_value());
    EXPECT_EQ(record->firstClearEndTime->ToUnixSeconds(), kServerTime);
    EXPECT_EQ(record->firstClearStartTime->ToUnixSeconds(), kServerTime - 60);

    LocalData::ClearPlayData();
    Finish(101, 70, 3);
    EXPECT_FALSE(LocalData::successStageEvent) << "a replay of a won stage advances nothing";
    Finish(102, 70, 0);
    EXPECT_FALSE(LocalData::successStageEvent);

    // The first win of the very last stage counts as an advance though the head stays there.
    LocalData::SetMaxArea(1);
    // Wins merged from the server do not pass through Finish, so stage 115 is reached without
    // playing the stages before it.
    for (int stage = 102; stage <= 114; ++stage)
        Progress().ServerUpdateStageInfo({{"s" + std::to_string(stage), P_StageInfo{10, 1}}});
    LocalData::ResetHeadStage();
    // The head is 115 both before and after the win, so comparing heads could not show this
    // advance.
    ASSERT_EQ(Player().headStage(), 115);
    Finish(115, 1, 1);
    EXPECT_EQ(Progress().GetHeadStageNum(), 115);
    EXPECT_TRUE(LocalData::successStageEvent);
    LocalData::ClearPlayData();
    Finish(115, 1, 1);
    EXPECT_FALSE(LocalData::successStageEvent) << "only the first win";
}

// The merge goes stage by stage. On 120 the local 500 and 3 stars beat 400 and 2; on 201 the
// server's 800 and 1 star replace the result of the lost play, whose fail count stays; 202 has no
// local record and gets a new one. The key's first letter does not matter, as x201 shows.
TEST_F(StageProgressTest, TheServersListIsMergedIntoTheLocalRecords) {
    Finish(120, 500, 3);
    Finish(201, 100, 0);
    Reply("ToC_INIT", {{"head_stage", 203},
                       {"max_area", 3},
                       {"stage_info",
                        {{"s120", {{"score", 400}, {"star", 2}}},
                         {"x201", {{"score", 800}, {"star", 1}}},
                         {"s202", {{"score", 50}, {"star", 1}}}}}});
    const StageProcess* kept = Progress().GetStageProcess(120);
    EXPECT_EQ(kept->star, 3) << "a local 3 beats the server's 2";
    EXPECT_EQ(kept->score, 500);
    EXPECT_EQ(kept->successCount, 1);
    const StageProcess* merged = Progress().GetStageProcess(201);
    EXPECT_EQ(merged->score, 800);
    EXPECT_EQ(merged->star, 1);
    EXPECT_EQ(merged->failCount, 1);
    ASSERT_NE(Progress().GetStageProcess(202), nullptr);
    EXPECT_EQ(Progress().GetStageProcess(202)->stageNum, 202);

    EXPECT_EQ(Progress().GetMyStarSum(), 5);
    EXPECT_EQ(Progress().GetThreeStarStageCount(), 1);
    EXPECT_EQ(Progress().GetLastSuccessStageNum(), 202);
    EXPECT_EQ(Progress().GetServerHeadStage(), 203);
    const auto& sorted = Progress().GetSortedStageProcessList();
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0].stageNum, 120);
    EXPECT_EQ(sorted[2].stageNum, 202);
}

// Stars are summed from the chapter's first stage upward: 201 and 202 give 3 + 2 = 5, then 203 is
// missing and ends the sum before 204. Chapter 1 has no 101, so it gives 0.
TEST_F(StageProgressTest, ChapterStarsStopAtTheFirstMissingStage) {
    Progress().ServerUpdateStageInfo(
        {{"s201", P_StageInfo{1, 3}}, {"s202", P_StageInfo{1, 2}}, {"s204", P_StageInfo{1, 1}}});
    EXPECT_EQ(Progress().GetMyStarNumInChapter(2), 5);
    EXPECT_EQ(Progress().GetMyStarNumInChapter(1), 0);
}

TEST_F(StageProgressTest, TheLoginReplyDropsProgressBeyondTheServersChapters) {
    Progress().ServerUpdateStageInfo(
        {{"s115", P_StageInfo{1, 1}}, {"s201", P_StageInfo{1, 1}}, {"s315", P_StageInfo{1, 1}}});
    Reply("ToC_INIT", {{"head_stage", 115}, {"max_area", 1}});
    EXPECT_NE(Progress().GetStageProcess(115), nullptr);
    EXPECT_EQ(Progress().GetStageProcess(201), nullptr);
    EXPECT_EQ(Progress().GetStageProcess(315), nullptr);
    EXPECT_EQ(LocalData::maxChapter, 1);

    // A chapter the stage data does not reach removes nothing.
    Progress().ServerUpdateStageInfo({{"s301", P_StageInfo{1, 1}}});
    Progress().RemoveStageProcessByMaxChapter(40);
    EXPECT_NE(Progress().GetStageProcess(301), nullptr);
}

TEST_F(StageProgressTest, LoadedCountsWaitForTheServersListToCountWins) {
    SaveStageProcessDictionary saved;
    // The values are stage number, wins and losses. Losses are restored at once, but the 4 wins
    // are not: the count is 0 after loading and 1 once the server reports the stage as won, and
    // that 1 is what gets saved again.
    saved.items["101"] = SaveStageProcess{101, 4, 2};
    saved.items["102"] = SaveStageProcess{102, 1, 7};
    Progress().LoadSaveData(saved);
    EXPECT_EQ(Progress().GetStageProcess(101)->successCount, 0);
    EXPECT_EQ(Progress().GetStageProcess(102)->failCount, 7);
    Progress().ServerUpdateStageInfo({{"s101", P_StageInfo{10, 2}}});
    EXPECT_EQ(Progress().GetStageProcess(101)->successCount, 1);
    EXPECT_EQ(Progress().GetStageProcess(101)->failCount, 2);
    EXPECT_EQ(Progress().GetSaveData(),
              (SaveStageProcessDictionary{{{"101", {101, 1, 2}}, {"102", {102, 0, 7}}}}));
}

TEST_F(StageProgressTest, TheChapterClearRewardIsDrawnByWeight) {
    Reply("ToC_EVENT_INFO",
          {{"event_info",
            {{{"event_code", "FACEBOOK_SHARE_REWARD"},
              {"add_info", {{"FREWARD1", "RUBY:10:70"}, {"FREWARD2", "B_01_HAMMER:1:30"}}}}}}});
    struct Draw {
        int r;
        const char* code;
    };
    // The weights 70 and 30 split the draw into 0 to 69 and 70 to 99, and the four values test
    // both ends of both ranges.
    for (const Draw d : {Draw{0, "RUBY"}, Draw{69, "RUBY"}, Draw{70, "B_01_HAMMER"}, Draw{99, "B_01_HAMMER"}})
        EXPECT_EQ(Progress().GetChapterClearReward(d.r).value().itemCode, d.code) << d.r;
    EXPECT_EQ(Progress().GetChapterClearRewardTotal(), 100);

    // Entries outside the table or not of three parts are skipped; their slots stay empty.
    const std::map<std::string, std::string> table = {{"FREWARD1", "RUBY:5"},
                                                      {"FREWARD2", "B_01_HAMMER:1:30"},
                                                      {"FREWARD3", "RUBY:1:10"},
                                                      {"FREWARDX", "RUBY:1:1"}};
    Progress().SetChapterClearRewardDatas(&table);
    // The number in the key, less one, is the index: weight 30 sits at index 1 and 10 at index 2,
    // with 0 and 3 empty. Draws 0 to 29 thus give the hammer, 30 to 39 the ruby, and 40, the
    // total, gives nothing.
    EXPECT_EQ(Progress().chapterClearRewards()->size(), 4u);
    EXPECT_FALSE((*Progress().chapterClearRewards())[0].has_value());
    EXPECT_EQ(Progress().GetChapterClearReward(0).value().itemCode, "B_01_HAMMER");
    EXPECT_EQ(Progress().GetChapterClearReward(35).value().itemCode, "RUBY") << "slot 3 of a four-entry map";
    EXPECT_FALSE(Progress().GetChapterClearReward(40).has_value());

    // The draw queues the reward popup and adds nothing locally.
    const int hammers = Player().GetItemCount("B_01_HAMMER");
    // The draw takes no fixed value here, so the popup checks are ones that hold for either
    // reward.
    Progress().OpenChapterClearReward();
    const auto& queue = PopupManager::GetInstance()->GetQueue();
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0].type, "CLIENT_REV_ITEM");
    EXPECT_EQ(queue[0].buttonType, "NONE");
    EXPECT_EQ(Player().GetItemCount("B_01_HAMMER"), hammers);
}

}  // namespace
