/*
 * Collects touches, keys and typed text as they come in and turns them, once a frame, into
 * readable state and into OnPress, OnDrag and OnClick calls. The touch functions only append to a
 * queue; Dispatch, hooked to the world's PreUpdate phase, drains it up to the next FrameBreak and
 * passes each event to HandlePress, HandleMove or HandleRelease. Those three share the pressed
 * collider and its receiver list, filled by a press and emptied by the release. Hit tests go
 * through HitsAt, which walks the UI tree anew on each call. The state sits in one instance,
 * reached through Instance(), which starts over when the current world changes.
 */
#include "engine/ui/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Gui.h"
#include "engine/ui/InputReceiver.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiWalk.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

struct Hit {
    BoxCollider* collider;
    DrawKey key;
};

// Whether a point lies inside the clip regions of the panels above an object.
bool InsideClip(const Panel* panel, Vector2 point) {
    // The nearest clipping panel settles it: only its worldClipRect is tested here, and the loop
    // goes no further up.
    for (const Panel* p = panel; p; p = p->parentPanel())
        if (p->hasClipping()) return p->worldClipRect().Contains(point);
    return true;
}

// With all set, returns every hit, topmost first; otherwise at most one, the topmost, tracked
// during the walk without a sort.
std::vector<Hit> HitsAt(Vector2 ui, bool all) {
    std::vector<Hit> hits;
    World* world = World::CurrentOrNull();
    if (!world) return hits;
    Hit best{nullptr, {}};
    auto visit = [&](GameObject* object, Panel* panel, int64_t index, const NodeTransform& transform) {
        for (const auto& c : object->components()) {
            auto* collider = ExactCast<BoxCollider>(c.get());
            if (!collider || !collider->enabled()) continue;
            // Masking with 31 keeps the shift within 32 bits, so layer 33 is tested against bit 1.
            if (Input::skippedLayers() & (1u << (static_cast<uint32_t>(object->layer()) & 31u))) continue;
            if (!collider->localRect().Contains(transform.InverseTransformPoint(Vector3(ui)).xy())) continue;
            if (!InsideClip(panel, ui)) continue;
            const Hit hit{collider, DrawList::KeyFor(panel, collider->hitDepth(), index)};
            if (all)
                hits.push_back(hit);
            else if (!best.collider || !DrawOrderLess(hit.key, best.key))
                best = hit;
        }
    };
    // Declared outside the loops so that the numbering carries on from root to root and from the
    // persistent scene into the active one; later objects win when layers and depths tie.
    int64_t index = 0;
    for (Scene* scene : {&world->persistentScene(), &world->activeScene()})
        for (const auto& root : scene->roots())
            WalkUiTree(root.get(), nullptr, NodeTransform::Of(root.get()), index, visit);
    if (all)
        std::stable_sort(hits.begin(), hits.end(),
                         [](const Hit& a, const Hit& b) { return DrawOrderLess(b.key, a.key); });
    else if (best.collider)
        hits.push_back(best);
    return hits;
}

// Receivers on an object's components that are enabled.
void ReceiversOn(GameObject* object, bool childDragsOnly, std::vector<Ref<Component>>& out) {
    // Disabled receivers are gathered too; Live tests that before each call, so one enabled during
    // the touch begins to be notified.
    for (const auto& c : object->components()) {
        auto* r = dynamic_cast<InputReceiver*>(c.get());
        if (!r || (childDragsOnly && !r->ReceivesChildDrags())) continue;
        out.emplace_back(c.get());
    }
}

// Whether a collider is among those under a UI point, whatever lies above it.
bool StillUnder(const BoxCollider* collider, Vector2 ui) {
    for (const Hit& hit : HitsAt(ui, true))
        if (hit.collider == collider) return true;
    return false;
}

// Asked just before each callback, because an earlier callback may have disabled or destroyed a
// receiver further down the list.
InputReceiver* Live(const Ref<Component>& ref) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) return nullptr;
    return dynamic_cast<InputReceiver*>(c);
}

}  // namespace

Input& Input::Instance() {
    static Input input;
    input.EnsureHooked();
    return input;
}

void Input::EnsureHooked() {
    World* current = World::CurrentOrNull();
    // An equal pointer is not enough: a new world can sit at the address of a destroyed one, so
    // the hook must also still be live.
    if (current == world_ && (!current || hookToken_.live())) return;
    // A new world (or the old one is gone): start over.
    const float threshold = dragThreshold;
    if (world_ && world_ == current && hookToken_.live()) world_->RemoveFrameHook(hookId_);
    *this = Input();
    // The one setting that survives the restart; queued events, held keys, the touch and the
    // skipped layers return to their defaults.
    dragThreshold = threshold;
    world_ = current;
    if (!current) return;
    hookId_ = hookToken_.Hook(*current, FramePhase::PreUpdate, [] { Input::Dispatch(); });
}

