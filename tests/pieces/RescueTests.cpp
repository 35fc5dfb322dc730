// Rescue pieces: rescued on their phase's rescue cells, and the key that frees the cages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/PhaseInfo.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "pieces/RescueCandy.h"
#include "pieces/RescueInCageCandy.h"
#include "pieces/RescueKeyCandy.h"
#include "tests/pieces/BlockerBoardTest.h"

namespace {

using blockers::Entry;

class RescueTest : public blockers::BlockerBoardTest {
protected:
    // The third argument of Entry is the number of ice layers, so Q is a rescue piece under two
    // layers and C a cage under one. K is the key.
    PhaseState* Draw(const std::vector<std::string>& lines, std::vector<CandyMatrix> rescueCells = {}) {
        PhaseState* phase = BlockerBoardTest::Draw(lines, {{'R', Entry(20)},
                                                           {'Q', Entry(20, {}, 2)},
                                                           {'c', Entry(21)},
                                                           {'C', Entry(21, {}, 1)},
                                                           {'K', Entry(22)}});
        // The cells are set after the board is drawn, and a call without the argument clears them.
        // A test therefore has rescue cells only if it passes them.
        manager->GetPhaseInfo(0)->_rescueMatrixVec = std::move(rescueCells);
        return phase;
    }
    // Frames for the key's 0.5 s and the settle.
    void SettleKey() {
        // 30 frames of 0.02 s are 0.6 s, enough to outlast the key's 0.5 s before Settle is asked
        // to bring the board to rest.
        for (int frame = 0; frame < 30; ++frame)
            Frame();
        Settle();
    }
};

TEST_F(RescueTest, APieceLandingUnlockedOnARescueCellIsRescuedAndCounted) {
    ASSERT_NE(Draw({"222",  //
                    "R21",  //
                    "331"},
                   {{0, 0}}),
              nullptr);
    const int score = Score();
    // Pops the two reds at (0, 0) and (1, 0), so the rescue piece at (0, 1) drops one cell onto
    // the rescue cell.
    Move(0, 0);
    EXPECT_EQ(Removed(20), 1);
    EXPECT_NE(Code(0, 0), 20);
    EXPECT_GT(Score(), score);
}

TEST_F(RescueTest, AFrozenPieceIsRescuedWhenItsLastIceGoes) {
    ASSERT_NE(Draw({"222",  //
                    "Q21",  //
                    "331"},
                   {{0, 0}}),
              nullptr);
    Move(0, 0);
    // The group beside it cracked one of its two layers on the way.
    ASSERT_EQ(Code(0, 0), 20) << "landed frozen: not rescued";
    // Two layers less the one cracked by the neighbouring reds leaves one, and that one is what
    // holds the rescue back.
    ASSERT_EQ(board()->GetCandy(0, 0)->GetIceCount(), 1);
    EXPECT_EQ(Removed(20), 0);
    // This hit takes the last layer while the piece is already on its cell, so the rescue has to
    // follow from the unlocking and not from a landing.
    Hit(0, 0);
    EXPECT_EQ(Removed(20), 1);
}

TEST_F(RescueTest, RescuedPiecesAtTheSidesOfANineRowPhaseAreNudgedIn) {
    // Drawn without the helper's extra rows: nine rows exactly.
    ASSERT_NE(
        PlayWith(liveboard::DrawnGenerator(blockers::kNoRefill, {"R1212121R"}, {111}, {{'R', Entry(20)}}),
                 mechanics::MoveLimit(30), mechanics::ScoreGoal(1000000)),
        nullptr);
    // The row count is the board's width here. The nudge is tested for exactly nine, which is why
    // this board bypasses the fixture's Draw.
    ASSERT_EQ(board()->GetCandyRowCount(), 9);
    auto* left = dynamic_cast<RescueCandy*>(board()->GetCandy(0, 0));
    auto* right = dynamic_cast<RescueCandy*>(board()->GetCandy(8, 0));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // Both positions are read before CandyScreenIn, so the checks below measure the shift alone:
    // 22 to the right at the left edge, 40 to the left at the right edge.
    const float leftX = left->gameObject()->localPosition().x;
    const float rightX = right->gameObject()->localPosition().x;
    left->CandyScreenIn();
    right->CandyScreenIn();
    EXPECT_FLOAT_EQ(left->gameObject()->localPosition().x, leftX + 22.0f);
    EXPECT_FLOAT_EQ(right->gameObject()->localPosition().x, rightX - 40.0f);
}

TEST_F(RescueTest, TheKeyFreesEveryCageAndLeaves) {
    ASSERT_NE(Draw({"c21",  //
                    "1K2",  //
                    "c13"}),
              nullptr);
    // The key sits at (1, 1), with cages at (0, 0) and (0, 2). Neither cage touches it from the
    // side, so they are not freed as direct neighbours.
    Tap(1, 1);
    EXPECT_EQ(Turns(), 1);
    SettleKey();
    EXPECT_EQ(Removed(22), 1);
    EXPECT_EQ(Removed(21), 2) << "both cages rescued on the spot";

    // Without a cage the key still scores and leaves.
    ASSERT_NE(Draw({"121",  //
                    "1K2"}),
              nullptr);
    const int score = Score();
    Tap(1, 0);
    SettleKey();
    // One and not two: the removal counts start again with the newly drawn board.
    EXPECT_EQ(Removed(22), 1);
    EXPECT_GE(Score(), score);
}

TEST_F(RescueTest, TheKeyRefusesTapsWhileACageIsIcedOrBelowTheWindow) {
    ASSERT_NE(Draw({"C21",  //
                    "1K2"}),
              nullptr);
    Tap(1, 0);
    Settle();
    // A refused tap costs no turn and leaves the key in its cell.
    EXPECT_EQ(Turns(), 0);
    EXPECT_EQ(Code(1, 0), 22);

    // Eleven columns: the window is columns 2 to 10, the cage at column 0 below it.
    std::vector<std::string> tall(10, "121");
    // Index 0 is the top line, so the key lands in column 10, while the cage line appended last
    // becomes column 0.
    tall[0] = "1K2";
    tall.push_back("c21");
    ASSERT_NE(Draw(tall), nullptr);
    // Eleven columns less the nine in the window give 2 as the lowest column in play.
    ASSERT_EQ(board()->GetEnableColumnCount(), 2);
    Tap(1, 10);
    Settle();
    EXPECT_EQ(Turns(), 0);
    EXPECT_EQ(Removed(21), 0);
}

TEST_F(RescueTest, TheCagedCharacterOnlyHoldsItsCallbackUntilItIsFreed) {
    ASSERT_NE(Draw({"121"}), nullptr);
    // The component is put by hand on a fresh object beside a board piece, so it starts without a
    // skeleton and both cases can be tried on one instance.
    engine::GameObject* object =
        engine::GameObject::Create("RescueInCage", board()->GetCandy(0, 0)->gameObject()->parent());
    auto* cage = object->AddComponent<RescueInCageCandy>();
    EXPECT_EQ(cage->GetCandyType(), CandyType::CandyType_RescueCandyInCage);
    EXPECT_FALSE(cage->IsDestroyable());
    EXPECT_FALSE(cage->IsButterflyTarget());
    const std::string idle = cage->GetAnimationName();
    EXPECT_NE(idle.find("_bubble"), std::string::npos) << idle;

    int finished = 0;
    cage->ActivateCandy([&](Candy*) { ++finished; });
    EXPECT_FALSE(cage->IsPlayingAnimation()) << "without a skeleton nothing holds the board";
    EXPECT_FALSE(cage->IsFinish()) << "its activation rescues nothing";
    engine::GameObject::Create("Gimmick_Jambread", object)
        ->AddComponent<engine::anim::SkeletonAnimation>("Gimmick_Jambread");
    // Has to follow the creation of the child skeleton: before it, activation plays nothing, and
    // after it, activation holds the board until the animation finishes.
    cage->LoadSpineCandy();
    cage->ActivateCandy([&](Candy*) { ++finished; });
    EXPECT_TRUE(cage->IsPlayingAnimation());
    cage->FinishAnimation();
    // The counter is shared by both activations, so a total of 1 also shows that the earlier
    // callback was not run on top of this one.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(cage->IsPlayingAnimation());
    EXPECT_NE(cage->GetAnimationName(), idle) << "the next idle of the bubble";
    EXPECT_NE(cage->GetAnimationName().find("_bubble"), std::string::npos);
}

}  // namespace
