#include "devtools/TestScenes.h"

#include "app/AppManager.h"
#include "board/IngameScene.h"
#include "content/ResourceLoaderManager.h"
#include "devtools/DebugManager.h"
#include "devtools/DeveloperRunGate.h"
#include "devtools/IngameOnlyOneScene.h"
#include "devtools/SampleScenes.h"
#include "devtools/UITestInGame.h"
#include "engine/io/CommandLine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRoot.h"
#include "ui/UIManager.h"
#include "worldmap/MapPreviewScene.h"

std::string TestScenes::Requested(const engine::io::CommandLine& commandLine) {
    return DeveloperRunGate::IsTestScene(commandLine) ? commandLine.Value("scene").value_or("")
                                                      : std::string();
}

void TestScenes::Register(engine::World& world) {
    world.RegisterScene(IngameScene::kTestSceneName, [](engine::Scene&) {
        // The scene's holder of the switches is in test mode; the asset tables are the packaged
        // sample's, as no start-up runs.
        DebugManager::_OnlyOneSceneIngame = true;
        // The app service object comes with the first scene, as with the start-up's.
        AppManager::GetInstance();
        ResourceLoaderManager::LoadPackagedSetting();
        IngameScene* scene = IngameScene::BuildScene();
        UIManager::GetInstance();
        IngameOnlyOneScene::Build(scene->gameObject()->parent());
        // The finish-report test buttons beside the in-game view.
        UITestInGame::Build(scene->gameObject()->parent());
    });
    // The test lobby: the stage-number field and its button over an empty screen.
    world.RegisterScene(testLobbyScene::kSceneName, [](engine::Scene&) {
        engine::GameObject* root = engine::World::Current().FindObject("UI Root");
        if (!root) {
            root = engine::GameObject::Create("UI Root");
            root->AddComponent<engine::ui::UIRoot>();
        }
        engine::GameObject* camera = root->Find("Camera");
        if (!camera) camera = engine::GameObject::Create("Camera", root);
        testLobbyScene::Build(camera);
    });
    SampleScenes::Register(world);
    MapPreviewScene::Register(world);
}
