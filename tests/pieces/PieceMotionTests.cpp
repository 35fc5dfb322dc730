/*
 * Follows pieces as they fall, slide, bounce, shake and get pushed, frame by frame. A test draws a
 * board, frees a cell where needed, starts a motion and steps frames until the piece arrives or
 * its tween ends. Falls advance in the manager's DropMoveUpdate, while tweens advance in
 * world.Step, so a test that needs both uses Frame. In an unforced slide the piece keeps its old
 * cell until it arrives, and the tests compare the board, the piece's own cell and its position
 * separately. The stepping loops have frame limits, so a motion that never ends fails a check.
 */
#include <gtest/gtest.h>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "engine/scene/GameObject.h"
#include "pieces/Candy.h"
#include "pieces/ColorCandy.h"
#include "tests/board/LiveBoardTestSupport.h"

namespace {

constexpr float kFrame = 0.02f;

class PieceMotionTest : public liveboard::LiveBoardTest {
protected:
    // One frame as the board runs it: the falls, then the engine's frame (tweens, routines).
    void Frame() {
        manager->DropMoveUpdate(kFrame);
        world.Step();
    }
    // Frames until the piece sits in the cell, at most `limit`; the count, or -1.
    int FramesUntilIn(PhaseState* board, Candy* piece, int row, int column, int limit = 200) {
        // Counting starts at 1 and the cell is checked after the frame, so a piece that arrives in
        // the first frame gives 1. A piece already in the cell would also give 1.
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            if (board->GetCandy(row, column) == piece) return frame;
        }
        return -1;
    }
    float Y(const Candy* piece) const { return piece->gameObject()->localPosition().y; }
};

TEST_F(PieceMotionTest, AOneCellFallAcceleratesAndLandsWithItsBounce) {
    PhaseState* board = BuildDrawn({"3", "1"});
    board->MakeEnableColumnCount();
    // The upper line of the drawing is column 1, so clearing (0, 0) opens the cell directly below
    // the piece at (0, 1).
    manager->RemoveCandy(board->GetCandy(0, 0), false, true, 0, true, false);
    Candy* piece = board->GetCandy(0, 1);
    ASSERT_NE(piece, nullptr);
    board->SetCandyMove(0, 0, piece, AnimationType::AnimationType_Slide);
    EXPECT_TRUE(piece->IsMovingAnimation());
    EXPECT_TRUE(piece->GetMovingVertical());
    EXPECT_EQ(piece->GetColumn(), 1) << "the cell follows on arrival";

    // The first frame runs the fall alone, to read the speed after a single step. It counts as
    // frame 1, which is why the loop below starts at 2.
    manager->DropMoveUpdate(kFrame);
    EXPECT_NEAR(piece->GetDropCurIntv(), -1.86f, 1e-4f);
    EXPECT_NEAR(Y(piece), 105.0f - 1.86f, 1e-3f);
    // y = 105 - 1.86 k (k + 1) / 2 reaches the cell centre 35 in the ninth frame.
    int landed = -1;
    // After 8 frames the fall is 1.86 * 36 = 66.96, leaving the piece at 38.04. The ninth makes it
    // 1.86 * 45 = 83.7, past the 70 of one cell, and the piece is set on the centre at 35 instead
    // of overshooting.
    for (int frame = 2; frame <= 20 && landed < 0; ++frame) {
        Frame();
        if (board->GetCandy(0, 0) == piece) landed = frame;
    }
    EXPECT_EQ(landed, 9);
    EXPECT_EQ(piece->GetColumn(), 0);
    EXPECT_FLOAT_EQ(Y(piece), 35.0f);
    EXPECT_FALSE(piece->IsMovingAnimation());
    EXPECT_EQ(board->GetCandy(0, 1), nullptr);
    EXPECT_FALSE(manager->IsDropingCandys()) << "the landed piece left the drop list";

    auto* plain = dynamic_cast<ColorCandy*>(piece);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->IsCandyBounceing()) << "an unlocked plain candy squashes when it lands";
    // One engine frame moves the squash off its starting scale. Without it the scale would still
    // be 1 and the next check would have nothing to see.
    world.Step();
    EXPECT_NE(plain->GetAniRoot()->localScale().y, 1.0f);
    for (int frame = 0; frame < 30; ++frame)
        world.Step();
    EXPECT_FALSE(plain->IsCandyBounceing());
    EXPECT_FALSE(plain->IsTween());
    EXPECT_EQ(plain->GetAniRoot()->localScale().y, 1.0f);
}

