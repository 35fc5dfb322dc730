#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/StageData.h"
#include "core/cSingletonDestroyObject.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Ease.h"
#include "engine/ui/RuntimePictures.h"
#include "worldmap/GroundDeco.h"
#include "worldmap/GroundScroll.h"

class Stage;
class StageBus;
class WorldMapBackground;
class WorldMapSetting;
class WorldMapSwipe;

// The lobby's world-map wheel: the chapters stand side by side on the rim of a wheel whose centre
// lies `radius` below the screen's centre line, and turning the wheel by angleZ (degrees; it
// falls toward later chapters) brings a chapter's stage nodes under the centre line. It keeps
// three chapter roots (the current chapter and its neighbours) with their pooled nodes, follows
// drags and flicks (WorldMapSwipe), takes taps on its nodes (WorldMapTouch), moves to a stage at
// once or with an eased turn, and on its first frame plays the return from a stage.
//
// Map units are UI units. The world frame of its rules is UI / (FullHeight / 2), so the screen
// spans -1 .. 1 in y; GetWorldToLocalScale() is FullHeight / 2.
class WorldMapScroll : public cSingletonDestroyObject<WorldMapScroll> {
public:
    static constexpr const char* kTemplateName = "WorldMapScroll";
    static constexpr int MaxScrollTransform = 3;
    // The object layer of the map's colliders ("StageScroll"): the UI's hit test skips it.
    static constexpr int kStageScrollLayer = 9;
    static constexpr float kRadToDeg = 57.29578f;
    static constexpr const char* kStageLinePrefix = "StageLine_";

    struct ScrollTransfrom {
        engine::Ref<engine::GameObject> scroll;
        engine::Ref<engine::GameObject> scrollStages;
        engine::Ref<engine::GameObject> scrollSprites;
    };

    // The live wheel, or null.
    static WorldMapScroll* instance() { return PeekInstance(); }
    // Makes the template's tree (the scene parts) under parent.
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
    // The scene's ground decoration rings ("groundDecos", one ring of each type) under parent;
    // the layout preview makes the same ones.
    static engine::GameObject* BuildGroundDecos(engine::GameObject* parent);

    WorldMapScroll();
    ~WorldMapScroll() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    // After every frame's updates: the step of the background plays.
    void LateUpdate() override;
    void OnEnable() override;
    void OnDestroy() override;

    // ---- Scene parts ----
    engine::Ref<engine::GameObject> transStagePool;
    engine::Ref<engine::GameObject> transBottom;
    engine::Ref<engine::GameObject> transScroll;
    engine::Ref<StageBus> stageBus;

    // ---- Operations other screens call ----
    ::WorldMapSetting* WorldMapSetting();
    // Gives the wheel its layout instead of the app's (tests, tools).
    void SetWorldMapSetting(::WorldMapSetting* setting);
    float angleZ() const { return _angleZ; }
    void angleZ(float value) {
        _angleZ = value;
        SetAngleZ();
    }
    void ConnectComplete();
    void RefreshStages();
    // The first node on the wheel of that stage number (-1: the league node); null when none.
    Stage* GetStage(int stageNum) const;
    int GetChapterCount() const;
    static float CalcDistanceToAngle(float x, float y);
    float CalcDistanceToAngle(const Stage& stage) const;
    float CalcMoveXToAngle(float x) const;
    float CalcAngltToMoveX(float angle) const;
    float GetWorldToLocalScale() const;
    void SetActiveWorldMap(bool value);
    void SetWorldMapCameraEnabled(bool /*value*/) {}
    void SetBusByDecoration();
    void ResumeStageBusAnimation();
    // How often the scene switch resumed the bus (once per animated curtain).
    int stageBusResumes() const { return _stageBusResumes; }
    void MoveTransform(float angle) { MoveScrollTransfrom(angle); }
    void PauseSpineAnimations();
    void ResumeSpineAnimation();
    bool isPaused() const { return _pauseSpine; }
    // The scenery behind the nodes: sky, backgrounds, ground, front, coming soon.
    WorldMapBackground& background() { return *_background; }

