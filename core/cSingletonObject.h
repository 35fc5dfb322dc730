#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

// Base of the app-wide managers: one instance, on a scene object that survives scene loads.
// GetInstance returns the registered instance, else the first active one in the loaded scenes,
// else a new object named after the type. A later copy destroys its own scene object.
// Derived managers that override Awake call this Awake first.
template <class T>
class cSingletonObject : public engine::Component {
public:
    static T* GetInstance() {
        if (T* alive = instance.get()) return alive;
        instance = engine::World::Current().template FindObjectOfType<T>();
        if (!instance) {
            engine::GameObject* object = engine::GameObject::Create(engine::TypeNameOf<T>());
            // The creation hook registers the new component, inside the add.
            T* created = object->AddComponent<T>();
            instance = created;
        }
        return instance.get();
    }

    // The registered instance if it is alive, without finding or creating one.
    static T* PeekInstance() { return instance.get(); }

    void Awake() override {
        T* registered = instance.get();
        if (registered && registered != this) {
            engine::Destroy(gameObject());
            return;
        }
        instance = static_cast<T*>(this);
        engine::DontDestroyOnLoad(gameObject());
    }

protected:
    static inline engine::Ref<T> instance;
};
