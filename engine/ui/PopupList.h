#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputReceiver.h"

namespace engine::ui {

// A drop-down list of texts with one chosen value. A click on it (its object needs a collider)
// opens its list below it: one row per item ("List/<item>", or "List/Item<i>" for an item that
// is no plain name), drawn over the panel's other widgets; a click on a row chooses that item
// and closes the list, a click on the drop-down again closes it. A label on the same object shows
// the value. Choosing a value, by a row or by Set, runs the change callbacks when it changes.
class PopupList : public CloneableComponent<PopupList>, public InputReceiver {
public:
    std::vector<std::string> items;
    std::vector<std::function<void()>> onChange;
    // Panel depth of the open list (over the drop-down's own panel).
    int listDepth = 1000;

    const std::string& value() const { return value_; }
    void Set(std::string value, bool notify = true);
    void AddItem(std::string item) { items.push_back(std::move(item)); }
    // No items and no value (no callback runs); an open list closes.
    void Clear();
    void OnClick() override;

    bool isOpen() const { return list_.get() != nullptr; }
    void Open();
    void Close();
    // Chooses the item at a place of the list and closes it (what a row's click does).
    void Choose(size_t index);
    void OnDisable() override { Close(); }

private:
    void ShowValue();
    std::string value_;
    Ref<GameObject> list_;
};

}  // namespace engine::ui
