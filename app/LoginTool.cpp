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
#include "net/NetworkConnector.h"
#include "net/ServerConnector.h"

namespace {

constexpr int kDefaultLoginFrames = 3000;

// The start-up steps before the login chain, as the login tool runs them.
class LoginSteps {
public:
    std::optional<std::string> failure;
    bool complete = false;

    void Start() {
        NetworkConnector::GetInstance()->SendGetUrl([this](const std::string& name, const std::string& json) {
            ToC_GETURL reply;
            if (!Expect(name, ToC_GETURL::kName) || !ParseReply(json, reply)) return;
            if (reply.server_url.empty()) {
                Fail("the entry server gave no game-server address");
                return;
            }
            engine::Log::Info("login: game server ", reply.server_url);
            NetworkConnector::SetGameServerUrl(reply.server_url);
            NetworkConnector::GetInstance()->SendConnect([this](const std::string& n, const std::string&) {
                if (Expect(n, ToC_CONNECT::kName)) Register();
            });
        });
    }

    void Fail(std::string reason) {
        if (!failure && !complete) failure = std::move(reason);
    }

private:
    bool Expect(const std::string& name, std::string_view expected) {
        if (name == expected) return true;
        if (name != ToC_ERROR::kName)
            Fail("unexpected reply " + name + " instead of " + std::string(expected));
        return false;  // error replies are reported by the observer
    }

    void Register() {
        if (!PlayerData::GetGuestID().empty()) {
            NetworkConnector::GetInstance()->ReadyConnectGameServer();
            return;
        }
        NetworkConnector::GetInstance()->SendGusetResiter(
            [this](const std::string& name, const std::string& json) {
                ToC_REGIST reply;
                if (!Expect(name, ToC_REGIST::kName) || !ParseReply(json, reply)) return;
                if (reply.user_id.empty() || reply.access_token.empty()) {
                    Fail("the guest registration gave no account");
                    return;
                }
                PlayerData::SetGuestID(reply.user_id);
                if (!PlayerData::SetGuestAccessToken(reply.access_token)) {
                    Fail("the guest access token could not be stored");
                    return;
                }
                engine::Log::Info("login: registered guest ", reply.user_id);
                NetworkConnector::GetInstance()->ReadyConnectGameServer();
            });
    }
};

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

        LoginSteps steps;
        Messenger::AddListener<>(MessengerEvent::ConnectInitComplete, [&steps] {
            if (!steps.failure) steps.complete = true;
        });
        Messenger::AddListener<std::string, std::string>(
            MessengerEvent::SERVER_ERROR, [&steps](const std::string& name, const std::string& error) {
                steps.Fail("transport failure of " + name + ": " + error);
            });
        ServerConnector::SetObserver(
            [&steps](const std::string& request, const std::string& reply, const std::string& json) {
                if (reply != ToC_ERROR::kName) return;
                ToC_ERROR error;
                ParseReply(json, error);
                steps.Fail("server error " + (error.code.empty() ? error.message : "code " + error.code) +
                           " for " + request);
            });

        const std::string address = NetworkConnector::GetInstance()->_geturl();
        engine::Log::Info("login: entry server ", address);
        engine::Trace::Event("login.start", {{"url", address}});
        steps.Start();

        const int frames = static_cast<int>(settings.GetInt("frames", kDefaultLoginFrames));
        const auto frameStep = std::chrono::microseconds(static_cast<int64_t>(world.fixedDeltaTime() * 1e6f));
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < frames && !steps.complete && !steps.failure; ++i) {
            world.Step();
            next += frameStep;
            // Pace to the wall clock while the server is working, so time-outs mean seconds.
            if (http.PendingCount() > 0)
                std::this_thread::sleep_until(next);
            else
                next = std::chrono::steady_clock::now();
        }
        ServerConnector::SetObserver(nullptr);

        if (steps.complete) {
            out << "login: ok, user " << (LocalData::playerData ? LocalData::playerData->userId() : "")
                << "\n";
            engine::Trace::Event("login.complete");
            result = 0;
        } else {
            const std::string reason = steps.failure.value_or("the login did not finish within " +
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
