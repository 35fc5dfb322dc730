#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputReceiver.h"

namespace engine::ui {

class Widget;

// A clickable object. Clicking runs every onClick callback in order and adds the trace event
// "ui.click" with the object's path. Colours (and sprite names, when set) of the target widget
// show the state: normal, pressed, disabled. A disabled button keeps its collider (so a tap on
// it does not fall through to what lies below) but does not click. When the object has no
// BoxCollider, one is added on Awake. A button held down whose template has no pressed sprite is
// drawn pressed by the window too: a little lower, its caption and icon a little darker.
class Button : public CloneableComponent<Button>, public InputReceiver {
public:
    enum class State : int { Normal = 0, Pressed = 1, Disabled = 2 };

    std::vector<std::function<void()>> onClick;
    // The object whose widget shows the state; the button's own object when null.
    Ref<GameObject> tweenTarget;
    // The normal look: taken from the target widget the first time the button leaves its
    // normal state, unless set before (SetDefaultColor).
    Color defaultColor = Color::White();
    Color pressedColor{0.72f, 0.72f, 0.72f, 1.0f};
    Color disabledColor{0.5f, 0.5f, 0.5f, 1.0f};
    // Sprite names per state; empty ones leave the sprite as it is.
    std::string normalSprite;
    std::string pressedSprite;
    std::string disabledSprite;

    ~Button() override;

    // The buttons held down now (most often none): the window draws them pressed (RenderList).
    static const std::vector<const Button*>& HeldDown();

    void AddOnClick(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    void SetDefaultColor(Color color) {
        defaultColor = color;
        defaultsTaken_ = true;
    }
    bool isEnabled() const { return isEnabled_; }
    void SetIsEnabled(bool enabled);
    State state() const { return state_; }
    // Clicks from code, as a tap would (nothing when disabled or inactive).
    void Click();

    // The widget that shows the state, or null.
    Widget* targetWidget() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPress(bool pressed) override;
    void OnClick() override;
    void RemapReferences(const CloneMap& map) override { tweenTarget = map.Remap(tweenTarget); }

private:
    void SetState(State state);
    void TakeDefaults();

    bool isEnabled_ = true;
    State state_ = State::Normal;
    bool defaultsTaken_ = false;
};

}  // namespace engine::ui
