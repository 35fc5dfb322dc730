#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/InputReceiver.h"
#include "fx/EffectControl.h"

// The download button on the world map's gate stage (object template "BtnAssetBundleStage"): it
// shows the download effect on its "Stage" child and, for a tap on that child's own collider (a
// UI element over it takes the tap instead), asks "1021"; "OK" marks every stage for download and
// restarts the start-up, which then fetches the bundles.
class BtnAssetBundleStage : public engine::Component {
public:
    static constexpr const char* kTemplateName = "BtnAssetBundleStage";

    float z = 0.0f;
    engine::Ref<engine::GameObject> _stage;
    engine::Ref<EffectControl> _effect;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // A tap that reached the "Stage" collider.
    void OnClickButton();
    void ShowMessageBox();
    void OnResult(const std::string& result);

    static engine::GameObject* Build(engine::GameObject* parent);
};

// The "Stage" child's receiver: its clicks go to the button.
class BtnAssetBundleStageTarget : public engine::Component, public engine::ui::InputReceiver {
public:
    engine::Ref<BtnAssetBundleStage> button;
    void OnClick() override;
};
