#include <gtest/gtest.h>

#include "shop/ServerLogManager.h"

namespace {

// "StageMission": the boss log whole, a removal log's remaining counts, other entries whole.
TEST(ServerLogManager, StageMissionTakesTheRemainingCounts) {
    const struct {
        const char* log;
        bool boss;
        const char* option;
    } cases[] = {
        {"", false, ""},
        {"57", true, "57"},
        {"57|3", true, "57"},
        {"113-4|5-0", false, "4,0"},
        {"113-12|114-0|115-5", false, "12,0,5"},
        {"5000:3200", false, "5000:3200"},
        {"113-4|7", false, "4,7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServerLogManager::StageMissionOption(c.log, c.boss), c.option) << c.log;
}

// Confirmed booster uses by code; the start items never change the options.
TEST(ServerLogManager, OptionsCountTheBoostersUsed) {
    ServerLogManager log;
    log.InitIngameLog();
    log.UsedGameItemItem("B_01_HAMMER");
    log.UsedGameItemItem("B_01_HAMMER");
    log.UsedGameItemItem("B_05_SHUFFLE");
    log.AddShuffleCount();
    log.AddLadybugMakeCount();
    log.SetTurn(12, 3);
    const auto before = log.GetIngameFinishOption();
    EXPECT_EQ(before.at("UseHammer"), "2");
    EXPECT_EQ(before.at("UseShuffleitem"), "1");
    EXPECT_EQ(before.at("ShuffleCount"), "1");
    EXPECT_EQ(before.at("LadybugCount"), "1");
    EXPECT_EQ(before.at("TotalMoveCount"), "12");
    // No stage with a move limit in play.
    EXPECT_EQ(before.at("RemainMoveCount"), "null");
    EXPECT_EQ(log.GetUseBoosterItemCount(), 3);
    log.UsedGameItemItem("S_01_LADYBUG");
    EXPECT_EQ(log.GetIngameFinishOption(), before);
    EXPECT_EQ(log.GetUseBoosterItemCount(), 3);
    log.InitIngameLog();
    EXPECT_EQ(log.GetIngameFinishOption().at("UseHammer"), "0");
    EXPECT_EQ(log.GetIngameFinishOption().at("ShuffleCount"), "0");
}

}  // namespace
