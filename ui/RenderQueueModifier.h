#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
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

    // Adds a modifier to the object that keeps its renderers in front of or behind the target at
    // that sorting order, and applies it at once (nothing without an object).
    static RenderQueueModifier* AddToObject(engine::GameObject* object, engine::ui::Widget* target,
                                            RenderType renderType, int order);
    // Puts every renderer under the object on the UI sorting layer at that order.
    static void SetSortingOrder(engine::GameObject* object, int order);
};
