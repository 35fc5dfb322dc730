#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

// Homes an object onto a (possibly moving) target along a curve that straightens with time:
// the bend fades out linearly over the duration and each step is the remaining distance spread
// over the remaining time, so the object lands on the target when the duration is up.
class ObjectMoveComponent : public engine::Component {
public:
    // Starts a homing move of move onto endObj, with a bend of random x and y in
    // [minRandom, maxRandom]; callFun runs on landing. Adds the component when missing.
    static ObjectMoveComponent* MoveRandomCurve(engine::GameObject* move, engine::GameObject* endObj,
                                                float duration, float minRandom, float maxRandom,
                                                std::function<void()> callFun);
    void MoveStart() { _isPlay = true; }

    bool isPlay() const { return _isPlay; }
    engine::Vector3 curve() const { return _curve; }

    void Update() override;

private:
    engine::Vector3 _curve;
    float _time = 0.0f;
    float _curveTime = 0.0f;
    engine::Ref<engine::GameObject> _moveObj;
    engine::Ref<engine::GameObject> _endPos;
    float _speed = 0.0f;
    std::function<void()> _callFinishMove;
    bool _isPlay = false;
};
