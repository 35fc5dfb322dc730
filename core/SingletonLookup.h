#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace singleton_detail {

// The lookup both scene-object singleton bases share: the registered instance if it is alive,
// else the first active T in the loaded scenes, else a new object named after T with a T on
// it (whose creation hook registers it, inside the add).
template <class T>
T* FindOrCreate(engine::Ref<T>& instance) {
    if (T* alive = instance.get()) return alive;
    instance = engine::World::Current().template FindObjectOfType<T>();
    if (!instance) {
        engine::GameObject* object = engine::GameObject::Create(engine::TypeNameOf<T>());
        T* created = object->AddComponent<T>();
        instance = created;
    }
    return instance.get();
}

}  // namespace singleton_detail
