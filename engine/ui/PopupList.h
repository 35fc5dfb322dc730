#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/InputReceiver.h"

namespace engine::ui {

// A drop-down list of texts with one chosen value. A click on it (its object needs a collider)
// chooses the item after the current one, wrapping round; a label on the same object shows the
// value. Choosing a value, by a click or by Set, runs the change callbacks when it changes.
class PopupList : public CloneableComponent<PopupList>, public InputReceiver {
public:
    std::vector<std::string> items;
    std::vector<std::function<void()>> onChange;

    const std::string& value() const { return value_; }
    void Set(std::string value, bool notify = true);
    void AddItem(std::string item) { items.push_back(std::move(item)); }
    // No items and no value (no callback runs).
    void Clear();
    void OnClick() override;

private:
    void ShowValue();
    std::string value_;
};

}  // namespace engine::ui
