#pragma once

// Small helpers of the shop's rows and views for widgets that a template may lack: each does
// nothing when the widget is missing.

#include <string>

#include "content/ResourceLoaderManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "ui/PopupFrame.h"

namespace shop_widgets {

// The component T on the object at `path` under `root` (null when either is missing).
template <class T>
engine::Ref<T> PartOf(engine::GameObject* root, const char* path) {
    engine::GameObject* object = root->Find(path);
    return engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

inline void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text) {
    if (engine::ui::Label* l = label.get()) l->SetText(text);
}

inline void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->SetActive(active);
}

// Shows or hides the object of a widget.
template <class T>
void SetWidgetActive(const T* widget, bool active) {
    if (widget) widget->gameObject()->SetActive(active);
}

// A skeletal animation by asset name from the content, or the popups' named placeholder when the
// content does not list it, so a view's timed steps run either way.
inline engine::GameObject* LoadSpine(const std::string& name, engine::GameObject* parent) {
    if (engine::GameObject* made = ResourceLoaderManager::GetInstance()->LoadSpineObject(name, parent))
        return made;
    const auto& load = PopupFrame::services().loadSpineObject;
    return load ? load(name, parent) : nullptr;
}

}  // namespace shop_widgets
