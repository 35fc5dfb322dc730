/*
 * Moves an object towards a target a little each frame, bending its direction by a random amount
 * that fades away. MoveRandomCurve finds or adds the component and resets its state, and Update
 * then does the steps until it lands. Both positions are read afresh each frame, so the path
 * adapts when the target moves. Landing, or losing either object, disables the component, and the
 * next MoveRandomCurve enables it again.
 */
#include "fx/ObjectMoveComponent.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using engine::GameObject;
using engine::Vector3;

ObjectMoveComponent* ObjectMoveComponent::MoveRandomCurve(GameObject* move, GameObject* endObj,
                                                          float duration, float minRandom, float maxRandom,
                                                          std::function<void()> callFun) {
    if (!move) return nullptr;
    // One component serves one move at a time: starting another replaces the running one, whose
    // callback is then dropped without a call.
    ObjectMoveComponent* component = move->GetComponent<ObjectMoveComponent>();
    if (!component) component = move->AddComponent<ObjectMoveComponent>();
    component->SetEnabled(true);
    engine::Random& random = engine::World::Current().random();
    const float x = random.Range(minRandom, maxRandom);
    const float y = random.Range(minRandom, maxRandom);
    component->_curve = {x, y, 0.0f};
    component->_time = 0.0f;
    component->_moveObj = move;
    component->_endPos = endObj;
    component->_curveTime = duration;
    component->_speed =
        endObj && duration > 0.0f ? Vector3::Distance(move->position(), endObj->position()) / duration : 0.0f;
    component->_callFinishMove = std::move(callFun);
    component->_isPlay = true;
    return component;
}

void ObjectMoveComponent::Update() {
    if (!_isPlay) return;
    GameObject* moved = _moveObj.get();
    GameObject* target = _endPos.get();
    // The target is gone: nowhere to land.
    if (!moved || !target) {
        // The finish callback is not run on this path, so callers cannot count on it.
        SetEnabled(false);
        return;
    }
    const float dt = engine::Time::deltaTime();
    _time += dt;
    const Vector3 from = moved->position();
    const Vector3 to = target->position();
    const float distance = Vector3::Distance(from, to);
    const float remaining = _curveTime - _time;

    // Also guards the divisions below by distance, remaining and _curveTime. A duration of zero
    // lands on the first update.
    bool land = distance <= 0.0f || remaining <= 0.0f;
    Vector3 step;
    if (!land) {
        Vector3 dir = (to - from) / distance;
        // The bend is added to a unit direction: a curve x of 0.4 at a quarter of the time counts
        // as 0.4 × 0.75 = 0.3.
        const float k = std::max(0.0f, 1.0f - _time / _curveTime);
        if (k > 0.0f) dir = dir + _curve * k;
        // Brought back to unit length so that the bend turns the step without lengthening it.
        const float length = dir.Magnitude();
        if (length > 0.0f) dir = dir / length;
        // With 9 units and 0.9 s left, a frame of 0.1 s moves 1 unit.
        step = dir * (dt * distance / remaining);
        // When less than one frame's time is left, the step is longer than the distance and would
        // overshoot.
        land = distance < step.Magnitude();
    }
    if (land) {
        moved->SetPosition(to);
        // Disabled before the callback, so the component is already idle when it runs.
        SetEnabled(false);
        if (_callFinishMove) _callFinishMove();
        return;
    }
    moved->SetPosition(from + step);
}
