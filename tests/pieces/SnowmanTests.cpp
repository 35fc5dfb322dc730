// Snowmen: the monster's ice shot after a move and the bursting snowmen's freeze.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "pieces/NewSnowmanCandy.h"
#include "pieces/SnowManCandy.h"
#include "tests/pieces/BlockerBoardTest.h"

namespace {

using blockers::Entry;

class SnowmanTest : public blockers::BlockerBoardTest {
protected:
    // A green piece with shard data added, which Entry does not set here. It serves as a wall that
    // the monster's shot cannot pass.
    static GenerateWeight Pretzeled() {
        GenerateWeight entry = Entry(111);
        entry._lstShardData = {"1"};
        return entry;
    }
    // The digits are plain pieces; j is a red under one layer of ice and k a 112 under two. The s
    // and S entries are the small and the big snowman.
    PhaseState* Draw(const std::vector<std::string>& lines) {
        return BlockerBoardTest::Draw(lines, {{'m', Entry(2002)},
                                              {'s', Entry(82)},
                                              {'S', Entry(86)},
                                              {'j', Entry(113, {}, 1)},
                                              {'k', Entry(112, {}, 2)},
                                              {'z', Pretzeled()}});
    }
    // Iced pieces on the board, by cell.
    std::vector<std::array<int, 2>> Iced() {
        // Cells are gathered from the bottom line up and from left to right, as pairs of row and
        // column.
        std::vector<std::array<int, 2>> cells;
        for (int column = 0; column < board()->GetCandyColumnCount(); ++column)
            for (int row = 0; row < board()->GetCandyRowCount(); ++row)
                if (const Candy* candy = board()->GetCandy(row, column); candy && candy->GetIceCount() > 0)
                    cells.push_back({row, column});
        return cells;
    }
    int Ice(int row, int column) {
        const Candy* candy = board()->GetCandy(row, column);
        // An empty cell gives -1, so it cannot be mistaken for a piece without ice, which gives 0.
        return candy ? candy->GetIceCount() : -1;
    }
};

TEST_F(SnowmanTest, AfterAMoveWithoutCrackedIceAMonsterFreezesAPieceItReachesThroughIce) {
    // The monster at (0, 0) reaches (0, 1) directly and (2, 0), (1, 1) through the iced red.
    ASSERT_NE(Draw({"3333",  //
                    "2121",  //
                    "mj12"}),
              nullptr);
    ASSERT_EQ(Iced().size(), 1u);
    // Pops the top line of reds. None of them touches the iced red at (1, 0), so the move cracks
    // no ice and the monster may shoot.
    Move(0, 2);
    const std::vector<std::array<int, 2>> iced = Iced();
    ASSERT_EQ(iced.size(), 2u) << "one shot";
    // One of the two iced cells is the red drawn with ice. The other is the shot, whichever place
    // it has in the list.
    const std::array<int, 2> shot = iced[0] == std::array<int, 2>{1, 0} ? iced[1] : iced[0];
    const std::vector<std::array<int, 2>> reachable = {{0, 1}, {2, 0}, {1, 1}};
    EXPECT_NE(std::find(reachable.begin(), reachable.end(), shot), reachable.end())
        << shot[0] << "," << shot[1];
    // The move has to be over completely: nothing is still in flight and the monster no longer
    // plays its animation.
    EXPECT_EQ(manager->GetCollectAnimationCount(), 0);
    EXPECT_FALSE(board()->GetCandy(0, 0)->IsPlayingAnimation());
}

TEST_F(SnowmanTest, NoShotAfterAMoveThatCrackedIceNorFromAWalledInMonster) {
    // The blue pair at (1, 1), (2, 1) cracks the ice of (1, 0) below it.
    ASSERT_NE(Draw({"3232",  //
                    "2662",  //
                    "mj12"}),
              nullptr);
    // The red loses its single layer here. With no other ice on the board, an iced cell afterwards
    // could only come from a shot.
    Move(1, 1);
    for (const auto& cell : Iced())
        ADD_FAILURE() << "iced after cracking " << cell[0] << "," << cell[1];

    // Walled in by a fixed block above and a pretzeled piece to its right.
    ASSERT_NE(Draw({"3333",  //
                    "F121",  //
                    "mz12"}),
              nullptr);
    // No ice is cracked, so a shot would be allowed. The monster in the corner has just two
    // neighbours, and both of them block it.
    Move(0, 2);
    for (const auto& cell : Iced())
        ADD_FAILURE() << "iced " << cell[0] << "," << cell[1];
}

TEST_F(SnowmanTest, TheIceBallFliesForTheSquareRootOfItsDistance) {
    EXPECT_FLOAT_EQ(SnowManCandy::ShotTime(66.0f), 0.3f);
    // Four times the distance takes twice the time, as the root of 4 is 2: 0.3 s becomes 0.6 s.
    EXPECT_FLOAT_EQ(SnowManCandy::ShotTime(4.0f * 66.0f), 0.6f);
}

TEST_F(SnowmanTest, ASnowmanBurstsFreezesItsUnlockedNeighboursAndCountsWithoutACopy) {
    // Around the snowman at (1, 1): a red with one ice at (0, 0), the rest unlocked.
    ASSERT_NE(Draw({"232",  //
                    "1s1",  //
                    "j21"}),
              nullptr);
    board()->GetCandy(1, 1)->ActionRemoveCandy(-1, false);
    // The freeze falls between the two checks, after 18 frames (0.36 s) and before 23 frames (0.46
    // s).
    for (int frame = 0; frame < 18; ++frame)  // 0.36 s: hidden, nothing frozen yet
        Frame();
    EXPECT_EQ(board()->GetCandy(1, 1)->GetStateWord(), "burst");
    EXPECT_EQ(Ice(0, 1), 0);
    for (int frame = 0; frame < 5; ++frame)  // 0.46 s
        Frame();
    EXPECT_EQ(Ice(0, 1), 1);
    // A diagonal neighbour, so the burst reaches beyond the four cells at the sides.
    EXPECT_EQ(Ice(2, 2), 1);
    EXPECT_EQ(Ice(0, 0), 1) << "a locked neighbour is skipped";
    EXPECT_EQ(Code(1, 1), 82) << "still there until the drop time";
    Settle();
    EXPECT_NE(Code(1, 1), 82) << "gone; the red above fell in";
    EXPECT_EQ(Removed(82), 1);
    EXPECT_FALSE(manager->IsFakeCandy()) << "no copy flies to the mission panel";
}

TEST_F(SnowmanTest, ABigSnowmanTakesItsNeighboursToTwoLayers) {
    ASSERT_NE(Draw({"232",  //
                    "kS1",  //
                    "j21"}),
              nullptr);
    board()->GetCandy(1, 1)->ActionRemoveCandy(-1, false);
    Settle();
    // Unlike the small snowman, the big one does not skip a piece that is already iced. It fills
    // up to two layers and adds nothing beyond that.
    EXPECT_EQ(Ice(0, 0), 2) << "one layer became two";
    EXPECT_EQ(Ice(0, 1), 2) << "already two";
    // From no ice straight to two layers. The cells checked lie beside or below the snowman, so
    // the fall in its own column does not shift them.
    EXPECT_EQ(Ice(1, 0), 2);
    EXPECT_EQ(Ice(2, 1), 2);
    EXPECT_EQ(Removed(86), 1);
}

}  // namespace
