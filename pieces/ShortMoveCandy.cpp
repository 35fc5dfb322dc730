/*
 * Pushes a piece away from a blast and pulls it back to its cell. BeingShortMove queues a push,
 * OnPlay counts down the delays and starts or bends the one live move, and OnUpdateMove integrates
 * that move frame by frame. End puts the piece exactly on its cell and then runs the callback. The
 * queue, the live move and the callback belong to the component, so later pushes on the same piece
 * share them.
 */
#include "pieces/ShortMoveCandy.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using engine::Vector3;

namespace {

// The closeness tests never use a step shorter than this, whatever the frame rate.
constexpr float kMinStep = 0.013f;

Vector3 Flat(Vector3 v) {
    return {v.x, v.y, 0.0f};
}

// Vectors too short to have a direction become zero rather than dividing by almost nothing.
Vector3 Normalized(Vector3 v) {
    const float length = v.Magnitude();
    return length > 1e-5f ? v / length : Vector3::Zero();
}

float AngleDegrees(Vector3 a, Vector3 b) {
    const float lengths = a.Magnitude() * b.Magnitude();
    // A zero vector counts as an angle of 0, which passes the angle tests of the move, so the
    // distance alone decides there.
    if (lengths < 1e-10f) return 0.0f;
    const float dot = (a.x * b.x + a.y * b.y + a.z * b.z) / lengths;
    // Rounding can bring the quotient just past 1, where acos would give no number.
    return std::acos(std::clamp(dot, -1.0f, 1.0f)) * 180.0f / std::numbers::pi_v<float>;
}

}  // namespace

ShortMoveCandy* ShortMoveCandy::BeingShortMove(engine::GameObject* target, float pow, Vector3 direction,
                                               int row, int column, Vector3 bombCenter, Callback callback,
                                               float delay) {
    if (!target) return nullptr;
    auto* move = target->GetComponent<ShortMoveCandy>();
    if (!move) move = target->AddComponent<ShortMoveCandy>();
    move->AddShortMoveData(pow, direction, row, column, bombCenter, std::move(callback), delay);
    return move;
}

void ShortMoveCandy::AddShortMoveData(float pow, Vector3 direction, int row, int column, Vector3 bombCenter,
                                      Callback callback, float delay) {
    _vbackUpPos = Vector3::Zero();
    // Only the latest callback is kept; a further push replaces the one before it.
    _callBack = std::move(callback);
    _lstShortMoveData.push_back({bombCenter, Normalized(Flat(direction)), delay, pow});
    // The centre of the home cell, with row along x: row 2, column 3 gives (165, 245).
    _rootPos = {static_cast<float>(row) * 66.0f + 33.0f, static_cast<float>(column) * 70.0f + 35.0f, 0.0f};
    // Restarts the countdown so that one routine walks the queue; pushes still waiting stay in it
    // with the delay they have left.
    StopCoroutine(_onPlay);
    _onPlay = StartCoroutine(OnPlay());
}

Vector3 ShortMoveCandy::Here() const {
    return gameObject()->localPosition();
}

void ShortMoveCandy::SetHere(Vector3 pos) {
    // The move is flat: the piece keeps its drawing depth.
    pos.z = gameObject()->localPosition().z;
    gameObject()->SetLocalPosition(pos);
}

void ShortMoveCandy::PlaceHome() {
    SetHere(_rootPos);
}

engine::Routine ShortMoveCandy::OnPlay() {
    while (!_lstShortMoveData.empty()) {
        const float dt = engine::Time::deltaTime();
        bool start = false;
        for (auto it = _lstShortMoveData.begin(); it != _lstShortMoveData.end();) {
            it->_delayTime -= dt;
            if (it->_delayTime > 0.0f) {
                ++it;
                continue;
            }
            // The first push that falls due starts the move; those due later, even in the same
            // frame, only steer it.
            if (!_live) {
                _shortMoveData._direction = it->_direction;
                _shortMoveData._pow = it->_pow;
                _shortMoveData._bombCenter = it->_bombCenter;
                _live = true;
                start = true;
            } else {
                const float d = Flat(Here() - it->_bombCenter).Magnitude();
                if (d < kSteerRadius) {
                    _shortMoveData._direction = it->_direction;
                    // The push weakens with the distance from its centre: at 90 it keeps (180 -
                    // 90) / 180, half its power.
                    _shortMoveData._pow = it->_pow * (180.0f - d) / 180.0f;
                }
            }
            // Each push that falls due renews the time limit, even one too far away to steer.
            _liveTime = _liveTimeMax;
            it = _lstShortMoveData.erase(it);
        }
        // Started after the walk: its first step runs now and may end the move.
        if (start) StartMove();
        co_await engine::WaitFrame();
    }
}

