#include "devtools/SampleScenes.h"

#include <array>

#include "app/AppManager.h"
#include "content/ResourceLoaderManager.h"
#include "devtools/AppstoreBridgeDemo.h"
#include "devtools/Demo.h"
#include "devtools/SoundTestScene.h"
#include "devtools/SpineTestScene.h"
#include "devtools/UIPnlTestFacebook.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "ui/UIManager.h"

namespace {

constexpr std::array<std::string_view, 5> kSamples{"AppstoreBridgeDemo", "Demo", "UIPnlTestFacebook",
                                                   "SoundTestScene", "SpineTestScene"};

// Hides the first scene's view, which the view layer opens by itself once the scene is loaded; it
// is not part of a sample.
class SampleShell : public engine::Component {
public:
    void Start() override {
        if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::ConnectScene);
    }
};

// The app shell's stand-ins every sample stands on: the app service (with its developer
// console), the packaged asset tables and the view layer.
engine::GameObject* Shell() {
    AppManager::GetInstance();
    ResourceLoaderManager::LoadPackagedSetting();
    UIManager* views = UIManager::GetInstance();
    engine::GameObject::Create("SampleShell")->AddComponent<SampleShell>();
    return views->cameraObject();
}

}  // namespace

bool SampleScenes::IsSampleScene(std::string_view name) {
    for (std::string_view sample : kSamples)
        if (sample == name) return true;
    return false;
}

void SampleScenes::Register(engine::World& world) {
    world.RegisterScene("AppstoreBridgeDemo", [](engine::Scene&) {
        Shell();
        engine::GameObject::Create("AppstoreBridgeDemo")->AddComponent<AppstoreBridgeDemo>();
    });
    world.RegisterScene("Demo", [](engine::Scene&) {
        Shell();
        engine::GameObject::Create("Demo")->AddComponent<Demo>();
    });
    world.RegisterScene("UIPnlTestFacebook", [](engine::Scene&) { UIPnlTestFacebook::Build(Shell()); });
    world.RegisterScene("SoundTestScene", [](engine::Scene&) { SoundTestScene::Build(Shell()); });
    world.RegisterScene("SpineTestScene", [](engine::Scene&) { SpineTestScene::Build(Shell()); });
}
