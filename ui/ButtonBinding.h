#pragma once

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"

// Binds the button at `path` under a view's object to one of the view's operations: the
// button's click list is replaced, and a click after the view is gone does nothing. The button,
// or null when there is none at that path.
template <class View>
engine::ui::Button* BindButton(View* view, const std::string& path, void (View::*handler)()) {
    engine::GameObject* object = view->gameObject()->Find(path);
    auto* button = object ? object->GetComponent<engine::ui::Button>() : nullptr;
    if (!button) return nullptr;
    const engine::Ref<View> self(view);
    button->onClick.clear();
    button->AddOnClick([self, handler] {
        if (View* target = self.get()) (target->*handler)();
    });
    return button;
}
