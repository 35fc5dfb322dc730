#pragma once

#include <memory>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Routine.h"

// The bus at the bottom centre of the wheel: a skeletal character (the bus decoration the player
// wears, "deco0_0" by default) that plays an intro, stands, leans back or forward while the wheel
// turns, reacts to a tap, acts out a failed stage and now and then jumps. Each state plays its
// animation on track 0 and blends the character's scale and position to the state's pose in
// 0.5 s; completed loops of track 0 move the state on. Traced as "bus.state".
class StageBus : public engine::Component {
public:
    enum class BusState : int {
        None = 0,
        Intro = 1,
        Stand = 2,
        Back = 3,
        Forward = 4,
        Idle01 = 5,
        Fail = 6,
        Jump = 7
    };

    static constexpr const char* kObjectName = "StageBus";
    static constexpr const char* kDefaultCharacter = "deco0_0";
    static constexpr const char* kFxBone = "fx_1";
    static constexpr int kCharacterOrder = 31;
    static constexpr int kDustOrder = 50;
    static constexpr float kLeanStep = 0.2f;  // degrees a step must exceed to lean

    // The wheel's pose targets.
    engine::Vector3 _backScale{0.95f, 0.95f, 0.95f};
    engine::Vector3 _standScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _forwardScale{1.03f, 1.03f, 1.03f};
    engine::Vector3 _backPos{-10.0f, 10.0f, 0.0f};
    engine::Vector3 _standPos{0.0f, 0.0f, 0.0f};
    engine::Vector3 _forwardPos{15.0f, -15.0f, 0.0f};
    float failDuration = 1.9f;
    float introDuration = 1.3f;
    // After this many completed loops of "stand" the bus jumps.
    int _nextStandLoop = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    BusState busState() const { return _busState; }
    // A state change: the character is (re)loaded first; the same state, or anything but None
    // during Intro, is ignored.
    void busState(BusState state);
    // Wears the equipped bus decoration (or "deco0_0"): reuses a child of that name, else makes
    // the decoration object.
    void LoadSpineBusAnimation();
    // Freezes the last started animation; hides the character when visible is false.
    void PauseAnimation(bool visible);
    // Plays on where it stood, with sound 16; an intro resumed also raises its dust at "fx_1".
    void ResumeAnimation();
    // The wheel turned from prevAngleZ to nextAngleZ: a step below -0.2 degrees leans forward,
    // above 0.2 back; smaller steps change nothing.
    void SetBusAnimation(float prevAngleZ, float nextAngleZ);
    void SetTutorialTipTween();

    // ---- State for the checks ----
    engine::anim::SkeletonAnimation* character() const { return _busAnimation.get(); }
    float scaleTime() const { return scaleTime_; }
    bool paused() const { return _trackEntry && _trackEntry->timeScale == 0.0f; }
    engine::GameObject* dust() const { return _effectBusDust.get(); }

    static const char* StateName(BusState state);

private:
    void OnComplete(engine::anim::TrackEntry& entry);
    void SetPose(const engine::Vector3& scale, const engine::Vector3& pos);
    engine::Routine TipAfter(float seconds);
    std::string CharacterName() const;

    BusState _busState = BusState::None;
    engine::Ref<engine::anim::SkeletonAnimation> _busAnimation;

    float scaleTime_ = 1.0f;
    engine::Vector3 _beginScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _targetScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _beginPos;
    engine::Vector3 _targetPos;
    std::shared_ptr<engine::anim::TrackEntry> _trackEntry;
    engine::Ref<engine::GameObject> _effectBusDust;
    uint64_t _completeListener = 0;
    engine::Ref<engine::anim::SkeletonAnimation> _listened;
};
