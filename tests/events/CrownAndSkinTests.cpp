/*
 * Feeds parsed event records to two event models and checks what they report as the test clock and
 * the stage state change. The crown model keeps a level that counts only inside its period and on
 * stages chosen through hooks, while the skin model takes its key and its period independently.
 * Tests move time by assigning the fixture's clock, and the models are asked again without a new
 * parse.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "EventsTestSupport.h"
#include "events/EventSkinData.h"
#include "events/LadyBugCrownData.h"

namespace {

using namespace events_test;

// The period ends at midnight after the test's noon start, which leaves the 12 hours expected
// below. MIN_STAGE arrives as text and is read as the number 16.
constexpr const char* kCrown = R"({"event_code":"THREE_SUPPORT","add_info":{
    "PREIOD":"2019-03-01 00:00:00~2019-03-11 00:00:00","MIN_STAGE":"16"}})";

class LadyBugCrownDataTest : public EventsTest {
protected:
    LadyBugCrownDataTest() {
        // The hooks read the fixture's fields at call time, so a test changes the league or the
        // score by plain assignment. Stage 205 is the head stage, and the score hook answers for
        // that stage alone.
        LadyBugCrownData::SetHooks({[this] { return league; }, [] { return 205; },
                                    [this](int stageNum) -> std::optional<int> {
                                        if (stageNum == 205 && headStageScore) return headStageScore;
                                        return std::nullopt;
                                    }});
        crown.SetEventData(Event(kCrown));
    }
    LadyBugCrownData crown;
    bool league = false;
    // Empty means no progress on the head stage, which is distinct from a stored score of 0.
    std::optional<int> headStageScore;
};

TEST_F(LadyBugCrownDataTest, LevelCountsOnlyWhileThePeriodRuns) {
    EXPECT_EQ(crown.GetOpenStageSequence(), 16);
    EXPECT_EQ(crown.leftTime(), 12 * 3600);
    EXPECT_EQ(crown.GetCrownLevel(), -1) << "before any level";
    EXPECT_FALSE(crown.IsCurrStageLadyBug(205));

    // Setting a level moves the previous one into the backup, so 2 then 3 leaves 2 there until the
    // backup is set directly.
    crown.SetCorwnLevel(2);
    crown.SetCorwnLevel(3);
    EXPECT_EQ(crown.GetCrownLevel(), 3);
    EXPECT_EQ(crown.GetBackupCrownLeve(), 2);
    crown.SetBackupCorwnLevel(3);
    EXPECT_EQ(crown.GetBackupCrownLeve(), 3);

    // The end second itself is already outside the period. The level then reads 0, neither the
    // stored 3 nor the -1 of a crown without any level.
    now = crown.endTime.ToUnixSeconds();
    EXPECT_EQ(crown.leftTime(), 0);
    EXPECT_EQ(crown.GetCrownLevel(), 0) << "the period is over";
    EXPECT_FALSE(crown.IsCurrStageLadyBug(205));

    // Without a period a stored level never counts, and a MIN_STAGE that is no number reads as 0.
    LadyBugCrownData noPeriod;
    noPeriod.SetEventData(Event(R"({"event_code":"THREE_SUPPORT","add_info":{"MIN_STAGE":"x"}})"));
    noPeriod.SetCorwnLevel(3);
    EXPECT_EQ(noPeriod.GetCrownLevel(), 0);
    EXPECT_EQ(noPeriod.GetOpenStageSequence(), 0);
}

TEST_F(LadyBugCrownDataTest, CrownAppliesToTheUnclearedHeadStage) {
    struct Case {
        int level;
        bool league;
        int stageNum;
        std::optional<int> headScore;
        bool applies;
    };
    // Outside the league a crown needs a level above 0, the head stage, and a score that is empty
    // or 0. In the league the level alone decides; the 12000 in that row belongs to stage 205, as
    // the hook gives nothing for 104.
    const Case cases[] = {
        {3, false, 205, std::nullopt, true},   // head stage without progress
        {1, false, 205, 0, true},              // head stage with a score of 0
        {3, false, 205, 12000, false},         // head stage already scored
        {3, false, 204, std::nullopt, false},  // not the head stage
        {0, false, 205, std::nullopt, false},  // no crown
        {3, true, 104, 12000, true},           // any stage of the champions league
        {0, true, 104, std::nullopt, false},
    };
    for (const Case& c : cases) {
        crown.SetCorwnLevel(c.level);
        league = c.league;
        headStageScore = c.headScore;
        EXPECT_EQ(crown.IsCurrStageLadyBug(c.stageNum), c.applies)
            << "level " << c.level << " league " << c.league << " stage " << c.stageNum;
    }
}

class EventSkinDataTest : public EventsTest {};

TEST_F(EventSkinDataTest, EventKeyGivesTheSkinAndTheChampionsBackground) {
    struct Case {
        const char* key;
        const char* skin;
        const char* champions;
        bool open;
        bool chams;
    };
    // Applied in turn to one holder: the champions key keeps its value unless there are two parts.
    const Case cases[] = {
        {"spring", "spring", "", true, false},       {"halloween_05", "halloween", "05", true, true},
        {"xmas_03_extra", "xmas", "05", true, true}, {"_07", "", "07", false, true},
        {"summer", "summer", "07", true, true},
    };
    // The rows depend on their order: "05" from the second row is still there after the three-part
    // key of the third, and "07" from the fourth survives "summer". In "_07" the skin part is
    // empty, so the skin is closed while the champions background stays on.
    EventSkinData skin;
    for (const Case& c : cases) {
        skin.EventParse(nullptr);  // changes nothing
        // The period starts in the very second the clock stands at, so the open rows also show
        // that the start is inclusive.
        const P_EventInfo info = Event(std::string(R"({"event_code":"EVT_SKIN","add_info":{"EVENT_KEY":")") +
                                       c.key + R"(","PREIOD":"2019-03-10 12:00:00~2019-03-10 13:00:00"}})");
        skin.EventParse(&info);
        EXPECT_EQ(skin.GetCode(), c.skin) << c.key;
        EXPECT_EQ(skin.GetChamsKey(), c.champions) << c.key;
        EXPECT_EQ(skin.isSkinEventOpen(), c.open) << c.key;
        EXPECT_EQ(skin.isSkinEventChams(), c.chams) << c.key;
    }
}

TEST_F(EventSkinDataTest, PeriodBoundsTheSkin) {
    EventSkinData skin;
    const P_EventInfo periodOnly =
        Event(R"({"event_code":"EVT_SKIN","add_info":{"PREIOD":"2019-03-10 12:00:01~2019-03-10 13:00:00"}})");
    skin.EventParse(&periodOnly);
    EXPECT_FALSE(skin.openSkinEvent()) << "no EVENT_KEY: no skin";
    EXPECT_EQ(skin.endTime(), (UtcDateTime{2019, 3, 10, 13, 0, 0})) << "the period is still taken";
    const P_EventInfo keyOnly = Event(R"({"event_code":"EVT_SKIN","add_info":{"EVENT_KEY":"moon_02"}})");
    skin.EventParse(&keyOnly);
    EXPECT_EQ(skin.endTime(), (UtcDateTime{2019, 3, 10, 13, 0, 0})) << "no PREIOD: the period stays";

    struct Case {
        int64_t at;
        bool running;
    };
    // The period runs from kNow + 1 up to, but not including, kNow + 3600. Both parts of "moon_02"
    // are filled, so all three queries must agree at each time.
    const Case cases[] = {{kNow, false}, {kNow + 1, true}, {kNow + 3599, true}, {kNow + 3600, false}};
    for (const Case& c : cases) {
        now = c.at;
        EXPECT_EQ(skin.CheckSkinEvent(), c.running) << c.at - kNow;
        EXPECT_EQ(skin.isSkinEventOpen(), c.running) << c.at - kNow;
        EXPECT_EQ(skin.isSkinEventChams(), c.running) << c.at - kNow;
    }
    EXPECT_EQ(skin.GetCode(), "moon") << "the key stays after the end";
}

}  // namespace
