/*
 * Switches toggles and keeps those that share a non-zero group exclusive. Enabling enters a toggle
 * once in a static list. Set walks that list to turn the others off before it runs its own
 * callbacks, and GetActiveToggle searches it.
 */
#include "engine/ui/Toggle.h"

#include <vector>

#include "engine/scene/World.h"

namespace engine::ui {

namespace {

// Toggles that belong to a group, in the order they were first enabled.
std::vector<Ref<Toggle>>& Grouped() {
    static std::vector<Ref<Toggle>> toggles;
    return toggles;
}

}  // namespace

void Toggle::OnEnable() {
    auto& list = Grouped();
    std::erase_if(list, [](const Ref<Toggle>& t) { return !t; });
    bool known = false;
    for (const auto& t : list)
        known = known || t.get() == this;
    if (!known) list.emplace_back(this);
    if (activeObject) activeObject->SetActive(value_);
}

Toggle* Toggle::GetActiveToggle(int group) {
    if (group == 0) return nullptr;
    for (const auto& t : Grouped())
        if (t && t->group == group && t->value_) return t.get();
    return nullptr;
}

void Toggle::Set(bool value, bool notify) {
    if (value == value_) return;
    value_ = value;
    if (value && group != 0) {
        // Walks a copy, since a callback run by the nested Set may enable a toggle and grow the
        // list. The nested call passes false and so goes no further into the group.
        for (const auto& t : std::vector<Ref<Toggle>>(Grouped()))
            if (t && t.get() != this && t->group == group && t->value_) t->Set(false, notify);
    }
    if (activeObject) activeObject->SetActive(value);
    if (notify) {
        const auto callbacks = onChange;
        for (const auto& fn : callbacks)
            if (fn) fn(value);
    }
}

void Toggle::OnClick() {
    if (!isActiveAndEnabled()) return;
    if (group != 0 && value_ && !optionCanBeNone) return;
    Set(!value_);
}

}  // namespace engine::ui
