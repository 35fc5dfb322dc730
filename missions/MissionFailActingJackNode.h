#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

class EffectControl;
class JackCandy;

// The fail acting of a jack that got away (FailedJackOver): the jack on the fail-cause cell,
// wearing the bee effect, grows to twice its size while it curves to the middle of the window
// and swirls out along a widening spiral (2.5 s), swallowing every idle plain candy within 0.7
// local units per degree of swirl (uncounted, each flying into the jack in 0.3 s); then it leaves
// by (0.8, 0.15) in 0.45 s and the board engine ends the stage (FinishMissionFailActing).
// Distances in world units are the in-game camera's (FakeCandy::WorldUnit).
class MissionFailActingJackNode : public engine::Component {
public:
    static constexpr float kEctCandyMoveTime = 0.3f;
    static constexpr float kAbsorptionTime = 2.0f;
    static constexpr float kCenterMoveTime = 0.5f;
    static constexpr float kScale = 2.0f;
    static constexpr float kFrontNum = 109.0f;
    static constexpr float kInterpolationNum = 230.0f;
    static constexpr float kBackNum = 547.0f;
    static constexpr float kSwallowPerDegree = 0.7f;
    static constexpr float kSpiralPerDegree = 0.001f;
    static constexpr float kCurveShift = 0.2f;
    static constexpr float kExitTime = 0.45f;
    static constexpr int kBeeSortingOrder = 79;

    void Awake() override;
    // Starts the acting; false (nothing played) when the fail-cause cell holds no jack.
    bool StartFailAction();
    // One step of the swirl at progress p (0 to 656).
    void StartFailMoveJack(float p);
    void OnFinishRot();
    void OnMoveSceenOut();
    // The spiral's points for progress 0, 10, 20, ... below 547, after the start.
    std::vector<engine::Vector3> GetLineList(engine::Vector3 start) const;
    void Update() override;
    void OnDestroy() override;

    // The spiral point S(a) around the centre (world).
    engine::Vector3 SpiralPoint(float angle) const;
    engine::Vector3 CenterPosition() const { return _centerPos; }
    float SwallowRadius() const { return _curLength; }
    bool IsFinished() const { return _finished; }

private:
    engine::Vector3 BezierPoint(float t) const;
    void Swallow(float angle);
    void RemoveBeeEffect();

    engine::Ref<engine::GameObject> _movePos;
    engine::Ref<JackCandy> _jackCandy;
    float _curTIme = 0.0f;
    float _curLength = 0.0f;
    float _unit = 1.0f;
    engine::Vector3 _startPos;
    engine::Vector3 _centerPos;
    engine::Vector3 _bezierCurvePos;
    engine::Vector3 _backPos;
    bool _hasBackPos = false;
    engine::Ref<EffectControl> _beeEffect;
    bool _finished = false;
};
