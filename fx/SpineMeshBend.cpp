/*
 * Gives the mesh movers their access to the skeleton and its mesh. Find and TakeMesh fill the
 * references, WaitForVertices covers a mesh that is still empty, and SetGenerateMesh decides
 * whether the skeleton or the mover writes the vertices.
 */
#include "fx/SpineMeshBend.h"

#include "engine/scene/World.h"

using engine::Vector3;
using engine::anim::MeshFilter;
using engine::anim::SkeletonAnimation;

namespace {
// How long a mover waits for the mesh to get vertices before going on without them.
constexpr float kVertexWaitSeconds = 2.0f;
}  // namespace

void SpineMeshBend::Find(const engine::Component& owner) {
    render = owner.GetComponent<SkeletonAnimation>();
    filter = owner.GetComponent<MeshFilter>();
}

std::vector<Vector3> SpineMeshBend::TakeMesh(const engine::Component& owner) {
    if (!filter) filter = owner.GetComponent<MeshFilter>();
    if (!render) render = owner.GetComponent<SkeletonAnimation>();
    MeshFilter* f = filter.get();
    mesh = f ? f->mesh : nullptr;
    return mesh ? mesh->vertices : std::vector<Vector3>{};
}

void SpineMeshBend::SetGenerateMesh(bool on) const {
    if (SkeletonAnimation* skeleton = render.get()) skeleton->generateMesh = on;
}

// The caller's vector is held by reference across the waits, so it must outlive this routine; a
// local of an awaiting coroutine does. A vector that already has vertices returns without waiting.
engine::Routine SpineMeshBend::WaitForVertices(std::vector<Vector3>& vertices) const {
    const float waitStart = engine::Time::realtimeSinceStartup();
    while (vertices.empty()) {
        co_await engine::WaitEndOfFrame();
        if (mesh) vertices = mesh->vertices;
        // Checked after the read, so vertices that turn up in the last frame still count.
        if (engine::Time::realtimeSinceStartup() - waitStart > kVertexWaitSeconds) break;
    }
}
