#pragma once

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

// A scripted list of raw touches in screen pixels (origin at the bottom-left, y up, as the touch
// input takes them), for screens that read the pointer itself (the world map's drags and taps):
//   tap x,y                      a press, and its release in the next frame
//   drag x1,y1,x2,y2,frames      a press, then one move a frame for `frames` frames, the release
//                                in the frame after the last move
//   hold x,y,frames              a press held still for `frames` frames, the release in the
//                                frame after the last
//   press PATH                   a tap at the centre of the widget PATH (its path or the ending
//                                of its path, as for PressScript) once it is visible, touchable and
//                                standing still
//   shown PATH                   waits, without touches, until the widget PATH is visible,
//                                touchable and standing still (as a press would tap it)
//   wait n                       n frames without touches
//   idle                         waits, without touches, until the idle check holds (the game
//                                sets it to "no request in flight")
//   back                         the back key
// Once installed, the script feeds one step at the end of each frame (the touch input takes it
// in the next), while its ready check holds. Each step is traced as "touch" {index, kind}.
class TouchScript {
public:
    struct Step {
        enum class Kind : int { Tap, Drag, Wait, Back, Hold, Press, Idle, Shown };
        Kind kind = Kind::Wait;
        Vector2 from;
        Vector2 to;
        int frames = 0;
        // The widget of a press or shown step.
        std::string path;
    };

    // The steps of a "tap x,y;drag ...;hold ...;press PATH;shown PATH;wait n;idle;back" list; nullopt with
    // the reason in error for an empty list, an unknown step, a malformed or non-finite number, or a count
    // below 1.
    static std::optional<std::vector<Step>> Parse(std::string_view list, std::string& error);

    explicit TouchScript(std::vector<Step> steps);
    ~TouchScript();
    TouchScript(const TouchScript&) = delete;
    TouchScript& operator=(const TouchScript&) = delete;

    // How the touches reach the game: straight into the touch input unless set (a window posts
    // them as its own mouse and key events instead).
    enum class PointerEvent : int { Press = 0, Move = 1, Release = 2, Back = 3 };
    using Pointer = std::function<void(PointerEvent kind, Vector2 screenPoint)>;

    void Install(World& world, Pointer pointer = {});
    void SetReadyCheck(std::function<bool()> ready) { _ready = std::move(ready); }
    // What an idle step waits for; without one an idle step passes at once.
    void SetIdleCheck(std::function<bool()> idle) { _idle = std::move(idle); }
    // Every step has been fed (and its last touch has been taken).
    bool done() const { return _next >= _steps.size() && _pending == 0; }

private:
    void Tick();
    // One touch event, through the pointer when there is one.
    void Send(PointerEvent kind, Vector2 point = {});
    // Whether the press or shown step's widget is touchable and standing still; sets its point
    // when so.
    bool FindPressPoint(Step& step);

    std::vector<Step> _steps;
    size_t _next = 0;
    // Frames still to feed of the current step (drag moves, waits, a tap's release).
    int _pending = 0;
    int _frameOfStep = 0;
    std::function<bool()> _ready;
    std::function<bool()> _idle;
    Pointer _pointer;
    // The widget a press step waits for and where it stood last frame (same-place rule).
    Ref<GameObject> _candidate;
    Vector2 _candidatePoint;
    World* _world = nullptr;
    uint64_t _hook = 0;
    FrameHookToken _token;
};

}  // namespace engine::ui
