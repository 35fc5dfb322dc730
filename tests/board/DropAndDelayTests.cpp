#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TapTestSupport.h"
#include "board/DelayRemovePos.h"
#include "board/GenerateCandyData.h"
#include "pieces/PieceFactory.h"

namespace {

using mechanics::GameState;
using mechanics::MechanicsTest;

constexpr int kNone = 2;

class DropTest : public MechanicsTest {
protected:
    // Takes the cell's piece away without counting it and without letting the board settle.
    void Clear(int row, int column) {
        manager->RemoveCandy(board()->GetCandy(row, column), false, false, 0, true, false);
    }

    int Frames(int count) {
        for (int frame = 0; frame < count; ++frame)
            Frame();
        return count;
    }
};

TEST_F(DropTest, AStackFallsBottomFirstOneColumnLevelPerCall) {
    // One row; columns 0 to 4 hold 2 4 4 5 5.
    ASSERT_NE(Play({"5", "5", "4", "4", "2"}, kNone), nullptr);
    const engine::Ref<Candy> low(board()->GetCandy(0, 2));
    const engine::Ref<Candy> middle(board()->GetCandy(0, 3));
    const engine::Ref<Candy> high(board()->GetCandy(0, 4));
    Clear(0, 0);
    Clear(0, 1);

    ASSERT_TRUE(manager->CheckDropableCandy());
    EXPECT_TRUE(low->IsMovingAnimation());
    EXPECT_EQ(low->GetMoveColumn(), 0);
    EXPECT_FALSE(middle->IsMovingAnimation());

    // Each next piece aims at the cell above the one that fell just before it.
    ASSERT_TRUE(manager->CheckDropableCandy());
    EXPECT_EQ(middle->GetMoveColumn(), 1);
    EXPECT_FALSE(high->IsMovingAnimation());
    ASSERT_TRUE(manager->CheckDropableCandy());
    EXPECT_EQ(high->GetMoveColumn(), 2);
    EXPECT_EQ(manager->GetLstDropCandy().size(), 3u);

    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Codes(*board()), (std::vector<std::vector<int>>{{0}, {0}, {115}, {115}, {114}}));
    EXPECT_FALSE(manager->IsDropingCandys());
    // A settled board starts no fall.
    EXPECT_FALSE(manager->CheckDropableCandy());
}

TEST_F(DropTest, PassablePiecesLetPiecesThroughAndBlockingOnesStopThem) {
    ASSERT_NE(Play({"345",  //
                    "346",  //
                    "H41",  //
                    "24F"},
                   kNone),
              nullptr);
    // Row 0: the red above the filler falls through it; row 2: the pieces stop on the fixed
    // block; row 1 stays full.
    Clear(0, 0);
    Clear(2, 1);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Codes(*board()), (std::vector<std::vector<int>>{{0, 114, 0},  //
                                                              {113, 114, 115},
                                                              {1, 114, 116},
                                                              {113, 114, 2}}));
}

TEST_F(DropTest, NoPieceFallsPastACellWaitingForADelayedRemoval) {
    ASSERT_NE(Play({"5", "5", "4", "4", "2"}, kNone), nullptr);
    Clear(0, 0);
    Clear(0, 1);
    const engine::Vector3 at = board()->GetCandy(0, 2)->gameObject()->localPosition();
    EXPECT_EQ(manager->GetCandyDropableColumn(0, 2, at, -1), 0);

    manager->AddDelayRemoveVec(-1, 0, 1, nullptr, 10.0f, false, true);
    EXPECT_EQ(manager->GetCandyDropableColumn(0, 2, at, -1), 1);
    // A piece whose own cell waits stays.
    manager->AddDelayRemoveVec(-1, 0, 2, nullptr, 10.0f, false, true);
    EXPECT_EQ(manager->GetCandyDropableColumn(0, 2, at, -1), 2);
    EXPECT_EQ(manager->DelayRemoveCount(), 2);
}

