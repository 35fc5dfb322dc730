/*
 * Turns a text list of scripted touches into steps and plays them back frame by frame. Parse
 * checks the whole list first; Install then hooks Tick to the end of each frame. A Tick either
 * feeds the next event of the step under way, counted down in _pending, or starts the step at
 * _next once its conditions hold. Events leave through Send, to the caller's pointer function or
 * straight to Input.
 */
#include "engine/ui/TouchScript.h"

#include <charconv>
#include <cmath>

#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/PressScript.h"

namespace engine::ui {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Comma-separated finite numbers; nullopt when one is malformed.
std::optional<std::vector<float>> Numbers(std::string_view text) {
    std::vector<float> out;
    while (true) {
        const size_t comma = text.find(',');
        const std::string_view part = Trim(text.substr(0, comma));
        float value = 0.0f;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars must use up the whole part, so "12px" and the empty part in "1,,2" fail;
        // isfinite turns away "inf" and "nan", which from_chars accepts.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size() || !std::isfinite(value))
            return std::nullopt;
        out.push_back(value);
        if (comma == std::string_view::npos) return out;
        text.remove_prefix(comma + 1);
    }
}

const char* KindName(TouchScript::Step::Kind kind) {
    switch (kind) {
        case TouchScript::Step::Kind::Tap:
            return "tap";
        case TouchScript::Step::Kind::Drag:
            return "drag";
        case TouchScript::Step::Kind::Wait:
            return "wait";
        case TouchScript::Step::Kind::Back:
            return "back";
        case TouchScript::Step::Kind::Idle:
            return "idle";
        case TouchScript::Step::Kind::Hold:
            return "hold";
        case TouchScript::Step::Kind::Press:
            return "press";
        case TouchScript::Step::Kind::Shown:
            return "shown";
    }
    return "wait";
}

}  // namespace

// Stops at the first bad entry and puts its place, counted from 1, into the message. An empty
// entry matches no step, so a trailing semicolon fails the list as well.
std::optional<std::vector<TouchScript::Step>> TouchScript::Parse(std::string_view list, std::string& error) {
    std::vector<Step> steps;
    size_t index = 0;
    while (true) {
        const size_t semicolon = list.find(';');
        const std::string_view entry = Trim(list.substr(0, semicolon));
        ++index;
        const size_t space = entry.find(' ');
        const std::string_view word = entry.substr(0, space);
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view() : Trim(entry.substr(space));
        const std::string where = "touch " + std::to_string(index) + " (\"" + std::string(entry) + "\")";
        // Handled before the number parsing because the rest is a path; it is kept whole, inner
        // spaces and commas included, up to the next semicolon.
        if (word == "press" || word == "shown") {
            if (rest.empty()) {
                error = where + ": " + std::string(word) + " needs a widget path";
                return std::nullopt;
            }
            Step step;
            step.kind = word == "press" ? Step::Kind::Press : Step::Kind::Shown;
            step.path = std::string(rest);
            steps.push_back(step);
            if (semicolon == std::string_view::npos) break;
            list.remove_prefix(semicolon + 1);
            continue;
        }
        const std::optional<std::vector<float>> numbers = rest.empty() ? std::vector<float>{} : Numbers(rest);
        if (!numbers) {
            error = where + ": needs plain numbers";
            return std::nullopt;
        }
        Step step;
        const std::vector<float>& n = *numbers;
        if (word == "tap" && n.size() == 2) {
            step = {Step::Kind::Tap, {n[0], n[1]}, {n[0], n[1]}, 1, {}};
        } else if (word == "drag" && n.size() == 5 && n[4] >= 1.0f && n[4] <= 10000.0f &&
                   std::floor(n[4]) == n[4]) {
            // The range check comes before the cast, so the float fits an int. "drag 0,0,100,50,4"
            // gives from (0,0), to (100,50) and 4 frames.
            step = {Step::Kind::Drag, {n[0], n[1]}, {n[2], n[3]}, static_cast<int>(n[4]), {}};
        } else if (word == "hold" && n.size() == 3 && n[2] >= 1.0f && n[2] <= 100000.0f &&
                   std::floor(n[2]) == n[2]) {
            step = {Step::Kind::Hold, {n[0], n[1]}, {n[0], n[1]}, static_cast<int>(n[2]), {}};
        } else if (word == "wait" && n.size() == 1 && n[0] >= 1.0f && n[0] <= 100000.0f &&
                   std::floor(n[0]) == n[0]) {
            step = {Step::Kind::Wait, {}, {}, static_cast<int>(n[0]), {}};
        } else if (word == "back" && n.empty()) {
            step = {Step::Kind::Back, {}, {}, 0, {}};
        } else if (word == "idle" && n.empty()) {
            step = {Step::Kind::Idle, {}, {}, 0, {}};
        } else {
            error = where +
                    ": not one of tap x,y / drag x1,y1,x2,y2,frames / hold x,y,frames / press PATH / shown "
                    "PATH / "
                    "wait n / idle / back";
            return std::nullopt;
        }
        steps.push_back(step);
        if (semicolon == std::string_view::npos) break;
        list.remove_prefix(semicolon + 1);
    }
    return steps;
}

