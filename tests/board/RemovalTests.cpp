/*
 * Drives the stage manager's remove, move and switch calls on small drawn boards and checks both
 * the cells and the removal totals. A removal empties the phase's cell and is recorded twice, in
 * the stage's state and in the phase's, which share one counter base. A goal piece takes a longer
 * path: its panel total waits for an animated copy to land, so that test has to step the world.
 * The tests compute the column window after building the board and before the first removal or
 * move.
 */
#include <gtest/gtest.h>

#include "LiveBoardTestSupport.h"
#include "missions/RemoveFinishInfo.h"

namespace {

using liveboard::LiveBoardTest;

constexpr CandyType kPlain = CandyType::CandyType_Color;
// The counters look up a whole type and a single colour through the same parameter, so colour code
// 113 is cast to the type enum. One red candy therefore shows up under both keys.
constexpr CandyType kRedKey = static_cast<CandyType>(113);

// Counted, uncounted and panel totals of one counter object, for before/after comparisons.
struct Snapshot {
    // The order matters: expected values are written as positional lists, so {0, 0, 0, 1, 1, 0}
    // means nothing counted, one red piece lost and an empty panel total.
    int counted, counted110, counted113, unCount, unCount113, panel;
    bool operator==(const Snapshot&) const = default;
};

// Takes the shared counter base, so the same reading works for the stage and for a phase.
Snapshot Take(const CandyRemoveCountState& counters) {
    return {counters.GetRemovedCandyCount(),          counters.GetRemovedCandyCount(kPlain),
            counters.GetRemovedCandyCount(kRedKey),   counters.GetRemovedCandyUnCount(),
            counters.GetRemovedCandyUnCount(kRedKey), counters.GetRemovedCandyCountForUI()};
}

TEST_F(LiveBoardTest, ACountedRemovalIsRecordedOnStageAndPhaseWithTheCombo) {
    PhaseState* board = BuildDrawn({"333", "333"});
    board->MakeEnableColumnCount();
    // Set before the removal, because the multiplier in force then decides what is recorded: one
    // red piece at multiplier 2 adds 2 to the total, to its type and to its colour.
    manager->SetComboMultiplier(2);
    manager->RemoveCandy(board->GetCandy(1, 0), true, true, 1, true, true);

    EXPECT_EQ(board->GetCandy(1, 0), nullptr);
    // The two objects have different types, and a braced list in a range loop needs a single
    // element type, hence the casts to the common base.
    for (const CandyRemoveCountState* counters :
         {static_cast<const CandyRemoveCountState*>(&manager->GetStageState()),
          static_cast<const CandyRemoveCountState*>(board)}) {
        EXPECT_EQ(counters->GetRemovedCandyCount(kPlain), 2) << "a plain candy counts the combo";
        EXPECT_EQ(counters->GetRemovedCandyCount(kRedKey), 2);
        EXPECT_EQ(counters->GetRemovedCandyCount(), 2);
        EXPECT_EQ(counters->GetRemovedCandyUnCount(), 0);
    }
    EXPECT_TRUE(manager->IsLastUpdated());
    EXPECT_TRUE(manager->IsLastMoved());
}

TEST_F(LiveBoardTest, AnUncountedRemovalIsRecordedAsLost) {
    PhaseState* board = BuildDrawn({"333"});
    board->MakeEnableColumnCount();
    // The third argument selects the form: false records the piece as lost, true as counted. The
    // cell is emptied either way.
    manager->RemoveCandy(board->GetCandy(0, 0), false, false, 0, true, true);
    EXPECT_EQ(board->GetCandy(0, 0), nullptr);
    EXPECT_EQ(Take(*board), (Snapshot{0, 0, 0, 1, 1, 0}));
    EXPECT_EQ(Take(manager->GetStageState()), (Snapshot{0, 0, 0, 1, 1, 0}));
}

TEST_F(LiveBoardTest, RemovalsWithoutCountingLeaveEveryCounterAlone) {
    PhaseState* board = BuildDrawn({"333"});
    board->MakeEnableColumnCount();
    const Snapshot stageBefore = Take(manager->GetStageState());
    const Snapshot phaseBefore = Take(*board);
    {
        // The guard needs a name and its own block. It suspends counting until the closing brace
        // destroys it; an unnamed temporary would end at once and the removals below would count.
        StageManager::NoCountScope noCount(*manager);
        EXPECT_FALSE(manager->IsRemovalCounting());
        manager->RemoveCandy(board->GetCandy(0, 0), false, false, 0, true, true);  // uncounted form
        manager->RemoveCandy(board->GetCandy(1, 0), false, true, 0, true, true);   // counted form
    }
    EXPECT_TRUE(manager->IsRemovalCounting());
    EXPECT_EQ(board->GetCandy(0, 0), nullptr) << "the pieces still leave";
    EXPECT_EQ(board->GetCandy(1, 0), nullptr);
    EXPECT_EQ(Take(manager->GetStageState()), stageBefore);
    EXPECT_EQ(Take(*board), phaseBefore);
    EXPECT_TRUE(manager->GetStageState().GetTurnRemovedCandyCountMap().at(113) == 0);

    // A result of 1 also shows that the two removals made inside the scope were dropped, not saved
    // up and added later.
    manager->RemoveCandy(board->GetCandy(2, 0), false, true, 0, true, true);
    EXPECT_EQ(board->GetRemovedCandyCount(kRedKey), 1) << "counting resumes when the scope ends";
}

TEST_F(LiveBoardTest, AGoalPieceCountsForTheMissionPanelWhenItsCopyLands) {
    // A stage goal of 5 red candies.
    StageInfo info;
    info._isStageLoaded = true;
    auto goal = std::make_unique<RemoveFinishInfo>();
    goal->_finishRemoveCollectVec = {FinishRemoveCollect{true, 113, 5}};
    info._pFinishInfo = std::move(goal);
    PhaseInfo phase(0);
    phase._fixedRowCount = 2;
    phase._fixedColumnCount = 1;
    // A drawn string is one column and its characters run along the rows, so "31" puts red at (0,
    // 0) and green at (1, 0), matching the two rows and one column set above.
    phase._pCandyGenerator = liveboard::DrawnGenerator(1, {"31"}, {111});
    std::vector<PhaseInfo> phases;
    phases.push_back(std::move(phase));
    manager->SetStage(std::move(info), std::move(phases));
    manager->InitGame({nullptr}, nullptr);
    PhaseState* board = manager->GetCurPhaseState();
    board->MakeEnableColumnCount();

    manager->RemoveCandy(board->GetCandy(0, 0), false, true, 0, true, true);  // red: a goal piece
    manager->RemoveCandy(board->GetCandy(1, 0), false, true, 0, true, true);  // green: not one
    EXPECT_EQ(board->GetCandy(0, 0), nullptr) << "the cell is free while the piece flies";
    // Two pieces were removed but only the red one is in the goal, so a single flight is running.
    EXPECT_EQ(manager->GetCollectAnimationCount(), 1);
    EXPECT_TRUE(manager->IsFakeCandy());
    EXPECT_EQ(manager->GetStageState().GetRemovedCandyCountForUI(kRedKey), 0) << "counted as it lands";
    // The flight takes 0.6 to 0.8 s from the frame after the removal.
    for (int frame = 0; frame < 29; ++frame)
        world.Step();
    EXPECT_EQ(manager->GetStageState().GetRemovedCandyCountForUI(kRedKey), 0);
    // With these 12 steps the flight has had 41, which must outlast the longest flight, while the
    // first 29 must end before the shortest. A change to the flight time or the step length means
    // adjusting both loops.
    for (int frame = 0; frame < 12; ++frame)
        world.Step();
    EXPECT_FALSE(manager->IsFakeCandy());
    EXPECT_EQ(manager->GetCollectAnimationCount(), 0);
    EXPECT_EQ(manager->GetStageState().GetRemovedCandyCountForUI(kRedKey), 1);
    EXPECT_EQ(board->GetRemovedCandyCountForUI(kRedKey), 1);
    EXPECT_EQ(manager->GetStageState().GetRemovedCandyCountForUI(static_cast<CandyType>(111)), 0);
    EXPECT_EQ(manager->GetStageState().GetRemovedCandyCount(kPlain), 2) << "both count for the goals";
    EXPECT_EQ(board->GetCandy(0, 0), nullptr) << "no piece is left behind";
}

TEST_F(LiveBoardTest, RemovalByCellIgnoresOffBoardAndEmptyCells) {
    PhaseState* board = BuildDrawn({"3.3"});
    board->MakeEnableColumnCount();
    manager->RemoveCandy(-1, 0, false, true, true);
    manager->RemoveCandy(0, -1, false, true, true);
    // (1, 0) is the gap in the drawing, inside the grid but empty. The other cells lie outside it;
    // if a negative index were clamped to 0, the piece at (0, 0) would vanish and the checks below
    // would fail.
    manager->RemoveCandy(1, 0, false, true, true);
    manager->RemoveCandy(7, 7, false, true, true);
    manager->RemoveCandy(nullptr, false, true, 0, true, true);
    manager->RemoveCandyNotSound(nullptr, false, 0, true);
    EXPECT_EQ(board->GetRemovedCandyCount(), 0);
    EXPECT_NE(board->GetCandy(0, 0), nullptr);

    manager->RemoveCandy(2, 0, false, true, true);
    EXPECT_EQ(board->GetCandy(2, 0), nullptr);
    EXPECT_EQ(board->GetRemovedCandyCount(kRedKey), 1);
    manager->RemoveCandyNotSound(board->GetCandy(0, 0), false, 0, true);
    EXPECT_EQ(board->GetRemovedCandyCount(kRedKey), 2) << "the silent form counts too";
}

TEST_F(LiveBoardTest, MovesAndSwitchesNeedPiecesAndCellsOfTheGrid) {
    // Column 1 is drawn first: it has a piece at (0, 1) and a gap at (1, 1). Column 0 is full.
    PhaseState* board = BuildDrawn({"1.", "23"});
    board->MakeEnableColumnCount();
    Candy* top = board->GetCandy(0, 1);
    Candy* left = board->GetCandy(0, 0);
    Candy* right = board->GetCandy(1, 0);

    EXPECT_FALSE(manager->SwitchCandy(0, 1, 1, 1, AnimationType::AnimationType_None)) << "empty destination";
    // The pieces themselves trade cells, which the pointer comparisons below confirm; comparing
    // colours alone would not show that.
    EXPECT_TRUE(manager->SwitchCandy(0, 0, 1, 0, AnimationType::AnimationType_None));
    EXPECT_EQ(board->GetCandy(0, 0), right);
    EXPECT_EQ(board->GetCandy(1, 0), left);

    manager->MoveCandy(0, 1, 0, 1, AnimationType::AnimationType_Slide, false, {});  // same cell
    manager->MoveCandy(0, 1, 0, 5, AnimationType::AnimationType_Slide, false, {});  // off the grid
    EXPECT_EQ(board->GetCandy(0, 1), top);
    // The gap at (1, 1) is a valid target for a move, though the switch above refused it. The
    // source cell is empty as soon as the call returns.
    manager->MoveCandy(0, 1, 1, 1, AnimationType::AnimationType_Slide, false, {});
    EXPECT_EQ(board->GetCandy(0, 1), nullptr) << "the piece left its cell and travels";
}

}  // namespace
