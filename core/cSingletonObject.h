#pragma once

#include "core/SingletonLookup.h"

// Base of the app-wide managers: one instance, on a scene object that survives scene loads.
// GetInstance returns the registered instance, else the first active one in the loaded scenes,
// else a new object named after the type. A later copy destroys its own scene object.
// Derived managers that override Awake call this Awake first.
template <class T>
class cSingletonObject : public engine::Component {
public:
    static T* GetInstance() { return singleton_detail::FindOrCreate<T>(instance); }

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
