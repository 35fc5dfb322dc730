/*
 * Opens, fills and closes a drop-down's list, and keeps its value and label in step. Open builds a
 * child object with its own panel and one clickable row per item; a row's click goes to Choose,
 * which closes the list and passes the item's text to Set. The list_ reference is the whole open
 * state: Close clears it and isOpen reads it.
 */
#include "engine/ui/PopupList.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

// One row of an open list: a click chooses its item.
class PopupListRow : public CloneableComponent<PopupListRow>, public InputReceiver {
public:
    Ref<PopupList> owner;
    size_t index = 0;
    void OnClick() override {
        if (PopupList* list = owner.get()) list->Choose(index);
    }
};

// Row names become parts of object paths, so a text with a space or '/' is replaced by its index:
// "Full HD" at place 2 gives "Item2".
bool IsPlainName(const std::string& text) {
    if (text.empty()) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        // The cast matters because isalnum is undefined for negative char values, which non-ASCII
        // bytes can be.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

}  // namespace

void PopupList::Set(std::string value, bool notify) {
    if (value == value_) return;
    value_ = std::move(value);
    ShowValue();
    if (!notify) return;
    // Runs over a copy, so a callback may add to or clear onChange without breaking the loop. The
    // value and label are already updated by then.
    for (const auto& callback : std::vector<std::function<void()>>(onChange))
        if (callback) callback();
}

void PopupList::Clear() {
    Close();
    items.clear();
    value_.clear();
    ShowValue();
}

void PopupList::OnClick() {
    if (isOpen()) {
        Close();
        return;
    }
    if (!items.empty()) Open();
}

void PopupList::Open() {
    // Drops a list that is still open, so rows always reflect the current items and two lists
    // never coexist.
    Close();
    const Widget* face = gameObject()->GetComponent<Widget>();
    const int width = face ? std::max(1, face->width()) : 200;
    const int height = face ? std::max(1, face->height()) : 50;
    const int fontSize = [&] {
        if (const Label* label = gameObject()->GetComponent<Label>()) return label->fontSize();
        // Without a label the text is half the row height but at least 12: height 50 gives 25,
        // height 20 gives 12.
        return std::max(12, height / 2);
    }();
    GameObject* list = GameObject::Create("List", gameObject());
    Panel* panel = list->AddComponent<Panel>();
    panel->depth = listDepth;
    // In the drop-down's own sorting layer and order, so the depth puts it on top.
    for (GameObject* o = gameObject(); o; o = o->parent())
        if (const Panel* above = o->GetComponent<Panel>(); above && above != panel) {
            panel->sortingLayerName = above->sortingLayerName;
            panel->sortingOrder = above->sortingOrder;
            break;
        }
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string name = IsPlainName(items[i]) ? items[i] : "Item" + std::to_string(i);
        GameObject* row = GameObject::Create(name, list);
        // Row i hangs i + 1 heights below the drop-down: at height 50 the first two rows sit at
        // -50 and -100.
        row->SetLocalPosition({0.0f, -static_cast<float>(height) * static_cast<float>(i + 1), 0.0f});
        auto* back = row->AddComponent<Sprite>();
        back->SetSpriteName(items[i] == value_ ? "ListItemChosen" : "ListItem");
        back->SetDimensions(width, height);
        back->depth = 1;
        GameObject* text = GameObject::Create("Label", row);
        auto* label = text->AddComponent<Label>();
        label->SetDimensions(width, height);
        label->SetFontSize(fontSize);
        label->SetText(items[i]);
        label->depth = 2;
        row->AddComponent<BoxCollider>();
        auto* receiver = row->AddComponent<PopupListRow>();
        receiver->owner = Ref<PopupList>(this);
        receiver->index = i;
    }
    list_ = Ref<GameObject>(list);
}

void PopupList::Close() {
    if (GameObject* list = list_.get()) Destroy(list);
    list_ = {};
}

void PopupList::Choose(size_t index) {
    // Closes before Set, so change callbacks find the list closed and may open it again. An index
    // past the end just closes the list.
    Close();
    if (index < items.size()) Set(items[index]);
}

void PopupList::ShowValue() {
    if (Label* label = gameObject()->GetComponent<Label>()) label->SetText(value_);
}

}  // namespace engine::ui
