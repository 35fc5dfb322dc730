#pragma once

#include <functional>
#include <memory>

class GuestLogin;

namespace engine {
class World;
}

// What the headless tools (the login and content tools) share: their world, the paced frame loop
// and the watch over a login.
class HeadlessRun {
public:
    // The world: the fixed step, the "seed" setting, HTTP polled every frame with the "caFile"
    // setting's CA bundle.
    static std::unique_ptr<engine::World> MakeWorld();
    // Steps the world until finished() holds or maxFrames have run; while a transfer is on its way
    // the frames are paced to the wall clock, so time-outs mean seconds. The frames that ran.
    static int StepPaced(engine::World& world, int maxFrames, const std::function<bool()>& finished);
    // Tells the login of the end of the chain, transport failures and error replies; Unwatch takes
    // the transport's observer off again.
    static void WatchLogin(GuestLogin& login);
    static void UnwatchLogin();
};
