#pragma once

#include <chrono>
#include <functional>
#include <memory>

class GuestLogin;

namespace engine {
class World;
}

// How a headless frame loop waits while a request or download is on its way. Paced (the
// default), the frames follow the wall clock then, so the game's time-outs mean seconds. Clocked
// (the game's --clock), a frame instead waits until every reply is in (at most kClockedWait) and
// the next frame takes it, so no reply is early or late in frames whatever the server's or the
// machine's speed, and a run with the same seed against the same server state and clock repeats
// frame for frame.
class FramePacer {
public:
    static constexpr std::chrono::seconds kClockedWait{60};

    explicit FramePacer(const engine::World& world);
    // After each frame.
    void AfterFrame();

    static void SetClocked(bool clocked);

private:
    std::chrono::microseconds step_;
    std::chrono::steady_clock::time_point next_;
};

// What the headless tools (the login and content tools) share: their world, the paced frame loop
// and the watch over a login.
class HeadlessRun {
public:
    // The world: the fixed step, the "seed" setting, HTTP polled every frame with the "caFile"
    // setting's CA bundle.
    static std::unique_ptr<engine::World> MakeWorld();
    // Steps the world until finished() holds or maxFrames have run, the frames paced by a
    // FramePacer. The frames that ran.
    static int StepPaced(engine::World& world, int maxFrames, const std::function<bool()>& finished);
    // Tells the login of the end of the chain, transport failures and error replies; Unwatch takes
    // the transport's observer off again.
    static void WatchLogin(GuestLogin& login);
    static void UnwatchLogin();
};
