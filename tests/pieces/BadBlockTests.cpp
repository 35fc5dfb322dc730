/*
 * Checks how the blocks with code 83 spread after a move that destroyed none of them. Three tests
 * draw a board, tap with Move and compare the codes on the board with the count in the stage
 * state; the last calls the growth action directly with falling pieces of its own. A row here is
 * the horizontal position and a column the height from the bottom, so Move(3, 0) taps the fourth
 * cell of the lowest drawn line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/EndTurnActionManager.h"
#include "board/EndTurnActions.h"
#include "pieces/PieceFactory.h"
#include "tests/pieces/BlockerBoardTest.h"

namespace {

using blockers::Entry;

class BadBlockTest : public blockers::BlockerBoardTest {
protected:
    PhaseState* Draw(const std::vector<std::string>& lines) {
        // 'x' is the bare block and 'X' the iced one. The base class must be named, because this
        // Draw hides its overloads.
        return BlockerBoardTest::Draw(lines, {{'x', Entry(83)}, {'X', Entry(83, {}, 1)}});
    }
    int BadBlocks() {
        int count = 0;
        for (int column = 0; column < board()->GetCandyColumnCount(); ++column)
            for (int row = 0; row < board()->GetCandyRowCount(); ++row)
                if (Code(row, column) == 83) ++count;
        return count;
    }
    // Kept by the stage state, so comparing it with BadBlocks() shows whether the two agree.
    int OnView() { return manager->GetStageState().GetViewBadBlockCount(); }
};

TEST_F(BadBlockTest, AMoveWithoutAKillGrowsExactlyOneOntoAPlainCandyUncounted) {
    ASSERT_NE(Draw({"4444F",  //
                    "x5566"}),
              nullptr);
    EXPECT_EQ(OnView(), 1);
    EXPECT_EQ(BadBlocks(), 1) << "nothing grows at move 0";
    Move(3, 0);
    EXPECT_EQ(BadBlocks(), 2) << "one growth, however many settle passes the move took";
    EXPECT_EQ(OnView(), 2);
    EXPECT_TRUE(Code(1, 0) == 83 || Code(0, 1) == 83) << "next to the block";
    EXPECT_EQ(Removed(110), 2) << "only the tapped pair counts";
    EXPECT_EQ(manager->GetStageState().GetRemovedCandyUnCount(), 1) << "the swallowed candy went uncounted";
}

TEST_F(BadBlockTest, AMoveThatDestroysOneGrowsNone) {
    ASSERT_NE(Draw({"F55F44",  //
                    "x1xF66"}),
              nullptr);
    EXPECT_EQ(OnView(), 2);
    Move(4, 0);  // away from both blocks: the first one grows onto its only candy
    EXPECT_EQ(Code(1, 0), 83);
    EXPECT_EQ(OnView(), 3);
    // Three blocks stand before this tap, so 3 - 2 = 1 is left; a growth on top would show as 2.
    Move(1, 1);  // the greens above two blocks: both go, and nothing grows
    EXPECT_EQ(BadBlocks(), 1);
    EXPECT_EQ(OnView(), 1);
}

TEST_F(BadBlockTest, AnIcedBlockIsNoSource) {
    ASSERT_NE(Draw({"4444F",  //
                    "X5566"}),
              nullptr);
    // The same tap as in the first test, where the bare block does grow.
    Move(3, 0);
    EXPECT_EQ(BadBlocks(), 1);
}

TEST_F(BadBlockTest, GrowthIntoAnEmptyCellTakesTheLastFallingPieceBeyondTheRoom) {
    // Tested on the action directly: three pieces falling in row 1 with two empty cells above.
    ASSERT_NE(Draw({"..",  //
                    "..",  //
                    "x."}),
              nullptr);
    auto* action = dynamic_cast<BadBlockEndTurnAction*>(
        EndTurnActionManager::GetInstance()->GetBeforeDropActions().front().get());
    ASSERT_NE(action, nullptr);
    std::vector<Candy*> falling;
    for (int i = 0; i < 3; ++i) {
        Candy* piece = PieceFactory::TakeCandy(CandyType::CandyType_Color);
        GenerateCandyData data;
        data.SetData(CandyType::CandyType_Color, ColorType::ColorType_Red, 3 + i, 1);
        piece->SetCandyData(data);
        manager->AddDropCandy(piece);
        falling.push_back(piece);
    }
    // The target is row 1, column 0, drawn empty beside the block at (0, 0).
    const BadBlockEndTurnAction::BadLink link{1, 0, nullptr, board()->GetCandy(0, 0)};
    ASSERT_NE(action->ActionContagionCandy(link), nullptr);
    // Once the growth fills column 0, two cells are left for three falling pieces, so the last
    // one, falling[2], has to go.
    action->DeleteDropCandy(link);
    const std::vector<StageManager::CandyRef>* row = manager->GetDropCandyRow(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->size(), 2u);
    EXPECT_EQ(row->back().get(), falling[1]);
}

}  // namespace
