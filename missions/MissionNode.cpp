/*
 * Finds the panel two parents up, storing null when a parent or the panel itself is absent.
 */
#include "missions/MissionNode.h"

#include "engine/ui/Panel.h"

void MissionNode::Init() {
    engine::GameObject* object = gameObject();
    engine::GameObject* parent = object ? object->parent() : nullptr;
    engine::GameObject* grandParent = parent ? parent->parent() : nullptr;
    _panel = grandParent ? grandParent->GetComponent<engine::ui::Panel>() : nullptr;
}
