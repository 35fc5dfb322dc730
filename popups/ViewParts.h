#pragma once

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"

// Small null-safe setters for the parts a view holds by reference.
namespace view_parts {

inline void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text) {
    if (engine::ui::Label* l = label.get()) l->SetText(text);
}

inline void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->SetActive(active);
}

// Shows or hides the object of a component part.
template <class T>
void SetActive(const engine::Ref<T>& component, bool active) {
    if (T* c = component.get()) c->gameObject()->SetActive(active);
}

}  // namespace view_parts