void Input::Reset() {
    Input& in = Instance();
    // Unhooked first, since the assignment below wipes hookId_. It also leaves world_ null, so the
    // next Instance() call hooks the current world again.
    if (in.world_ && in.hookToken_.live()) in.world_->RemoveFrameHook(in.hookId_);
    const float threshold = in.dragThreshold;
    in = Input();
    in.dragThreshold = threshold;
}

void Input::Press(Vector2 screenPos) {
    Instance().queue_.push_back({EventType::Press, screenPos});
}

void Input::Move(Vector2 screenPos) {
    Instance().queue_.push_back({EventType::Move, screenPos});
}

void Input::Release(Vector2 screenPos) {
    Instance().queue_.push_back({EventType::Release, screenPos});
}

void Input::Tap(Vector2 screenPos) {
    auto& q = Instance().queue_;
    q.push_back({EventType::Press, screenPos});
    // Dispatch stops here, so the release waits for the next frame. The break after the release
    // does the same for whatever is queued next: two taps in a row take four frames.
    q.push_back({EventType::FrameBreak, {}});
    q.push_back({EventType::Release, screenPos});
    q.push_back({EventType::FrameBreak, {}});
}

void Input::Drag(Vector2 from, Vector2 to, int steps) {
    steps = std::max(1, steps);
    auto& q = Instance().queue_;
    q.push_back({EventType::Press, from});
    q.push_back({EventType::FrameBreak, {}});
    for (int i = 1; i <= steps; ++i) {
        // From x 0 to 100 in 4 steps the moves land on 25, 50, 75 and 100; with the press and the
        // release that takes six frames.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        q.push_back({EventType::Move, from + (to - from) * t});
        q.push_back({EventType::FrameBreak, {}});
    }
    q.push_back({EventType::Release, to});
    q.push_back({EventType::FrameBreak, {}});
}

void Input::PressBackKey() {
    PressKey(Key::Escape);
}

void Input::PressKey(Key key) {
    Instance().pendingDown_.push_back(key);
    Instance().pendingKeys_.push_back(key);
}

void Input::KeyDown(Key key) {
    Input& in = Instance();
    in.pendingDown_.push_back(key);
    // A repeated KeyDown makes GetKeyDown true again, but the key enters held_ only once.
    if (std::find(in.held_.begin(), in.held_.end(), key) == in.held_.end()) in.held_.push_back(key);
}

void Input::KeyUp(Key key) {
    Input& in = Instance();
    in.pendingKeys_.push_back(key);
    in.held_.erase(std::remove(in.held_.begin(), in.held_.end(), key), in.held_.end());
}

