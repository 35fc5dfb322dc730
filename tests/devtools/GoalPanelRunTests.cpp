#include <gtest/gtest.h>

#include "board/StageManager.h"
#include "devtools/StageRunner.h"
#include "missions/GoalValueMissionNode.h"
#include "missions/MissionPanelNode.h"

// The mission panel of the goals that count a value: the shipped percent-goal stage (515) shows
// its goal and the share cleared so far.

namespace {

TEST(GoalPanelRun, APercentGoalShowsItsShareAndTheShareCleared) {
    StageRunner::Options options;
    options.stage = 515;
    options.seed = 7;
    StageRunner runner(options);
    ASSERT_TRUE(runner.Start()) << runner.error();
    // The board scrolls to the second phase at the start and then waits for a tap.
    ASSERT_TRUE(runner.WaitIdle()) << runner.Busy().dump();
    MissionPanelNode* panel = MissionPanelNode::GetInstance();
    ASSERT_NE(panel, nullptr);
    auto* node = dynamic_cast<GoalValueMissionNode*>(panel->currMissionNode());
    ASSERT_NE(node, nullptr) << "the percent goal has a display of its own";
    EXPECT_EQ(node->goalText(), "Clear 50% of the board");
    EXPECT_EQ(node->valueText(), "0%");
    StageManager& manager = *StageManager::GetInstance();
    const int total = manager.GetStageState().GetTotalCandyCount();
    ASSERT_GT(total, 0);
    manager.GetStageState().RecordRemovedCandyCount(CandyType::CandyType_Color, ColorType::ColorType_Red,
                                                    total / 4);
    runner.RunUntilFrame(runner.frames() + 1);
    EXPECT_EQ(node->valueText(), std::to_string(total / 4 * 100 / total) + "%");
}

}  // namespace
