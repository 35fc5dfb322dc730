/*
 * Runs an immediate-mode GUI: once per Render phase RunPass calls OnGUI on the enabled behaviours,
 * and the controls they call append items to a list. All calls share one static GuiState, which
 * belongs to the current world and is started afresh when that world changes. Controls take effect
 * only inside a pass; readers such as Items, Covers and Find see the last finished pass, because
 * the new list replaces the old one at the end. Pointer input is converted to top-left pixels
 * before it is compared with control rectangles.
 */
#include "engine/ui/Gui.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/SteppedRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"

namespace engine::ui {

Color Gui::color = Color::White();

namespace {

struct GuiState {
    World* world = nullptr;
    FrameHookToken hook;
    std::vector<GuiBehaviour*> behaviours;  // in the order they were enabled
    std::vector<GuiItem> items;             // the last pass
    std::vector<GuiItem> building;          // the pass under way
    bool inPass = false;
    const GuiBehaviour* current = nullptr;
    std::string currentPath;
    int fieldOrdinal = 0;
    // The text field with the keyboard: its behaviour and its place among that one's fields.
    const GuiBehaviour* focusOwner = nullptr;
    int focusOrdinal = -1;
    bool focusClaimed = false;
    // Where the current touch went down (top-left pixels), while one is down or was lifted in
    // this frame.
    bool pressed = false;
    Vector2 pressAt;
};

GuiState& State() {
    static GuiState state;
    return state;
}

// A new world (or the old one is gone): start over and hook the current one.
void EnsureHooked() {
    GuiState& s = State();
    World* current = World::CurrentOrNull();
    // With no world there is nothing to hook, so the state is kept. Otherwise a different world or
    // a dead hook drops the behaviours, items, focus and press together.
    if (current == s.world && (!current || s.hook.live())) return;
    s = GuiState();
    s.world = current;
    if (current) s.hook.Hook(*current, FramePhase::Render, [] { Gui::RunPass(); });
}

// Input points have y growing upwards, control rectangles downwards: on a 720-pixel-high screen y
// = 700 becomes 20.
Vector2 ToTopLeft(Vector2 screenPoint) {
    return {screenPoint.x, static_cast<float>(Screen::height()) - screenPoint.y};
}

void Add(GuiControl control, const GuiRect& rect, std::string_view text, const GuiStyle& style,
         bool focused = false) {
    GuiState& s = State();
    // Outside a pass there is no list being built, so the control is dropped.
    if (!s.inPass) return;
    GuiItem item;
    item.control = control;
    item.rect = rect;
    item.text = std::string(text);
    item.fontSize = style.fontSize;
    item.color = {style.textColor.r * Gui::color.r, style.textColor.g * Gui::color.g,
                  style.textColor.b * Gui::color.b, style.textColor.a * Gui::color.a};
    item.alignment = style.alignment;
    item.wordWrap = style.wordWrap;
    item.focused = focused;
    item.owner = s.currentPath;
    s.building.push_back(std::move(item));
}

// Removes the last UTF-8 character.
void PopCharacter(std::string& text) {
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.back());
        text.pop_back();
        // Continuation bytes have the form 10xxxxxx, so popping goes on until a byte of another
        // form is gone. For C3 A9, A9 is removed and the loop continues, then C3 ends it.
        if ((c & 0xC0) != 0x80) return;
    }
}

}  // namespace

std::string_view GuiControlName(GuiControl control) {
    switch (control) {
        case GuiControl::Label:
            return "GuiLabel";
        case GuiControl::Button:
            return "GuiButton";
        case GuiControl::TextField:
            return "GuiTextField";
        case GuiControl::Box:
            return "GuiBox";
    }
    return "";
}

void GuiBehaviour::OnEnable() {
    if (registered_) return;
    Gui::Register(this);
    registered_ = true;
}

void GuiBehaviour::OnDisable() {
    if (!registered_) return;
    Gui::Unregister(this);
    registered_ = false;
}

// The list holds raw pointers, so the behaviour must leave it before it dies. registered_ makes
// this harmless if OnDisable has already run.
void GuiBehaviour::OnDestroy() {
    OnDisable();
}

void Gui::Register(GuiBehaviour* behaviour) {
    // Must come before the push: a reset for a new world would otherwise discard the behaviour
    // just added.
    EnsureHooked();
    GuiState& s = State();
    if (std::find(s.behaviours.begin(), s.behaviours.end(), behaviour) == s.behaviours.end())
        s.behaviours.push_back(behaviour);
}

void Gui::Unregister(GuiBehaviour* behaviour) {
    GuiState& s = State();
    std::erase(s.behaviours, behaviour);
    if (s.focusOwner == behaviour) s.focusOwner = nullptr;
    // If a behaviour is disabled within its own OnGUI, its remaining text fields cannot hold
    // focus, as TextField requires a non-null owner.
    if (s.current == behaviour) s.current = nullptr;
}

void Gui::Label(const GuiRect& rect, std::string_view text, const GuiStyle& style) {
    Add(GuiControl::Label, rect, text, style);
}

void Gui::Box(const GuiRect& rect, std::string_view text, const GuiStyle& style) {
    Add(GuiControl::Box, rect, text, style);
}

