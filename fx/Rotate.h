#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

// Spins its object about its y axis at 100 degrees a second.
class Rotate : public engine::CloneableComponent<Rotate> {
public:
    static constexpr float kDegreesPerSecond = 100.0f;

    engine::Vector3 angle;

    void Start() override;
    void Update() override;
};
