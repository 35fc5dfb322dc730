#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "missions/RemoveFinishInfo.h"
#include "tests/pieces/BlockerBoardTest.h"

namespace {

using blockers::Entry;
using liveboard::CodeTable;

// c cheese, k clam, o oven (open), s oven "0", p pierrot, a balloon, b barrel, m bamboo "1".
CodeTable Gimmicks() {
    return {{'c', Entry(87)}, {'k', Entry(67)}, {'o', Entry(71)},  {'s', Entry(71, {"0"})},
            {'p', Entry(84)}, {'a', Entry(81)}, {'b', Entry(155)}, {'m', Entry(80, {"1"})}};
}

class TurnGimmickTest : public blockers::BlockerBoardTest {
protected:
    PhaseState* Draw(const std::vector<std::string>& lines) {
        return BlockerBoardTest::Draw(lines, Gimmicks());
    }
};

// A line of the drawing padded with empty cells to the width.
std::string Pad(std::string line, size_t width = 12) {
    line.resize(width, '.');
    return line;
}

TEST_F(TurnGimmickTest, CheeseAndClamCloseAfterAMoveWithoutAHit) {
    for (const char code : {'c', 'k'}) {
        SCOPED_TRACE(code);
        ASSERT_NE(Draw({Pad("F"), Pad(std::string(1, code) + "11F22334455")}), nullptr);
        Move(1, 0);  // the reds beside it: hit in move 1
        EXPECT_EQ(Level(0, 0), 1);
        Move(4, 0);  // move 2 without a hit: closed after it
        EXPECT_EQ(Level(0, 0), 0);
    }
}

TEST_F(TurnGimmickTest, CheeseAndClamHitAgainInTheNextMoveAreRemoved) {
    for (const char code : {'c', 'k'}) {
        SCOPED_TRACE(code);
        const int key = code == 'c' ? 87 : 67;
        ASSERT_NE(Draw({Pad("3"), Pad("3F"), Pad(std::string(1, code) + "11F22334455")}), nullptr);
        Move(1, 0);  // the reds beside it
        EXPECT_EQ(Level(0, 0), 1);
        Move(0, 1);  // the greens above it, in the next move
        EXPECT_EQ(Code(0, 0), 0);
        EXPECT_EQ(Removed(key), 1);
    }
}

TEST_F(TurnGimmickTest, AClamFallsAndACheeseStays) {
    ASSERT_NE(Draw({"ck",  //
                    "12",  //
                    "33"}),
              nullptr);
    Hit(0, 0);
    Hit(1, 0);
    EXPECT_EQ(Code(0, 2), 87) << "the cheese is fixed";
    EXPECT_EQ(Code(1, 1), 67) << "the clam fell";
}

TEST_F(TurnGimmickTest, AnOvenOpensAndShutsWithTheMovesAndGoesOnlyWhenOpen) {
    ASSERT_NE(Draw({Pad("oF4455"), Pad("FFFFFFFFFFFF"), Pad("sF112233")}), nullptr);
    EXPECT_EQ(Level(0, 0), 0) << "\"0\" starts shut";
    EXPECT_EQ(Level(0, 2), 1) << "no extra text starts open";
    Hit(0, 0);
    EXPECT_EQ(Code(0, 0), 71) << "a shut oven takes no hit";
    Move(2, 0);
    EXPECT_EQ(Level(0, 0), 1) << "open after move 1";
    EXPECT_EQ(Level(0, 2), 0);
    const int score = Score();
    Hit(0, 0);
    EXPECT_EQ(Removed(71), 1);
    EXPECT_EQ(Score(), score) << "no score for an oven";
}

TEST_F(TurnGimmickTest, APierrotsFirstHitFreesItToFallAndTheSecondRemovesIt) {
    ASSERT_NE(Draw({"p",  //
                    "1",  //
                    "2"}),
              nullptr);
    Hit(0, 0);
    EXPECT_EQ(Code(0, 2), 84) << "boxed: fixed";
    Hit(0, 2);
    EXPECT_EQ(Code(0, 1), 84) << "free: it fell into the gap";
    EXPECT_EQ(Level(0, 1), 0);
    Hit(0, 1);
    EXPECT_EQ(Removed(84), 1);
}

TEST_F(TurnGimmickTest, ABalloonSwapsWithTheCandyAboveButNotPastABarrelOrABamboo) {
    ASSERT_NE(Draw({"3bm3.....",  //
                    "aaaF.....",  //
                    "FFF112233"}),
              nullptr);
    Move(4, 0);
    EXPECT_EQ(Code(0, 2), 81) << "rose past the candy";
    EXPECT_EQ(Code(0, 1), 113);
    EXPECT_EQ(Code(1, 1), 81) << "stays under the barrel";
    EXPECT_EQ(Code(2, 1), 81) << "stays directly under the bamboo";
}

TEST_F(TurnGimmickTest, ABalloonIsRemovedWhenItLandsOnTheBottomOrAPermanentBlock) {
    ASSERT_NE(Draw({"aaa",  //
                    "123",  //
                    "4Fm"}),
              nullptr);
    Hit(0, 0);
    Hit(0, 0);
    EXPECT_EQ(Removed(81), 1) << "landed in column 0";
    Hit(1, 1);
    EXPECT_EQ(Removed(81), 2) << "landed on a fixed block";
    Hit(2, 1);
    EXPECT_EQ(Code(2, 1), 81) << "on a bamboo in column 0 it stays";
    EXPECT_EQ(Removed(81), 2);
}

// A balloon counted for a goal flies to its icon with a trail (order 81) that follows the copy and
// stays where the copy landed, fading by itself.
TEST_F(TurnGimmickTest, ABalloonsCopyFliesToItsGoalIconWithATrail) {
    auto goal = std::make_unique<RemoveFinishInfo>();
    goal->_finishRemoveCollectVec = {FinishRemoveCollect{true, 81, 2}};
    ASSERT_NE(BlockerBoardTest::Draw({"aaa",  //
                                      "123",  //
                                      "4Fm"},
                                     Gimmicks(), std::move(goal)),
              nullptr);
    Hit(0, 0);
    Candy* below = board()->GetCandy(0, 0);
    ASSERT_NE(below, nullptr);
    below->ActionRemoveCandy(-1, false);
    EffectManager* effects = EffectManager::GetInstance();
    engine::Ref<EffectControl> trail;
    engine::Ref<engine::GameObject> followed;
    int followedFrames = 0;
    for (int frame = 0; frame < 300 && (Removed(81) == 0 || manager->GetCollectAnimationCount() > 0);
         ++frame) {
        Frame();
        for (const EffectTraceObject& record : effects->traceEffects()) {
            EffectControl* effect = record._effect.get();
            if (!effect || effect->keyName() != "fx_airballoon_002") continue;
            if (!trail) {
                trail = effect;
                followed = record._obj;
                ASSERT_FALSE(effect->renderers().empty());
                EXPECT_EQ(effect->renderers().front()->sortingOrder, 81);
            }
            const engine::GameObject* piece = record._obj.get();
            if (!piece || !piece->activeInHierarchy()) continue;
            EXPECT_NEAR(effect->gameObject()->position().x, piece->position().x, 1e-4f);
            EXPECT_NEAR(effect->gameObject()->position().y, piece->position().y, 1e-4f);
            ++followedFrames;
        }
    }
    EXPECT_EQ(Removed(81), 1);
    ASSERT_TRUE(trail) << "the copy flew with its trail";
    EXPECT_GT(followedFrames, 3);
    // Landed: the copy's piece went back to its pool; the trail stays where it landed.
    if (EffectControl* effect = trail.get(); effect && followed && !followed->activeInHierarchy()) {
        const engine::Vector3 at = effect->gameObject()->position();
        Frame();
        EXPECT_NEAR(effect->gameObject()->position().x, at.x, 1e-6f);
        EXPECT_NEAR(effect->gameObject()->position().y, at.y, 1e-6f);
    }
}

// A lamp on a stage's board takes the next colour of the stage's cycle after a move that does
// not hit it: the cycle is set up with the stage, from the colours it can make.
TEST_F(TurnGimmickTest, ALampCyclesThroughTheStagesColoursFromTheStart) {
    ASSERT_NE(BlockerBoardTest::Draw({Pad("F"), Pad("l.F22334455")}, {{'l', Entry(123)}}), nullptr);
    EXPECT_EQ(Code(0, 0), 123);
    Move(4, 0);
    EXPECT_EQ(Code(0, 0), 124) << "red turns orange (red, orange, yellow, green, blue, purple)";
}

}  // namespace
