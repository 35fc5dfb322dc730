/*
 * Gives the line's points in world units, returning them as stored when they already are or when
 * no object can transform them.
 */
#include "engine/anim/LineRenderer.h"

#include "engine/scene/GameObject.h"

namespace engine::anim {

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace || !gameObject()) return positions_;
    std::vector<Vector3> out;
    out.reserve(positions_.size());
    for (const Vector3& p : positions_)
        out.push_back(gameObject()->TransformPoint(p));
    return out;
}

}  // namespace engine::anim
