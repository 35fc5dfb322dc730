/*
 * Blends the mesh from its starting vertices to a squashed copy of them. StartDownScale starts a
 * coroutine that waits for the delay, reads the vertices and computes both ends of the blend.
 * Update then writes the pose for the elapsed time and runs the callback in the frame that writes
 * the final one. _move is already set while vertices are awaited, so waitingForVertices_ is what
 * holds Update back.
 */
#include "fx/SpineScaleVectorMove.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using engine::Vector3;

void SpineScaleVectorMove::Awake() {
    _bend.Find(*this);
}

void SpineScaleVectorMove::StartDownScale(Vector3 scale, float time, Callback callFunc, float delayTime) {
    _finishScale = scale;
    _scaleType = ScaleType::DOWN;
    StartCoroutine(OnStartDownScale(time, std::move(callFunc), delayTime));
}

engine::Routine SpineScaleVectorMove::OnStartDownScale(float time, Callback callFunc, float delayTime) {
    co_await engine::WaitSeconds(delayTime);
    _move = true;
    _curTime = 0.0f;
    _maxTime = time;
    std::vector<Vector3> vertices = _bend.TakeMesh(*this);
    _callFinish = std::move(callFunc);
    // Nothing of an earlier squash is written while this one waits for vertices.
    _arrStartPos.clear();
    _arrPosEnd.clear();

    // The squash's clock starts once its vertices are read.
    waitingForVertices_ = true;
    co_await _bend.WaitForVertices(vertices);

    float lowY = 0.0f;
    if (!vertices.empty())
        lowY = std::min_element(vertices.begin(), vertices.end(), [](Vector3 a, Vector3 b) {
                   return a.y < b.y;
               })->y;
    _arrStartPos = vertices;
    _arrPosEnd.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 v = vertices[i];
        // With lowY -10 and y scale 0.5, a vertex at 30 ends at -10 + 40 * 0.5 = 10, and one at
        // -10 stays where it is.
        _arrPosEnd[i] = {v.x * _finishScale.x, lowY + (v.y - lowY) * _finishScale.y, v.z * _finishScale.z};
    }
    // Cleared only when both arrays are filled, because Update writes as many vertices as
    // _arrStartPos holds.
    waitingForVertices_ = false;
    _bend.SetGenerateMesh(false);
}

void SpineScaleVectorMove::Update() {
    if (!_move || _scaleType != ScaleType::DOWN || waitingForVertices_) return;
    _bend.SetGenerateMesh(false);
    _curTime += engine::Time::deltaTime();
    // The time is clamped so that the factor ends at 1 and a long last frame cannot squash beyond
    // the end pose.
    if (_curTime >= _maxTime) {
        _move = false;
        _curTime = _maxTime;
    }
    // A squash without time lands at once.
    const float factor = _maxTime > 0.0f ? _curTime / _maxTime : 1.0f;
    if (const auto& mesh = _bend.mesh) {
        // Each pose is computed from the start positions, not from the previous frame, so rounding
        // does not build up.
        std::vector<Vector3> vertices(_arrStartPos.size());
        for (size_t i = 0; i < vertices.size(); ++i)
            vertices[i] = _arrStartPos[i] + (_arrPosEnd[i] - _arrStartPos[i]) * factor;
        mesh->vertices = std::move(vertices);
        mesh->RecalculateBounds();
    }
    if (!_move && _callFinish) {
        // The callback may start another squash or disable this component, either of which can
        // replace _callFinish; the copy stays valid while it runs.
        const Callback callback = _callFinish;
        callback();
    }
}

void SpineScaleVectorMove::OnDisable() {
    waitingForVertices_ = false;
    _callFinish = nullptr;
    _move = false;
    _scaleType = ScaleType::NONE;
}

void SpineScaleVectorMove::ResetVector() {
    _bend.SetGenerateMesh(true);
}
