#include "fx/SpineEatVectorMove.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "fx/VectorMath.h"

using engine::Vector3;
using engine::anim::MeshFilter;
using engine::anim::SkeletonAnimation;

namespace {
// How long a move waits for the mesh to get vertices before going on without them.
constexpr float kVertexWaitSeconds = 2.0f;
}  // namespace

void SpineEatVectorMove::Awake() {
    _render = GetComponent<SkeletonAnimation>();
    _filter = GetComponent<MeshFilter>();
}

void SpineEatVectorMove::StartMove(Vector3 distanceVector, float time, Callback callFunc, float delayTime) {
    StartCoroutine(OnStartMove(distanceVector, time, std::move(callFunc), delayTime));
}

engine::Routine SpineEatVectorMove::OnStartMove(Vector3 distanceVector, float time, Callback callFunc,
                                                float delayTime) {
    co_await engine::WaitSeconds(delayTime);
    distanceVector.z = 0.0f;
    if (!_filter) _filter = GetComponent<MeshFilter>();
    if (!_render) _render = GetComponent<SkeletonAnimation>();
    MeshFilter* filter = _filter.get();
    _mesh = filter ? filter->mesh : nullptr;
    std::vector<Vector3> vertices = _mesh ? _mesh->vertices : std::vector<Vector3>{};
    _callFinish = std::move(callFunc);

    const float waitStart = engine::Time::realtimeSinceStartup();
    while (vertices.empty()) {
        co_await engine::WaitEndOfFrame();
        if (_mesh) vertices = _mesh->vertices;
        if (engine::Time::realtimeSinceStartup() - waitStart > kVertexWaitSeconds) break;
    }

    const size_t count = vertices.size();
    _time.assign(count, time);
    _endTime.assign(count, time);
    _arrSpeed.assign(count, 0.0f);
    _arrStartPos.assign(count, Vector3::Zero());
    _arrPosEnd.assign(count, Vector3::Zero());
    _arrDistanceVector.assign(count, Vector3::Zero());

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
    for (size_t i = 0; i < count; ++i) {
        _endTime[i] = time - (longest - distance[i]) * _globalSpeed;
        _time[i] = _endTime[i];
        // A vertex without flight time lands (or stays) at once; its speed is never used.
        _arrSpeed[i] = _endTime[i] > 0.0f ? distance[i] / _endTime[i] : 0.0f;
    }
    _move = true;
    if (SkeletonAnimation* render = _render.get()) render->generateMesh = false;
}

void SpineEatVectorMove::Update() {
    if (_move) UpdateMove_EndSize();
}

void SpineEatVectorMove::UpdateMove_EndSize() {
    if (SkeletonAnimation* render = _render.get()) render->generateMesh = false;
    const float delta = engine::Time::deltaTime();
    bool anyLeft = false;
    if (_mesh) {
        std::vector<Vector3> vertices = _mesh->vertices;
        const size_t count = std::min(vertices.size(), _time.size());
        for (size_t i = 0; i < count; ++i) {
            if (_time[i] < 0.0f) continue;
            _time[i] -= delta;
            if (_time[i] > 0.0f) {
                vertices[i] += _arrDistanceVector[i] * (delta * _arrSpeed[i]);
                anyLeft = true;
            } else {
                vertices[i] = _arrPosEnd[i];
            }
        }
        _mesh->vertices = std::move(vertices);
        _mesh->RecalculateBounds();
    }
    if (anyLeft) return;
    std::fill(_time.begin(), _time.end(), 0.0f);
    _move = false;
    if (_callFinish) {
        const Callback callback = _callFinish;
        callback();
    }
}

void SpineEatVectorMove::OnDisable() {
    _callFinish = nullptr;
    _move = false;
}

void SpineEatVectorMove::ResetVector() {
    if (SkeletonAnimation* render = _render.get()) render->generateMesh = true;
}