void ShortMoveCandy::StartMove() {
    StopCoroutine(_onUpdateMove);
    _onUpdateMove = StartCoroutine(OnUpdateMove());
}

engine::Routine ShortMoveCandy::OnUpdateMove() {
    if (!_live) {
        End();
        co_return;
    }
    for (;;) {
        const float dt = engine::Time::deltaTime();
        // A frame without elapsed time is waited out, so it can neither turn the move nor end it.
        if (dt == 0.0f) {
            co_await engine::WaitFrame();
            continue;
        }
        const Vector3 v = _shortMoveData._direction * _shortMoveData._pow;
        const Vector3 here = Here();
        // The pull aims home from where the old velocity would take the piece, not from where it
        // is now.
        const Vector3 toHome = Flat(_rootPos - (here + v * dt));
        const Vector3 a = Normalized(toHome) * _gravitation;
        const Vector3 v2 = v + a * dt;
        _shortMoveData._pow = v2.Magnitude();
        _shortMoveData._direction = Normalized(v2);
        const Vector3 moved = here + v2 * dt;
        SetHere(moved);
        // Very short frames are judged as if they lasted 0.013 s. At speed 400 a frame of 0.005 s
        // counts as a step of 5.2 instead of 2, so the move ends within 15.6 of home rather than
        // 6.
        const float step = dt < kMinStep ? v2.Magnitude() * kMinStep : (v2 * dt).Magnitude();
        const float theta = AngleDegrees(a, v2);
        const float distance = Flat(_rootPos - moved).Magnitude();

        Vector3 second;
        // On the way back and close to home, the velocity is scaled by the frame time but the pull
        // is not: at 0.02 s the old velocity weighs a fiftieth, so the piece turns sharply toward
        // its cell.
        if (theta < 90.0f && distance <= 15.0f * step) {
            _shortMoveData._direction = Normalized(v * dt + a);
            second = _shortMoveData._direction * _shortMoveData._pow * dt;
        } else {
            _shortMoveData._pow -= 0.1f * dt;
            // Away from home the second part of the frame's movement still uses the velocity from
            // before the pull.
            second = v * dt;
        }
        _liveTime -= dt;
        // Tested between the two parts of the movement; on ending, the second is dropped because
        // End places the piece itself. The time limit catches a move that never comes close
        // enough.
        if (_liveTime < 0.0f || (theta < 50.0f && distance <= 3.0f * step)) {
            End();
            co_return;
        }
        SetHere(moved + second);
        _vbackUpPos = Here();
        co_await engine::WaitFrame();
    }
}

// The state is cleared and the piece is home before the callback runs, so the callback finds a
// finished move.
void ShortMoveCandy::End() {
    _live = false;
    _lstShortMoveData.clear();
    PlaceHome();
    _onPlay = {};
    // The callback may start another push on this piece: it is taken out first.
    if (Callback callback = std::exchange(_callBack, nullptr)) callback();
}

// Cuts the move short but still brings the piece home and tells the waiting caller.
void ShortMoveCandy::Destroy() {
    StopCoroutine(_onUpdateMove);
    StopCoroutine(_onPlay);
    _onUpdateMove = {};
    _onPlay = {};
    PlaceHome();
    if (_callBack) _callBack();
}

// A silent reset: unlike End and Destroy it neither moves the piece nor runs the callback.
void ShortMoveCandy::Clear() {
    StopCoroutine(_onUpdateMove);
    StopCoroutine(_onPlay);
    _lstShortMoveData.clear();
    _shortMoveData = {};
    _rootPos = Vector3::Zero();
    _liveTime = _liveTimeMax;
    _vbackUpPos = Vector3::Zero();
    _callBack = nullptr;
    _live = false;
    _onUpdateMove = {};
    _onPlay = {};
}

void ShortMoveCandy::OnDisable() {
    _lstShortMoveData.clear();
    _onPlay = {};
}
