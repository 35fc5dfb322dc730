#pragma once

#include "engine/scene/Component.h"

// The demo boards' developer panel: one operation, which opens the developer single-stage scene.
class TutorialMainPanel : public engine::Component {
public:
    // Loads the scene "IngameSceneTest"; false when the world has no such scene.
    bool StageBackGroundEvent();
};
