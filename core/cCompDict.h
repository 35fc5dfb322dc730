#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/scene/GameObject.h"

// Indexes the components of type T under a scene object (itself and all descendants, inactive
// ones included) by the name of the object that carries each. When two carriers share a name,
// the later one in depth-first order wins. Filled once, at construction.
template <class T>
class cCompDict {
public:
    explicit cCompDict(const engine::GameObject* target) {
        if (!target) return;
        for (T* component : target->GetComponentsInChildren<T>(true))
            dictionary[component->gameObject()->name()] = engine::Ref<T>(component);
    }

    // The component stored under name, or null when the name is not in the map (or it died).
    T* operator[](std::string_view name) const {
        auto it = dictionary.find(std::string(name));
        return it == dictionary.end() ? nullptr : it->second.get();
    }

    size_t size() const { return dictionary.size(); }

    std::unordered_map<std::string, engine::Ref<T>> dictionary;
};
