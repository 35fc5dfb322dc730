#include "ingame_ui/IngameDepthManager.h"

#include "engine/scene/World.h"

IngameDepthManager* IngameDepthManager::GetInstance() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->FindObjectOfType<IngameDepthManager>() : nullptr;
}
