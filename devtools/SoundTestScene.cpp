/*
 * Builds a small test panel in code and ties its load button to the asset-bundle loader. Build
 * makes the widgets under fixed object names, and Start finds them again by the same names, so a
 * name changed in one place must change in the other. Bundles opened by a click stay open until
 * OnDestroy asks the loader to remove them.
 */
#include "devtools/SoundTestScene.h"

#include "content/AssetType.h"
#include "content/DownLoadSetting.h"
#include "content/ResourceLoaderManager.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Panel.h"
#include "ui/PopupViewTemplates.h"

SoundTestScene* SoundTestScene::Build(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create(kObjectName, parent);
    root->AddComponent<engine::ui::Panel>()->depth = 40;
    popup_template::AddLabel(root, "lblTitle", {0.0f, 560.0f, 0.0f}, 600, 50, 34)->SetText("Sound test");
    engine::ui::Sprite* bar =
        popup_template::AddSprite(root, "ProgressBarLoading", {0.0f, 300.0f, 0.0f}, 500, 40, 2);
    bar->gameObject()->AddComponent<engine::ui::Slider>();
    for (const auto& [name, y] : {std::pair{"btnStart", 150.0f}, std::pair{"btnLoad", 50.0f}}) {
        engine::ui::Button* button =
            popup_template::AddButton(root, name, {0.0f, y, 0.0f}, 300, 70, "lblText");
        // substr(3) cuts the "btn" prefix, so "btnLoad" is captioned "Load".
        if (engine::GameObject* label = button->gameObject()->Find("lblText"))
            if (auto* l = label->GetComponent<engine::ui::Label>()) l->SetText(std::string(name).substr(3));
    }
    return root->AddComponent<SoundTestScene>();
}

engine::GameObject* SoundTestScene::GetInstance() {
    return engine::World::Current().FindObject("ConnectScene");
}

void SoundTestScene::Start() {
    MakeSliderDict();
    MakeButtonDict();
    _sdProgress = engine::Ref<engine::ui::Slider>(Get_Slider("ProgressBarLoading"));
    ResourceLoaderManager::GetInstance()->TestInitAssetbundleManager(nullptr);
    // The handler holds a Ref, not a bare this, and asks it again at the click, so a click that
    // comes after the scene is gone does nothing.
    const engine::Ref<SoundTestScene> self(this);
    if (engine::ui::Button* load = Get_Button("btnLoad"))
        load->AddOnClick([self] {
            if (SoundTestScene* scene = self.get()) scene->OnClickLoad();
        });
}

void SoundTestScene::OnClickLoad() {
    const std::vector<std::string> names =
        DownLoadSetting::GetBundleListByLoadSceneType(AssetSceneType::Ingame);
    _lastLoadCount = names.size();
    engine::Trace::Event("soundTest.load", {{"bundles", names.size()}});
    ResourceLoaderManager::GetInstance()->AssetBundleOpen(names, true, false, [](bool) {});
}

void SoundTestScene::OnDestroy() {
    // The loader may already be gone when the scene is torn down, hence the null test.
    if (ResourceLoaderManager* loader = ResourceLoaderManager::PeekInstance())
        loader->RemoveAssetBundles(true, false);
}
