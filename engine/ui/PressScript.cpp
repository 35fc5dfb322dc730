/*
 * Plays a list of scripted inputs against the running UI, one entry at a time. Parse splits and
 * checks the text, Install hooks Step into the world's end of frame, and Step either handles the
 * entry at _next or returns to try again next frame. Widget entries go through FindTouchable,
 * which combines the path test of Matches with the visibility and raycast tests of IsTouchable.
 * After an entry is sent, _settleFrames holds back the next one until the input has been
 * dispatched. There is no timeout: an entry whose target never appears keeps the script waiting.
 */
#include "engine/ui/PressScript.h"

#include <utility>

#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Input.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

constexpr float kInvisibleAlpha = 0.001f;
// A tap is a press dispatched in the next frame and a release in the one after.
constexpr int kTapFrames = 2;

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Depth first, parent before children, skipping inactive subtrees. An object that matches but
// cannot be touched does not end the search, so a later one with the same path ending can still be
// found.
GameObject* FindIn(GameObject* object, std::string_view pathOrEnding) {
    if (!object->activeInHierarchy()) return nullptr;
    if (PressScript::Matches(object, pathOrEnding) && PressScript::IsTouchable(object)) return object;
    for (const auto& child : object->children())
        if (GameObject* found = FindIn(child.get(), pathOrEnding)) return found;
    return nullptr;
}

}  // namespace

// Splits at ';' and trims blanks: "a; b" gives "a" and "b", while "a;" fails because the part
// after the last ';' is empty. Key names are checked here too, so a misspelt one is reported
// before the run instead of doing nothing in it.
std::optional<std::vector<std::string>> PressScript::Parse(std::string_view list, std::string& error) {
    std::vector<std::string> entries;
    while (true) {
        const size_t cut = list.find(';');
        const std::string_view entry = Trim(list.substr(0, cut));
        if (entry.empty()) {
            error = "--press needs widget paths separated by ';', with no empty entry";
            return std::nullopt;
        }
        if (entry.rfind(kKeyPrefix, 0) == 0 && !KeyFromName(entry.substr(kKeyPrefix.size()))) {
            error = "--press: '" + std::string(entry) + "' names no key";
            return std::nullopt;
        }
        entries.emplace_back(entry);
        if (cut == std::string_view::npos) break;
        list.remove_prefix(cut + 1);
    }
    return entries;
}

bool PressScript::Matches(const GameObject* object, std::string_view pathOrEnding) {
    if (!object || pathOrEnding.empty()) return false;
    const std::string path = object->Path();
    if (path.size() < pathOrEnding.size()) return false;
    if (path.compare(path.size() - pathOrEnding.size(), pathOrEnding.size(), pathOrEnding) != 0) return false;
    // The character before the ending must be a slash: for "A/btnPlay" and "btnPlay" that is index
    // 9 - 7 - 1 = 1, the '/'.
    return path.size() == pathOrEnding.size() || path[path.size() - pathOrEnding.size() - 1] == '/';
}

bool PressScript::IsTouchable(const GameObject* object) {
    if (!object || !object->activeInHierarchy()) return false;
    const auto* collider = object->GetComponent<BoxCollider>();
    if (!collider || !collider->enabled()) return false;
    if (const auto* button = object->GetComponent<Button>();
        button && (!button->enabled() || !button->isEnabled()))
        return false;
    // One enabled widget that is see-through is enough to refuse the object; disabled widgets are
    // not considered.
    for (const Widget* widget : object->GetComponents<Widget>())
        if (widget->enabled() && widget->finalAlpha() <= kInvisibleAlpha) return false;
    // The ray must hit this very collider, so an object covered at its centre, for instance by an
    // open dialog, counts as not touchable until the cover is gone.
    const BoxCollider* top = Input::Raycast(Input::ScreenPositionOf(object));
    return top == collider;
}

GameObject* PressScript::FindTouchable(std::string_view pathOrEnding) {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    for (Scene* scene : {&world->persistentScene(), &world->activeScene()})
        for (const auto& root : scene->roots())
            if (GameObject* found = FindIn(root.get(), pathOrEnding)) return found;
    return nullptr;
}

PressScript::PressScript(std::vector<std::string> entries) : _entries(std::move(entries)) {}

PressScript::~PressScript() {
    // _world is a plain pointer that is not reset here, so it is used only while the token says
    // the hook is live.
    if (_world && _hookToken.live()) _world->RemoveFrameHook(_hookId);
}

