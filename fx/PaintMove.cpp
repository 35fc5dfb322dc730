/*
 * Solves a throw once in StartMove, then evaluates it by elapsed time in each Update until Land
 * sets the end position and runs the callback.
 */
#include "fx/PaintMove.h"

#include <cmath>

#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using engine::Vector3;

void PaintMove::SetInit(Vector3 start, Vector3 end, float height, float time,
                        std::function<void()> callFunc) {
    _callFunc = std::move(callFunc);
    _time = 0.55f;
    _start = start;
    _end = end;
    _height = height;
    mht = time;
    if (!StartMove()) {
        engine::Log::Warning("PaintMove: no flight from (", start.x, ", ", start.y, ") over height ", height,
                             " in ", time, " s to (", end.x, ", ", end.y, "); landing at once");
        Land();
    }
}

bool PaintMove::StartMove() {
    t = 0.0f;
    dh = _end.y - _start.y;
    mh = _height - _start.y;
    play = false;
    // Written as negated tests so that NaN is rejected too.
    if (!(mh > 0.0f) || !(mht > 0.0f)) return false;
    // A rise mh of 2 in mht 1 s gives g 4 and vy 4, so the rise ends after vy / g = 1 s.
    g = 2.0f * mh / (mht * mht);
    vy = std::sqrt(2.0f * g * mh);
    const float disc = 4.0f * vy * vy - 8.0f * g * dh;
    if (!(disc >= 0.0f)) return false;
    // The larger root is the crossing on the way down: with g 4, vy 4 and dh 0, (8 + 8) / 8 = 2 s.
    dat = (2.0f * vy + std::sqrt(disc)) / (2.0f * g);
    if (!(dat > 0.0f) || !std::isfinite(dat)) return false;
    vx = (_end.x - _start.x) / dat;
    play = true;
    return true;
}

Vector3 PaintMove::Move() {
    t += engine::Time::deltaTime();
    if (t > dat) {
        play = false;
        return _end;
    }
    return {_start.x + vx * t, _start.y + vy * t - g * t * t / 2.0f, 0.0f};
}

void PaintMove::Update() {
    if (!play) return;
    gameObject()->SetLocalPosition(Move());
    if (!play) Land();
}

void PaintMove::Land() {
    play = false;
    gameObject()->SetLocalPosition(_end);
    if (auto done = std::move(_callFunc)) {
        // Cleared before the call, so a callback that starts another throw keeps its new callback.
        _callFunc = nullptr;
        done();
    }
}
