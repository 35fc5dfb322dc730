#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/SteppedRegistry.h"

namespace engine {
class World;
}

namespace engine::ui {

// A scripted list of presses: each entry names a widget by its object path or by the ending of
// its path (whole names: "btnPlay" matches "UI Root/Camera/ConnectScene/start/btnPlay", not
// "xbtnPlay"), as the UI dump and the "ui.click" trace print them. Once a frame, at the end of
// the frame, the script looks for the next entry's object; as soon as it is visible and
// touchable (active, its collider enabled, not fully transparent, an enabled button where it
// has one, the top collider at its centre, and in the same place as in the frame before) it is
// clicked through the touch input (a press in the next frame, the release in the one after),
// then the script waits for that click to go through before it looks for the next entry.
//
// The entry "back" is the back key (Input::PressBackKey) instead of a widget; "gui:", "key:"
// and "type:" entries press a control of the immediate-mode GUI, stroke a key or type text.
// "down:PATH" puts the touch down on a widget as soon as it is touchable (it need not stand still
// for a frame) and keeps it down; the next
// "up:PATH" waits until PATH is touchable and then lifts that touch where it went down, through
// the touch input in the window too (a press held while a view opens over the pressed widget).
//
// It hooks the world itself, so it lives on across scene loads. Every press is traced as
// "press" {index, path, object}. Commands that take --press parse it with Parse and install one
// script on the run's world.
class PressScript {
public:
    // How a press reaches the game: the touch input (Input::Tap) unless set (a window posts a
    // mouse click instead).
    using Clicker = std::function<void(Vector2 screenPoint)>;
    // The entry that presses the back key.
    static constexpr std::string_view kBackKey = "back";
    // "gui:TEXT" presses the immediate-mode GUI's button or text field showing TEXT (once one is
    // drawn); "key:NAME" strokes a key (Input::KeyFromName; an unknown name strokes nothing);
    // "type:TEXT" types TEXT.
    static constexpr std::string_view kGuiPrefix = "gui:";
    static constexpr std::string_view kKeyPrefix = "key:";
    static constexpr std::string_view kTypePrefix = "type:";
    static constexpr std::string_view kDownPrefix = "down:";
    static constexpr std::string_view kUpPrefix = "up:";

    // The entries of a "path;path;..." list; nullopt, with the reason in error, when the list
    // is empty or holds an empty entry.
    static std::optional<std::vector<std::string>> Parse(std::string_view list, std::string& error);
    // Whether the object's path is `pathOrEnding` or ends with "/" + `pathOrEnding`.
    static bool Matches(const GameObject* object, std::string_view pathOrEnding);
    // The first object (scene order: persistent scene, then the active one) that matches and is
    // touchable now; null when there is none.
    static GameObject* FindTouchable(std::string_view pathOrEnding);
    // Whether the object could take a press now (see above, without the same-place rule).
    static bool IsTouchable(const GameObject* object);

    explicit PressScript(std::vector<std::string> entries);
    ~PressScript();
    PressScript(const PressScript&) = delete;
    PressScript& operator=(const PressScript&) = delete;

    // Hooks the script into the world's end of frame; `clicker` replaces the touch input and
    // `backKey` the back key's Input::PressBackKey (a window posts the Escape key instead).
    void Install(World& world, Clicker clicker = {}, std::function<void()> backKey = {});
    // While set and false, nothing is pressed (the game holds presses during a scene switch).
    void SetReadyCheck(std::function<bool()> ready) { _ready = std::move(ready); }

    const std::vector<std::string>& entries() const { return _entries; }
    // How many entries were pressed so far.
    size_t pressed() const { return _next; }
    // Every entry was pressed and its click has gone through.
    bool done() const { return _next >= _entries.size() && _settleFrames == 0; }
    // The entry waited for, empty when done.
    std::string waitingFor() const;

    // One check (the hook calls it at the end of every frame).
    void Step();

private:
    std::vector<std::string> _entries;
    size_t _next = 0;
    // Frames left until the last press has been dispatched (press and release).
    int _settleFrames = 0;
    // The candidate of the last frame and where it was, for the same-place rule.
    Ref<GameObject> _candidate;
    Vector2 _candidatePoint;
    // Where a "down:" entry put the touch that is still down.
    std::optional<Vector2> _held;
    Clicker _clicker;
    std::function<void()> _backKey;
    std::function<bool()> _ready;
    World* _world = nullptr;
    FrameHookToken _hookToken;
    uint64_t _hookId = 0;
};

}  // namespace engine::ui
