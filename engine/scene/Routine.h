#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "engine/scene/Object.h"

namespace engine {

class Component;
struct RoutineState;

// What a suspended routine waits for.
enum class RoutineWait : int {
    None = 0,
    NextFrame = 1,   // resumes in the next frame's routine step
    EndOfFrame = 2,  // resumes at the end of this frame
    ScaledTime = 3,  // resumes once scaled time reaches the target
    RealTime = 4,    // resumes once real time reaches the target
    Condition = 5,   // resumes in a later frame once the condition holds
    Child = 6,       // resumes when the nested routine finishes
};

// A routine: a C++20 coroutine run by the engine on behalf of a component.
//   Routine Blink() { while (true) { co_await WaitSeconds(0.5f); Toggle(); } }
//   StartCoroutine(Blink());
// A routine may co_await another Routine directly: it then runs nested and the caller
// resumes when it has finished.
class Routine {
public:
    struct promise_type {
        std::weak_ptr<RoutineState> state;
        RoutineWait wait = RoutineWait::None;
        int64_t targetMicros = 0;
        std::function<bool()> condition;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine frame over to the engine.
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // co_await on a Routine runs it nested, owned by the same component.
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// Handle to a started routine; tells whether it still runs, and can be awaited.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}

    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    const std::weak_ptr<RoutineState>& state() const { return state_; }

    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::Handle waiter) const;
    void await_resume() const noexcept {}

private:
    std::weak_ptr<RoutineState> state_;
};

namespace detail {
int64_t NowMicros(bool real);
int64_t SecondsToMicros(float seconds);
}  // namespace detail

// Waits until the next frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = RoutineWait::NextFrame; }
    void await_resume() const noexcept {}
};

// Waits until the end of the current frame, after everything else has run.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = RoutineWait::EndOfFrame; }
    void await_resume() const noexcept {}
};

// Waits scaled seconds: resumes on the first frame whose scaled clock has passed the target.
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = RoutineWait::ScaledTime;
        h.promise().targetMicros = detail::NowMicros(false) + detail::SecondsToMicros(seconds);
    }
    void await_resume() const noexcept {}
};

// Waits real (unscaled) seconds.
struct WaitRealSeconds {
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = RoutineWait::RealTime;
        h.promise().targetMicros = detail::NowMicros(true) + detail::SecondsToMicros(seconds);
    }
    void await_resume() const noexcept {}
};

// Waits until a condition holds, tested once a frame from the next frame on.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = RoutineWait::Condition;
        h.promise().condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};

// Waits until an operation (anything with a `done` flag, held by shared pointer) is done.
template <class Operation>
WaitUntil WaitDone(std::shared_ptr<Operation> op) {
    return WaitUntil([op = std::move(op)] { return !op || op->done; });
}

}  // namespace engine
