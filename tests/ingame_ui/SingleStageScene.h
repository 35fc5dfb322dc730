#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "board/IngameScene.h"
#include "board/StageManager.h"
#include "board/StageRecord.h"
#include "board/StageResultReport.h"
#include "devtools/DebugManager.h"
#include "engine/scene/World.h"
#include "ui/UIManager.h"

namespace ingame_test {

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
    DebugManager::isOnlyOneSceneIngame = true;
    IngameScene::RegisterScenes(world);
    world.LoadScene(IngameScene::kTestSceneName);
    world.Step();
    UIManager::GetInstance();
    IngameScene* scene = world.FindObjectOfType<IngameScene>();
    EXPECT_TRUE(scene && scene->LoadScene());
    return scene;
}

}  // namespace ingame_test
