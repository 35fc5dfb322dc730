#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Routine.h"
#include "fx/SpineMeshBend.h"

// Swallows a skeletal piece: flies every vertex of its drawn mesh into a target point. The far-
// thest vertex takes the whole flight time; each nearer one arrives earlier, by _globalSpeed
// seconds per unit that it is nearer, and lands shrunk to endSize about the target. While it
// works the skeleton stops rebuilding the mesh; the finished move leaves it so until
// ResetVector.
class SpineEatVectorMove : public engine::Component {
public:
    using Callback = std::function<void()>;

    static constexpr float _globalSpeed = 0.002f;
    static constexpr float endSize = 0.3f;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // After delayTime seconds of game time, flies the mesh to distanceVector (z dropped) in
    // time seconds; callFunc runs once every vertex has arrived.
    void StartMove(engine::Vector3 distanceVector, float time, Callback callFunc, float delayTime);
    // Lets the skeleton rebuild its mesh again.
    void ResetVector();

    bool isMoving() const { return _move; }
    const std::vector<float>& flightTimes() const { return _endTime; }
    const std::vector<engine::Vector3>& endPositions() const { return _arrPosEnd; }

private:
    engine::Routine OnStartMove(engine::Vector3 distanceVector, float time, Callback callFunc,
                                float delayTime);
    void UpdateMove_EndSize();

    SpineMeshBend _bend;
    Callback _callFinish;
    bool _move = false;
    std::vector<float> _time;
    std::vector<float> _endTime;
    std::vector<float> _arrSpeed;
    std::vector<engine::Vector3> _arrStartPos;
    std::vector<engine::Vector3> _arrPosEnd;
    std::vector<engine::Vector3> _arrDistanceVector;
};
