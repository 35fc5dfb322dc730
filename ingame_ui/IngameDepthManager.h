#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Panel.h"

// The in-game scene's depth references: the panels whose sorting orders overlays are placed
// against. Found on first use in the loaded scenes.
class IngameDepthManager : public engine::Component {
public:
    // The scene's depth manager; null when the scene has none.
    static IngameDepthManager* GetInstance();

    // The limit counter's panel.
    engine::Ref<engine::ui::Panel> limitNode;
};
