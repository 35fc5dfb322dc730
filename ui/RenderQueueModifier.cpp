#include "ui/RenderQueueModifier.h"

#include "engine/ui/Panel.h"

int RenderQueueModifier::RendererSortingOrder() const {
    const engine::ui::Panel* panel = target ? target->panel() : nullptr;
    if (!panel) return sortingOrder;
    return panel->sortingOrder + (type == RenderType::FRONT ? 1 : -1);
}
