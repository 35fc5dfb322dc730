/*
 * Sets a two-layer label as one: each call first looks up the layers it still lacks, then passes
 * the text or the language settings to them.
 */
#include "ui/TweLabel.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "ui/LocalizedString.h"
#include "ui/UILanguageUtil.h"

namespace {

engine::ui::Label* ChildLabel(engine::GameObject* object, const char* name) {
    engine::GameObject* child = object ? object->Find(name) : nullptr;
    return child ? child->GetComponent<engine::ui::Label>() : nullptr;
}

}  // namespace

void TweLabel::TakeLayers() {
    // Only an empty reference is looked up, so a layer assigned beforehand stays, and one added
    // later is found by the next call.
    if (!_lblTop) _lblTop = engine::Ref<engine::ui::Label>(ChildLabel(gameObject(), "lblTop"));
    if (!_lblShadow) _lblShadow = engine::Ref<engine::ui::Label>(ChildLabel(gameObject(), "lblShadow"));
}

void TweLabel::SetString(const std::string& text) {
    TakeLayers();
    engine::ui::Label* top = _lblTop.get();
    engine::ui::Label* shadow = _lblShadow.get();
    if (top && shadow) {
        top->SetText(text);
        shadow->SetText(text);
    } else if (!top && !shadow) {
        // SetText is the label's own and SetString the layered one; calling SetText directly
        // leaves the layers alone.
        SetText(text);
    }
}

void TweLabel::SetLocalizedString(int textId) {
    SetString(LocalizedString::GetString(std::to_string(textId)));
}

void TweLabel::UtilSetting() {
    TakeLayers();
    for (engine::ui::Label* layer : {_lblTop.get(), _lblShadow.get()}) {
        if (!layer) continue;
        // A layer without a UILanguageUtil keeps its look.
        if (auto* util = layer->gameObject()->GetComponent<UILanguageUtil>()) util->SetLabelSetting();
    }
}
