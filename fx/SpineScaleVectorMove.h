#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Routine.h"
#include "fx/SpineMeshBend.h"

// Squashes a skeletal piece's drawn mesh: over the given time every vertex moves to its local
// x and z scaled and its height above the lowest vertex scaled, so the mesh shrinks toward its
// local x/z origin and down onto its lowest point. The finished squash leaves the mesh squashed
// and the skeleton's rebuilding off until ResetVector.
class SpineScaleVectorMove : public engine::Component {
public:
    using Callback = std::function<void()>;
    enum class ScaleType : int { NONE = 0, UP = 1, DOWN = 2 };

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // After delayTime seconds of game time, squashes the mesh to scale over time seconds.
    void StartDownScale(engine::Vector3 scale, float time, Callback callFunc, float delayTime);
    // Lets the skeleton rebuild its mesh again.
    void ResetVector();

    bool isMoving() const { return _move; }
    ScaleType scaleType() const { return _scaleType; }
    const std::vector<engine::Vector3>& endPositions() const { return _arrPosEnd; }

private:
    engine::Routine OnStartDownScale(float time, Callback callFunc, float delayTime);

    SpineMeshBend _bend;
    Callback _callFinish;
    bool _move = false;
    float _curTime = 0.0f;
    float _maxTime = 0.0f;
    engine::Vector3 _finishScale;
    std::vector<engine::Vector3> _arrStartPos;
    std::vector<engine::Vector3> _arrPosEnd;
    ScaleType _scaleType = ScaleType::NONE;
    bool waitingForVertices_ = false;
};
