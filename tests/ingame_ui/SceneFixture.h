#pragma once

// The in-game scene of a hand-made one-phase stage, built as the single-stage scene builds it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/IngameMidNode.h"
#include "board/IngameScene.h"
#include "board/StageManager.h"
#include "board/StageResultReport.h"
#include "devtools/DebugManager.h"
#include "engine/io/Settings.h"
#include "engine/scene/World.h"
#include "tests/ingame_ui/SingleStageScene.h"
#include "ui/UIManager.h"

namespace {

using GameState = StageManager::GameState;

// A one-phase stage of plain candies, rows x columns, with an automatic generator, a goal of
// 500 red candies (or the boss) and a 30-move limit.
nlohmann::json StageJson(int rows, int columns, bool boss = false) {
    const nlohmann::json generator = ingame_test::PlainCandyGenerator(rows, columns);
    const nlohmann::json redGoal = {{"_finishInfoType", 1},
                                    {"_finishRemoveCollectVec", {{{"taeget", 113}, {"count", 500}}}}};
    return {{"wrapped", true},
            {"recordVersion", 6},
            {"subStages",
             {{{"stageTag", 0},
               {"stageInfo",
                {{"eGameMode", boss ? 3 : 0},
                 {"_pFinishInfo", boss ? nlohmann::json{{"_finishInfoType", 3}} : redGoal},
                 {"_pLimitInfo", {{"_limitType", 0}, {"_goalTurn", 30}}},
                 {"gradeScoreVec", {3000, 6600, 10500}}}},
               {"phaseTag", 1},
               {"phases",
                {{{"_fixedRowCount", rows},
                  {"_fixedColumnCount", columns},
                  {"_pCandyGenerator", generator}}}}}}}};
}

// A world with the single-stage scene built for a stage of the given size.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::io::Settings& settings = engine::io::Settings::Global();
        if (!settings.Loaded()) settings.LoadPackaged();
        engine::WorldOptions options;
        options.fixedStep = true;
        options.seed = 5;
        world = std::make_unique<engine::World>(options);
    }
    void TearDown() override {
        if (StageManager* manager = StageManager::PeekInstance()) manager->SetResultReporter(nullptr);
        world.reset();
        DebugManager::Reset();
        IngameScene::bundleOpener() = nullptr;
    }

    // Builds the stage and the scene; the board is made, the mission notice comes next frame.
    IngameScene* Build(int rows, int columns, bool boss = false) {
        IngameScene* scene =
            ingame_test::BuildSingleStageScene(*world, StageJson(rows, columns, boss), reporter);
        manager = StageManager::GetInstance();
        return scene;
    }
    // Steps until the condition holds; the frames it took, or -1 after the bound.
    int StepUntil(const std::function<bool()>& condition, int bound = 2000) {
        for (int frame = 0; frame < bound; ++frame) {
            if (condition()) return frame;
            world->Step();
        }
        return condition() ? bound : -1;
    }
    bool Settled() const {
        return manager->GetGameState() == GameState::Started && manager->IsPossibleUsingStageItemTiming() &&
               !manager->IsDropingCandys() && !manager->MoveingMidNode();
    }
    engine::Vector3 ContainerPosition(IngameScene* scene, size_t phase) const {
        return scene->GetMideNodes().at(phase)->gameObject()->localPosition();
    }

    std::unique_ptr<engine::World> world;
    StageManager* manager = nullptr;
    RecordingStageResultReporter reporter;
};

}  // namespace
