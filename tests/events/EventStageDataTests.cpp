/*
 * Runs EventStageData through a run of event stages: loading the server's event, recording
 * finishes, ending the period, and saving and restoring. The fixture replaces the client's
 * services with hooks, so a finish is fed in through `last`, while flags and counters record what
 * the run reports back. A test moves time by assigning `now`, which leftTime and ExistEvent react
 * to. Those two calls are more than reads: once the period is over they can end the run and empty
 * its lists.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EventsTestSupport.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "events/EventStageData.h"

namespace {

using namespace events_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Both the code and the amount must agree. ElementsAre around it also fixes the order and the
// number of rewards.
MATCHER_P2(Reward, code, amount, "") {
    return arg.itemCode == code && arg.amount == amount;
}
// Compares the stage and its position in the run. Star and score are left out, so a test that
// cares about them has to check them separately.
MATCHER_P2(Cleared, stageNum, stageIndex, "") {
    return arg.stageNum == stageNum && arg.stageIndex == stageIndex;
}

// STAGE2 is absent on purpose, to show how a gap is closed. REWARD mixes three forms: an amount,
// an amount that is not a number, and a code with no amount at all. The period ends 12 hours after
// the fixed clock, so the run is live when loaded.
constexpr const char* kRun = R"({"event_code":"EVENT_STAGE","add_info":{
    "STAGE1":"100001","STAGE3":"100003","STAGE4":"100004","ICON_IMG":"https://cdn/icon.png",
    "EVENT_IMG":"https://cdn/notice.png","REWARD":"RUBY:10,LIFE:x,B_01_HAMMER",
    "PREIOD":"2019-03-01 00:00:00~2019-03-11 00:00:00"}})";

class EventStageDataTest : public EventsTest {
protected:
    // The base constructor has already reset the hooks, so they are set here, and before the load,
    // because loading saves the run: `saves` is 1 when a test begins.
    EventStageDataTest() {
        EventStageData::SetHooks({[this] { return last; }, [this](bool value) { successStageEvent = value; },
                                  [this] { ++saves; }, [this] { ++exitPopups; }});
        run.InitData();
        run.LoadData(Event(kRun));
    }
    // A finish of an event stage as the client state reports it.
    void Finish(int stageNum, int star, int score = 1000) {
        // RecordStageProcess receives just the success flag and takes stage, score and star from
        // the hook, so `last` must be set first. Zero stars stands for a failed play.
        last = {stageNum, score, star};
        run.RecordStageProcess(star > 0);
    }

    EventStageData run;
    EventStageData::FinishedStage last;
    bool successStageEvent = false;
    int saves = 0;
    int exitPopups = 0;
};

TEST_F(EventStageDataTest, ServerEventGivesTheRun) {
    EXPECT_THAT(run.eventStageNumList, ElementsAre("100001", "100003", "100004")) << "missing slots move up";
    // "LIFE:x" stays with amount 0, while "B_01_HAMMER", which has no colon, is dropped.
    EXPECT_THAT(run.rewardDataList, ElementsAre(Reward("RUBY", 10), Reward("LIFE", 0)));
    EXPECT_EQ(run.iconImageUrl, "https://cdn/icon.png");
    EXPECT_EQ(run.noticeImageUrl, "https://cdn/notice.png");
    EXPECT_EQ(run.endTime, (UtcDateTime{2019, 3, 11, 0, 0, 0}));
    EXPECT_TRUE(run.firstDownEvent);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(run.GetEventStageIndex("100003"), 1);
    EXPECT_EQ(run.GetEventStageIndex("555"), 2) << "not in the list: the last position";
    // With an empty list the last position is -1, so a caller must be ready for a negative index.
    EXPECT_EQ(EventStageData().GetEventStageIndex("100003"), -1);
    EXPECT_EQ(run.leftTime(), 12 * 3600);
    EXPECT_TRUE(run.ExistEvent());

    // Cleared by hand, since the fixture's load raised it when it filled an empty list. The second
    // load replaces the stage list, so STAGE2 alone lands at position 0, but leaves rewards and
    // addresses that the event does not mention.
    run.firstDownEvent = false;
    run.LoadData(Event(R"({"event_code":"EVENT_STAGE","add_info":{"STAGE2":"100002",
        "PREIOD":"2019-03-01 00:00:00~2019-03-12 00:00:00"}})"));
    EXPECT_FALSE(run.firstDownEvent) << "a list was held";
    EXPECT_THAT(run.eventStageNumList, ElementsAre("100002"));
    EXPECT_THAT(run.rewardDataList, ElementsAre(Reward("RUBY", 10), Reward("LIFE", 0))) << "no REWARD: kept";
    EXPECT_EQ(run.iconImageUrl, "https://cdn/icon.png");

    // Unlike the rewards, the period is not kept when absent: the end falls back to the zero date,
    // which lies before the clock, so the event no longer exists.
    run.LoadData(Event(R"({"event_code":"EVENT_STAGE","add_info":{"STAGE1":"100001"}})"));
    EXPECT_EQ(run.endTime, UtcDateTime{}) << "no period: the zero date";
    EXPECT_FALSE(run.ExistEvent());
}

TEST_F(EventStageDataTest, ClearsAdvanceTheAttemptAndAFailureRestartsIt) {
    Finish(100001, 3);
    EXPECT_TRUE(successStageEvent);
    EXPECT_EQ(run.currentStageIndex(), 1);
    // Reset so that the repeated clear would show if it raised the flag again.
    successStageEvent = false;
    Finish(100001, 2);
    EXPECT_FALSE(successStageEvent) << "a repeated clear changes nothing";
    Finish(100003, 1);
    Finish(100004, 2);
    EXPECT_THAT(run.eventStageProcessList,
                ElementsAre(Cleared(100001, 0), Cleared(100003, 1), Cleared(100004, 2)));
    EXPECT_EQ(run.currentStageIndex(), 3);
    ASSERT_NE(run.GetEventStageProcess(2), nullptr);
    EXPECT_EQ(run.GetEventStageProcess(2)->star, 2);
    // Three clears are held at positions 0 to 2, so 3 and -1 are both out of range and give null
    // instead of failing.
    EXPECT_EQ(run.GetEventStageProcess(3), nullptr);
    EXPECT_EQ(run.GetEventStageProcess(-1), nullptr);

    // A failure drops all three clears and sets the index back to 0, even though stage 100001 had
    // been cleared before.
    Finish(100001, 0);
    EXPECT_FALSE(successStageEvent);
    EXPECT_THAT(run.eventStageProcessList, IsEmpty());
    EXPECT_EQ(run.currentStageIndex(), 0);
    Finish(100001, 1);
    EXPECT_THAT(run.eventStageProcessList, ElementsAre(Cleared(100001, 0)));
    // One save comes from the load and six from the finishes so far, including the repeated clear
    // and the failure.
    EXPECT_EQ(saves, 1 + 6) << "every finish saves";

    // With 100001 already cleared, these make six different stage numbers. 100002, 100005 and
    // 100006 are not in the run's list, yet their clears are accepted and the index reaches the
    // maximum.
    for (int stage = 2; stage <= 6; ++stage)
        Finish(100000 + stage, 1);
    EXPECT_EQ(run.currentStageIndex(), run.maxEventStageNum);
    EXPECT_TRUE(run.LastStageClear());
    run.CompleteEvent();
    EXPECT_TRUE(run.rewarded);
}

TEST_F(EventStageDataTest, IndexSetterEmptiesTheProgressOnlyOutsideAPlay) {
    Finish(100001, 1);
    Finish(100003, 1);
    // StartGame copies the progress into playStageIndex: two clears give 2. While that is not 0,
    // setting the index to 0 keeps the list, so a play in progress does not lose its clears.
    run.StartGame();
    EXPECT_EQ(run.playStageIndex, 2);
    run.currentStageIndex(0);
    EXPECT_EQ(run.eventStageProcessList.size(), 2u) << "playStageIndex 2";
    // With playStageIndex at 0 the same call empties the list.
    run.playStageIndex = 0;
    run.currentStageIndex(0);
    EXPECT_THAT(run.eventStageProcessList, IsEmpty());

    // Added in reverse order. Each record takes its position from the stage list, 2 for 100004 and
    // 0 for 100001, and the sort goes by that position.
    run.AddEventStageProcess(100004, 3, 900);
    run.AddEventStageProcess(100001, 1, 100);
    run.SortEventStageProcessList();
    EXPECT_THAT(run.eventStageProcessList, ElementsAre(Cleared(100001, 0), Cleared(100004, 2)));
}

TEST_F(EventStageDataTest, EndOfThePeriodEndsTheRun) {
    Finish(100001, 1);
    // The clock stands exactly on the end, which already counts as over.
    now = run.endTime.ToUnixSeconds();
    // While the hook reports a finished stage, the end is put off: leftTime gives 0 but the lists
    // stay and nothing is broadcast.
    last = {100001, 0, 1};  // back from an event stage: not yet
    EXPECT_EQ(run.leftTime(), 0);
    EXPECT_EQ(run.eventStageNumList.size(), 3u);
    EXPECT_EQ(refreshes, 0);

    // With no stage reported, the next ExistEvent call itself ends the run: it empties the lists,
    // asks for the exit popup and broadcasts the refresh.
    last = {};
    EXPECT_FALSE(run.ExistEvent());
    EXPECT_THAT(run.eventStageNumList, IsEmpty());
    EXPECT_THAT(run.eventStageProcessList, IsEmpty());
    EXPECT_THAT(run.rewardDataList, IsEmpty());
    EXPECT_EQ(run.iconImageUrl, "https://cdn/icon.png") << "addresses stay";
    EXPECT_EQ(exitPopups, 1);
    EXPECT_EQ(refreshes, 1);
    run.leftTime();
    EXPECT_EQ(refreshes, 1) << "nothing left to end";

    // The same event is loaded again with the clock still at its end, so CheckData has a full run
    // to remove.
    run.LoadData(Event(kRun));
    run.CheckData();
    EXPECT_THAT(run.eventStageNumList, IsEmpty()) << "CheckData: over, without popup";
    EXPECT_EQ(exitPopups, 1);
}

TEST_F(EventStageDataTest, StageRecordsOfTheRun) {
    auto& stages = StageDataManager::GetInstance()->stageDataList;
    for (int i = 0; i < 3; ++i)
        stages.push_back(std::make_unique<StageData>(i, 101 + i));
    // Entries are stage numbers held as text, not positions in stageDataList: "102" finds the
    // second record, whose own index is 1.
    run.eventStageNumList = {"102", "abc"};
    ASSERT_NE(run.GetStageData(0), nullptr);
    EXPECT_EQ(run.GetStageData(0)->stageNum, 102);
    EXPECT_EQ(run.GetStageData(1), nullptr) << "not a number: stage 0";
    EXPECT_EQ(run.GetStageData(2), nullptr);
    EXPECT_EQ(run.GetStageData(-1), nullptr);
}

TEST_F(EventStageDataTest, SaveRecordRoundTrip) {
    Finish(100001, 3, 5000);
    Finish(100003, 2, 4000);
    run.rewarded = true;
    const std::string text = engine::codec::ToJsonText(run.GetSaveData());
    // Both sides are parsed before comparing, so key order and spacing do not matter. The record
    // has neither playStageIndex nor openFailPopup; loading has to work them out.
    EXPECT_EQ(
        nlohmann::json::parse(text),
        nlohmann::json::parse(
            R"({"rewarded":true,"currentStageIndex":2,"eventStageNumList":["100001","100003","100004"],)"
            R"("eventStageProcessList":[{"stageNum":100001,"stageIndex":0,"score":5000,"star":3},)"
            R"({"stageNum":100003,"stageIndex":1,"score":4000,"star":2}],)"
            R"("rewardDataList":[{"itemCode":"RUBY","amount":10},{"itemCode":"LIFE","amount":0}],)"
            R"("iconImageUrl":"https://cdn/icon.png","noticeImageUrl":"https://cdn/notice.png",)"
            R"("startTime":"2019-03-01T00:00:00Z","endTime":"2019-03-11T00:00:00Z",)"
            R"("firstDownEvent":)" + std::string(run.firstDownEvent ? "true" : "false") + "}"));

    SaveEventStageData record;
    ASSERT_TRUE(engine::codec::ParseRecord(text, record));
    EventStageData restored;
    restored.LoadSaveData(record);
    EXPECT_EQ(restored.GetSaveData(), run.GetSaveData());
    // Taken from the saved index 2, as the record does not carry it.
    EXPECT_EQ(restored.playStageIndex, 2);
    EXPECT_FALSE(restored.openFailPopup);

    // The record still holds two clears, so index 0 contradicts them. Loading drops the clears and
    // raises openFailPopup but keeps the stage list, so the run can be started again.
    record.currentStageIndex = 0;
    restored.LoadSaveData(record);
    EXPECT_THAT(restored.eventStageProcessList, IsEmpty()) << "index 0 with progress: a broken attempt";
    EXPECT_TRUE(restored.openFailPopup);
    EXPECT_EQ(restored.eventStageNumList.size(), 3u);

    // One day past the end. The index goes back to 2 so that the record is consistent and the
    // period alone ends the run.
    now = UtcDateTime{2019, 3, 12, 0, 0, 0}.ToUnixSeconds();
    record.currentStageIndex = 2;
    restored.LoadSaveData(record);
    EXPECT_THAT(restored.eventStageNumList, IsEmpty()) << "a restored run whose period is over ends";
}

}  // namespace
