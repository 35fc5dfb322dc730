#pragma once

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"

// Button clicks bound to a view's operations. The view is held by a weak handle, so a click
// after the view is gone does nothing.

// Adds a click to the button that runs the operation (nothing without a button).
template <class View>
void AddButtonAction(engine::ui::Button* button, View* view, void (View::*handler)()) {
    if (!button || !handler) return;
    const engine::Ref<View> self(view);
    button->AddOnClick([self, handler] {
        if (View* target = self.get()) (target->*handler)();
    });
}

// Replaces the button's clicks with the operation (with no operation the button clicks nothing).
template <class View>
void SetButtonAction(engine::ui::Button* button, View* view, void (View::*handler)()) {
    if (!button) return;
    button->onClick.clear();
    AddButtonAction(button, view, handler);
}

// Replaces the clicks of the button at `path` under the view's object with the operation. The
// button, or null when there is none at that path.
template <class View>
engine::ui::Button* BindButton(View* view, const std::string& path, void (View::*handler)()) {
    engine::GameObject* object = view->gameObject()->Find(path);
    auto* button = object ? object->GetComponent<engine::ui::Button>() : nullptr;
    SetButtonAction(button, view, handler);
    return button;
}
