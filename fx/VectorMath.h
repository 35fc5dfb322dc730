#pragma once

#include <algorithm>
#include <cmath>

#include "engine/scene/Math.h"

// Small vector helpers of the mesh benders.
namespace fxmath {

inline float Dot(engine::Vector3 a, engine::Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline engine::Vector3 Cross(engine::Vector3 a, engine::Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Unit length, or zero for a vector too short to have a direction.
inline engine::Vector3 Normalized(engine::Vector3 v) {
    const float length = v.Magnitude();
    return length > 1e-5f ? v / length : engine::Vector3::Zero();
}

// Unsigned angle in degrees, 0 to 180; 0 when either vector has no direction.
inline float AngleBetween(engine::Vector3 a, engine::Vector3 b) {
    const float denominator = a.Magnitude() * b.Magnitude();
    if (denominator < 1e-15f) return 0.0f;
    const float cosine = std::clamp(Dot(a, b) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * 57.29578f;
}

}  // namespace fxmath
