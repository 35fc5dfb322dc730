/*
 * Plays whole taps on small drawn boards and checks what each one does to score, turns, removal
 * counts and pieces. Play or PlayWith sets up the board, Tap performs the move, and RunUntilIdle
 * lets merges and falls finish. The point at which a value is read matters: score and turn are
 * booked at the tap, while merged pieces are counted and the combo returns to 1 only after
 * settling. Most boards have no refill, so the final layout can be written out by hand; the random
 * run uses a refilling board and checks general rules instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TapTestSupport.h"
#include "board/GenerateCandyData.h"
#include "pieces/PieceFactory.h"

namespace {

using mechanics::GameState;
using mechanics::MechanicsTest;

constexpr int kNone = 2;  // REGEN_NONE: no refill, so the board after a tap can be predicted

std::unique_ptr<FinishInfo> RemoveGoal(int key, int count) {
    auto goal = std::make_unique<RemoveFinishInfo>();
    goal->_finishRemoveCollectVec = {FinishRemoveCollect{true, key, count}};
    return goal;
}

// In drawn boards a line is one column value, top line first, and the position within the line is
// the row. Cell (row 1, column 0) of "1456", "2356", "3312" is therefore the second character of
// the last line, a 3. Digit d stands for key 110 + d, so 3 is 113.
class TapRoadTest : public MechanicsTest {
protected:
    // A piece of that kind put into an empty cell.
    Candy* Put(CandyType type, int row, int column) {
        Candy* candy = PieceFactory::TakeCandy(type);
        GenerateCandyData data;
        // SetData takes column before row, whereas SetCandyPos takes row before column; swapping
        // them would put the piece's data at odds with its cell.
        data.SetData(type, ColorType::ColorType_None, column, row);
        candy->SetCandyData(data);
        board()->SetCandyPos(row, column, candy, AnimationType::AnimationType_None, true, true, false, {});
        return candy;
    }

    // Taking the captured events also empties the store, so each call reports just the taps since
    // the previous take. Capture has to be switched on beforehand.
    std::vector<bool> TapTraces() {
        std::vector<bool> accepted;
        for (const nlohmann::json& event : engine::Trace::TakeCaptured())
            if (event["ev"] == "stage.tap") accepted.push_back(event["accepted"].get<bool>());
        return accepted;
    }
};

TEST_F(TapRoadTest, AGroupClearsScoresCountsOneTurnAndThePiecesAboveFall) {
    engine::Trace::CaptureForTests(true);
    ASSERT_NE(Play({"1456",  //
                    "2356",  //
                    "3312"},
                   kNone),
              nullptr);
    // Drops the events recorded while the board was set up, so that the later check sees the tap
    // alone.
    engine::Trace::TakeCaptured();

    Tap(0, 0);
    // (0,0), (1,0) and (1,1): 3 x pivot 10 x multiplier 1.0 x combo 1.
    EXPECT_EQ(Score(), 30);
    EXPECT_EQ(Turns(), 1);
    EXPECT_EQ(Removed(113), 3);
    EXPECT_EQ(Removed(110), 3);
    EXPECT_EQ(TapTraces(), std::vector<bool>{true});

    ASSERT_TRUE(RunUntilIdle());
    // Without refill the gaps stay at the top. In row 1 the two lower reds vanish and the 4 drops
    // from column 2 to column 0, leaving two zeros above it.
    EXPECT_EQ(Codes(*board()), (std::vector<std::vector<int>>{{0, 0, 115, 116},  //
                                                              {111, 0, 115, 116},
                                                              {112, 114, 111, 112}}));
    EXPECT_EQ(manager->GetComboMultiplier(), 1);
    engine::Trace::CaptureForTests(false);
}

TEST_F(TapRoadTest, ARefusedTapCostsNothing) {
    engine::Trace::CaptureForTests(true);
    ASSERT_NE(Play({"1456",  //
                    "2356",  //
                    "3312"},
                   kNone),
              nullptr);
    engine::Trace::TakeCaptured();
    const auto before = Codes(*board());

    Tap(3, 0);  // a lone yellow
    RunUntilIdle();
    EXPECT_EQ(Turns(), 0);
    EXPECT_EQ(Score(), 0);
    EXPECT_EQ(Codes(*board()), before);
    EXPECT_EQ(TapTraces(), std::vector<bool>{false});

    // A tap while the turn still settles is refused too: one turn for the first tap only.
    Tap(0, 0);
    // Cell (2,1) is a 5 with another 5 above it, a group that could be tapped on a settled board.
    // Its refusal therefore comes from the turn still running.
    Tap(2, 1);
    EXPECT_EQ(Turns(), 1);
    EXPECT_EQ(TapTraces(), (std::vector<bool>{true, false}));
    engine::Trace::CaptureForTests(false);
}

TEST_F(TapRoadTest, LockedNeighboursLoseOneLayerAndNeverJoin) {
    ASSERT_NE(Play({"..65",  //
                    "P5I4",  //
                    "33I1"},
                   kNone),
              nullptr);
    // The references keep the pieces alive through the tap, so their layers can still be inspected
    // afterwards whatever happened to them on the board.
    const engine::Ref<Candy> icedRed(board()->GetCandy(2, 0));
    const engine::Ref<Candy> icedOther(board()->GetCandy(2, 1));
    const engine::Ref<Candy> both(board()->GetCandy(0, 1));
    both->IncreaseIce(1);
    ASSERT_EQ(both->GetPrezelCount(), 1);
    ASSERT_EQ(both->GetIceCount(), 1);

    Tap(0, 0);
    // Only the two plain reds: the iced red beside them stays out of the group.
    EXPECT_EQ(Score(), 20);
    EXPECT_EQ(Removed(113), 2);
    ASSERT_TRUE(icedRed && icedOther && both);
    // The piece at (2,0) borders the group piece (1,0), so it loses its single ice layer but keeps
    // its place on the board.
    EXPECT_EQ(icedRed->GetIceCount(), 0);
    EXPECT_GE(icedRed->GetRow(), 0);
    // (2,1) touches no group piece: it keeps its layer.
    EXPECT_EQ(icedOther->GetIceCount(), 1);
    // Pretzel and ice: the pretzel layer breaks, the ice stays.
    EXPECT_EQ(both->GetPrezelCount(), 0);
    EXPECT_EQ(both->GetIceCount(), 1);
}

TEST_F(TapRoadTest, TwiceBlocksSetTheComboForScoreAndCounts) {
    // twiceRows lists the cells of column 1 that receive a twice block. score is expected directly
    // after the tap, counted only once the board is idle.
    struct Case {
        std::vector<std::string> lines;
        std::vector<int> twiceRows;
        int score;
        int counted;
    };
    // Group of 2 with one twice block: combo 2, 2 x 10 x 1.0 x 2, each red counted twice.
    // Group of 3 between two: combo 4, k = 12 makes a balloon; the merged reds are counted with
    // the combo once the merge ends.
    const std::vector<Case> cases = {
        {{"33.4", "1156"}, {2}, 40, 4},
        {{".333.", "11565"}, {0, 4}, 120, 12},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.lines.front());
        ASSERT_NE(Play(test.lines, kNone), nullptr);
        for (int row : test.twiceRows)
            Put(CandyType::CandyType_Twice, row, 1);
        Tap(1, 1);
        // Has to be read before RunUntilIdle, which brings the multiplier back to 1. One block
        // gives 2 and two blocks give 4, hence 3 x 10 x 1.0 x 4 = 120 points and 3 x 4 = 12
        // counted reds.
        EXPECT_EQ(manager->GetComboMultiplier(), 2 * static_cast<int>(test.twiceRows.size()));
        EXPECT_EQ(Score(), test.score);
        RunUntilIdle();
        EXPECT_EQ(Removed(113), test.counted);
        EXPECT_EQ(manager->GetComboMultiplier(), 1);
        // The cases share one manager, so the stage state is reset to keep the first case's
        // removals out of the second.
        manager->GetStageState().Init();
    }
}

TEST_F(TapRoadTest, AGroupOfFiveIsPulledIntoTheTappedCellAndBecomesAButterfly) {
    ASSERT_NE(Play({"33333",  //
                    "11565"},
                   kNone),
              nullptr);
    Tap(2, 1);
    // 5 x 10 x 1.5, scored at once; the pieces are counted when the merge has ended.
    EXPECT_EQ(Score(), 75);
    EXPECT_EQ(Removed(113), 0);
    EXPECT_TRUE(rules->IsFusion());
    RunUntilIdle();
    EXPECT_FALSE(rules->IsFusion());
    EXPECT_EQ(Removed(113), 5);
    // All five reds lay in the top column and nothing refills it, so only the tapped row 2 is
    // occupied afterwards, by the new piece with code 62.
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(Code(row, 1), row == 2 ? 62 : 0) << row;
}

TEST_F(TapRoadTest, PiecesBelowTheWindowTakeNoPart) {
    // Two rows, twelve columns (top column first): the window is columns 3 to 11.
    ASSERT_NE(Play({"54", "46", "25", "12", "61", "54", "45", "36", "33", "I3", "21", "12"}, kNone), nullptr);
    // The window is nine columns high, so with twelve columns it starts at 12 - 9 = 3, and columns
    // 0 to 2 lie below it.
    ASSERT_EQ(board()->GetEnableColumnCount(), 3);
    const engine::Ref<Candy> belowRed(board()->GetCandy(1, 2));
    const engine::Ref<Candy> belowIced(board()->GetCandy(0, 2));

    // The group is (0,3), (1,3) and (0,4). The second argument extends the search downwards by
    // that many columns, which adds the red at (1,2); the iced piece at (0,2) stays out even then.
    EXPECT_EQ(manager->GetLinkedColorCandyCount(board()->GetCandy(0, 3), 0), 3);
    // Widened by one column, the red below the window joins.
    EXPECT_EQ(manager->GetLinkedColorCandyCount(board()->GetCandy(0, 3), 1), 4);

    Tap(0, 3);
    EXPECT_EQ(Removed(113), 3);
    ASSERT_TRUE(belowRed && belowIced);
    // Both pieces directly touch the cleared group from below. Neither the red's position nor the
    // ice layer may change, since the window limits removal and neighbour damage alike.
    EXPECT_EQ(belowRed->GetRow(), 1);
    EXPECT_EQ(belowRed->GetColumn(), 2);
    EXPECT_EQ(belowIced->GetIceCount(), 1);
}

TEST_F(TapRoadTest, SuccessiveGroupSearchesPartitionTheWindow) {
    ASSERT_NE(Play({"1456",  //
                    "2356",  //
                    "3312"},
                   kNone),
              nullptr);
    std::vector<int> found;
    std::vector<int> sizes;
    for (const auto& ref : board()->GetEnableColorCandyList()) {
        // The search appends to found and returns how many entries it added. A piece that an
        // earlier group already covered adds 0, so each group is recorded once, at its first piece
        // in list order.
        const int added = manager->GetLinkedColorCandyCount(ref.get(), found);
        if (added > 0) sizes.push_back(added);
    }
    EXPECT_EQ(found.size(), 12u);
    // The eight sizes add up to the 12 cells of the 4 x 3 board, so no piece is missed or counted
    // twice.
    EXPECT_EQ(sizes, (std::vector<int>{3, 1, 1, 1, 2, 2, 1, 1}));
}

TEST_F(TapRoadTest, TheDryRunBeforeTheFirstTapLeavesTheCountersAndBoardAlone) {
    ASSERT_NE(Play({"1456",  //
                    "2356",  //
                    "3312"},
                   kNone),
              nullptr);
    const auto before = Codes(*board());
    manager->ComplementOfTheFirstClick();
    RunUntilIdle();
    EXPECT_EQ(Codes(*board()), before);
    // The stage state and the board keep separate removal counters, so both are checked for traces
    // of the run.
    EXPECT_EQ(manager->GetStageState().GetRemovedCandyUnCount(), 0);
    EXPECT_EQ(manager->GetStageState().GetRemovedCandyUnCount(CandyType::CandyType_Color), 0);
    EXPECT_EQ(board()->GetRemovedCandyUnCount(), 0);
    EXPECT_EQ(Score(), 0);
    EXPECT_EQ(Turns(), 0);
}

TEST_F(TapRoadTest, RemainingGoalsNeverGoBelowZero) {
    ASSERT_NE(PlayWith(liveboard::DrawnGenerator(kNone, {"1456", "2356", "3312"}, {111}),
                       mechanics::MoveLimit(30), RemoveGoal(113, 2)),
              nullptr);
    EXPECT_EQ(manager->GetLiveMissionState(Clear1Tag::COMPLETE1_BLOCKCOUNT), (std::map<int, int>{{113, 2}}));
    Tap(0, 0);  // three reds
    // Three reds against a goal of two would give 2 - 3 = -1; the remainder stops at 0 and the key
    // stays in the map. A goal type the stage does not have yields an empty map.
    EXPECT_EQ(manager->GetLiveMissionState(Clear1Tag::COMPLETE1_BLOCKCOUNT), (std::map<int, int>{{113, 0}}));
    EXPECT_TRUE(manager->GetLiveMissionState(Clear1Tag::COMPLETE1_SCORE).empty());
}

}  // namespace

namespace {

TEST_F(TapRoadTest, RandomTapsOnAFullAutoBoardAlwaysSettleFullAndCountEveryTurn) {
    // The limit of 1000 moves is far above the 120 taps, and the score goal is set very high, so
    // the stage should not end during the loop.
    ASSERT_NE(PlayWith(liveboard::FullGenerator(1, 9, 9, {111, 112, 113, 114, 115, 116}),
                       mechanics::MoveLimit(1000), mechanics::ScoreGoal(999999)),
              nullptr);
    // The fixed seed makes the tap sequence repeatable, so a failing tap number can be reproduced.
    engine::Random taps(99);
    int accepted = 0;
    for (int tap = 0; tap < 120; ++tap) {
        const int turns = Turns();
        Tap(taps.Range(0, 9), taps.Range(0, 9));
        // A tap counts as accepted when the turn number rises. Comparing the totals at the end
        // then shows that no accepted tap cost more than one turn.
        if (Turns() > turns) ++accepted;
        ASSERT_TRUE(RunUntilIdle()) << "tap " << tap << ": " << Busy();
        for (int row = 0; row < 9; ++row)
            for (int column = 0; column < 9; ++column)
                ASSERT_NE(Code(row, column), 0) << row << "," << column << " after tap " << tap;
    }
    EXPECT_EQ(Turns(), accepted);
    // Guards against a run in which nearly every tap was refused and the other checks had nothing
    // to prove.
    EXPECT_GT(accepted, 10);
    // Every plain candy removed was counted once per colour and once under 110.
    int byColour = 0;
    for (int key = 111; key <= 116; ++key)
        byColour += Removed(key);
    EXPECT_EQ(byColour, Removed(110));
    EXPECT_GT(Score(), 0);
}

}  // namespace

namespace {

TEST_F(TapRoadTest, MarkRefreshesAreQueuedOnceAndAWholeBoardRequestJoinsThem) {
    rules->ClearMarkUpdateQueue();
    rules->SetMarkUpdate(2, 3);
    rules->SetUpDownLeftRightMarkUpdate(2, 3);
    rules->SetMarkUpdate(1, 3);
    // The cross request adds the four neighbours of (2,3) in a fixed order. (2,3) itself appears
    // once, and the later request for (1,3) finds it already queued, which leaves five entries.
    EXPECT_EQ(rules->GetMarkUpdateQueue(),
              (std::vector<CandyMatrix>{{2, 3, -1}, {1, 3, -1}, {2, 2, -1}, {3, 3, -1}, {2, 4, -1}}));
    EXPECT_TRUE(rules->IsMarkUpdatePending());
    // Row and column -1 ask for the whole board; the request is queued as CandyMatrix::NotFound
    // behind the single cells.
    rules->SetMarkUpdate(-1, -1);
    EXPECT_EQ(rules->GetMarkUpdateQueue().back(), CandyMatrix::NotFound);
}

}  // namespace
