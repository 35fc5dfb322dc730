#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Widget.h"

// Keeps the renderers under its object (skeletal animations, effects) in front of or behind a
// UI widget: their sorting order follows the widget's panel.
class RenderQueueModifier : public engine::Component {
public:
    enum class RenderType : int { FRONT = 0, BACK = 1 };

    RenderType type = RenderType::FRONT;
    engine::Ref<engine::ui::Widget> target;
    int sortingOrder = 0;

    // The order the renderers take: the target panel's sorting order plus one in front, minus
    // one behind; the stored order without a target panel.
    int RendererSortingOrder() const;
};