void PressScript::Install(World& world, Clicker clicker, std::function<void()> backKey) {
    // Installing again first removes the earlier hook; otherwise Step would run twice a frame and
    // the settle count would run out too soon.
    if (_world && _hookToken.live()) _world->RemoveFrameHook(_hookId);
    _world = &world;
    _clicker = std::move(clicker);
    _backKey = std::move(backKey);
    _hookId = _hookToken.Hook(world, FramePhase::EndOfFrame, [this] { Step(); });
}

std::string PressScript::waitingFor() const {
    return _next < _entries.size() ? _entries[_next] : std::string();
}

void PressScript::Step() {
    // With a count of 2 set in frame N, frames N+1 and N+2 only count down and the next entry is
    // looked at in N+3.
    if (_settleFrames > 0) {
        --_settleFrames;
        return;
    }
    if (_next >= _entries.size()) return;
    if (_ready && !_ready()) {
        // Forgets the last sighting, so a widget must prove again that it stands still once
        // presses are allowed.
        _candidate = {};
        return;
    }
    const std::string& entry = _entries[_next];
    if (entry == kBackKey) {
        Trace::Event("press", {{"index", _next}, {"path", entry}, {"object", ""}});
        if (_backKey)
            _backKey();
        else
            Input::PressBackKey();
        _candidate = {};
        ++_next;
        _settleFrames = kTapFrames;
        return;
    }
    if (entry.rfind(kKeyPrefix, 0) == 0 || entry.rfind(kTypePrefix, 0) == 0) {
        Trace::Event("press", {{"index", _next}, {"path", entry}, {"object", ""}});
        if (entry.rfind(kKeyPrefix, 0) == 0) {
            if (const std::optional<Key> key = KeyFromName(std::string_view(entry).substr(kKeyPrefix.size())))
                Input::PressKey(*key);
        } else {
            Input::TypeText(std::string_view(entry).substr(kTypePrefix.size()));
        }
        _candidate = {};
        ++_next;
        _settleFrames = kTapFrames;
        return;
    }
    if (entry.rfind(kGuiPrefix, 0) == 0) {
        const GuiItem* item = Gui::Find(std::string_view(entry).substr(kGuiPrefix.size()));
        // Not drawn yet: _next stays, so the same entry is tried again next frame.
        if (!item) return;
        const Vector2 point = Gui::ScreenCenter(*item);
        Trace::Event("press", {{"index", _next}, {"path", entry}, {"object", item->owner}});
        if (_clicker)
            _clicker(point);
        else
            Input::Tap(point);
        _candidate = {};
        ++_next;
        _settleFrames = kTapFrames;
        return;
    }
    const bool down = entry.rfind(kDownPrefix, 0) == 0;
    const bool up = entry.rfind(kUpPrefix, 0) == 0;
    // Strips the prefix so that "down:btnPlay" searches for "btnPlay"; a plain entry is used from
    // offset 0.
    const std::string_view path = std::string_view(entry).substr(down ? kDownPrefix.size()
                                                                 : up ? kUpPrefix.size()
                                                                      : 0);
    GameObject* object = FindTouchable(path);
    if (!object) {
        _candidate = {};
        return;
    }
    const Vector2 point = Input::ScreenPositionOf(object);
    // A widget still moving (a view sliding in) is pressed once it stands still; a touch put down
    // goes down as soon as the widget can take it, as a quick player's does.
    if (!down &&
        (_candidate.get() != object || _candidatePoint.x != point.x || _candidatePoint.y != point.y)) {
        // The first sighting, or any change of object or place, only records it. A widget first
        // seen in frame 10 is therefore pressed in frame 11 at the earliest.
        _candidate = Ref<GameObject>(object);
        _candidatePoint = point;
        return;
    }
    Trace::Event("press", {{"index", _next}, {"path", entry}, {"object", object->Path()}});
    if (down) {
        Input::Press(point);
        _held = point;
    } else if (up) {
        // Lifted where it went down; an "up:" without a touch down lifts nothing.
        if (_held) Input::Release(*_held);
        _held.reset();
    } else if (_clicker) {
        _clicker(point);
    } else {
        Input::Tap(point);
    }
    _candidate = {};
    ++_next;
    // A lone press or release is half a tap, so one frame is enough for it to be dispatched.
    _settleFrames = (down || up) ? 1 : kTapFrames;
}

}  // namespace engine::ui
