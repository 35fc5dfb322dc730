/*
 * Pools scene objects by key: registering fills a waiting stack through a maker, a take moves an
 * object from the stack to the in-use set, and a return moves it back. pools_ owns the pools in
 * std::map nodes, whose addresses stay put, so byKey_ can hold pointers to them and views of their
 * keys. pools_, byKey_ and order_ describe the same keys and have to change together.
 */
#include "core/GameObjectPool.h"

#include <algorithm>

using engine::GameObject;
using engine::Ref;

namespace {
void DestroyAll(GameObjectPool::Stack& stack) {
    for (auto& ref : stack)
        if (GameObject* o = ref.get()) engine::Destroy(o);
}
void DestroyAll(GameObjectPool::UsedSet& used) {
    for (auto& [life, ref] : used)
        if (GameObject* o = ref.get()) engine::Destroy(o);
}
}  // namespace

GameObjectPool::Pool* GameObjectPool::Find(std::string_view key) {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : it->second;
}

const GameObjectPool::Pool* GameObjectPool::Find(std::string_view key) const {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : it->second;
}

// A new key's objects go into a local stack first, so a maker that fails halfway leaves no
// half-filled pool under the key.
bool GameObjectPool::RegisterObject(const std::string& objPoolType, const Maker& maker, int uiSize) {
    Pool* pool = Find(objPoolType);
    if (!pool) {
        Stack stack;
        for (int i = 0; i < uiSize; ++i) {
            GameObject* made = maker ? maker(objPoolType) : nullptr;
            if (!made) return false;
            stack.emplace_back(made);
            made->SetName(objPoolType + "_" + std::to_string(stack.size()));
        }
        const auto made = pools_.try_emplace(objPoolType, UsedSet::allocator_type(&usedNodes_)).first;
        Pool& added = made->second;
        added.key = &made->first;
        // The view has to point at the map's own key, since the caller's string may be gone by the
        // next lookup.
        byKey_.emplace(made->first, &added);
        added.waiting = std::move(stack);
        added.maker = maker;
        order_.push_back(objPoolType);
        return true;
    }
    Stack& stack = pool->waiting;
    // Objects in use do not count: with 3 waiting and uiSize 5, this makes 2 more, however many
    // are out.
    for (int i = 0; i < uiSize && static_cast<int>(stack.size()) < uiSize; ++i) {
        GameObject* made = maker ? maker(objPoolType) : nullptr;
        if (!made) return false;
        stack.emplace_back(made);
        made->SetName(objPoolType + "_" + std::to_string(stack.size()));
    }
    return true;
}

GameObject* GameObjectPool::GetObject(std::string_view objPoolType) {
    Pool* pool = Find(objPoolType);
    if (!pool) return nullptr;
    Stack& stack = pool->waiting;
    GameObject* object = nullptr;
    if (stack.empty()) {
        if (!pool->maker) return nullptr;
        object = pool->maker(*pool->key);
        if (!object) return nullptr;
    } else {
        Ref<GameObject> popped;
        // A waiting object may have been destroyed meanwhile, which leaves its reference empty;
        // such entries are dropped until a live one turns up or the stack runs out.
        do {
            popped = std::move(stack.back());
            stack.pop_back();
        } while (!popped && !stack.empty());
        object = popped.get();
        if (!object) return nullptr;
    }
    // Keyed by the object's life token, which ReturnObject uses to find the entry again.
    pool->used[object->LifeToken().get()] = Ref<GameObject>(object);
    return object;
}

bool GameObjectPool::ReturnObject(std::string_view objPoolType, GameObject* obj) {
    Ref<GameObject> ref(obj);
    if (ref) obj->SetActive(false);
    if (!ref) return false;
    Pool* pool = Find(objPoolType);
    if (!pool) return false;
    pool->used.erase(obj->LifeToken().get());
    pool->waiting.push_back(std::move(ref));
    return true;
}

bool GameObjectPool::DeregisterObject(const std::string& objPoolType, bool isDestroy) {
    auto it = pools_.find(objPoolType);
    if (it == pools_.end()) return false;
    if (isDestroy) {
        DestroyAll(it->second.used);
        DestroyAll(it->second.waiting);
    }
    // Goes before the map node, because the view in byKey_ refers to the key stored in that node.
    byKey_.erase(std::string_view(it->first));
    pools_.erase(it);
    std::erase(order_, objPoolType);
    return true;
}

void GameObjectPool::AllDeregisterObject() {
    // Objects in use go first for all keys, then the waiting ones, both in key order.
    for (auto& [key, pool] : pools_)
        DestroyAll(pool.used);
    for (auto& [key, pool] : pools_)
        DestroyAll(pool.waiting);
    byKey_.clear();
    pools_.clear();
    order_.clear();
}

int GameObjectPool::GetUserCount(std::string_view objPoolType) const {
    const Pool* pool = Find(objPoolType);
    return pool ? static_cast<int>(pool->used.size()) : 0;
}

int GameObjectPool::GetWaitingCount(std::string_view typType) const {
    const Pool* pool = Find(typType);
    return pool ? static_cast<int>(pool->waiting.size()) : 0;
}

std::vector<std::string> GameObjectPool::GetPoolTypes() const {
    std::vector<std::string> keys;
    for (const auto& key : order_)
        if (Find(key)) keys.push_back(key);
    return keys;
}

const GameObjectPool::Stack* GameObjectPool::GetWaitingPool(std::string_view key) const {
    const Pool* pool = Find(key);
    return pool ? &pool->waiting : nullptr;
}

const GameObjectPool::UsedSet* GameObjectPool::GetUsedList(std::string_view key) const {
    const Pool* pool = Find(key);
    return pool ? &pool->used : nullptr;
}
