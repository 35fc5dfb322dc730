// The speech balloons of the rescue characters and the cat: the draw that lets one show, the
// cycle of 10 s hidden and 3 s up while the stage is played, one balloon of a family up at a
// time, and a balloon parked while its piece is frozen.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "pieces/CatBalloonTip.h"
#include "pieces/RescueBalloonTip.h"
#include "pieces/RescueCandy.h"
#include "tests/pieces/BlockerBoardTest.h"

namespace {

using blockers::Entry;

// The draw rules, seen from outside.
struct RescueRule : RescueBalloonTip {
    using RescueBalloonTip::DrawShows;
};
struct CatRule : CatBalloonTip {
    using CatBalloonTip::DrawShows;
};

// Each family is probed on both sides of its edge. With no failures the rescue balloon shows from
// 50 and the cat's from 51; after one failure the cat's edge has moved up by 5, as 55 fails and 56
// passes. After ten failures even 99 shows neither.
TEST(BalloonTipRule, ADrawShowsTheBalloonFromItsFamilysThreshold) {
    const struct {
        int draw, failures;
        bool rescue, cat;
    } cases[] = {
        {50, 0, true, false}, {49, 0, false, false}, {51, 0, true, true},    {55, 1, true, false},
        {56, 1, true, true},  {99, 9, true, true},   {99, 10, false, false}, {0, 0, false, false},
    };
    const RescueRule rescue;
    const CatRule cat;
    for (const auto& c : cases) {
        EXPECT_EQ(rescue.DrawShows(c.draw, c.failures), c.rescue) << c.draw << " after " << c.failures;
        EXPECT_EQ(cat.DrawShows(c.draw, c.failures), c.cat) << c.draw << " after " << c.failures;
    }
}

class BalloonTipTest : public blockers::BlockerBoardTest {
protected:
    void SetUp() override {
        BlockerBoardTest::SetUp();
        // The flag is static and outlives a test, so a balloon left up by an earlier one would
        // otherwise still count as showing here.
        RescueBalloonTip::_show = false;
    }
    // Collects the balloons from the lowest line up. The cast gives null for other pieces and for
    // empty cells, which are skipped; a rescue piece without a balloon adds a null, so callers
    // check the entries.
    std::vector<RescueBalloonTip*> Balloons() {
        std::vector<RescueBalloonTip*> balloons;
        for (int column = 0; column < board()->GetCandyColumnCount(); ++column)
            for (int row = 0; row < board()->GetCandyRowCount(); ++row)
                if (auto* piece = dynamic_cast<RescueCandy*>(board()->GetCandy(row, column)))
                    balloons.push_back(piece->GetBalloonTip());
        return balloons;
    }
};

TEST_F(BalloonTipTest, RescueBalloonsComeUpForThreeSecondsOneAtATime) {
    ASSERT_NE(BlockerBoardTest::Draw({"R2R", "3R1"}, {{'R', Entry(20)}}), nullptr);
    const std::vector<RescueBalloonTip*> balloons = Balloons();
    ASSERT_EQ(balloons.size(), 3u);
    for (const RescueBalloonTip* balloon : balloons) {
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(balloon->state(), BalloonTip::TipState::Wating);
        EXPECT_FALSE(balloon->IsShown());
        EXPECT_EQ(balloon->skeleton()->skeleton().skinName(), "item2");
    }
    // Two minutes of play: every showing lasts 3 s, and never are two up at once.
    int showings = 0;
    // The frame in which each balloon came up, or -1 while it is down; this turns the per-frame
    // state into one event per rise and fall.
    std::vector<int> upSince(balloons.size(), -1);
    // 6000 frames for two minutes means 50 frames a second, so the 3 s of a showing are 150
    // frames.
    for (int frame = 0; frame < 6000; ++frame) {
        Frame();
        int up = 0;
        for (size_t i = 0; i < balloons.size(); ++i) {
            const bool isUp = balloons[i]->state() == BalloonTip::TipState::Idle;
            up += isUp ? 1 : 0;
            if (isUp && upSince[i] < 0) {
                upSince[i] = frame;
                ++showings;
                EXPECT_TRUE(balloons[i]->IsShown());
                const engine::GameObject* spine = balloons[i]->skeleton()->gameObject();
                EXPECT_EQ(spine->localScale().x, spine->position().x >= 0.46f ? -1.0f : 1.0f);
                EXPECT_EQ(balloons[i]->skeleton()->state().GetCurrent(0)->animationName(), "start");
            } else if (!isUp && upSince[i] >= 0) {
                // A balloon first seen up in frame 700 should be seen down in frame 850, give or
                // take one frame for rounding. One still up when the loop ends is not measured.
                EXPECT_NEAR(frame - upSince[i], 150, 1) << "up for 3 s";
                upSince[i] = -1;
            }
        }
        ASSERT_LE(up, 1) << "frame " << frame;
        // The shared flag has to match what is up in every frame, since it stands for the whole
        // family.
        EXPECT_EQ(RescueBalloonTip::_show, up == 1) << "frame " << frame;
    }
    // Without a showing the checks in the loop would pass without testing anything. Draws can
    // fail, so just a lower bound is set.
    EXPECT_GE(showings, 2);
}

TEST_F(BalloonTipTest, AFrozenPieceParksItsBalloonUntilItThaws) {
    ASSERT_NE(BlockerBoardTest::Draw({"Q22"}, {{'Q', Entry(20, {}, 1)}}), nullptr);
    auto* piece = dynamic_cast<RescueCandy*>(board()->GetCandy(0, 0));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->GetBalloonTip()->state(), BalloonTip::TipState::End);
    // 1500 frames are 30 s, three times the hidden wait, so a balloon that was merely waiting
    // would have had its turn.
    for (int frame = 0; frame < 1500; ++frame)
        Frame();
    EXPECT_FALSE(piece->GetBalloonTip()->IsShown()) << "parked for 30 s";
    Hit(0, 0);
    EXPECT_EQ(piece->GetBalloonTip()->state(), BalloonTip::TipState::Wating);
    // The wait starts over at its full length after the thaw; the 2 s of slack allow for time that
    // passes during the hit.
    EXPECT_NEAR(piece->GetBalloonTip()->nowTime(), BalloonTip::_delayTIme, 2.0f);
}

}  // namespace
