/*
 * Stretches the mesh by recomputing every vertex from a saved copy on each update. StartMove
 * stores the parameters and empties that copy, and the OnDelayPlay coroutine fetches the skeleton
 * and mesh at the end of the frame. Update takes the copy when it finds it empty, turns it so that
 * the direction points down, scales y and turns it back. When the time has run out it restores the
 * copy and hands the mesh back to the skeleton.
 */
#include "fx/SpineMatrixRotMove.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "fx/VectorMath.h"

using engine::Vector3;
using engine::anim::MeshFilter;
using engine::anim::SkeletonAnimation;

namespace {

constexpr float kDegToRad = 0.017453292f;

// Positive angles turn counterclockwise with x to the right and y up: (1, 0) by 90 becomes (0, 1).
Vector3 RotateZ(Vector3 v, float degrees) {
    const float c = std::cos(degrees * kDegToRad);
    const float s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

void SpineMatrixRotMove::StartMove(Vector3 distanceVector, float time, float stretch, Callback callFunc) {
    _dirVector = fxmath::Normalized(distanceVector);
    _stretchEnd = stretch;
    _stretchEndTime = time;
    _stretchCurTime = 0.0f;
    _callFinishFunc = std::move(callFunc);
    _origVerts.clear();
    _newVerts.clear();
    StartCoroutine(OnDelayPlay());
    // On a component that has not played before, _mesh is still null here, so Update does nothing
    // until OnDelayPlay has fetched it.
    _play = true;
}

engine::Routine SpineMatrixRotMove::OnDelayPlay() {
    co_await engine::WaitEndOfFrame();
    _spine = GetComponent<SkeletonAnimation>();
    _spineRender = _spine;
    _mf = GetComponent<MeshFilter>();
    MeshFilter* filter = _mf.get();
    _mesh = filter ? filter->mesh : nullptr;
    if (SkeletonAnimation* spine = _spine.get())
        spine->skeleton().color = engine::Color{2.0f, 2.0f, 2.0f, 1.0f};
    co_await engine::WaitFrame();
    co_await engine::WaitEndOfFrame();
    _play = true;
}

float SpineMatrixRotMove::AngleDir(Vector3 fwd, Vector3 targetDir, Vector3 up) {
    // The sign is 0 both for parallel and for opposite vectors; ContAngle then keeps the plain
    // angle, 0 or 180.
    const float direction = fxmath::Dot(fxmath::Cross(fwd, targetDir), up);
    if (direction > 0.0f) return 1.0f;
    if (direction < 0.0f) return -1.0f;
    return 0.0f;
}

float SpineMatrixRotMove::ContAngle(Vector3 fwd, Vector3 targetDir) {
    float angle = fxmath::AngleBetween(fwd, targetDir);
    // From down (0, -1, 0), a target to the left gives 90 and one to the right gives 360 - 90 =
    // 270; RotateZ by that angle brings either of them to down.
    if (AngleDir(fwd, targetDir, {0.0f, 0.0f, -1.0f}) == -1.0f) {
        angle = 360.0f - angle;
        // A target a hair to the negative side would give almost a full turn; this brings it back
        // to about 0.
        if (angle > 359.9999f) angle -= 360.0f;
    }
    return angle;
}

void SpineMatrixRotMove::Update() {
    if (!_mesh || _mesh->vertices.empty() || !_play || _stretchCurTime > _stretchEndTime) return;

    if (SkeletonAnimation* render = _spineRender.get()) render->generateMesh = false;
    // Working from this copy keeps the stretch from compounding from frame to frame.
    if (_origVerts.empty()) {
        _origVerts = _mesh->vertices;
        _newVerts.assign(_origVerts.size(), Vector3::Zero());
    }

    const float delta = engine::Time::deltaTime();
    // Past the guard above, a current time over 0 means the end time is over 0 too, so the
    // division is defined. From 1 to 3 over 0.5 seconds, 0.25 seconds gives 2. A frame with no
    // elapsed time keeps the last stretch.
    if (_stretchCurTime > 0.0f && delta > 0.0f)
        _stretch = _stretchStart + (_stretchEnd - _stretchStart) * _stretchCurTime / _stretchEndTime;
    else if (delta > 0.0f)
        _stretch = _stretchStart;
    if (delta > 0.0f) _rotAngle = ContAngle({0.0f, -1.0f, 0.0f}, _dirVector);

    // Into the frame turned so that the direction points down and moved up by _height, stretch
    // along y there, and back.
    const Vector3 lift{0.0f, _height, 0.0f};
    // With direction down, _height 18 and stretch 2, y = -10 goes to 8, 16 and back to -2, while y
    // = -18 goes to 0 and stays put.
    for (size_t i = 0; i < _origVerts.size(); ++i) {
        Vector3 p = RotateZ(_origVerts[i], _rotAngle) + lift;
        p.y *= _stretch;
        _newVerts[i] = RotateZ(p - lift, -_rotAngle);
    }
    _mesh->vertices = _newVerts;
    _mesh->RecalculateBounds();
    _mesh->RecalculateTangents();

    _stretchCurTime += delta;
    if (_stretchCurTime > _stretchEndTime) {
        _mesh->vertices = _origVerts;
        _mesh->RecalculateBounds();
        // All state is reset before the callback, so the callback may call StartMove again without
        // having its new values wiped.
        _play = false;
        _origVerts.clear();
        _newVerts.clear();
        if (SkeletonAnimation* render = _spineRender.get()) render->generateMesh = true;
        if (_callFinishFunc) {
            const Callback callback = _callFinishFunc;
            callback();
        }
    }
}
