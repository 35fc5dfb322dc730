#pragma once

#include <memory>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "events/EventStageNode.h"

class EventLobbyScene;
class StageBus;
class GroundDeco;

// The event run's map ("EventWorldMap"), drawn on a panel of its own under the event lobby
// (view 11): the sky, the bottom group (ground, front layer, bus marker), five stage nodes
// ("stages/Stage_1" ... "Stage_5") and the layers "LobbyE01_*" under "spines", which move by steps
// from their start toward their end positions as the run advances (the islands sink and grow to
// three times their size). After a cleared event stage the step animation carries the player's
// marker to the next node and opens its stage popup; after the fifth the event lobby's gift box
// opens. Trace "event.map".
class EventWorldMap : public engine::Component {
public:
    static constexpr const char* kTemplateName = "EventWorldMap";
    static constexpr float kStepMoveSeconds = 1.5f;

    // One moving layer.
    struct RunTimeChapterSpine {
        engine::Ref<engine::anim::SkeletonAnimation> ani;
        engine::Vector3 source;
        engine::Vector3 target;
        engine::Vector3 sourceScale;
        engine::Vector3 targetScale;
    };
    enum class MoveList : int { None = -1, Down = 0, Up, UpLeft, UpRight, Left, Right, Count };

    engine::Vector3 startScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 startBottomPosition{0.0f, -568.0f, 0.0f};
    engine::Vector3 startPostion{0.0f, -568.0f, 0.0f};
    engine::Vector3 startLeftPosition{0.0f, -568.0f, 0.0f};
    engine::Vector3 startRightPosition{0.0f, -568.0f, 0.0f};
    engine::Vector3 lastScale{3.0f, 3.0f, 3.0f};
    engine::Vector3 moveUpLastPostion{0.0f, -460.0f, 0.0f};
    engine::Vector3 moveUpLeftLastPostion{0.0f, -460.0f, 0.0f};
    engine::Vector3 moveUpRightLastPostion{0.0f, -460.0f, 0.0f};
    engine::Vector3 moveDownLastPostion{0.0f, -2670.0f, 0.0f};
    engine::Vector3 moveLeftLastPosition{-150.0f, -460.0f, 0.0f};
    engine::Vector3 moveRightLastPosition{150.0f, -460.0f, 0.0f};

    engine::Ref<engine::GameObject> transSpines;
    engine::Ref<engine::GameObject> transEffects;
    // The ground decorations under the map (SidewayA dropped on a low-quality device).
    std::vector<engine::Ref<GroundDeco>> _groundDecoList;
    engine::Ref<engine::GameObject> transStages;
    engine::Ref<engine::GameObject> transBottom;
    engine::Ref<engine::GameObject> transGround;
    engine::Ref<engine::GameObject> transFront;
    engine::Ref<engine::GameObject> skyBg;
    engine::Ref<engine::GameObject> upSprites;
    engine::Ref<StageBus> stageBus;

    // The map, while one exists.
    static EventWorldMap* instance();
    // Makes the template's tree under parent (the map's object starts inactive).
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void Initialize();
    void Refresh() { Initialize(); }
    void UpdateAnchors();
    void LoadStageList();
    void LoadSpineList();
    void PlaySpineAnimation();
    void PlaySuccessStageEvent();
    void PlayLastStageClearEvent();
    void PlayNextStepStageEvent();
    void PauseSpineAnimations();
    // Collects the ground decorations under the map, places them and spawns their sprites; on a
    // low-quality device the SidewayA ones are dropped.
    void LoadGroundDecoData();
    void RemoveSidewayAGroundDeco();
    // Turns every ground decoration from one angle to the next (the step turns them by 1 per
    // frame of its glide).
    void MoveGroundScrollObjects(float prevAngle, float nextAngle);
    size_t groundDecoCount() const { return _groundDecoList.size(); }
    void ResumeSpineAnimation();
    void SetGameSceneToLobby(bool value) { _gameSceneToLobby = value; }

    // The layer positions at a step (clamped to 0 to 4, a quarter of the way per step).
    engine::Vector3 GetMoveDownPostion(int step) const;
    engine::Vector3 GetMoveDownScale(int step) const;
    engine::Vector3 GetMoveBottomToUpPosition(int step) const;
    engine::Vector3 GetMoveUpLeftPosition(int step) const;
    engine::Vector3 GetMoveUpRightPosition(int step) const;
    engine::Vector3 GetMoveLeftPostion(int step) const;
    engine::Vector3 GetMoveRightPostion(int step) const;
    engine::Vector3 GetMoveCenterToUpPosition(int step) const;

    static float EaseOutCirc(float start, float end, float v);
    static float EaseOutCubic(float start, float end, float v);

    // Which move list a layer of that name belongs to, and where it stands at a step.
    MoveList ListOf(const std::string& name) const;
    engine::Vector3 PlaceAt(const std::string& name, int step, bool& anchored) const;

    const std::vector<engine::Ref<EventStageNode>>& stages() const { return _stageList; }
    const std::vector<RunTimeChapterSpine>& moveList(MoveList list) const {
        return _moveLists[static_cast<size_t>(list)];
    }
    bool stepRunning() const { return _stepRoutine.IsRunning(); }
    bool initialized() const { return _initialized; }

private:
    engine::Routine StartAnimation();
    engine::Routine NextStepRoutine();
    engine::GameObject* Find(const char* path) const;
    EventStageNode* Node(int index) const;

    std::vector<RunTimeChapterSpine> _spineList;
    std::vector<RunTimeChapterSpine> _moveLists[static_cast<size_t>(MoveList::Count)];
    std::vector<engine::Ref<EventStageNode>> _stageList;
    std::vector<std::shared_ptr<engine::anim::TrackEntry>> _startEntries;
    engine::Ref<EventLobbyScene> _eventLobbyScene;
    engine::RoutineHandle _stepRoutine;
    engine::Vector3 _upSpritesSource;
    engine::Vector3 _upSpritesTarget;
    bool _initialized = false;
    bool _initedAnchor = false;
    bool _gameSceneToLobby = false;
    bool _paused = false;
};
