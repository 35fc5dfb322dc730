#pragma once

#include "engine/scene/Component.h"

// Plays the overtaken animation's paths: every frame, the children "MyObj" and "child1" to
// "child3" take the local x and y that the animator's current state keys for them ("<child>.x",
// "<child>.y" in the timing table); a child without a key keeps its place.
class OvertakenMotion : public engine::Component {
public:
    void LateUpdate() override;
};