TEST_F(DropTest, FallsStartedWhileLeftoversAreRemovedStillLand) {
    ASSERT_NE(Play({"5", "5", "4", "4", "2"}, kNone), nullptr);
    const engine::Ref<Candy> piece(board()->GetCandy(0, 1));
    Clear(0, 0);
    manager->SetGameState(GameState::ScoringRemove);
    ASSERT_TRUE(manager->CheckDropableCandy());
    for (int frame = 0; frame < 100 && piece->IsMovingAnimation(); ++frame)
        manager->UpdateCandyPool(0.02f);
    EXPECT_FALSE(piece->IsMovingAnimation());
    EXPECT_EQ(board()->GetCandy(0, 0), piece.get());
}

TEST_F(DropTest, ChainedActivationsFireOneACallInOrder) {
    ASSERT_NE(Play({"5I54",  //
                    "3214",  //
                    "3216"},
                   kNone),
              nullptr);
    const engine::Ref<Candy> red(board()->GetCandy(0, 0));
    const engine::Ref<Candy> iced(board()->GetCandy(1, 2));
    const engine::Ref<Candy> gone(board()->GetCandy(3, 0));
    manager->AddActivateChain(red->GetIndex(), 0.0f);
    manager->AddActivateChain(iced->GetIndex(), 0.0f);
    manager->AddActivateChain(gone->GetIndex(), 5.0f);

    // The removed piece takes its entry with it.
    Clear(3, 0);
    EXPECT_FALSE(manager->IsActivateChain(gone->GetIndex()));

    // First call: the red pair is activated as a tap would (scored, removed).
    EXPECT_TRUE(manager->CheckNearbyActivateChain());
    EXPECT_EQ(Removed(113), 2);
    EXPECT_TRUE(iced->GetIceCount() > 0);
    // Second call: an iced piece loses its layer instead of acting.
    EXPECT_TRUE(manager->CheckNearbyActivateChain());
    EXPECT_EQ(iced->GetIceCount(), 0);
    EXPECT_FALSE(manager->IsActivateChain());
    EXPECT_FALSE(manager->CheckNearbyActivateChain());
}

TEST_F(DropTest, DelayedRemovalsHitWhenDueAndHoldWhilePaused) {
    ASSERT_NE(Play({"5", "5", "4", "4", "2"}, kNone), nullptr);
    const engine::Ref<Candy> early(board()->GetCandy(0, 4));
    const engine::Ref<Candy> late(board()->GetCandy(0, 3));
    manager->AddDelayRemoveVec(-1, 0, 4, nullptr, 0.1f, false, true);
    manager->AddDelayRemoveVec(-1, 0, 3, nullptr, 1.0f, false, true);

    Frames(10);  // 0.2 s
    EXPECT_FALSE(early && early->GetRow() == 0 && early->GetColumn() == 4);
    EXPECT_EQ(Removed(115), 1);
    // The removal adds the piece's pivot.
    EXPECT_EQ(Score(), 10);
    EXPECT_EQ(manager->DelayRemoveCount(), 1);

    world.SetTimeScale(0.0f);
    Frames(100);
    EXPECT_EQ(manager->DelayRemoveCount(), 1);
    EXPECT_EQ(board()->GetCandy(0, 3), late.get());

    world.SetTimeScale(1.0f);
    Frames(60);
    EXPECT_EQ(manager->DelayRemoveCount(), 0);
    EXPECT_EQ(Removed(115), 2);
}

TEST_F(DropTest, ADelayedRemovalNeverTakesAPieceReusedFromThePool) {
    ASSERT_NE(Play({"5", "5", "4", "4", "2"}, kNone), nullptr);
    Candy* carried = board()->GetCandy(0, 4);
    manager->AddDelayRemoveVec(-1, 0, 4, carried, 0.1f, true, true);
    // The piece leaves before its removal is due, and its object comes back as a new piece in
    // another cell.
    Clear(0, 3);
    Clear(0, 4);
    Candy* reused = PieceFactory::TakeCandy(CandyType::CandyType_Color);
    ASSERT_EQ(reused, carried);
    GenerateCandyData data;
    data.SetData(CandyType::CandyType_Color, ColorType::ColorType_Green, 3, 0);
    reused->SetCandyData(data);
    board()->SetCandyPos(0, 3, reused, AnimationType::AnimationType_None, true, true, false, {});

    Frames(10);
    EXPECT_EQ(manager->DelayRemoveCount(), 0);
    EXPECT_EQ(board()->GetCandy(0, 3), reused);
    EXPECT_EQ(Removed(111), 0);
}

}  // namespace
