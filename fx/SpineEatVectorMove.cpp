/*
 * Moves mesh vertices one by one along straight lines, each at its own constant speed. StartMove
 * launches a coroutine that waits, reads the vertices through _bend and fills the per-vertex
 * arrays, which share the mesh's vertex order. Only then is _move raised; from there Update steps
 * the vertices until none has time left and runs the callback.
 */
#include "fx/SpineEatVectorMove.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "fx/VectorMath.h"

using engine::Vector3;

void SpineEatVectorMove::Awake() {
    _bend.Find(*this);
}

void SpineEatVectorMove::StartMove(Vector3 distanceVector, float time, Callback callFunc, float delayTime) {
    StartCoroutine(OnStartMove(distanceVector, time, std::move(callFunc), delayTime));
}

engine::Routine SpineEatVectorMove::OnStartMove(Vector3 distanceVector, float time, Callback callFunc,
                                                float delayTime) {
    co_await engine::WaitSeconds(delayTime);
    distanceVector.z = 0.0f;
    std::vector<Vector3> vertices = _bend.TakeMesh(*this);
    _callFinish = std::move(callFunc);
    co_await _bend.WaitForVertices(vertices);

    const size_t count = vertices.size();
    _time.assign(count, time);
    _endTime.assign(count, time);
    _arrSpeed.assign(count, 0.0f);
    _arrStartPos.assign(count, Vector3::Zero());
    _arrPosEnd.assign(count, Vector3::Zero());
    _arrDistanceVector.assign(count, Vector3::Zero());

    // Vertices are relative to the object, so its position is taken off the destination before the
    // two are combined.
    const Vector3 target = distanceVector - gameObject()->position();
    std::vector<float> distance(count, 0.0f);
    float longest = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const Vector3 v = vertices[i];
        _arrStartPos[i] = v;
        _arrPosEnd[i] = v * endSize + target;
        _arrDistanceVector[i] = fxmath::Normalized(_arrPosEnd[i] - v);
        distance[i] = Vector3::Distance(v, _arrPosEnd[i]);
        longest = std::max(longest, distance[i]);
    }
    // This needs a second pass because longest is known only after every distance has been
    // measured.
    for (size_t i = 0; i < count; ++i) {
        // With time 0.5, longest 100 and distance 50, the vertex flies 0.5 - 50 * 0.002 = 0.4
        // seconds at 125 units per second.
        _endTime[i] = time - (longest - distance[i]) * _globalSpeed;
        _time[i] = _endTime[i];
        // A vertex without flight time lands (or stays) at once; its speed is never used.
        _arrSpeed[i] = _endTime[i] > 0.0f ? distance[i] / _endTime[i] : 0.0f;
    }
    _move = true;
    _bend.SetGenerateMesh(false);
}

void SpineEatVectorMove::Update() {
    if (_move) UpdateMove_EndSize();
}

void SpineEatVectorMove::UpdateMove_EndSize() {
    _bend.SetGenerateMesh(false);
    const float delta = engine::Time::deltaTime();
    bool anyLeft = false;
    if (const auto& mesh = _bend.mesh) {
        std::vector<Vector3> vertices = mesh->vertices;
        const size_t count = std::min(vertices.size(), _time.size());
        for (size_t i = 0; i < count; ++i) {
            // A negative time marks a vertex that has already landed.
            if (_time[i] < 0.0f) continue;
            _time[i] -= delta;
            if (_time[i] > 0.0f) {
                vertices[i] += _arrDistanceVector[i] * (delta * _arrSpeed[i]);
                anyLeft = true;
            } else {
                // The exact end is written, so neither a long last frame nor rounding leaves the
                // vertex off its place.
                vertices[i] = _arrPosEnd[i];
            }
        }
        mesh->vertices = std::move(vertices);
        mesh->RecalculateBounds();
    }
    // Without a mesh nothing is left to fly, so the move finishes on its first update and still
    // calls back.
    if (anyLeft) return;
    std::fill(_time.begin(), _time.end(), 0.0f);
    _move = false;
    if (_callFinish) {
        // The copy keeps the running function alive if the callback starts another move or
        // disables this component, which overwrites _callFinish.
        const Callback callback = _callFinish;
        callback();
    }
}

void SpineEatVectorMove::OnDisable() {
    _callFinish = nullptr;
    _move = false;
}

void SpineEatVectorMove::ResetVector() {
    _bend.SetGenerateMesh(true);
}
