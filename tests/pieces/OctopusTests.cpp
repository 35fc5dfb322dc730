#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/EndTurnActionManager.h"
#include "missions/RemoveFinishInfo.h"
#include "pieces/OctopusCandy.h"
#include "tests/pieces/BlockerBoardTest.h"

namespace {

using blockers::Entry;

std::unique_ptr<FinishInfo> BallGoal(int count) {
    auto goal = std::make_unique<RemoveFinishInfo>();
    goal->_finishRemoveCollectVec = {FinishRemoveCollect{true, 130, count}};
    return goal;
}

class OctopusTest : public blockers::BlockerBoardTest {
protected:
    PhaseState* Draw(const std::vector<std::string>& lines, std::unique_ptr<FinishInfo> goal) {
        return BlockerBoardTest::Draw(lines, {{'o', Entry(73)}, {'i', Entry(73, {"1"})}}, std::move(goal));
    }
    OctopusCandy* Octopus(int row, int column) {
        return dynamic_cast<OctopusCandy*>(board()->GetCandy(row, column));
    }
    // The firing a booster's hits get without a move (the octopuses refuse taps while charged).
    void FireAfterBooster() {
        EndTurnActionManager::GetInstance()->FinishBoosterItemAndOctopusCandyActionCandy();
        Settle();
    }
    int Balls() {
        int count = 0;
        for (int column = 0; column < board()->GetCandyColumnCount(); ++column)
            for (int row = 0; row < board()->GetCandyRowCount(); ++row)
                if (Code(row, column) == 130) ++count;
        return count;
    }
};

const std::vector<std::string> kBoard = {"1212121",  //
                                         "2121212",  //
                                         "o.33.i."};

TEST_F(OctopusTest, HitsChargeShotsThatTurnPlainCandiesIntoBallsAfterTheMove) {
    ASSERT_NE(Draw(kBoard, mechanics::ScoreGoal(1000000)), nullptr);
    OctopusCandy* octopus = Octopus(0, 0);
    ASSERT_NE(octopus, nullptr);
    octopus->ActivateCandy(nullptr);
    octopus->ActivateCandy(nullptr);
    EXPECT_EQ(octopus->GetWaitingActivateCount(), 2);
    EXPECT_TRUE(manager->IsOctopusShot()) << "taps are refused until it fires";
    const int uncounted = manager->GetStageState().GetRemovedCandyUnCount();
    Tap(2, 0);
    Settle();
    EXPECT_EQ(Turns(), 0) << "refused while charged";
    FireAfterBooster();
    EXPECT_EQ(Balls(), 2);
    EXPECT_EQ(octopus->GetWaitingActivateCount(), 0);
    EXPECT_FALSE(manager->IsOctopusShotPending());
    EXPECT_EQ(manager->GetStageState().GetRemovedCandyUnCount(), uncounted + 2)
        << "the candies hit went uncounted";
    EXPECT_FALSE(octopus->Sleeping()) << "without a beach-ball goal the need is 99";
}

TEST_F(OctopusTest, TwoOctopusesShareTheAllowanceAndBothSleep) {
    ASSERT_NE(Draw(kBoard, BallGoal(4)), nullptr);
    OctopusCandy* first = Octopus(0, 0);
    OctopusCandy* second = Octopus(5, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsInvert());
    for (int i = 0; i < 2; ++i)
        first->ActivateCandy(nullptr);
    for (int i = 0; i < 3; ++i)
        second->ActivateCandy(nullptr);
    FireAfterBooster();
    EXPECT_EQ(Balls(), 4) << "2 and 2 within the allowance of 4";
    EXPECT_TRUE(first->Sleeping());
    EXPECT_TRUE(second->Sleeping());
    // Asleep, it charges silently: no hit mark, no refused taps.
    first->ActivateCandy(nullptr);
    EXPECT_EQ(first->GetWaitingActivateCount(), 1);
    EXPECT_FALSE(manager->IsOctopusShot());
    EXPECT_FALSE(manager->IsOctopusShotPending()) << "taps go through again";
}

TEST_F(OctopusTest, TheChoiceOfTargetsFollowsItsSeed) {
    std::vector<Candy*> list;
    ASSERT_NE(Draw(kBoard, mechanics::ScoreGoal(1000000)), nullptr);
    OctopusCandy::GetCandyList(*board(), &list, nullptr);
    ASSERT_GE(list.size(), 6u);
    EXPECT_EQ(OctopusCandy::GetChoiceColoryCandy(list, 3, 17),
              OctopusCandy::GetChoiceColoryCandy(list, 3, 17));
    EXPECT_EQ(OctopusCandy::GetChoiceColoryCandy(list, 3, 17).size(), 3u);
    EXPECT_EQ(OctopusCandy::GetChoiceColoryCandy(list, 99, 5).size(), list.size());
}

}  // namespace