TEST_F(PieceMotionTest, AStartDelayIsWaitedOutBeforeTheFirstStep) {
    PhaseState* board = BuildDrawn({"3", "1"});
    board->MakeEnableColumnCount();
    manager->RemoveCandy(board->GetCandy(0, 0), false, true, 0, true, false);
    Candy* piece = board->GetCandy(0, 1);
    // SetPos is called directly here to pass a delay, so the test frees the old cell itself before
    // the move.
    board->ReleaseCandyPos(0, 1);
    piece->SetPos(0, 0, AnimationType::AnimationType_Slide, 0.2f, false, nullptr);
    // Ten updates of 0.02 use up exactly the 0.2 s delay. The fall then needs its usual nine
    // frames, so the waiting adds no speed.
    for (int frame = 0; frame < 10; ++frame)
        manager->DropMoveUpdate(kFrame);
    EXPECT_FLOAT_EQ(Y(piece), 105.0f) << "0.2 s of frames: still waiting";
    EXPECT_EQ(FramesUntilIn(board, piece, 0, 0), 9);

    // A wormhole slide never waits.
    piece->SetPos(0, 0, AnimationType::AnimationType_WormholeSlide, 0.5f, false, nullptr);
    EXPECT_EQ(piece->GetDelayDropTime(), 0.0f);
}

TEST_F(PieceMotionTest, AFallFollowsALandingCellThatOpensBelow) {
    PhaseState* board = BuildDrawn({"3", "1", "2"});
    board->MakeEnableColumnCount();
    manager->RemoveCandy(board->GetCandy(0, 1), false, true, 0, true, false);
    Candy* piece = board->GetCandy(0, 2);
    board->SetCandyMove(0, 1, piece, AnimationType::AnimationType_Slide);
    // Three frames cover 1.86 * 6 = 11.16 of the 70 units, so the piece is in mid-air when the
    // lower cell opens.
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    manager->RemoveCandy(board->GetCandy(0, 0), false, true, 0, true, false);
    const int landed = FramesUntilIn(board, piece, 0, 0);
    EXPECT_GT(landed, 0);
    EXPECT_EQ(board->GetCandy(0, 1), nullptr) << "it never stopped on the first target";
    EXPECT_FLOAT_EQ(Y(piece), 35.0f);
}

TEST_F(PieceMotionTest, ASidewaysMoveChangesTheCellOnArrivalUnlessForced) {
    PhaseState* board = BuildDrawn({"1."});
    board->MakeEnableColumnCount();
    Candy* piece = board->GetCandy(0, 0);
    // Without the force flag the slide marks the piece as moving sideways but leaves it in row 0.
    piece->SetPos(1, 0, AnimationType::AnimationType_Slide, 0.0f, false, nullptr);
    EXPECT_EQ(piece->GetRow(), 0);
    EXPECT_TRUE(piece->GetMovingHorizontal());

    // The forced slide claims the new cell at once, so the old one is released first; otherwise
    // the piece would stand in two cells.
    board->ReleaseCandyPos(0, 0);
    piece->SetPos(1, 0, AnimationType::AnimationType_Slide, 0.0f, true, nullptr);
    EXPECT_EQ(piece->GetRow(), 1) << "a forced slide takes the cell at once";
    EXPECT_TRUE(piece->IsTween());
    for (int frame = 0; frame < 40 && piece->IsTween(); ++frame)
        world.Step();
    EXPECT_EQ(board->GetCandy(1, 0), piece);
    EXPECT_EQ(board->GetCandy(0, 0), nullptr);
    // Row centres start at 33 and lie 66 apart, so row 1 is at 99.
    EXPECT_FLOAT_EQ(piece->gameObject()->localPosition().x, 99.0f);
}

TEST_F(PieceMotionTest, APlacementIsImmediateAndRunsItsCallback) {
    PhaseState* board = BuildDrawn({"1."});
    board->MakeEnableColumnCount();
    Candy* piece = board->GetCandy(0, 0);
    int calls = 0;
    piece->SetPos(1, 0, AnimationType::AnimationType_None, 0.0f, false, [&](Candy* moved) {
        EXPECT_EQ(moved, piece);
        ++calls;
    });
    // No frame has been stepped, so the callback must have run inside SetPos, and only once.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(piece->GetRow(), 1);
    EXPECT_FLOAT_EQ(piece->gameObject()->localPosition().x, 99.0f);
    EXPECT_FALSE(piece->IsMovingAnimation());
}

TEST_F(PieceMotionTest, AMoveIntoATakenCellLeavesTheBoardAlone) {
    PhaseState* board = BuildDrawn({"12"});
    board->MakeEnableColumnCount();
    Candy* left = board->GetCandy(0, 0);
    Candy* right = board->GetCandy(1, 0);
    left->SetPos(1, 0, AnimationType::AnimationType_Slide, 0.0f, false, nullptr);
    // The arrival is triggered by hand, with the target still occupied. It must neither overwrite
    // the piece there nor finish the move.
    left->MoveFinished();
    EXPECT_EQ(board->GetCandy(1, 0), right);
    EXPECT_TRUE(left->IsMovingAnimation()) << "its flags stay set";
}

TEST_F(PieceMotionTest, AnIcedPlainCandyBouncesInsteadOfSquashing) {
    PhaseState* board = BuildDrawn({"I", "1"});
    board->MakeEnableColumnCount();
    manager->RemoveCandy(board->GetCandy(0, 0), false, true, 0, true, false);
    auto* piece = dynamic_cast<ColorCandy*>(board->GetCandy(0, 1));
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(piece->GetIceCount(), 1);
    board->SetCandyMove(0, 0, piece, AnimationType::AnimationType_Slide);
    // Ice does not change the fall, which takes the same nine frames; only the landing differs.
    ASSERT_EQ(FramesUntilIn(board, piece, 0, 0), 9);
    EXPECT_FALSE(piece->IsCandyBounceing());
    EXPECT_TRUE(piece->IsTween()) << "the bounce preset plays";
    for (int frame = 0; frame < 20 && piece->IsTween(); ++frame)
        world.Step();
    EXPECT_FALSE(piece->IsTween());
    EXPECT_FLOAT_EQ(Y(piece), 35.0f);
}

