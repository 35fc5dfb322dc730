#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

// Base of the managers that belong to one scene and die with it. The first copy created (or
// the first found by GetInstance) is registered; a second copy stays in the scene unregistered.
template <class T>
class cSingletonDestroyObject : public engine::Component {
public:
    static T* GetInstance() {
        if (T* alive = instance.get()) return alive;
        instance = engine::World::Current().template FindObjectOfType<T>();
        if (!instance) {
            engine::GameObject* object = engine::GameObject::Create(engine::TypeNameOf<T>());
            T* created = object->AddComponent<T>();
            instance = created;
        }
        return instance.get();
    }

    static T* PeekInstance() { return instance.get(); }

    void Awake() override {
        if (instance) return;
        instance = static_cast<T*>(this);
    }

protected:
    static inline engine::Ref<T> instance;
};
