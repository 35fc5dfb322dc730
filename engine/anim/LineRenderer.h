#pragma once

#include <utility>
#include <vector>

#include "engine/anim/Renderer.h"
#include "engine/scene/Math.h"

namespace engine::anim {

// Renderer of a polyline through positions (the object's local space unless useWorldSpace),
// drawn widthMultiplier units wide.
class LineRenderer : public CloneableComponent<LineRenderer, Renderer> {
public:
    float widthMultiplier = 1.0f;
    bool useWorldSpace = false;
    Color startColor = Color::White();

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    const std::vector<Vector3>& positions() const { return positions_; }
    // The positions in world units (through the object's transform unless in world space).
    std::vector<Vector3> WorldPositions() const;

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine::anim