    // ---- Ground rings and decorations ----
    float groundRadius_0 = 1550.0f;
    float groundRadius_1 = 1160.0f;
    // Gathers every decoration ring under the map (inactive ones too) and fills it for the current
    // chapter's ground; low-quality devices drop the SidewayA rings.
    void LoadGroundDecoData();
    void RemoveSidewayAGroundDeco();
    // One ground ring per ground-scroll record of the layout ("Ground_" + i).
    void LoadGroundScrollData();
    void DeleteAllGroundScrollData();
    // A drag or tween step turns both kinds (the first step makes the ground rings).
    void MoveGroundScrollObjects(float prevAngle, float nextAngle);
    void ShowGroundObjects();
    void HideGroundObjects();
    const std::vector<engine::Ref<GroundDeco>>& groundDecoList() const { return _groundDecoList; }
    const std::vector<engine::Ref<GroundScroll>>& groundScrollList() const { return _groundScrollList; }

    // ---- Motion ----
    bool moving = false;
    bool clickedStage = false;
    bool moveToStage = false;
    bool ImmediatelyMoveToStage = false;
    bool isForceCenter = true;
    float angleFactor = 0.6f;

    void SetAngleZ();
    void UpdateAngleZ(float angle);
    void Constant(float amount);
    void Inertia(float amount);
    void ForceStop();
    void MoveToStage(int stageIndex, bool isAnimation, float duration, bool skyColorUpdate);
    // The same move with the league's node (index -1, in the last chapter) made again when gone.
    void MoveToStage_ChampionsLeague(int stageIndex, bool isAnimation, float duration, bool skyColorUpdate);
    void MoveHeadStage(bool isAnimation, float duration);
    // Onto the league's node; after a cleared league stage with the next stage asked for, the
    // centred node's popup opens 2.5 s later.
    void MoveLeagueStage(bool isAnimation, float duration);
    void MoveNextStage(bool isAnimation);
    void CompleteMoveStage();
    void LockToCloset();
    Stage* GetClosetStage() const;
    void StartStageScale();
    void StopStageScale();
    void UpdateStageMove();
    void PlayMoveScrollSound();

    // ---- Map picture (WorldMapCapture.cpp) ----
    // An area of the screen in pixels, origin at the bottom-left corner.
    struct CaptureRect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };
    using Picture = std::shared_ptr<const engine::ui::Picture>;
    // The return sequence's area: 640 x 560 UI units, centred, 130 units above the bottom, for a
    // screen of that many pixels showing a UI of uiWidth x uiHeight units.
    static CaptureRect ReturnCaptureArea(float screenWidth, float screenHeight, float uiWidth,
                                         float uiHeight);
    // The same for the current screen and the UI root's size in whole units.
    static CaptureRect ReturnCaptureArea();
    // Requests a picture of the area for this frame's after-frame step.
    void SetCapture(CaptureRect area);
    bool captureRequested() const { return _lateUpdateCapture; }
    // Takes the requested picture: the scenery alone (no chapter roots, no bus).
    void LateUpdateCapture();
    // A picture of the area at once, not kept.
    Picture GetCaptureTest(CaptureRect captureArea);
    // The whole screen at once, bus included; the caller's.
    Picture GetScreenShotTexture();
    // The last requested picture (null before the first).
    const Picture& textureCapture() const { return _textureCapture; }

    // ---- Return from a stage ----
    void PlaySuccessEvent();
    bool lockSuccessEvent() const { return _lockSuccessEvent; }
    // The answer to the download question "1021": "OK" marks every stage's content as wanted
    // and restarts the app (where the download runs); any other answer drops the pending clear
    // and unlocks the lobby.
    void OnResult(const std::string& result);
    // Asks the download question ("1021", buttons "YESNO", answered by OnResult).
    void TestPopup();

    // ---- State for the checks ----
    const std::vector<float>& nextChapterAngles() const { return _nextChapterAngles; }
    float minAngleBoundary = 0.0f;
    float maxAngleBoundary = 0.0f;
    int currChapterIndex() const { return _currChapterIndex; }
    bool initialized() const { return _initialized; }
    bool IsLoaded(int chapterIndex) const;
    // Chapters with a root, and the order in which chapters were loaded (trace and tests).
    std::vector<int> RootChapters() const;
    const std::vector<engine::Ref<Stage>>& stageList() const { return _stageList; }
    bool isTweening() const { return _tween.active; }

