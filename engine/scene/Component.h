#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace engine {

class GameObject;
class CloneMap;
class World;

// A type's name as the code spells it, namespaces joined by "." (e.g. "Ns.Manager").
std::string DemangledTypeName(const std::type_info& type);
template <class T>
std::string TypeNameOf() {
    return DemangledTypeName(typeid(T));
}

// A behaviour attached to a scene object. The engine calls, in this order:
//   Awake         once, when the component exists on an object active in the hierarchy
//   OnEnable      each time it becomes enabled on an active object
//   Start         once, before its first Update (at the start of the frame after it was enabled)
//   Update        every frame, while enabled on an active object
//   LateUpdate    every frame, after routines, delayed calls, tweens and animation events
//   OnEndOfFrame  every frame, at the very end, after end-of-frame routines
//   OnDisable     each time it stops being enabled on an active object (also before destruction)
//   OnDestroy     once, when destroyed (only if Awake ran)
//   OnApplicationPause(paused), OnApplicationQuit  on app pause/resume and quit
// An exception escaping a callback is logged and the frame goes on.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // The type's name as the code spells it, namespaces joined by "." (e.g. "Ns.Manager").
    std::string TypeName() const;

    template <class T>
    T* GetComponent() const;

    // Routines run on behalf of this component. Starting runs the routine up to its first wait.
    // They stop when the object is deactivated or destroyed (not when only the component is
    // disabled). Starting on an inactive object does nothing and returns an empty handle.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Calls fn after the given scaled seconds (in the delayed-call step of a later frame), unless
    // cancelled or this component is destroyed first. Returns an id for CancelInvoke.
    uint64_t Invoke(float seconds, std::function<void()> fn);
    void CancelInvoke(uint64_t id);
    void CancelInvoke();

    // Cloning (see Instantiate): a component that supports it returns a copy of itself; the
    // engine then lets every cloned component remap handles into the cloned tree.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    virtual void RemapReferences(const CloneMap&) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnEndOfFrame() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;       // marked for destruction
    // Which per-frame callbacks the concrete type overrides (AddComponent knows); others skip.
    uint8_t frameCallbacks_ = kAllFrameCallbacks;
    static constexpr uint8_t kUpdate = 1, kLateUpdate = 2, kEndOfFrame = 4, kAllFrameCallbacks = 7;
    int routineCount_ = 0;
    int64_t registryIndex_ = -1;
    // Its place in the world's registration order (the order of the frame passes).
    uint64_t registrationOrder_ = 0;
    // The world's lists of Update, LateUpdate and OnEndOfFrame callers it stands in (the bits of
    // frameCallbacks_); its place there is found by registrationOrder_.
    uint8_t frameListsJoined_ = 0;
};

// A component whose copy constructor is a faithful clone.
template <class Derived, class Base = Component>
class CloneableComponent : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// dynamic_cast<T*>(c), remembered per concrete type: a component of a given type is a T (or not)
// at a fixed offset, so after the first cast of a type the answer is one table probe. Lookups
// of components by kind (GetComponent and the walks over a tree) run this for every component
// they pass.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        struct Entry {
            const std::type_info* type = nullptr;
            std::ptrdiff_t offset = 0;
            bool is = false;
        };
        constexpr size_t kSlots = 64;
        thread_local Entry cache[kSlots];
        const std::type_info* type = &typeid(*c);
        Entry& entry = cache[(reinterpret_cast<uintptr_t>(type) >> 4) % kSlots];
        if (entry.type == type)
            return entry.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + entry.offset) : nullptr;
        T* t = dynamic_cast<T*>(c);
        entry.type = type;
        entry.is = t != nullptr;
        entry.offset =
            t ? reinterpret_cast<char*>(const_cast<std::remove_cv_t<T>*>(t)) - reinterpret_cast<char*>(c) : 0;
        return t;
    }
}

}  // namespace engine
