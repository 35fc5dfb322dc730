#include "app/LoginTool.h"

#include <chrono>
#include <optional>
#include <thread>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "engine/io/CommandLine.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "net/GuestLogin.h"
#include "net/NetworkConnector.h"
#include "net/ServerConnector.h"

namespace {

constexpr int kDefaultLoginFrames = 3000;

}  // namespace

bool LoginTool::Wants(const engine::io::CommandLine& commandLine) {
    return commandLine.Has("login");
}

int LoginTool::Run(const engine::io::CommandLine& commandLine, std::ostream& out, std::ostream& err) {
    const engine::io::Settings& settings = engine::io::Settings::Global();
    const std::string tracePath = settings.GetString("trace");
    if (!tracePath.empty() && !engine::Trace::Open(tracePath)) {
        err << "login: cannot open the trace file " << tracePath << "\n";
        return 2;
    }
    (void)commandLine;

    int result = 1;
    {
        engine::WorldOptions options;
        options.fixedStep = true;
        options.seed = static_cast<uint64_t>(settings.GetInt("seed", 0));
        engine::World world(options);
        engine::net::HttpClient& http = engine::net::HttpClient::Global();
        http.SetCaFile(settings.GetString("caFile"));
        world.AddFrameHook(engine::FramePhase::PreUpdate, [&http] { http.Poll(); });
        LocalData::Init();
        NetworkConnector::LoadServerSettings();

        GuestLogin steps;
        Messenger::AddListener<>(MessengerEvent::ConnectInitComplete, [&steps] { steps.Complete(); });
        Messenger::AddListener<std::string, std::string>(
            MessengerEvent::SERVER_ERROR, [&steps](const std::string& name, const std::string& error) {
                steps.Fail("transport failure of " + name + ": " + error);
            });
        ServerConnector::SetObserver(
            [&steps](const std::string& request, const std::string& reply, const std::string& json) {
                if (reply != ToC_ERROR::kName) return;
                ToC_ERROR error;
                ParseReply(json, error);
                steps.ErrorReply(request, error.code, error.message);
            });

        const std::string address = NetworkConnector::GetInstance()->_geturl();
        engine::Log::Info("login: entry server ", address);
        engine::Trace::Event("login.start", {{"url", address}});
        steps.Start();

        const int frames = static_cast<int>(settings.GetInt("frames", kDefaultLoginFrames));
        const auto frameStep = std::chrono::microseconds(static_cast<int64_t>(world.fixedDeltaTime() * 1e6f));
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < frames && !steps.complete() && !steps.failure(); ++i) {
            world.Step();
            next += frameStep;
            // Pace to the wall clock while the server is working, so time-outs mean seconds.
            if (http.PendingCount() > 0)
                std::this_thread::sleep_until(next);
            else
                next = std::chrono::steady_clock::now();
        }
        ServerConnector::SetObserver(nullptr);
        for (const std::string& notice : steps.notices())
            out << "login: " << notice << "\n";

        if (steps.complete()) {
            out << "login: ok, user " << (LocalData::playerData ? LocalData::playerData->userId() : "")
                << "\n";
            engine::Trace::Event("login.complete");
            result = 0;
        } else {
            const std::string reason = steps.failure().value_or("the login did not finish within " +
                                                                std::to_string(frames) + " frames");
            err << "login failed: " << reason << "\n";
            engine::Trace::Event("login.failed", {{"reason", reason}});
        }
        engine::Trace::Flush();
        LocalData::Reset();
        Messenger::Cleanup();
    }
    if (!engine::io::PreferenceStore::Save()) engine::Log::Warning("login: preferences were not saved");
    engine::Trace::Close();
    return result;
}