private:
    friend class WorldMapBackground;

    struct AngleTween {
        bool active = false;
        float from = 0.0f;
        float to = 0.0f;
        float duration = 0.0f;
        float elapsed = 0.0f;
        engine::ui::Ease ease = engine::ui::Ease::Linear;
    };

    void Initialize();
    // Once, on the first frame: the sky covers the screen, the bottom group stands on the
    // screen's bottom edge, and on a screen wider than the design the bottom group grows by the
    // width factor k (the bus keeps its size) and comes (k - 1) x 193 down, the front half that up.
    void UpdateAnchors();
    void InitValues();
    void InitNextChapterAngles(int count);
    void SetBoundary();
    void InitTransforms();
    void RemoveScrollTransforms();
    void SetScrollTransfrom(int chapterIndex);
    void MoveScrollTransfrom(float angle);
    void ChangeChapter();
    void LoadScrollStages(int chapterIndex);
    void UnLoadScrollStages(int chapterIndex);
    // The chapter's path line under its root (none for a layout without one).
    void LoadStageLine(int chapterIndex);
    // Destroys every child of parent whose name holds "StageLine_", last first.
    static void RemoveStageLine(engine::GameObject* parent);
    Stage* LoadStageObject(engine::GameObject* parent);
    void ReturnStagePool(Stage* stage);
    bool IsVaildChapterIndex(int chapterIndex) const;
    int GetStageTypeId(int chapterIndex) const;
    float ChapterWidthAngle(int chapterIndex) const;
    void StartTween(float from, float to, float duration, engine::ui::Ease ease);
    void StepTween();
    void ReturnHandling();
    // The coming-soon animation at the map's end (while no league is open).
    void UpdateCommingsoon(const Stage& closest);
    void BusPose();
    engine::Routine StageScaleRoutine();
    // The success sequence, or its league variant while the league is open.
    engine::Routine PlaySuccessEventEnumerator(bool league);
    // Step 10 of the league variant when the new head stage is the league's node: "6114" (the
    // sequence ends unless the league's chapter was already open) or "6115" (it ends unless so);
    // true when the sequence ends there.
    bool LeagueSequenceNotice(const Stage& headStage);
    void MoveToStage(int stageIndex, bool isAnimation, float duration, bool skyColorUpdate, bool league);
    engine::Routine ChampionNextMove(float delay);
    // Step 10 of the sequence after the last stage of the data was cleared: the league's notice
    // or the download question; true when the sequence ends there.
    bool LeagueNotice(bool lastClear);
    // Ends a sequence early with the lobby alive: the pending clear dropped, input unlocked.
    void EndSequenceEarly(const char* reason);

    Picture TakePicture(CaptureRect area, bool withBus);
    bool _lateUpdateCapture = false;
    CaptureRect _captureAreaRect;
    Picture _textureCapture;

    engine::Ref<::WorldMapSetting> _worldMapSetting;
    std::vector<ScrollTransfrom> _scrollTransformPoolList;
    std::map<int, ScrollTransfrom> _scrollTransfromDic;
    std::vector<bool> _loadedScrollStages;
    std::deque<engine::Ref<Stage>> stagePoolList;
    std::map<int, engine::Ref<Stage>> _stageDic;
    std::vector<engine::Ref<Stage>> _stageList;
    float _angleZ = 0.0f;
    std::vector<float> _nextChapterAngles;
    float _maxAngleZ = 0.0f;
    float _commoingsoonBoundary = 0.0f;
    float _commoingsoonReverseBoundary = 0.0f;
    int _maxChapterCount = 0;
    int _maxStageIndex = 0;
    int _prevChapterIndex = -2;
    int _currChapterIndex = -1;
    const StageData* _centerdStageData = nullptr;
    int _headStage = 0;
    bool _initialized = false;
    bool _initedAnchor = false;
    bool _lockSuccessEvent = false;
    bool _pauseSpine = false;
    bool _playedSuccessEvent = false;
    bool _playedLeagueSuccessEvent = false;
    int _stageBusResumes = 0;
    AngleTween _tween;
    bool _tweenAnimated = false;
    engine::RoutineHandle _stageMove;
    std::unique_ptr<WorldMapBackground> _background;
    std::vector<engine::Ref<GroundDeco>> _groundDecoList;
    std::vector<engine::Ref<GroundScroll>> _groundScrollList;
};
