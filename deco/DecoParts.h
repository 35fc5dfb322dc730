#pragma once

// Lookups of a decoration view's parts by their path under the view's root; a missing root or
// part gives nothing, so the views' set-up goes on without it.

#include <string>

#include "engine/anim/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"

namespace deco_parts {

template <class T>
T* PartOf(engine::GameObject* root, const char* path) {
    engine::GameObject* object = root ? root->Find(path) : nullptr;
    return object ? object->GetComponent<T>() : nullptr;
}

inline void SetActivePart(engine::GameObject* root, const char* path, bool active) {
    if (engine::GameObject* object = root ? root->Find(path) : nullptr) object->SetActive(active);
}

inline void SetLabelText(engine::GameObject* root, const char* path, const std::string& text) {
    if (auto* label = PartOf<engine::ui::Label>(root, path)) label->SetText(text);
}

// Every particle renderer under the object at one sorting order.
inline void SetParticleOrder(engine::GameObject* object, int order) {
    if (!object) return;
    for (auto* renderer : object->GetComponentsInChildren<engine::anim::ParticleSystemRenderer>(true))
        renderer->sortingOrder = order;
}

}  // namespace deco_parts
