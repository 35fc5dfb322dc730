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

bool GameObjectPool::RegisterObject(const std::string& objPoolType, const Maker& maker, int uiSize) {
    auto pool = _dicPool.find(objPoolType);
    if (pool == _dicPool.end()) {
        Stack stack;
        for (int i = 0; i < uiSize; ++i) {
            GameObject* made = maker ? maker(objPoolType) : nullptr;
            if (!made) return false;
            stack.emplace_back(made);
            made->SetName(objPoolType + "_" + std::to_string(stack.size()));
        }
        _dicPool[objPoolType] = std::move(stack);
        _dicUsedList.try_emplace(objPoolType, UsedSet::allocator_type(&usedNodes_));
        makers_[objPoolType] = maker;
        order_.push_back(objPoolType);
        return true;
    }
    Stack& stack = pool->second;
    for (int i = 0; i < uiSize && static_cast<int>(stack.size()) < uiSize; ++i) {
        GameObject* made = maker ? maker(objPoolType) : nullptr;
        if (!made) return false;
        stack.emplace_back(made);
        made->SetName(objPoolType + "_" + std::to_string(stack.size()));
    }
    return true;
}

GameObject* GameObjectPool::GetObject(const std::string& objPoolType) {
    auto pool = _dicPool.find(objPoolType);
    if (pool == _dicPool.end()) return nullptr;
    Stack& stack = pool->second;
    GameObject* object = nullptr;
    if (stack.empty()) {
        auto maker = makers_.find(objPoolType);
        if (maker == makers_.end() || !maker->second) return nullptr;
        object = maker->second(objPoolType);
        if (!object) return nullptr;
    } else {
        Ref<GameObject> popped;
        do {
            popped = stack.back();
            stack.pop_back();
        } while (!popped && !stack.empty());
        object = popped.get();
        if (!object) return nullptr;
    }
    auto used = _dicUsedList.find(objPoolType);
    if (used == _dicUsedList.end()) return nullptr;
    used->second[object->LifeToken().get()] = Ref<GameObject>(object);
    return object;
}

bool GameObjectPool::ReturnObject(const std::string& objPoolType, GameObject* obj) {
    const Ref<GameObject> ref(obj);
    if (ref) obj->SetActive(false);
    if (!ref) return false;
    auto used = _dicUsedList.find(objPoolType);
    if (used == _dicUsedList.end()) return false;
    used->second.erase(obj->LifeToken().get());
    auto pool = _dicPool.find(objPoolType);
    if (pool == _dicPool.end()) return false;
    pool->second.push_back(ref);
    return true;
}

bool GameObjectPool::DeregisterObject(const std::string& objPoolType, bool isDestroy) {
    if (auto used = _dicUsedList.find(objPoolType); used != _dicUsedList.end()) {
        if (isDestroy) DestroyAll(used->second);
        _dicUsedList.erase(used);
    }
    if (auto pool = _dicPool.find(objPoolType); pool != _dicPool.end()) {
        if (isDestroy) DestroyAll(pool->second);
        _dicPool.erase(pool);
    }
    std::erase(order_, objPoolType);
    return makers_.erase(objPoolType) > 0;
}

void GameObjectPool::AllDeregisterObject() {
    for (auto& [key, used] : _dicUsedList)
        DestroyAll(used);
    for (auto& [key, stack] : _dicPool)
        DestroyAll(stack);
    _dicUsedList.clear();
    _dicPool.clear();
    makers_.clear();
    order_.clear();
}

int GameObjectPool::GetUserCount(const std::string& objPoolType) const {
    auto used = _dicUsedList.find(objPoolType);
    return used == _dicUsedList.end() ? 0 : static_cast<int>(used->second.size());
}

int GameObjectPool::GetWaitingCount(const std::string& typType) const {
    auto pool = _dicPool.find(typType);
    return pool == _dicPool.end() ? 0 : static_cast<int>(pool->second.size());
}

std::vector<std::string> GameObjectPool::GetPoolTypes() const {
    std::vector<std::string> keys;
    for (const auto& key : order_)
        if (_dicPool.count(key)) keys.push_back(key);
    return keys;
}

const GameObjectPool::Stack* GameObjectPool::GetWaitingPool(const std::string& key) const {
    auto pool = _dicPool.find(key);
    return pool == _dicPool.end() ? nullptr : &pool->second;
}

const GameObjectPool::UsedSet* GameObjectPool::GetUsedList(const std::string& key) const {
    auto used = _dicUsedList.find(key);
    return used == _dicUsedList.end() ? nullptr : &used->second;
}
