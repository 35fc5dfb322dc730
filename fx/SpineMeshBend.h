#pragma once

#include <memory>
#include <vector>

#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Routine.h"

// What the movers that bend a skeletal piece's drawn mesh share: the skeleton and mesh filter
// on the mover's object, and the mesh it writes.
struct SpineMeshBend {
    engine::Ref<engine::anim::SkeletonAnimation> render;
    engine::Ref<engine::anim::MeshFilter> filter;
    std::shared_ptr<engine::anim::Mesh> mesh;

    // Looks up the skeleton and the filter on owner's object (Awake).
    void Find(const engine::Component& owner);
    // Looks up again whichever of them is missing, takes the filter's mesh and returns its
    // vertices as they are now (empty without a mesh).
    std::vector<engine::Vector3> TakeMesh(const engine::Component& owner);
    // Switches the skeleton's own rebuilding of the mesh on or off.
    void SetGenerateMesh(bool on) const;
    // For a mesh that has no vertices yet: reads them at the end of every frame until there are
    // some, giving up after 2 seconds of real time (vertices stays empty then). The mesh is read
    // through `mesh` each time, so a mover that takes another mesh meanwhile is followed. (A
    // member, not a free function: clang 14 cannot build free coroutines with the fuzzing
    // sanitizers.)
    engine::Routine WaitForVertices(std::vector<engine::Vector3>& vertices) const;
};
