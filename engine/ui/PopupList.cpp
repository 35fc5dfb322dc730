#include "engine/ui/PopupList.h"

#include <algorithm>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"

namespace engine::ui {

void PopupList::Set(std::string value, bool notify) {
    if (value == value_) return;
    value_ = std::move(value);
    ShowValue();
    if (!notify) return;
    for (const auto& callback : std::vector<std::function<void()>>(onChange))
        if (callback) callback();
}

void PopupList::Clear() {
    items.clear();
    value_.clear();
    ShowValue();
}

void PopupList::OnClick() {
    if (items.empty()) return;
    const auto current = std::find(items.begin(), items.end(), value_);
    const size_t next =
        current == items.end() ? 0 : (static_cast<size_t>(current - items.begin()) + 1) % items.size();
    Set(items[next]);
}

void PopupList::ShowValue() {
    if (Label* label = gameObject()->GetComponent<Label>()) label->SetText(value_);
}

}  // namespace engine::ui
