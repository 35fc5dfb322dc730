#pragma once

// A stage with one drawn phase holding blockers and gimmicks (cell codes of the test's own),
// played through the stage controller: hits through the hit rule, moves through taps.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/board/TapTestSupport.h"

namespace blockers {

constexpr int kNoRefill = 2;  // REGEN_NONE: the board after a tap can be predicted

inline GenerateWeight Entry(int key, std::vector<std::string> extra = {}, int ice = 0) {
    GenerateWeight entry;
    entry.candyType = key;
    entry._lstNewData = std::move(extra);
    entry.iceCount = ice;
    return entry;
}

class BlockerBoardTest : public mechanics::MechanicsTest {
protected:
    // The drawing, with a fixed block and a red pair right of every line: a move is always left,
    // so a small board never fails for want of one.
    PhaseState* Draw(std::vector<std::string> lines, const liveboard::CodeTable& codes,
                     std::unique_ptr<FinishInfo> goal = mechanics::ScoreGoal(1000000)) {
        for (std::string& line : lines)
            line += "F11";
        return PlayWith(liveboard::DrawnGenerator(kNoRefill, lines, {111, 112, 113}, codes),
                        mechanics::MoveLimit(30), std::move(goal));
    }
    // The board settled, no piece of it still playing an action (a growth, a rise) and no
    // collect flight on its way.
    void Settle() {
        ASSERT_TRUE(RunUntilIdle()) << "state " << static_cast<int>(manager->GetGameState()) << " updated "
                                    << manager->IsLastUpdated() << " dropping " << manager->IsDropingCandys()
                                    << " activity " << manager->IsActivityCandys() << " delayed "
                                    << manager->DelayRemoveCount();
        for (int frame = 0; frame < 300 && (AnyPlaying() || manager->GetCollectAnimationCount() > 0 ||
                                            manager->IsOctopusShotPending() || manager->IsFakeCandy());
             ++frame)
            Frame();
        ASSERT_FALSE(AnyPlaying());
        ASSERT_TRUE(RunUntilIdle());
    }
    // A hit through the hit rule (what a special's timed hit does), then the settle.
    void Hit(int row, int column) {
        Candy* candy = board()->GetCandy(row, column);
        ASSERT_NE(candy, nullptr) << row << "," << column;
        candy->ActionRemoveCandy(-1, false);
        Settle();
    }
    // One move: the group at the cell, then the settle with the end-of-turn actions.
    void Move(int row, int column) {
        const int turn = Turns();
        Tap(row, column);
        Settle();
        ASSERT_EQ(Turns(), turn + 1) << "the tap at " << row << "," << column << " was a move";
    }
    int Level(int row, int column) {
        const Candy* candy = board()->GetCandy(row, column);
        return candy ? candy->GetStateLevel() : -100;
    }
    bool AnyPlaying() {
        for (int column = 0; column < board()->GetCandyColumnCount(); ++column)
            for (int row = 0; row < board()->GetCandyRowCount(); ++row)
                if (const Candy* candy = board()->GetCandy(row, column); candy && candy->IsPlayingAnimation())
                    return true;
        return false;
    }
};

}  // namespace blockers
