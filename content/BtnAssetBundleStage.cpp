/*
 * Links a tap on the "Stage" child to a yes/no popup and, on consent, to a restart, while an
 * effect marks the child. Build creates the objects and joins them: the target component passes
 * clicks to the button, and the button's _stage tells OnEnable where to play the effect.
 */
#include "content/BtnAssetBundleStage.h"

#include "content/PatchSystemManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Sprite.h"
#include "fx/EffectManager.h"
#include "fx/EffectType.h"
#include "ui/PopupManager.h"

using engine::GameObject;

void BtnAssetBundleStage::OnEnable() {
    // Keeps a second effect from being started while the first one still exists.
    if (_effect.get()) return;
    GameObject* stage = _stage.get();
    if (!stage) return;
    _effect = engine::Ref<EffectControl>(EffectManager::GetInstance()->PlayEffect(
        EffectType::fx_Download_001, stage, stage->position(), "", 15, true, 0.0f));
}

void BtnAssetBundleStage::OnDisable() {
    if (EffectControl* effect = _effect.get()) effect->gameObject()->SetActive(false);
}

void BtnAssetBundleStage::OnDestroy() {
    // The effect object is destroyed explicitly here, because OnDisable only deactivates it.
    if (EffectControl* effect = _effect.get()) engine::Destroy(effect->gameObject());
    _effect = {};
}

void BtnAssetBundleStage::Update() {
    // z goes straight into the quaternion as its z component and is not an angle; 0 means no
    // rotation.
    gameObject()->SetLocalRotation(engine::Quaternion{0.0f, 0.0f, z, 1.0f});
}

void BtnAssetBundleStage::OnClickButton() {
    ShowMessageBox();
}

void BtnAssetBundleStage::ShowMessageBox() {
    // The popup answers later, so the callback holds a reference and checks it instead of relying
    // on this.
    const engine::Ref<BtnAssetBundleStage> self(this);
    PopupManager::OpenCommonPopup("", "1021", "YESNO", [self](const std::string& result) {
        if (BtnAssetBundleStage* button = self.get()) button->OnResult(result);
    });
}

void BtnAssetBundleStage::OnResult(const std::string& result) {
    if (result != "OK") return;
    // The choice has to be saved before the restart, since the restarted start-up acts on it.
    PatchSystemManager::GetInstance()->SaveAllStageDownload();
    PopupManager::GetInstance()->OnRestart();
}

void BtnAssetBundleStageTarget::OnClick() {
    if (BtnAssetBundleStage* owner = button.get()) owner->OnClickButton();
}

GameObject* BtnAssetBundleStage::Build(GameObject* parent) {
    GameObject* root = GameObject::Create(kTemplateName, parent);
    auto* button = root->AddComponent<BtnAssetBundleStage>();
    GameObject* stage = GameObject::Create("Stage", root);
    auto* sprite = stage->AddComponent<engine::ui::Sprite>();
    sprite->SetAtlas("Lobby");
    sprite->SetSpriteName("BtnAssetBundleStage");
    sprite->SetDimensions(96, 96);
    stage->AddComponent<engine::ui::BoxCollider>();
    stage->AddComponent<BtnAssetBundleStageTarget>()->button = engine::Ref<BtnAssetBundleStage>(button);
    // An OnEnable that ran before this assignment would find no stage and start no effect.
    button->_stage = engine::Ref<GameObject>(stage);
    return root;
}
