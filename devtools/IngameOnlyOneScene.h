#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/StageArrData.h"
#include "devtools/cPanelControl.h"
#include "engine/scene/Math.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {
class PopupList;
class Slider;
}  // namespace engine::ui

// The control panel of the single-stage test scene ("IngameSceneTest"), the object
// "PanelOnlyOneScene": a developer picks a stage data file (the packaged one, a map name on the
// development content server or on the map tool's server), a stage by its order number, the
// crown level, the sub-stage or the fail count that picks one, and starts it in test mode
// (DebugManager::_OnlyOneSceneIngame). The stage label is kept in the preference "StageNum", the
// map name in "IngameSceneTestID". Map names enter addresses only as plain names (letters,
// digits, '_', '-', '.', no ".."); a file that is no stage data changes nothing.
class IngameOnlyOneScene : public cPanelControl {
public:
    static constexpr const char* kObjectName = "PanelOnlyOneScene";
    static constexpr const char* kContentPath = "/common/Fenwold/Mapfile/WebGL/";
    static constexpr const char* kToolPath = "/kwp/";
    // The map tool's port when the setting "devtools.mapToolPort" gives none.
    static constexpr int kToolPort = 8011;
    static constexpr int kSprayCountMin = 3;
    static constexpr int kSprayCountMax = 7;
    static constexpr float kSprayFirstDelay = 3.0f;
    static constexpr float kSprayDelayMin = 7.0f;
    static constexpr float kSprayDelayMax = 10.0f;

    // Builds the panel's children (placeholder-drawn, clickable) under a new "PanelOnlyOneScene"
    // below parent and adds the component.
    static IngameOnlyOneScene* Build(engine::GameObject* parent);
    // The panel of the running scene, or null.
    static IngameOnlyOneScene* Current();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- Entry points ----
    // "BtnStart": StartStage without time-limited stages.
    void OnClickStart();
    // The start routine of "BtnStart" and of the single-stage runner (game --test-stage): takes
    // the stage at the stage label's order number, the start items of the switches, the crown
    // toggle and the sub-stage or fail-count labels, prepares the stage and builds the board.
    // A time-limited stage starts only with allowTimeLimit (the runner's). Whether a board was
    // built.
    bool StartStage(bool allowTimeLimit);
    void OnClickUserID();
    void InitCallback();
    void OnFinishDownloadStage(const StageArrData& bytes);
    void AssetBundleOpenFinish(bool ok);
    void OnClickToggle(int index);
    void OnClickRuleTest();
    void OnClickReal();
    void OnChangeID();
    void OnClickShow();
    void OnClickCandyView();
    void OnClickCh1();
    void OnClickCh2();
    void OnClickCh3();
    void OnClickCh4();
    void OnCreateRandomBlock();
    // ---- The replay group ----
    // Switches between the menu and the replay group (refilling its list of saved files).
    void OnClickReplayUI();
    // The replay list's choice: opens that file.
    void OnReplayChange();
    // "CheckboxReplay": the replay tool's recording flag.
    void OnToggleReplaySave(bool on);
    // The slider moved (by hand or set): the replay shows start + value x (max - start).
    void OnReplayTime(float value);
    // Shows the snapshot for a time (as the slider at that time would) and moves the slider there.
    void SeekReplayTime(float time);
    void OnClickReplayNext();
    void OnClickReplayBack();
    // "BtnReplayPlay": stops a held play-through, else starts one from the start time.
    void OnReplayStart();
    // The replayed board is up: the range is the first to the last snapshot's time, the
    // position and the slider 0.
    void StartReplayState();
    // The slider's value for the viewer's current snapshot: (time - start) / (max - start),
    // 0 when the range is empty.
    float SliderForTime(float time) const;
    engine::ui::Slider* replaySlider() const { return _sliderReplay.get(); }
    float startReplayTime() const { return _startReplayTime; }
    float maxReplayTime() const { return _maxReplayTime; }
    float curReplayTime() const { return _curReplayTime; }
    bool replayPlayHeld() const { return _replayHeld; }
    void OnFinishScale() {}
    bool IsShowBtnStart() const;
    // The spiral of 56 points from start.
    static std::vector<engine::Vector3> Draw(engine::Vector3 start);

    // The stage data file's address for the current switches and toggles: a file address of the
    // packaged file, the content server's or the map tool's address of the map name, or "" (no
    // source, or a map name that is not plain).
    std::string StageFileAddress() const;
    // Whether a map name may enter an address.
    static bool IsPlainMapName(std::string_view name);
    // A stage data file named on the command line (game --test-stage ... --stage-file F): it
    // beats every other source. Empty: none.
    void SetStageFile(std::filesystem::path file) { _stageFile = std::move(file); }
    // The map tool's port: the setting "devtools.mapToolPort", else kToolPort.
    static int MapToolPort();
    // Whether the replay group's key routine runs (keypad 4 and 6 move the replay time).
    bool replayKeysRunning() const { return _replayKeys.IsRunning(); }
    // Writes the order number (sequence + 1) into the stage label (restart and next in place).
    void SetStageNumber(int orderNumber);

    int crownIndex() const { return _crownIndex; }
    engine::ui::Label* stageLabel() const { return _lblStageNum.get(); }
    engine::ui::Label* userIdLabel() const { return _lblUserID.get(); }
    engine::ui::Label* subStageLabel() const { return _lblSubStageIndex.get(); }
    engine::ui::Label* failCountLabel() const { return _lblFailCount.get(); }
    engine::ui::Toggle* toggle(std::string_view name) const;

private:
    void ResetBoardIfStarted();
    void Bind(const char* button, void (IngameOnlyOneScene::*handler)());
    engine::Routine RandomBlockRoutine();
    engine::Routine ReplayPlayRoutine();
    engine::Routine ReplayKeyRoutine();
    void FollowSlider(float time);
    void SprayOnce();
    bool IsStartBlocked() const;

    engine::Ref<engine::ui::Label> _lblStageNum;
    engine::Ref<engine::ui::Label> _lblUserID;
    engine::Ref<engine::ui::Label> _lblSubStageIndex;
    engine::Ref<engine::ui::Label> _lblFailCount;
    engine::Ref<engine::ui::Toggle> _toggleCrown1;
    engine::Ref<engine::ui::Toggle> _toggleCrown2;
    engine::Ref<engine::ui::Toggle> _toggleCrown3;
    engine::Ref<engine::ui::Toggle> _toggleCdn;
    engine::Ref<engine::ui::Toggle> _toggleTool;
    engine::Ref<engine::ui::PopupList> _popupList;
    engine::Ref<engine::GameObject> _gameMenuObjects;
    engine::Ref<engine::GameObject> _btnStart;
    engine::Ref<engine::GameObject> _trmReplay;
    engine::Ref<engine::ui::PopupList> _popupListReplay;
    engine::Ref<engine::ui::Slider> _sliderReplay;
    float _startReplayTime = 0.0f;
    float _maxReplayTime = 0.0f;
    float _curReplayTime = 0.0f;
    engine::RoutineHandle _replayCoroutine;
    engine::RoutineHandle _replayKeys;
    std::filesystem::path _stageFile;
    // A play-through was started and not yet stopped by the button (even when it has ended).
    bool _replayHeld = false;
    bool _followingStep = false;
    bool _bInit = false;
    int _crownIndex = -1;
    bool _sprayRunning = false;
};
