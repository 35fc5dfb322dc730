#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "pieces/CandyType.h"

class EffectControl;
namespace engine {
class GameObject;
namespace anim {
struct Bone;
class SkeletonAnimation;
}  // namespace anim
namespace ui {
class Widget;
}
}  // namespace engine

// The shadow under a piece or a flying copy while it is in the air. It never moves the piece: it
// slides away from it and grows as the piece rises, and comes back as it lands, so a flat move
// reads as a hop. Shadows are pooled objects keyed by the kind of piece ("ShadowCandy",
// "ShadowNormal", "ShadowBread", "ShadowSlush", "ShadowPopcorn", "ShadowBard"), except the one a
// plain candy or a popcorn piece carries on its own object (an empty file name: never returned).
// Drawn as a dark placeholder box at sorting order 80 (the order of flying pieces).
class ShadowCandy : public engine::Component {
public:
    static constexpr int kSortingOrder = 80;

    // Pooled shadows under parent, started as their users need (a hop, a butterfly's flight, an
    // octopus shot, a bird's bone). Null when no pool can make one.
    static ShadowCandy* CreateShadow(engine::GameObject* parent, CandyType kind, float time, float height);
    // The same hop without a routine of its own: its first step is taken at once, and the caller
    // takes one step a frame with HopStep (a flight's move carries it, see FakeCandy).
    static ShadowCandy* CreateSteppedShadow(engine::GameObject* parent, CandyType kind, float time,
                                            float height);
    static ShadowCandy* CreateShadowButterfly(engine::GameObject* parent, CandyType kind, float time,
                                              float height);
    static ShadowCandy* CreateOctopusShadow(engine::GameObject* parent, float time, float height);
    static ShadowCandy* CreateBard(engine::GameObject* parent, float height,
                                   engine::anim::SkeletonAnimation* skeleton, std::string boneName);
    // The pool key of a kind's shadow.
    static std::string PoolKeyOf(CandyType kind);
    // A shadow object as the pools make it (a placeholder box and this component), inactive.
    static engine::GameObject* MakeObject(const std::string& key);

    void SetShadowStartScale(float scale) { _shadowStartScale = {scale, scale, 1.0f}; }
    void PlayMissionGo();
    void PlayButterfly();
    void OctopusSetting();
    // The plain candy's own shadow: released, then a hop of the height over the duration.
    void SetColorShadow(float height, float duration);
    // The popcorn piece's own shadow: up, wait, then down over the mission time.
    void SetPopcornShadow(float upTime, float waitingTime, float lifeTime);
    void PlayPopcornMissionGo(float upTime, float waitingTime, float missionTime);
    // Places the shadow for a hop value (never past the height).
    void UpdateCollectAnimation(float value);
    // One frame of the hop: up over the up time, a frame still at the top (or the waiting time),
    // then down over the down time. False once the hop has ended (and for a shadow not hopping).
    bool HopStep();
    void UpdateButterFlyPos(float value) { UpdateCollectAnimation(value); }
    void PlaySpineBone(engine::anim::SkeletonAnimation* skeleton, std::string boneName);
    // Back to its pool (a shadow with an empty file name stays on its piece). A second release
    // of a pooled shadow does nothing.
    void Release();

    CandyType GetCandyType() const { return _candyType; }
    const std::string& GetFileName() const { return _strFileName; }
    float GetHeight() const { return _height; }
    float GetTime() const { return _time; }
    bool IsHopping() const { return _hopPhase != HopPhase::None; }

    void Start() override;
    void OnDisable() override;

private:
    enum class HopPhase : int { None, Up, AtTop, Waiting, Down };

    static ShadowCandy* Take(const std::string& key, engine::GameObject* parent);
    // Places the shadow at the start of a hop and sets its times; the first step is the caller's.
    void BeginHop(float upTime, float waitingTime, float downTime);
    void EndHop();
    engine::Routine MissionGoUpdate();
    engine::Routine BoneUpdate();

    CandyType _candyType = CandyType::CandyType_Empty;
    std::string _strFileName;
    engine::Vector3 _posShadowCandy{5.0f, 0.0f, 5.0f};
    engine::Vector3 _shadowStartScale{150.0f, 150.0f, 1.0f};
    engine::Vector3 _shadowScale{150.0f, 150.0f, 0.0f};
    engine::Vector3 _shadowLocalPos{0.0f, 1.0f, 1.0f};
    float _height = 0.0f;
    float _time = 0.0f;
    engine::Ref<engine::ui::Widget> _render;
    engine::Ref<engine::anim::SkeletonAnimation> _spineSkeleton;
    std::string _spineBone;
    engine::Ref<EffectControl> _trail;
    HopPhase _hopPhase = HopPhase::None;
    float _hopTime = 0.0f;
    float _hopUp = 0.0f;
    float _hopWaiting = 0.0f;
    float _hopDown = 0.0f;
    int64_t _hopWaitEnd = 0;
    engine::RoutineHandle _missionGoUpdate;
    engine::RoutineHandle _boneUpdate;
    // Out of its pool (taken and not yet released).
    bool _taken = false;
};
