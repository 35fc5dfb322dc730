#pragma once

#include "core/SingletonLookup.h"

// Base of the managers that belong to one scene and die with it. The first copy created (or
// the first found by GetInstance) is registered; a second copy stays in the scene unregistered.
template <class T>
class cSingletonDestroyObject : public engine::Component {
public:
    static T* GetInstance() { return singleton_detail::FindOrCreate<T>(instance); }

    static T* PeekInstance() { return instance.get(); }

    void Awake() override {
        if (instance) return;
        instance = static_cast<T*>(this);
    }

protected:
    static inline engine::Ref<T> instance;
};
