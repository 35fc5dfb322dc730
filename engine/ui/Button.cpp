/*
 * Turns presses and clicks into a visible state and callbacks. State changes go through SetState,
 * which remembers the normal look before the first tint, keeps the shared list of held buttons in
 * step and then recolours the target widget. That list holds raw pointers, so a button must leave
 * it before it dies.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/scene/Trace.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

std::vector<const Button*>& HeldDownButtons() {
    static std::vector<const Button*> buttons;
    return buttons;
}

void ForgetHeldDown(const Button* button) {
    auto& held = HeldDownButtons();
    held.erase(std::remove(held.begin(), held.end(), button), held.end());
}

}  // namespace

Button::~Button() {
    ForgetHeldDown(this);
}

const std::vector<const Button*>& Button::HeldDown() {
    return HeldDownButtons();
}

Widget* Button::targetWidget() const {
    const GameObject* target = tweenTarget ? tweenTarget.get() : gameObject();
    return target ? target->GetComponent<Widget>() : nullptr;
}

void Button::Awake() {
    if (!gameObject()->GetComponent<BoxCollider>()) gameObject()->AddComponent<BoxCollider>();
}

void Button::TakeDefaults() {
    // Without a widget the flag stays false, so a later state change tries again.
    if (defaultsTaken_) return;
    const Widget* w = targetWidget();
    if (!w) return;
    defaultsTaken_ = true;
    defaultColor = w->color();
    if (auto* s = dynamic_cast<const Sprite*>(w); s && normalSprite.empty()) normalSprite = s->spriteName;
}

void Button::OnEnable() {
    if (!isEnabled_) SetState(State::Disabled);
}

void Button::OnDisable() {
    // A button disabled while held would otherwise stay in the held list and keep its pressed
    // look.
    if (state_ == State::Pressed) SetState(State::Normal);
}

void Button::SetIsEnabled(bool enabled) {
    if (enabled == isEnabled_) return;
    isEnabled_ = enabled;
    SetState(enabled ? State::Normal : State::Disabled);
}

void Button::SetState(State state) {
    if (state != State::Normal) TakeDefaults();
    // Going on would paint defaultColor, white unless set, over a widget whose own colour was
    // never read.
    if (state == state_ && state == State::Normal && !defaultsTaken_) return;  // nothing to restore
    // state_ still holds the old state here, so a repeated press does not add the button twice.
    if (state == State::Pressed && state_ != State::Pressed) HeldDownButtons().push_back(this);
    if (state != State::Pressed) ForgetHeldDown(this);
    state_ = state;
    Widget* w = targetWidget();
    if (!w) return;
    const float a = w->alpha();
    Color c = state == State::Pressed    ? pressedColor
              : state == State::Disabled ? disabledColor
                                         : defaultColor;
    c.a = a;  // fades drive the alpha; the state look only tints
    w->SetColor(c);
    if (auto* s = dynamic_cast<Sprite*>(w)) {
        const std::string& name = state == State::Pressed    ? pressedSprite
                                  : state == State::Disabled ? disabledSprite
                                                             : normalSprite;
        // An empty name falls back to the normal sprite, so going from a pressed sprite to a
        // disabled state without one does not leave the pressed sprite showing.
        if (!name.empty())
            s->spriteName = name;
        else if (!normalSprite.empty())
            s->spriteName = normalSprite;
    }
}

void Button::OnPress(bool pressed) {
    // Releases are ignored too, so letting go of a button disabled in mid-press does not lift its
    // disabled look.
    if (!isEnabled_) return;
    SetState(pressed ? State::Pressed : State::Normal);
}

void Button::OnClick() {
    Click();
}

void Button::Click() {
    if (!isEnabled_ || !isActiveAndEnabled()) return;
    Trace::Event("ui.click", {{"path", gameObject()->Path()}});
    // Callbacks may add or remove callbacks, or destroy the button: run a copy.
    const auto callbacks = onClick;
    // The button may be gone once a callback has run, so neither the loop nor anything after it
    // may touch a member.
    for (const auto& fn : callbacks)
        if (fn) fn();
}

}  // namespace engine::ui
