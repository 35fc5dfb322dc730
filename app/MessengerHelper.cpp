/*
 * Awake keeps the object across scene loads and hooks Messenger::Cleanup to the world's unloads;
 * OnDestroy unhooks it through the saved world and id.
 */
#include "app/MessengerHelper.h"

#include "app/Messenger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void MessengerHelper::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    world_ = &engine::World::Current();
    subscription_ = world_->sceneUnloaded.Add([](engine::Scene&) { Messenger::Cleanup(); });
}

void MessengerHelper::OnDestroy() {
    if (world_ && subscription_ != 0) world_->sceneUnloaded.Remove(subscription_);
    subscription_ = 0;
    Messenger::Cleanup();
}