TEST_F(PieceMotionTest, ARefusedTapShakesAndSettlesBack) {
    PhaseState* board = BuildDrawn({"1"});
    board->MakeEnableColumnCount();
    Candy* piece = board->GetCandy(0, 0);
    // The resting position is kept from before the shake, because the piece has to end where it
    // began and not slightly to one side.
    const engine::Vector3 home = piece->gameObject()->localPosition();
    piece->WarnCanNotMoveAnimation();
    EXPECT_EQ(piece->GetDepthType(), CandyDepth::Animation);
    EXPECT_TRUE(piece->IsTween());
    for (int frame = 0; frame < 30 && piece->IsTween(); ++frame)
        world.Step();
    EXPECT_FALSE(piece->IsTween());
    EXPECT_FALSE(piece->IsPlayingAnimation());
    EXPECT_EQ(piece->GetDepthType(), CandyDepth::Normal);
    EXPECT_NEAR(piece->gameObject()->localPosition().x, home.x, 1e-3f);
    EXPECT_NEAR(piece->gameObject()->localPosition().y, home.y, 1e-3f);
}

TEST_F(PieceMotionTest, AWeakerBombPushDoesNotCutAStrongerOneShort) {
    PhaseState* board = BuildDrawn({"1"});
    board->MakeEnableColumnCount();
    Candy* piece = board->GetCandy(0, 0);
    // Strength is the size of the push, whatever its direction. With a push of 10 running, another
    // 10 and a 5 are refused, while 20 replaces it.
    EXPECT_TRUE(piece->StartBombMoveBackAnimation({10, 0, 0}, false, 0.0f));
    EXPECT_TRUE(piece->IsSubDirectioAniamtion());
    EXPECT_FALSE(piece->StartBombMoveBackAnimation({10, 0, 0}, false, 0.0f)) << "equal strength is ignored";
    EXPECT_FALSE(piece->StartBombMoveBackAnimation({0, 5, 0}, false, 0.0f));
    EXPECT_TRUE(piece->StartBombMoveBackAnimation({0, 20, 0}, false, 0.0f)) << "a stronger one restarts";
    for (int frame = 0; frame < 40 && piece->IsSubDirectioAniamtion(); ++frame)
        world.Step();
    EXPECT_FALSE(piece->IsSubDirectioAniamtion());
    // The stored strength falls back to zero once the push ends. If it stayed at 20, the push of
    // 10 below would be refused as weaker.
    EXPECT_EQ(piece->GetPushPow(), 0.0f);

    // Ice keeps the piece from being activated by the push: it is pushed without and answers false.
    piece->IncreaseIce(1);
    // False does not mean that nothing happened: the iced piece still starts moving, as the next
    // check shows.
    EXPECT_FALSE(piece->StartBombMoveBackAnimation({10, 0, 0}, false, 0.0f));
    EXPECT_TRUE(piece->IsSubDirectioAniamtion());
}

TEST_F(PieceMotionTest, AGeneratedPieceFallsFromItsEntryAndLands) {
    PhaseState* board = BuildDrawn({"1"});
    board->MakeEnableColumnCount();
    Candy* piece = board->GetCandy(0, 0);
    // The piece already owns this cell. If it were not released, FramesUntilIn would find it there
    // after one frame and prove nothing about the fall.
    board->ReleaseCandyPos(0, 0);
    // The entry lies 140 above the cell centre, which is two cells of 70.
    piece->gameObject()->SetLocalPosition({33, 35 + 140, 0});
    piece->GenerateAnimation(piece->gameObject()->position(), 0.0f);
    EXPECT_TRUE(piece->IsGenerator());
    EXPECT_EQ(piece->GetDepthType(), CandyDepth::Generator);
    EXPECT_GT(FramesUntilIn(board, piece, 0, 0), 0);
    EXPECT_FALSE(piece->IsGenerator());
    EXPECT_EQ(piece->GetDepthType(), CandyDepth::Normal);
}

// The last argument is multiplied by five: 2 gives 10 and 3 gives 15. The second flag pushes up
// and the fourth to the right; the first and third together push down and left, filling both axes.
TEST(PieceMotionStatics, PushSizesStepFiveUnits) {
    EXPECT_EQ(Candy::GetPushSize(false, false, false, true, 2), (engine::Vector3{10, 0, 0}));
    EXPECT_EQ(Candy::GetPushSize(true, false, true, false, 1), (engine::Vector3{-5, -5, 0}));
    EXPECT_EQ(Candy::GetPushSize(false, true, false, false, 3), (engine::Vector3{0, 15, 0}));
}

}  // namespace
