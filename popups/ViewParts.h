#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "ui/LanguageManager.h"
#include "ui/ScrollLists.h"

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

// The component of a type on the object at a path under root (the object itself for
// GameObject); empty when either is missing.
template <class T>
engine::Ref<T> Find(engine::GameObject* root, std::string_view path) {
    engine::GameObject* object = root ? root->Find(path) : nullptr;
    if constexpr (std::is_same_v<T, engine::GameObject>)
        return engine::Ref<T>(object);
    else
        return engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

// Empties a vertical wrapping list and puts its scroll view back at (0, y), keeping z, with no
// clip offset and no motion.
inline void ResetList(UIWrapContentEx& list, engine::ui::ScrollView& scroll, float y) {
    while (list.gameObject()->childCount() > 0)
        engine::DestroyImmediate(list.gameObject()->GetChild(0));
    const engine::Vector3 at = scroll.gameObject()->localPosition();
    scroll.gameObject()->SetLocalPosition(engine::Vector3(0.0f, y, at.z));
    if (engine::ui::Panel* panel = scroll.panel()) panel->clipOffset = {0.0f, 0.0f};
    scroll.DisableSpring();
}

// Makes count rows from the template under the list, named 0 upward and rowHeight apart
// downward, each active with a Row component set up and its labels in the language's fonts.
template <class Row>
void MakeRows(UIWrapContentEx& list, const engine::GameObject& prefab, int count, int rowHeight) {
    for (int i = 0; i < count; ++i) {
        engine::GameObject* row = engine::Instantiate(prefab, list.gameObject());
        row->SetName(std::to_string(i));
        row->SetLocalPosition(engine::Vector3(0.0f, -static_cast<float>(i * rowHeight), 0.0f));
        row->SetActive(true);
        row->AddComponent<Row>()->AutoSetting();
        LanguageManager::SetListItemLocallize(row);
    }
}

// The row components under a list, in child order.
template <class Row>
std::vector<Row*> ListRows(const UIWrapContentEx* list) {
    std::vector<Row*> rows;
    if (list)
        for (size_t i = 0; i < list->gameObject()->childCount(); ++i)
            if (auto* row = list->gameObject()->GetChild(i)->GetComponent<Row>()) rows.push_back(row);
    return rows;
}

}  // namespace view_parts