// True only in the frame of the release, and only if the touch both went down and came up inside
// rect. Dragging on or off the button does not count.
bool Gui::Button(const GuiRect& rect, std::string_view text, const GuiStyle& style) {
    GuiState& s = State();
    Add(GuiControl::Button, rect, text, style);
    if (!s.inPass || !s.pressed || !Input::GetPointerUp()) return false;
    return rect.Contains(s.pressAt) && rect.Contains(ToTopLeft(Input::pointerPosition()));
}

// Returns the text after this frame's input and stores it only in the drawn item, so the caller
// must pass the result back in the next pass.
std::string Gui::TextField(const GuiRect& rect, std::string_view text, const GuiStyle& style) {
    GuiState& s = State();
    std::string edited(text);
    if (!s.inPass) return edited;
    // A field is known by its call order within its behaviour. Calling an extra field before the
    // focused one moves the keyboard to a different field.
    const int ordinal = s.fieldOrdinal++;
    if (Input::GetPointerDown() && rect.Contains(s.pressAt)) {
        s.focusOwner = s.current;
        s.focusOrdinal = ordinal;
        s.focusClaimed = true;
    }
    const bool focused = s.focusOwner && s.focusOwner == s.current && s.focusOrdinal == ordinal;
    if (focused) {
        // Typed text goes at the end. Control bytes are skipped, while the unsigned comparison
        // lets UTF-8 bytes from 0x80 up through.
        for (const char c : Input::inputString())
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) edited += c;
        if (Input::GetKeyDown(Key::Backspace)) PopCharacter(edited);
    }
    Add(GuiControl::TextField, rect, edited, style, focused);
    return edited;
}

const std::vector<GuiItem>& Gui::Items() {
    EnsureHooked();
    return State().items;
}

bool Gui::Covers(Vector2 screenPoint) {
    const Vector2 p = ToTopLeft(screenPoint);
    // Labels let the pointer through; boxes, buttons and text fields block it.
    for (const GuiItem& item : Items())
        if (item.control != GuiControl::Label && item.rect.Contains(p)) return true;
    return false;
}

// Searches backwards, so of several exact matches the one added last wins. The pointer refers into
// the stored list and must not be kept past the next pass.
const GuiItem* Gui::Find(std::string_view text) {
    const auto& items = Items();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((it->control == GuiControl::Button || it->control == GuiControl::TextField) && it->text == text)
            return &*it;
    return nullptr;
}

Vector2 Gui::ScreenCenter(const GuiItem& item) {
    const float x = item.rect.x + item.rect.width * 0.5f;
    const float y = item.rect.y + item.rect.height * 0.5f;
    // Flips y back, the reverse of ToTopLeft, so the point can be compared with pointer positions.
    return {x, static_cast<float>(Screen::height()) - y};
}

void Gui::RunPass() {
    EnsureHooked();
    GuiState& s = State();
    // Recorded before any OnGUI runs, since TextField tests pressAt in this same frame.
    if (Input::GetPointerDown()) {
        s.pressed = true;
        s.pressAt = ToTopLeft(Input::pointerPosition());
    }
    // Works on a copy because OnGUI may change the list. A behaviour enabled during the pass waits
    // for the next one. Lower guiDepth runs first, and equal depths keep the order of enabling.
    std::vector<GuiBehaviour*> order = s.behaviours;
    std::stable_sort(order.begin(), order.end(),
                     [](const GuiBehaviour* a, const GuiBehaviour* b) { return a->guiDepth < b->guiDepth; });
    s.building.clear();
    s.inPass = true;
    s.focusClaimed = false;
    for (GuiBehaviour* behaviour : order) {
        // One OnGUI may disable another.
        if (std::find(s.behaviours.begin(), s.behaviours.end(), behaviour) == s.behaviours.end()) continue;
        if (!behaviour->isActiveAndEnabled()) continue;
        s.current = behaviour;
        s.currentPath = behaviour->gameObject() ? behaviour->gameObject()->Path() : std::string();
        s.fieldOrdinal = 0;
        // Reset for each behaviour so that a tint set in one OnGUI does not colour the next.
        color = Color::White();
        behaviour->OnGUI();
    }
    s.inPass = false;
    s.current = nullptr;
    color = Color::White();
    // A press that went down outside every text field takes the keyboard away.
    if (Input::GetPointerDown() && !s.focusClaimed) s.focusOwner = nullptr;
    // Cleared only after the controls have run, because Button still needs the press in the frame
    // of the release.
    if (Input::GetPointerUp() && !Input::isTouching()) s.pressed = false;
    s.items = std::move(s.building);
    s.building.clear();
}

// Forgets items, focus and press. Behaviours and hook survive only while the hook is live and its
// world is still current.
void Gui::Reset() {
    GuiState& s = State();
    const std::vector<GuiBehaviour*> behaviours = std::move(s.behaviours);
    World* world = s.world;
    const bool live = s.hook.live();
    GuiState fresh;
    if (world && live && world == World::CurrentOrNull()) {
        // Keep the hook and the enabled behaviours of the current world.
        fresh.hook = s.hook;
        fresh.world = world;
        fresh.behaviours = behaviours;
    }
    s = std::move(fresh);
}

}  // namespace engine::ui
