#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

// A thrown object on a parabola in its parent's space: it rises from _start to the apex height
// _height in mht seconds, then falls to _end.y, moving evenly in x so it lands on _end.
class PaintMove : public engine::Component {
public:
    // Sets up a throw from start to end over an apex at height reached after time seconds, and
    // starts it; callFunc runs on landing. A throw with no real flight (apex not above the
    // start, no time to it, or a fall that never reaches end.y) lands at once (logged).
    void SetInit(engine::Vector3 start, engine::Vector3 end, float height, float time,
                 std::function<void()> callFunc);
    // Computes the flight from _start, _end, _height and mht; false when it has no real solution.
    bool StartMove();
    // One step: the position after the frame time, or _end once the flight time has passed.
    engine::Vector3 Move();

    bool play = false;
    float vx = 0.0f, vy = 0.0f, g = 0.0f, dat = 0.0f, dh = 0.0f, mh = 0.0f, t = 0.0f, mht = 0.0f;

    void Update() override;

private:
    void Land();

    engine::Vector3 _start;
    engine::Vector3 _end;
    float _height = 0.0f;
    float _time = 0.0f;
    std::function<void()> _callFunc;
};