TouchScript::TouchScript(std::vector<Step> steps) : _steps(std::move(steps)) {}

TouchScript::~TouchScript() {
    // The hook calls Tick on this object, so it must be removed before the object goes; the world
    // pointer is followed only while the token is live.
    if (_world && _token.live()) _world->RemoveFrameHook(_hook);
}

void TouchScript::Install(World& world, Pointer pointer) {
    // Installing again replaces the hook but keeps _next and _pending, so playback goes on from
    // where it stood.
    if (_world && _token.live()) _world->RemoveFrameHook(_hook);
    _world = &world;
    _pointer = std::move(pointer);
    _hook = _token.Hook(world, FramePhase::EndOfFrame, [this] { Tick(); });
}

void TouchScript::Send(PointerEvent kind, Vector2 point) {
    if (_pointer) {
        _pointer(kind, point);
        return;
    }
    switch (kind) {
        case PointerEvent::Press:
            Input::Press(point);
            break;
        case PointerEvent::Move:
            Input::Move(point);
            break;
        case PointerEvent::Release:
            Input::Release(point);
            break;
        case PointerEvent::Back:
            Input::PressBackKey();
            break;
    }
}

// Needs two looks in a row that find the same object at exactly the same point: the first
// remembers it, the second writes the point into the step. A failed look-up forgets the candidate,
// so the wait starts again.
bool TouchScript::FindPressPoint(Step& step) {
    GameObject* object = PressScript::FindTouchable(step.path);
    if (!object) {
        _candidate = {};
        return false;
    }
    const Vector2 point = Input::ScreenPositionOf(object);
    // A widget still moving (a view sliding in) is pressed once it stands still.
    if (_candidate.get() != object || _candidatePoint.x != point.x || _candidatePoint.y != point.y) {
        _candidate = Ref<GameObject>(object);
        _candidatePoint = point;
        return false;
    }
    _candidate = {};
    step.from = point;
    step.to = point;
    return true;
}

void TouchScript::Tick() {
    if (_pending > 0) {
        // _next was already moved on when the step started, so the step under way is the one
        // before it.
        const Step& step = _steps[_next - 1];
        --_pending;
        ++_frameOfStep;
        if (step.kind == Step::Kind::Tap || step.kind == Step::Kind::Press) {
            Send(PointerEvent::Release, step.to);
        } else if (step.kind == Step::Kind::Hold) {
            if (_pending == 0) Send(PointerEvent::Release, step.to);
        } else if (step.kind == Step::Kind::Drag) {
            if (_pending == 0) {
                Send(PointerEvent::Release, step.to);
            } else {
                // With 4 frames _pending starts at 5: four moves at t = 0.25, 0.5, 0.75 and 1,
                // then the release when it reaches 0.
                const float t = static_cast<float>(_frameOfStep) / static_cast<float>(step.frames);
                Send(PointerEvent::Move, step.from + (step.to - step.from) * t);
            }
        }
        return;
    }
    // The ready check holds back only new steps; one under way is finished by the branch above.
    // Forgetting the candidate means a widget must be seen standing still anew afterwards.
    if (_next >= _steps.size() || (_ready && !_ready())) {
        _candidate = {};
        return;
    }
    // A step that has to wait returns before _next moves, so the same step is tried again next
    // frame.
    if ((_steps[_next].kind == Step::Kind::Press || _steps[_next].kind == Step::Kind::Shown) &&
        !FindPressPoint(_steps[_next]))
        return;
    if (_steps[_next].kind == Step::Kind::Idle && _idle && !_idle()) return;
    Step& step = _steps[_next++];
    _frameOfStep = 0;
    // _next has been advanced, so the traced index counts from 1, as in Parse's messages.
    if (step.kind == Step::Kind::Press || step.kind == Step::Kind::Shown)
        engine::Trace::Event("touch", {{"index", _next},
                                       {"kind", KindName(step.kind)},
                                       {"path", step.path},
                                       {"x", step.from.x},
                                       {"y", step.from.y}});
    else
        engine::Trace::Event("touch", {{"index", _next}, {"kind", KindName(step.kind)}});
    switch (step.kind) {
        case Step::Kind::Tap:
        case Step::Kind::Press:
            Send(PointerEvent::Press, step.from);
            _pending = 1;
            break;
        case Step::Kind::Hold:
            Send(PointerEvent::Press, step.from);
            _pending = step.frames + 1;
            break;
        case Step::Kind::Drag:
            Send(PointerEvent::Press, step.from);
            _pending = step.frames + 1;
            break;
        case Step::Kind::Wait:
            // This frame counts as the first: "wait 3" leaves 2 more, and the next step can start
            // in the fourth frame.
            _pending = step.frames - 1;
            break;
        case Step::Kind::Back:
            Send(PointerEvent::Back);
            break;
        case Step::Kind::Idle:
        case Step::Kind::Shown:
            break;
    }
}

}  // namespace engine::ui
