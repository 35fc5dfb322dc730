/*
 * Ties the sorting order of an object's renderers to the panel of a target widget: AddToObject
 * reuses or creates the component, stores the target and side, works out the order and writes it
 * to the renderers.
 */
#include "ui/RenderQueueModifier.h"

#include "engine/anim/Renderer.h"
#include "engine/ui/Panel.h"

int RenderQueueModifier::RendererSortingOrder() const {
    const engine::ui::Panel* panel = target ? target->panel() : nullptr;
    if (!panel) return sortingOrder;
    // A panel at 10 gives 11 in front and 9 behind; the stored order plays no part while a panel
    // is found.
    return panel->sortingOrder + (type == RenderType::FRONT ? 1 : -1);
}

RenderQueueModifier* RenderQueueModifier::AddToObject(engine::GameObject* object, engine::ui::Widget* target,
                                                      RenderType renderType, int order) {
    if (!object) return nullptr;
    // A second call on the same object updates its modifier instead of adding another.
    auto* modifier = object->GetComponent<RenderQueueModifier>();
    if (!modifier) modifier = object->AddComponent<RenderQueueModifier>();
    modifier->target = engine::Ref<engine::ui::Widget>(target);
    modifier->type = renderType;
    // -1 takes the order the widget is drawn at (0 without a widget or its panel).
    const engine::ui::Panel* panel = target ? target->panel() : nullptr;
    modifier->sortingOrder = order == -1 ? (panel ? panel->sortingOrder : 0) : order;
    SetSortingOrder(object, modifier->RendererSortingOrder());
    return modifier;
}

void RenderQueueModifier::SetSortingOrder(engine::GameObject* object, int order) {
    if (!object) return;
    for (engine::anim::Renderer* renderer : object->GetComponentsInChildren<engine::anim::Renderer>(true)) {
        renderer->sortingLayerName = std::string(engine::ui::Panel::kUiLayer);
        renderer->sortingOrder = order;
    }
}
