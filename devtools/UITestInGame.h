#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

// Four developer buttons beside the in-game view (view 27) that end the current stage with a
// chosen result and send a real finish report: "btnFail" score 0 and 0 stars, "btnSuccess_00",
// "btnSuccess_01" and "btnSuccess_02" the stage's 1-, 2- and 3-star grade scores with 1, 2 and 3
// stars. A "ToC_FINISH_GAME" reply loads the lobby; any other reply changes nothing.
class UITestInGame : public engine::Component {
public:
    static constexpr const char* kObjectName = "UITestInGame";

    engine::Ref<engine::ui::Button> btnFail;
    engine::Ref<engine::ui::Button> btnSuccess_00;
    engine::Ref<engine::ui::Button> btnSuccess_01;
    engine::Ref<engine::ui::Button> btnSuccess_02;

    // Builds the buttons (placeholder-drawn, clickable) under a new "UITestInGame" below parent.
    static UITestInGame* Build(engine::GameObject* parent);

    void Awake() override;
    void OnClickFail();
    void OnClickSuccess_00();
    void OnClickSuccess_01();
    void OnClickSuccess_02();
    void FinishGame(int stageNumber, int score, int stars);
    void FinishGameCallback(const std::string& name, const std::string& result);

private:
    // The success report of a grade: index 0 is the 3-star score.
    void ReportGrade(size_t index, int stars);
};

// The test lobby's stage-number field and button: the field shows the player's head stage, each
// change of it is kept in _stageNumber, the button does nothing. Its start-game reply handler
// (which nothing calls) loads the scene "IngameTest" on "ToC_PLAY_GAME".
class testLobbyScene : public engine::Component {
public:
    static constexpr const char* kSceneName = "TestLobby";

    engine::Ref<engine::ui::Label> inputStageNum;
    engine::Ref<engine::ui::Button> btnGoIngame;
    std::string _stageNumber;

    // Builds the field and the button under a new "testLobbyScene" below parent.
    static testLobbyScene* Build(engine::GameObject* parent);

    void Awake() override;
    void Start() override;
    // The field's text changed (a click on the field steps the number on by one: the test lobby
    // has no keyboard of its own).
    void OnChangeStageNumber();
    void OnClickGoIngame() {}
    void PlayGameCallback(const std::string& name, const std::string& result);
};

// The clip holder of the test scenes: three clips, nothing done at start or per frame.
class testSoundPrefab : public engine::Component {
public:
    std::string mp3Clip;
    std::string oggClip;
    std::string wavClip;
};
