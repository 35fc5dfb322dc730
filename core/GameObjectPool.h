#pragma once

#include <functional>
#include <map>
#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/cSingletonObject.h"
#include "engine/scene/GameObject.h"

// The app-wide pool of reusable scene objects, grouped by key (in practice the asset name the
// objects are made from). Per key: a stack of waiting objects, the set of objects handed out,
// and a maker that creates a new one. Objects destroyed behind the pool's back (with their
// scene, say) are treated as gone: takes skip them, counts still include them until the pools
// are released.
class GameObjectPool : public cSingletonObject<GameObjectPool> {
public:
    // Makes a new object for the key, or returns null when it cannot.
    using Maker = std::function<engine::GameObject*(const std::string& key)>;
    using Stack = std::vector<engine::Ref<engine::GameObject>>;
    // Objects handed out, by identity. Its nodes come from the pool's own node store, so taking
    // and returning allocates nothing once a key has had as many objects out at once.
    using UsedSet = std::pmr::unordered_map<const engine::ObjectLife*, engine::Ref<engine::GameObject>>;

    // Creates a key's pool filled to uiSize objects, or tops up an existing one to uiSize
    // waiting objects with this maker (the stored maker stays). Pooled objects are named
    // "<key>_<n>", n being the waiting count after the push. A maker returning null makes this
    // return false (a new key then stays unregistered).
    bool RegisterObject(const std::string& objPoolType, const Maker& maker, int uiSize);
    // Takes a waiting object (or makes one when none waits); null for an unregistered key.
    // The object is neither activated, moved nor re-parented.
    engine::GameObject* GetObject(std::string_view objPoolType);
    // Deactivates obj and puts it back to wait. Callers return each taken object exactly once.
    bool ReturnObject(std::string_view objPoolType, engine::GameObject* obj);
    // Empties the key's pool (destroying its objects when isDestroy) and forgets its maker.
    // True when a maker was registered under the key.
    bool DeregisterObject(const std::string& objPoolType, bool isDestroy);
    // Destroys every pooled object, in use or waiting, and forgets every key.
    void AllDeregisterObject();

    int GetUserCount(std::string_view objPoolType) const;
    int GetWaitingCount(std::string_view typType) const;
    std::vector<std::string> GetPoolTypes() const;
    const Stack* GetWaitingPool(std::string_view key) const;
    const UsedSet* GetUsedList(std::string_view key) const;

    // The component of type T on every object in use under any key; objects without one are
    // skipped.
    template <class T>
    std::vector<T*> GetUsedComponents() const {
        std::vector<T*> out;
        for (const auto& key : order_) {
            const Pool* pool = Find(key);
            if (!pool) continue;
            for (const auto& [life, ref] : pool->used)
                if (engine::GameObject* o = ref.get())
                    if (T* t = o->GetComponent<T>()) out.push_back(t);
        }
        return out;
    }

private:
    // One key's objects: those waiting, those handed out and the maker of new ones. The keys are
    // looked up as they are given (no string is made for a lookup), once per call, by hash.
    struct Pool {
        explicit Pool(UsedSet::allocator_type nodes) : used(nodes) {}
        const std::string* key = nullptr;  // the pools' own copy
        Stack waiting;
        UsedSet used;
        Maker maker;
    };
    Pool* Find(std::string_view key);
    const Pool* Find(std::string_view key) const;

    std::pmr::unsynchronized_pool_resource usedNodes_;
    // By key in key order (the order pools are destroyed in), and by hash for lookups (views of
    // the keys held by pools_).
    std::map<std::string, Pool, std::less<>> pools_;
    std::unordered_map<std::string_view, Pool*> byKey_;
    std::vector<std::string> order_;  // keys in the order they were registered
};