bool Input::GetKeyUp(Key key) {
    const auto& keys = Instance().keysUp_;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool Input::GetKeyDown(Key key) {
    const auto& keys = Instance().keysDown_;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool Input::GetKey(Key key) {
    const Input& in = Instance();
    // A key pressed and let go before the same Dispatch has already left held_; keysDown_ still
    // reports it for that frame.
    return GetKeyDown(key) || std::find(in.held_.begin(), in.held_.end(), key) != in.held_.end();
}

void Input::TypeText(std::string_view utf8) {
    Instance().pendingText_ += utf8;
}

namespace {

// Must stay in the order of the Key values, as the index is cast straight to Key: "Plus" at index
// 2 is Key::Plus.
constexpr std::string_view kKeyNames[] = {"Escape",         "A",           "Plus",        "Minus",
                                          "KeypadPlus",     "KeypadMinus", "KeypadEnter", "KeypadDivide",
                                          "KeypadMultiply", "Keypad4",     "Keypad6",     "Return",
                                          "Backspace",      "F1"};

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kKeyNames); ++i)
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    const auto i = static_cast<size_t>(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : std::string_view();
}

BoxCollider* Input::Raycast(Vector2 screenPos) {
    return RaycastUi(UIRoot::ScreenToUi(screenPos));
}

BoxCollider* Input::RaycastUi(Vector2 uiPoint) {
    const auto hits = HitsAt(uiPoint, false);
    return hits.empty() ? nullptr : hits.front().collider;
}

std::vector<BoxCollider*> Input::RaycastAll(Vector2 uiPoint) {
    std::vector<BoxCollider*> out;
    for (const Hit& h : HitsAt(uiPoint, true))
        out.push_back(h.collider);
    return out;
}

Vector2 Input::ScreenPositionOf(const GameObject* object) {
    if (!object) return UIRoot::UiToScreen({0.0f, 0.0f});
    if (const auto* w = object->GetComponent<Widget>()) return UIRoot::UiToScreen(w->worldRect().center());
    if (const auto* c = object->GetComponent<BoxCollider>())
        return UIRoot::UiToScreen(object->TransformPoint(Vector3(c->localRect().center())).xy());
    return UIRoot::UiToScreen(object->position().xy());
}

GameObject* Input::pressedObject() {
    // Still set while OnPress(false) runs, but already null when OnClick is called.
    BoxCollider* c = Instance().pressedCollider_.get();
    return c ? c->gameObject() : nullptr;
}

bool Input::isTouching() {
    return Instance().touching_;
}

void Input::Dispatch() {
    Input& in = Instance();
    // Replacing last frame's lists with the pending ones is what makes a key-up or key-down last
    // exactly one dispatch.
    in.keysUp_ = std::move(in.pendingKeys_);
    in.pendingKeys_.clear();
    in.keysDown_ = std::move(in.pendingDown_);
    in.pendingDown_.clear();
    in.inputString_ = std::move(in.pendingText_);
    in.pendingText_.clear();
    in.pointerDown_ = in.pointerUp_ = false;
    while (!in.queue_.empty()) {
        // Copied, because pop_front destroys the element; callbacks may also append events to the
        // queue while it is being drained.
        const TouchEvent ev = in.queue_.front();
        in.queue_.pop_front();
        if (ev.type == EventType::FrameBreak) break;
        in.lastScreen_ = ev.pos;
        const Vector2 ui = UIRoot::ScreenToUi(ev.pos);
        switch (ev.type) {
            case EventType::Press:
                in.pointerDown_ = true;
                // Set before HandlePress, which reads it to skip the collider test.
                in.pressOnGui_ = Gui::Covers(ev.pos);
                in.HandlePress(ui);
                break;
            case EventType::Move:
                in.HandleMove(ui);
                break;
            case EventType::Release:
                // Read before HandleRelease clears touching_; a release without a touch does not
                // count, and an earlier one this frame is kept.
                in.pointerUp_ = in.touching_ || in.pointerUp_;
                in.HandleRelease(ui);
                break;
            case EventType::FrameBreak:
                break;
        }
    }
}

void Input::HandlePress(Vector2 ui) {
    // The old touch ends where it last was, and may click there, before its state is overwritten.
    if (touching_) HandleRelease(lastUi_);  // one touch at a time
    touching_ = true;
    lastUi_ = pressUi_ = ui;
    dragDistance_ = 0.0f;
    dragTaken_ = false;
    pressReceivers_.clear();
    BoxCollider* hit = pressOnGui_ ? nullptr : RaycastUi(ui);
    pressedCollider_ = hit;
    if (!hit) return;
    GameObject* object = hit->gameObject();
    ReceiversOn(object, false, pressReceivers_);
    for (GameObject* o = object->parent(); o; o = o->parent())
        ReceiversOn(o, true, pressReceivers_);
    // Loops over a copy, since a callback that resets the input would change pressReceivers_ under
    // the loop.
    const auto receivers = pressReceivers_;
    for (const auto& r : receivers)
        if (InputReceiver* live = Live(r)) live->OnPress(true);
}

void Input::HandleMove(Vector2 ui) {
    if (!touching_) return;
    const Vector2 delta = ui - lastUi_;
    lastUi_ = ui;
    // Keeps the farthest distance, not the current one: a touch dragged 12 units away and back
    // still counts as 12.
    dragDistance_ = std::max(dragDistance_, (ui - pressUi_).Magnitude());
    if (delta.x == 0.0f && delta.y == 0.0f) return;
    BoxCollider* pressed = pressedCollider_.get();
    const GameObject* pressedObject = pressed ? pressed->gameObject() : nullptr;
    const auto receivers = pressReceivers_;
    for (const auto& r : receivers)
        if (InputReceiver* live = Live(r)) {
            if (live->ReceivesChildDrags() && r->gameObject() != pressedObject) dragTaken_ = true;
            live->OnDrag(delta);
        }
}

void Input::HandleRelease(Vector2 ui) {
    if (!touching_) return;
    // A release at a new point is first handled as a move, while touching_ is still true, so
    // receivers and dragDistance_ get the last stretch.
    if (ui.x != lastUi_.x || ui.y != lastUi_.y) HandleMove(ui);
    touching_ = false;
    const auto receivers = std::move(pressReceivers_);
    pressReceivers_.clear();
    for (const auto& r : receivers)
        if (InputReceiver* live = Live(r)) live->OnPress(false);
    // Fetched after the OnPress(false) calls, as one of them may have destroyed the collider.
    BoxCollider* pressed = pressedCollider_.get();
    pressedCollider_.reset();
    if (!pressed || !pressed->isActiveAndEnabled()) return;
    // Both conditions are needed: with a threshold of 10, a 12-unit drag loses its click inside a
    // scroll view that took it, but not on a lone button still under the touch.
    if (dragTaken_ && dragDistance_ > dragThreshold) return;
    // The touch belongs to the control it went down on: a view that opened over that control while
    // the touch was down (a reply's popup) does not swallow it, as long as the touch stayed where
    // it went down (within dragThreshold) and the control is still under it.
    if (RaycastUi(ui) != pressed && !(dragDistance_ <= dragThreshold && StillUnder(pressed, ui))) return;
    GameObject* object = pressed->gameObject();
    // The list also holds ancestors that took the drag; they get no click.
    for (const auto& r : receivers)
        if (r && r->gameObject() == object)
            if (InputReceiver* live = Live(r)) live->OnClick();
}

}  // namespace engine::ui
