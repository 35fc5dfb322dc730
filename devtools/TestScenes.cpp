#include "devtools/TestScenes.h"

#include "board/IngameScene.h"
#include "content/ResourceLoaderManager.h"
#include "devtools/DebugManager.h"
#include "devtools/DeveloperRunGate.h"
#include "devtools/IngameOnlyOneScene.h"
#include "engine/io/CommandLine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "ui/UIManager.h"

std::string TestScenes::Requested(const engine::io::CommandLine& commandLine) {
    return DeveloperRunGate::IsTestScene(commandLine) ? commandLine.Value("scene").value_or("")
                                                      : std::string();
}

void TestScenes::Register(engine::World& world) {
    world.RegisterScene(IngameScene::kTestSceneName, [](engine::Scene&) {
        // The scene's holder of the switches is in test mode; the asset tables are the packaged
        // sample's, as no start-up runs.
        DebugManager::_OnlyOneSceneIngame = true;
        ResourceLoaderManager::LoadPackagedSetting();
        IngameScene* scene = IngameScene::BuildScene();
        UIManager::GetInstance();
        IngameOnlyOneScene::Build(scene->gameObject()->parent());
    });
}
