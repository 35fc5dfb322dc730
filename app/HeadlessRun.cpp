#include "app/HeadlessRun.h"

#include <chrono>
#include <string>
#include <thread>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "engine/io/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/World.h"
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
    world->AddFrameHook(engine::FramePhase::PreUpdate, [&http] { http.Poll(); });
    return world;
}

int HeadlessRun::StepPaced(engine::World& world, int maxFrames, const std::function<bool()>& finished) {
    const auto frameStep = std::chrono::microseconds(static_cast<int64_t>(world.fixedDeltaTime() * 1e6f));
    auto next = std::chrono::steady_clock::now();
    int frames = 0;
    for (; frames < maxFrames && !finished(); ++frames) {
        world.Step();
        next += frameStep;
        // Pace to the wall clock while the server is working, so time-outs mean seconds.
        if (engine::net::HttpClient::Global().PendingCount() > 0)
            std::this_thread::sleep_until(next);
        else
            next = std::chrono::steady_clock::now();
    }
    return frames;
}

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
