#pragma once

#include <string>

#include "devtools/cPanelControl.h"

// The sound test scene (scene "SoundTestScene"), on the test-panel base: on start it indexes its
// slider and buttons, takes the slider "ProgressBarLoading" and sets the asset-bundle manager up
// for development. "btnStart" does nothing; "btnLoad" opens the in-game scene's bundles into the
// scene set, protected. Destroyed, it removes the scene set's bundles, protected ones too.
class SoundTestScene : public cPanelControl {
public:
    static constexpr const char* kObjectName = "SoundTestScene";
    engine::Ref<engine::ui::Slider> _sdProgress;
    int _curConnectStep = 0;
    bool _isStartedProgress = false;
    int _stage_load_type = 0;
    std::string SoundFileName = "/AccelerationHigh.wav";

    static SoundTestScene* Build(engine::GameObject* parent);
    // The connect scene's view of the object "ConnectScene", or null.
    static engine::GameObject* GetInstance();

    void Start() override;
    void OnDestroy() override;
    void OnClickLoad();
    // How many bundles the last "btnLoad" asked for.
    size_t lastLoadCount() const { return _lastLoadCount; }

private:
    size_t _lastLoadCount = 0;
};
