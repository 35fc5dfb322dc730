#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {
class World;
}

namespace engine::ui {

// A rectangle of the immediate-mode GUI, in screen pixels of the design screen (engine::Screen)
// with the origin at the top-left and y down.
struct GuiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool Contains(Vector2 topLeftPoint) const {
        return topLeftPoint.x >= x && topLeftPoint.x < x + width && topLeftPoint.y >= y &&
               topLeftPoint.y < y + height;
    }
    bool operator==(const GuiRect&) const = default;
};

enum class GuiTextAnchor : int { UpperLeft = 0, MiddleCenter = 1 };

// How a control's text is drawn.
struct GuiStyle {
    int fontSize = 14;
    Color textColor = Color::White();
    GuiTextAnchor alignment = GuiTextAnchor::MiddleCenter;
    bool wordWrap = false;
};

enum class GuiControl : int { Label = 0, Button = 1, TextField = 2, Box = 3 };
std::string_view GuiControlName(GuiControl control);

// One control drawn by the last pass, in the order drawn (later over earlier).
struct GuiItem {
    GuiControl control = GuiControl::Label;
    GuiRect rect;
    std::string text;
    int fontSize = 0;
    Color color;  // the text's colour: the style's tinted by Gui::color
    GuiTextAnchor alignment = GuiTextAnchor::MiddleCenter;
    bool wordWrap = false;
    bool focused = false;  // a text field taking the keyboard
    std::string owner;     // path of the object whose OnGUI drew it
};

// A component that draws with the immediate-mode GUI: once a frame, after LateUpdate (the
// world's Render phase), the pass calls OnGUI of every enabled one on an active object, lowest
// guiDepth first, then in the order they were enabled. The controls are only valid inside OnGUI.
class GuiBehaviour : public Component {
public:
    virtual void OnGUI() = 0;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    int guiDepth = 0;

private:
    bool registered_ = false;
};

// The immediate-mode GUI: labels, boxes, buttons and text fields drawn over everything else.
// Each pass's controls are kept until the next pass; the render list draws them on top and
// --dump-ui lists them. A press that goes down on a button, a text field or a box of the last
// pass is the GUI's: no collider under it takes it.
//
// Button: true in the pass of the frame in which a touch that went down inside it is lifted
// inside it. Text field: a press inside gives it the keyboard (a press elsewhere takes it away);
// while it has it, typed text is appended and Backspace removes the last character. It returns
// the text as edited.
class Gui {
public:
    // Tint of the text of the controls drawn after it is set (reset to white before each OnGUI).
    static Color color;

    static void Label(const GuiRect& rect, std::string_view text, const GuiStyle& style = {});
    static void Box(const GuiRect& rect, std::string_view text = {}, const GuiStyle& style = {});
    static bool Button(const GuiRect& rect, std::string_view text, const GuiStyle& style = {});
    static std::string TextField(const GuiRect& rect, std::string_view text, const GuiStyle& style = {});

    // The controls of the last pass.
    static const std::vector<GuiItem>& Items();
    // Whether a screen point (origin bottom-left, y up, as engine::ui::Input takes touches) lies
    // on a button, a text field or a box of the last pass.
    static bool Covers(Vector2 screenPoint);
    // The topmost button or text field of the last pass whose text is `text` (a field's text
    // without its caret), or null.
    static const GuiItem* Find(std::string_view text);
    // Its centre as a screen point (origin bottom-left, y up).
    static Vector2 ScreenCenter(const GuiItem& item);

    // The pass (the Render hook calls it).
    static void RunPass();
    // Forgets the controls, the focus and the pressed point (tests).
    static void Reset();

private:
    friend class GuiBehaviour;
    static void Register(GuiBehaviour* behaviour);
    static void Unregister(GuiBehaviour* behaviour);
};

}  // namespace engine::ui
