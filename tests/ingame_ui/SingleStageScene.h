#pragma once

#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "board/IngameScene.h"
#include "board/StageManager.h"
#include "board/StageRecord.h"
#include "board/StageResultReport.h"
#include "devtools/DebugManager.h"
#include "engine/scene/World.h"
#include "ui/UIManager.h"

namespace ingame_test {

// An automatic generator of the four plain candies green, purple, red and orange for a board of
// rows x columns, filled and refilled from its one preset.
inline nlohmann::json PlainCandyGenerator(int rows, int columns) {
    return {{"_generateType", 1},
            {"_generatePresetVec",
             {{{"_generateId", 1},
               {"_generateWeightVec",
                {{{"candyType", 111}, {"weight", 1}},
                 {{"candyType", 112}, {"weight", 1}},
                 {{"candyType", 113}, {"weight", 1}},
                 {{"candyType", 114}, {"weight", 1}}}}}}},
            {"_dropGenerateVec", std::vector<int>(static_cast<size_t>(rows), 1)},
            {"_fixedGenerateVec", std::vector<int>(static_cast<size_t>(rows * columns), 1)}};
}

// Sets the stage record (a wrapped version-6 record of one sub-stage) on the stage controller
// with the recording reporter and builds the single-stage scene with its board, as the stage
// runner does; the mission notice comes the next frame. Null when the record or the scene fails.
inline IngameScene* BuildSingleStageScene(engine::World& world, const nlohmann::json& stage,
                                          RecordingStageResultReporter& reporter) {
    const auto record = StageRecord::FromJson(stage, 6);
    EXPECT_TRUE(record);
    if (!record) return nullptr;
    StageManager* manager = StageManager::GetInstance();
    manager->SetResultReporter(&reporter);
    manager->SetStage(record->subStages[0].stageInfo, record->subStages[0].phases);
    DebugManager::_OnlyOneSceneIngame = true;
    IngameScene::RegisterScenes(world);
    world.LoadScene(IngameScene::kTestSceneName);
    world.Step();
    UIManager::GetInstance();
    IngameScene* scene = world.FindObjectOfType<IngameScene>();
    EXPECT_TRUE(scene && scene->LoadScene());
    return scene;
}

}  // namespace ingame_test
