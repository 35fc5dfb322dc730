#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A lamp on a stage's board takes the next colour of the stage's cycle after a move that does
// not hit it: the cycle is set up with the stage, from the colours it can make.
TEST_F(TurnGimmickTest, ALampCyclesThroughTheStagesColoursFromTheStart) {
    ASSERT_NE(BlockerBoardTest::Draw({Pad("F"), Pad("l.F22334455")}, {{'l', Entry(123)}}), nullptr);
    EXPECT_EQ(Code(0, 0), 123);
    Move(4, 0);
    EXPECT_EQ(Code(0, 0), 124) << "red turns orange (red, orange, yellow, green, blue, purple)";
}

}  // namespace
