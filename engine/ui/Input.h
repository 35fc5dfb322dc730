#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SteppedRegistry.h"

namespace engine {
class World;
}

namespace engine::ui {

class BoxCollider;

// Escape is the back key; A is a developer key; the others are read by the developer overlays
// and by text fields.
enum class Key : int {
    Escape = 0,
    A = 1,
    Plus = 2,
    Minus = 3,
    KeypadPlus = 4,
    KeypadMinus = 5,
    KeypadEnter = 6,
    KeypadDivide = 7,
    KeypadMultiply = 8,
    Keypad4 = 9,
    Keypad6 = 10,
    Return = 11,
    Backspace = 12,
    F1 = 13,
};
// The key of a name as press scripts write it ("KeypadEnter", "Plus", ...; the enum's member
// names); nullopt for any other text.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

// Touch and key input, one service per world (it resets itself when the current world changes;
// tests may also Reset it). Touches are queued in screen pixels (Screen; origin bottom-left,
// y up) and dispatched in the world's PreUpdate phase, one queued step per frame at most for a
// Tap, otherwise all queued events in order.
//
// Hit rule: among active, enabled colliders whose object is active and whose point lies inside
// the clip regions of its clipping panels, the top one is the one drawn last: highest sorting
// layer, then sorting order, then panel depth, then widget depth, then later in the hierarchy
// (depth-first order) - the same order as DrawList. A collider hit swallows the touch whether
// or not anything on its object listens.
//
// Dispatch: a press sends OnPress(true) to the InputReceivers on the hit object (and on
// ancestors that ReceivesChildDrags); moves send OnDrag(delta in UI units) to the same; the
// release sends OnPress(false) to them and OnClick to the hit object's receivers when the touch
// is lifted over the same collider and was not dragged farther than dragThreshold while an
// ancestor (a scroll view) was taking the drag. The touch stays the pressed collider's when a view
// opened over it meanwhile: lifted within dragThreshold of where it went down, with the collider
// still under it, it clicks it all the same.
class Input {
public:
    static Input& Instance();
    // Forgets every touch, key and hook (tests).
    static void Reset();

    // Touches (screen pixels), dispatched at the next PreUpdate.
    static void Press(Vector2 screenPos);
    static void Move(Vector2 screenPos);
    static void Release(Vector2 screenPos);
    // A press dispatched in the next frame and a release in the frame after.
    static void Tap(Vector2 screenPos);
    // Press, move in steps, release, one step per frame.
    static void Drag(Vector2 from, Vector2 to, int steps = 4);

    // Keys: PressBackKey makes GetKeyUp(Key::Escape) true during the next frame only. PressKey
    // is a whole stroke: during the next frame the key reads as gone down, held and released.
    // KeyDown and KeyUp are the halves, as a keyboard gives them (a key held down repeats
    // KeyDown); between them GetKey reads true.
    static void PressBackKey();
    static void PressKey(Key key);
    static void KeyDown(Key key);
    static void KeyUp(Key key);
    static bool GetKeyUp(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    // Typed text (UTF-8), handed to the frame after it was typed: inputString() is what was typed
    // for this frame, empty when nothing was.
    static void TypeText(std::string_view utf8);
    static const std::string& inputString() { return Instance().inputString_; }

    // Hit testing, usable at any time: the top collider at a screen / UI point, or null.
    static BoxCollider* Raycast(Vector2 screenPos);
    static BoxCollider* RaycastUi(Vector2 uiPoint);
    // Every collider under a UI point, top first.
    static std::vector<BoxCollider*> RaycastAll(Vector2 uiPoint);

    // The screen point of a widget's (or collider's) centre; the object's position otherwise.
    static Vector2 ScreenPositionOf(const GameObject* object);

    // The object the current touch went down on, or null.
    static GameObject* pressedObject();
    static bool isTouching();
    // Where the current (or last) touch is, in screen pixels.
    Vector2 touchScreenPosition() const { return lastScreen_; }

    // The pointer as a frame sees it (for input read every frame, like a map's drag): a press
    // or a release dispatched in this frame, whether a touch is down, and where it is (screen
    // pixels). A press and a release may both fall in one frame.
    static bool GetPointerDown() { return Instance().pointerDown_; }
    static bool GetPointerUp() { return Instance().pointerUp_; }
    static Vector2 pointerPosition() { return Instance().lastScreen_; }

    // Colliders on objects of these layers (bits 0 to 31) are left out of the hit test: scenery
    // that tests its own colliders (the world map) takes no touch from the UI.
    static void SetSkippedLayers(uint32_t mask) { Instance().skippedLayers_ = mask; }
    static uint32_t skippedLayers() { return Instance().skippedLayers_; }

    // Processes queued events now (the PreUpdate hook calls it).
    static void Dispatch();

    // Drag distance (UI units) past which a touch that a scroll view is taking no longer clicks.
    float dragThreshold = 10.0f;

private:
    enum class EventType : int { Press, Move, Release, FrameBreak };
    struct TouchEvent {
        EventType type;
        Vector2 pos;
    };

    void EnsureHooked();
    void HandlePress(Vector2 ui);
    void HandleMove(Vector2 ui);
    void HandleRelease(Vector2 ui);

    World* world_ = nullptr;
    FrameHookToken hookToken_;
    uint64_t hookId_ = 0;
    std::deque<TouchEvent> queue_;
    std::vector<Key> pendingKeys_;
    std::vector<Key> keysUp_;
    std::vector<Key> pendingDown_;
    std::vector<Key> keysDown_;
    std::vector<Key> held_;
    std::string pendingText_;
    std::string inputString_;
    // The current press went down on a control of the immediate-mode GUI: no collider takes it.
    bool pressOnGui_ = false;
    bool touching_ = false;
    bool pointerDown_ = false;
    bool pointerUp_ = false;
    uint32_t skippedLayers_ = 0;
    Vector2 lastUi_;
    Vector2 lastScreen_;
    Vector2 pressUi_;
    float dragDistance_ = 0.0f;
    bool dragTaken_ = false;
    Ref<BoxCollider> pressedCollider_;
    std::vector<Ref<Component>> pressReceivers_;
};

}  // namespace engine::ui
