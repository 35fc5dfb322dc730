/*
 * Checks the running counters of a stage and of a single phase: removed and lost pieces, pieces on
 * view, score, turns, time, percentages and boss numbers. Each test builds its own PhaseState or
 * StageState, feeds it Record and Add calls and compares the getters, so the order of calls within
 * a test matters. Counts are read under mission keys, plain numbers that a helper casts to
 * CandyType. Notifications are watched in two ways: a scoped listener counts Messenger broadcasts,
 * and lambdas given to the observer setters of StageState raise local counters.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <vector>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "board/PhaseState.h"
#include "board/StageState.h"

namespace {

constexpr CandyType kPlain = CandyType::CandyType_Color;
constexpr CandyType kBadBlock = CandyType::CandyType_BadBlock;
constexpr ColorType kNone = ColorType::ColorType_None;
constexpr ColorType kRed = ColorType::ColorType_Red;

// The tests name mission keys such as 110 or 113 by number; the cast lets them pass to getters
// that take a CandyType.
CandyType Key(int key) {
    return static_cast<CandyType>(key);
}

// Counts the broadcasts of one notification while alive.
class BroadcastCounter {
public:
    explicit BroadcastCounter(std::string_view name) : name_(name) {
        // The listener captures this, so the counter must stay at one address until the destructor
        // removes the listener under the same name and id.
        id_ = Messenger::AddListener<>(name_, [this] { ++count; });
    }
    ~BroadcastCounter() { Messenger::RemoveListener(name_, id_); }
    int count = 0;

private:
    // A view, not a copy: the text of the name must outlive this object, because the destructor
    // still uses it.
    std::string_view name_;
    Messenger::ListenerId id_ = 0;
};

TEST(CandyRemoveCountStateTest, RemovalsAreCountedByMissionKey) {
    struct Case {
        CandyType type;
        ColorType color;
        int count;
        std::map<int, int> counted;  // keys that must read these values
        int turnKey;
    };
    const std::vector<Case> cases = {
        // A red plain candy counts under any colour (110) and under red (113).
        {kPlain, kRed, 2, {{110, 2}, {113, 2}, {111, 0}}, 113},
        // A piece without colour counts once, under its kind.
        {kBadBlock, kNone, 1, {{83, 1}}, 83},
    };
    for (const Case& c : cases) {
        // New counters for each case, so the totals below come from a single record call.
        PhaseState counters;
        counters.RecordRemovedCandyCount(c.type, c.color, c.count);
        for (const auto& [key, value] : c.counted)
            EXPECT_EQ(counters.GetRemovedCandyCount(Key(key)), value) << "key " << key;
        EXPECT_EQ(counters.GetRemovedCandyCount(), c.count);
        EXPECT_EQ(counters.GetTurnRemovedCandyCountMap().at(c.turnKey), c.count);
        EXPECT_EQ(counters.GetRemovedCandyCountForUI(), c.count) << "the turn's count raises the panel total";
        // The panel's per-key counts wait for the piece to reach the panel.
        EXPECT_EQ(counters.GetRemovedCandyCountForUI(Key(c.turnKey)), 0);
    }

    PhaseState counters;
    EXPECT_EQ(counters.GetRemovedCandyCount(Key(999)), 0) << "a key never recorded reads 0";
    // Looks into the map itself, since a getter that answers 0 for unknown keys cannot show
    // whether a key is present.
    EXPECT_EQ(counters.GetRemovedCandyCountMap().count(140), 1u) << "the initial keys are present";
}

// Takes one set of counters through removal, arrival at the panel, merging and loss, so each
// expectation builds on the calls before it. The total goes from 5 to 4 when a piece is added
// back, and to 6 once the two lost pieces are converted.
TEST(CandyRemoveCountStateTest, PanelCountsAddedBackPiecesAndLostPieces) {
    PhaseState counters;
    counters.RecordRemovedCandyCount(kPlain, kRed, 5);
    counters.RecordRemovedCandyCountForUI(kPlain, kRed, 3);
    EXPECT_EQ(counters.GetRemovedCandyCountForUI(Key(110)), 3);
    EXPECT_EQ(counters.GetRemovedCandyCountForUI(Key(113)), 3);

    // A group that became a special: the total falls, the map keeps the removed group.
    counters.RecordAddCandyCount(kPlain, kRed, 1);
    EXPECT_EQ(counters.GetRemovedCandyCount(), 4);
    EXPECT_EQ(counters.GetRemovedCandyCount(Key(113)), 5);

    // Remembered before the losses so that their effect on the panel shows by itself: the piece
    // lost under 112 leaves the total alone, the twice block under key 10 raises it by one.
    const int panelTotal = counters.GetRemovedCandyCountForUI();
    counters.RecordRemovedCandyUnCount(Key(112));
    counters.RecordRemovedCandyUnCount(CandyType::CandyType_Twice);
    EXPECT_EQ(counters.GetRemovedCandyUnCount(), 2);
    EXPECT_EQ(counters.GetRemovedCandyUnCount(Key(112)), 1);
    EXPECT_EQ(counters.GetTurnRemovedCandyCountMap().at(10), 1) << "a lost twice block counts for the turn";
    EXPECT_EQ(counters.GetRemovedCandyCountForUI(), panelTotal + 1);

    // Created only now, so it counts the broadcasts of the conversion: one for the whole batch,
    // not one per lost piece.
    BroadcastCounter refresh(MessengerEvent::RefreshPercentOrder);
    counters.ConvertAllRemovedUnCountToRemovedCount();
    EXPECT_EQ(refresh.count, 1);
    EXPECT_EQ(counters.GetRemovedCandyUnCount(), 0);
    EXPECT_TRUE(counters.GetRemovedCandyUnCountMap().empty());
    // The 4 removals still counted plus the 2 converted losses.
    EXPECT_EQ(counters.GetRemovedCandyCount(), 6);
    EXPECT_EQ(counters.GetRemovedCandyCount(Key(112)), 1);
    EXPECT_EQ(counters.GetRemovedCandyCountForUI(Key(10)), 1);
    Messenger::ResetForTests();
}

TEST(CandyRemoveCountStateTest, TurnCountsResetAndEatenCountsAreSet) {
    StageState stage;
    stage.Init();
    stage.RecordRemovedCandyCount(kPlain, kRed, 1);
    stage.RecordTrunEatCount(kPlain, ColorType::ColorType_Purple, 5);
    stage.RecordTrunEatCount(kPlain, ColorType::ColorType_Purple, 3);
    // The empty type without colour gives a key below 1, so the 5 is dropped and the getter
    // answers 0.
    stage.RecordTrunEatCount(CandyType::CandyType_Empty, kNone, 5);
    EXPECT_EQ(stage.GetTrunEatCount(kPlain, ColorType::ColorType_Purple), 3) << "set, not added";
    EXPECT_EQ(stage.GetTrunEatCount(CandyType::CandyType_Empty, kNone), 0) << "a key below 1 is not kept";

    // Clearing leaves the turn's map without keys. The later Init puts the initial keys back,
    // which is why at(113) can read 0 there instead of throwing.
    stage.ClearTurnRemovedCandyCountMap();
    stage.ClearTrunEatCount();
    EXPECT_TRUE(stage.GetTurnRemovedCandyCountMap().empty());
    EXPECT_EQ(stage.GetTrunEatCount(kPlain, ColorType::ColorType_Purple), 0);
    EXPECT_EQ(stage.GetRemovedCandyCount(Key(113)), 1) << "the stage's counts stay";

    stage.Init();
    EXPECT_EQ(stage.GetRemovedCandyCount(), 0);
    EXPECT_EQ(stage.GetRemovedCandyCount(Key(113)), 0);
    EXPECT_EQ(stage.GetTurnRemovedCandyCountMap().at(113), 0);
}

TEST(CandyRemoveCountStateTest, ViewCountsFollowPiecesAndRefreshThePanelWhenAsked) {
    StageState stage;
    stage.Init();
    int refreshes = 0;
    stage.SetObserverRefreshMission([&refreshes] { ++refreshes; });

    stage.RecordAddViewBadBlock(2, false);
    EXPECT_EQ(refreshes, 0);
    stage.RecordAddViewBadBlock(1, true);
    stage.RecordRemoveViewBadBlock(1, true);
    // Two added, one added and one removed leave 2. Of these three calls, the two that pass true
    // notify the observer.
    EXPECT_EQ(stage.GetViewBadBlockCount(), 2);
    EXPECT_EQ(refreshes, 2);

    stage.RecordAddViewIce(1, false);
    stage.RecordRemovedViewIce(1);
    stage.RecordRemoveIce(1);
    // Leaving the view and being removed are separate counts, each moved by its own call.
    EXPECT_EQ(stage.GetViewIceCount(), 0);
    EXPECT_EQ(stage.GetRemoveIceCount(), 1);
    EXPECT_EQ(refreshes, 4) << "ice removals always refresh";
    stage.RecordRemovedCandyCountForUI(kPlain, kRed, 1);
    EXPECT_EQ(refreshes, 5);

    // More removed than on view never leaves a negative count.
    stage.RecordRemovedViewIce(3);
    // Takes 5 from the 2 blocks still on view, so the result has to stop at 0 instead of reaching
    // -3.
    stage.RecordRemoveViewBadBlock(5, false);
    EXPECT_EQ(stage.GetViewIceCount(), 0);
    EXPECT_EQ(stage.GetViewBadBlockCount(), 0);

    PhaseState phase;  // the phase counters refresh nothing
    phase.RecordAddViewBadBlock(1, true);
    EXPECT_EQ(phase.GetViewBadBlockCount(), 1);
}

TEST(StageStateTest, ScoreCapsAndStarsFollowTheGradeScores) {
    StageState stage;
    stage.Init();
    // The grade scores run from the three-star score down to the one-star score.
    stage.SetStageInfo({9000, 6000, 3000}, 0);
    struct Case {
        int score;
        int stars;
    };
    // A score equal to a grade score already earns its star: 2999 gives none, 3000 gives one. The
    // pair 8999 and 9000 checks the same border for the third star.
    for (const Case& c : std::vector<Case>{{0, 0}, {2999, 0}, {3000, 1}, {8999, 2}, {9000, 3}, {999999, 3}}) {
        EXPECT_EQ(StageState::ScoreStarNum(c.score, stage.GetGradeScoreVec()), c.stars) << c.score;
    }
    EXPECT_EQ(StageState::ScoreStarNum(100, {}), 0) << "no grade scores, no stars";
    // 100 reaches the fourth value, 50, but none of the first three, so it earns nothing.
    EXPECT_EQ(StageState::ScoreStarNum(100, {500, 400, 300, 50}), 0) << "only three grade scores count";

    BroadcastCounter refresh(MessengerEvent::RefreshScore);
    // 999998 + 5 would be 1000003; the score stops at 999999.
    stage.AddScore(999998);
    stage.AddScore(5);
    EXPECT_EQ(stage.GetScore(), 999999);
    EXPECT_EQ(refresh.count, 2) << "a capped add still broadcasts";
    EXPECT_EQ(stage.GetScoreStarNum(), 3);
    // 999999 + 2147483000 is above 2147483647, the largest 32-bit int, so the cap has to take
    // effect without relying on a plain int sum.
    stage.AddScore(2147483000);
    EXPECT_EQ(stage.GetScore(), 999999) << "a huge add does not overflow";
    Messenger::ResetForTests();

    PhaseState phase;
    phase.AddScore(999998);
    phase.AddScore(5);
    EXPECT_EQ(phase.GetScore(), 999999);
    phase.Init();
    EXPECT_EQ(phase.GetScore(), 0);
}

TEST(StageStateTest, TurnsTimePercentagesAndBossNumbers) {
    StageState stage;
    stage.Init();
    int turnCalls = 0;
    int bossCalls = 0;
    stage.SetObserverAddTurnUI([&turnCalls] { ++turnCalls; });
    stage.SetObserverRefreshGameMode([&bossCalls] { ++bossCalls; });
    stage.AddTurn(1);
    stage.AddExtraTurn(5);
    EXPECT_EQ(stage.GetTurn(), 1);
    EXPECT_EQ(stage.GetExtraTurn(), 5);
    EXPECT_EQ(turnCalls, 2);

    // 50 fixed frames are exactly one second.
    for (int frame = 0; frame < 50; ++frame)
        stage.AddTime(0.02f);
    // Compared for exact equality, not with the tolerant float check, so rounding from the 50
    // additions must not show in the result.
    EXPECT_EQ(stage.GetTime(), 1.0f);
    // Negative and not-a-number steps must leave the clock alone. A NaN that got in would stay in
    // each later sum. Extra time is kept apart and does not move the clock.
    stage.AddTime(-1.0f);
    stage.AddTime(std::numeric_limits<float>::quiet_NaN());
    stage.AddExtraTime(10.0f);
    EXPECT_EQ(stage.GetTime(), 1.0f);
    EXPECT_EQ(stage.GetExtraTime(), 10.0f);

    EXPECT_EQ(stage.GetRemovedPercent(), 0) << "no pieces counted at build";
    stage.SetTotalCandyCount(7);
    // 3 of 7 pieces are 42.857 percent, cut to 42. The lost piece does not raise that figure; it
    // has its own percentage, 100 / 7, which keeps its fraction.
    stage.RecordRemovedCandyCount(kPlain, kRed, 3);
    stage.RecordRemovedCandyUnCount(Key(111));
    EXPECT_EQ(stage.GetRemovedPercent(), 42);
    EXPECT_FLOAT_EQ(stage.GetRemovedUnCountPercent(), 100.0f / 7.0f);

    stage.SetStageInfo({}, 1000);
    stage.BeDamageBoss(400.0f);
    EXPECT_FLOAT_EQ(stage.GetBossHp(), 600.0f);
    EXPECT_FLOAT_EQ(stage.GetBossHpPercent(), 0.6f);
    // 700 damage against the 600 points left: the value stops at 0, not at -100.
    stage.BeDamageBoss(700.0f);
    EXPECT_FLOAT_EQ(stage.GetBossHp(), 0.0f);
    stage.AddAttackCharge();
    stage.AddAttackCharge();
    EXPECT_EQ(stage.GetAttackCharge(), 2);
    stage.RestoreAttackCharge();
    EXPECT_EQ(stage.GetAttackCharge(), 0);
    // Two hits, two charges and one restore ran, yet three notifications are expected, so not each
    // of these calls notifies.
    EXPECT_EQ(bossCalls, 3);

    stage.Init();
    EXPECT_EQ(stage.GetTurn(), 0);
    EXPECT_EQ(stage.GetTime(), 0.0f);
    EXPECT_EQ(stage.GetDamage(), 0.0f);
    EXPECT_EQ(stage.GetTotalCandyCount(), 0);
    EXPECT_EQ(stage.GetBossMaxHp(), 1000) << "the definition's values stay across a reset";
    // The count goes from 2 to 3 through this call alone, so Init neither dropped the observer nor
    // called it.
    stage.AddTurn(1);
    EXPECT_EQ(turnCalls, 3) << "the observer stays set";
}

TEST(PhaseStateTest, PercentagesAndTemporaryTally) {
    PhaseState phase;
    phase.Init();
    // No piece count is set yet, so both percentages must answer 0 instead of dividing by zero.
    EXPECT_EQ(phase.GetRemovedPercent(), 0);
    EXPECT_EQ(phase.GetRemovedUnCountPercent(), 0.0f);
    phase.SetPhaseCandyCount(7);
    phase.RecordRemovedCandyCount(kPlain, kRed, 3);
    EXPECT_EQ(phase.GetRemovedPercent(), 42);

    // This tally takes the bare number as its key: two calls with 113 read 2, and 114, which was
    // never recorded, reads 0.
    phase.RecordTempUsingCandyCount(113);
    phase.RecordTempUsingCandyCount(113);
    EXPECT_EQ(phase.GetTempUsingCandyCount(113), 2);
    EXPECT_EQ(phase.GetTempUsingCandyCount(114), 0);
    phase.ClearTempUsingCandyCount();
    EXPECT_EQ(phase.GetTempUsingCandyCount(113), 0);
    phase.AddUsingStageItemCount(2);
    EXPECT_EQ(phase.GetUsingStageItemCount(), 2);
}

}  // namespace
