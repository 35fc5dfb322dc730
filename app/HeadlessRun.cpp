/*
 * Gives command-line runs their world, their frame loop and their view of a login. StepPaced steps
 * the world and calls the pacer after each frame; the pacer holds a frame back only while the
 * global HTTP client has requests pending. Replies are taken by the PreUpdate hook from MakeWorld,
 * so what arrives during a wait is handled in the next step.
 */
#include "app/HeadlessRun.h"

#include <chrono>
#include <string>
#include <thread>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "net/GuestLogin.h"
#include "net/Packets.h"
#include "net/ServerConnector.h"

std::unique_ptr<engine::World> HeadlessRun::MakeWorld() {
    const engine::io::Settings& settings = engine::io::Settings::Global();
    engine::WorldOptions options;
    options.fixedStep = true;
    options.seed = static_cast<uint64_t>(settings.GetInt("seed", 0));
    auto world = std::make_unique<engine::World>(options);
    engine::net::HttpClient& http = engine::net::HttpClient::Global();
    http.SetCaFile(settings.GetString("caFile"));
    // Touches first: a press queued for this frame goes to what the last frame showed, before a
    // reply taken in this frame opens a view over it.
    engine::ui::Input::Instance();
    world->AddFrameHook(engine::FramePhase::PreUpdate, [&http] { http.Poll(); });
    return world;
}

namespace {

// Shared by all pacers and read after each frame, so a change also reaches a loop already running.
bool clockedFrames = false;

}  // namespace

// Whole microseconds, the fraction dropped: a step of 1/60 s becomes 16666.
FramePacer::FramePacer(const engine::World& world)
    : step_(static_cast<int64_t>(world.fixedDeltaTime() * 1e6f)), next_(std::chrono::steady_clock::now()) {}

void FramePacer::AfterFrame() {
    engine::net::HttpClient& http = engine::net::HttpClient::Global();
    next_ += step_;
    if (http.PendingCount() == 0) {
        // Idle frames run unpaced, so the deadline must restart from now: after 100 quick frames
        // of 20 ms steps it would otherwise lie almost 2 s ahead, and the first paced frame would
        // sleep that long.
        next_ = std::chrono::steady_clock::now();
    } else if (clockedFrames) {
        if (!http.AwaitCompletion(kClockedWait))
            engine::Log::Warning("clocked run: a request had no reply within ", kClockedWait.count(), " s");
        next_ = std::chrono::steady_clock::now();
    } else {
        // An absolute deadline counts the frame's own work as part of the step; a late frame does
        // not sleep.
        std::this_thread::sleep_until(next_);
    }
}

void FramePacer::SetClocked(bool clocked) {
    clockedFrames = clocked;
}

int HeadlessRun::StepPaced(engine::World& world, int maxFrames, const std::function<bool()>& finished) {
    FramePacer pacer(world);
    int frames = 0;
    // finished() is asked before each step, so it can end the run with 0 frames. It is not asked
    // once maxFrames is reached: a caller that gets maxFrames back must check for itself.
    for (; frames < maxFrames && !finished(); ++frames) {
        world.Step();
        pacer.AfterFrame();
    }
    return frames;
}

// The callbacks hold the login by reference, so it must outlive them.
void HeadlessRun::WatchLogin(GuestLogin& login) {
    Messenger::AddListener<>(MessengerEvent::ConnectInitComplete, [&login] { login.Complete(); });
    Messenger::AddListener<std::string, std::string>(
        MessengerEvent::SERVER_ERROR, [&login](const std::string& name, const std::string& error) {
            login.Fail("transport failure of " + name + ": " + error);
        });
    ServerConnector::SetObserver(
        [&login](const std::string& request, const std::string& reply, const std::string& json) {
            if (reply != ToC_ERROR::kName) return;
            ToC_ERROR error;
            ParseReply(json, error);
            login.ErrorReply(request, error.code, error.message);
        });
}

void HeadlessRun::UnwatchLogin() {
    ServerConnector::SetObserver(nullptr);
}
