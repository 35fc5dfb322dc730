/*
 * Plays small drawn boards through BlockerBoardTest to pin down how the popcorn box reacts to
 * hits: it pops, stays in its cell and lets pieces fall through it. The pop count rises at the
 * pop, while the count shown in the UI waits for the flying copy. In the drawings the last line is
 * column 0, and cells are addressed as (place from the left, line from the bottom).
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "missions/RemoveFinishInfo.h"
#include "pieces/PopcornBoxCandy.h"
#include "tests/pieces/BlockerBoardTest.h"

namespace {

using blockers::Entry;

std::unique_ptr<FinishInfo> PopcornGoal() {
    auto goal = std::make_unique<RemoveFinishInfo>();
    // The box is drawn as 64 but its pops are collected as 63. The tests pop at most twice, so a
    // goal of 10 is not reached in the middle of one.
    goal->_finishRemoveCollectVec = {FinishRemoveCollect{true, 63, 10}};
    return goal;
}

class PopcornTest : public blockers::BlockerBoardTest {
protected:
    PhaseState* Draw(const std::vector<std::string>& lines, bool popcornGoal = true) {
        return BlockerBoardTest::Draw(lines, {{'b', Entry(64)}},
                                      popcornGoal ? PopcornGoal() : mechanics::ScoreGoal(1000000));
    }
    int Popped() { return Removed(63); }
};

TEST_F(PopcornTest, AGroupBesideTheBoxPopsOnceCountedBeforeTheCopyLands) {
    ASSERT_NE(Draw({"22",  //
                    "b1",  //
                    "11"}),
              nullptr);
    Tap(1, 1);  // three greens, two of them touching the box
    Frame();
    EXPECT_EQ(Popped(), 1) << "counted at the pop";
    EXPECT_EQ(manager->GetStageState().GetRemovedCandyCountForUI(static_cast<CandyType>(63)), 0)
        << "the icon counts it when the copy lands";
    Settle();
    EXPECT_EQ(Popped(), 1);
    EXPECT_EQ(manager->GetStageState().GetRemovedCandyCountForUI(static_cast<CandyType>(63)), 1);
    EXPECT_EQ(Code(0, 1), 64) << "the box stays";
}

TEST_F(PopcornTest, TwoHitsInOneFramePopTwiceHalfASecondAndAFrameApart) {
    ASSERT_NE(Draw({"b1"}), nullptr);
    Candy* box = board()->GetCandy(0, 0);
    box->ActionRemoveCandy(-1, false);
    box->ActionRemoveCandy(-1, false);
    EXPECT_EQ(Popped(), 1);
    int frames = 0;
    // The cap of 100 frames ends the loop with a failing count if the second pop never comes.
    while (Popped() < 2 && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 26) << "0.5 s (25 frames) and one frame";
    Settle();
    EXPECT_EQ(Code(0, 0), 64) << "no hit removes the box";
    EXPECT_EQ(box->GetIceCount(), 0);
}

TEST_F(PopcornTest, WithoutAPopcornGoalAHitOnlyPlaysTheSound) {
    ASSERT_NE(Draw({"b1"}, false), nullptr);
    Hit(0, 0);
    EXPECT_EQ(Popped(), 0);
    EXPECT_EQ(manager->GetFakeCandyCount(), 0);
}

TEST_F(PopcornTest, PiecesFallThroughTheBox) {
    ASSERT_NE(Draw({"3",  //
                    "b",  //
                    "1"}),
              nullptr);
    // Takes out the bottom green, which leaves a gap with the box between it and the red.
    Hit(0, 0);
    EXPECT_EQ(Code(0, 0), 113) << "the red above fell through the box";
    EXPECT_EQ(Code(0, 1), 64);
}

}  // namespace
