// The request loop on loopback: client queue -> development server -> reply applied to the client
// state, through the frame loop. After one guest login, each iteration sends one request
// (ToS_LIFE_TICK, whose reply goes through the common reply handler) and steps frames until its
// chain has run, paced like the game (20 ms frames). The figure "client_cpu_us" is the client
// thread's own CPU time per request (CLOCK_THREAD_CPUTIME_ID): envelope, TLS, the frames it
// takes, decoding and reply application; the server's time is not in it. Target: under 100 us.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/World.h"
#include "net/NetworkConnector.h"
#include "net/ServerConnector.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempFolder.h"

namespace {

double ThreadCpuMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

class Loop {
public:
    explicit Loop(engine::net::HttpClient& http) : http_(http) {}
    // Steps frames at the game's own pace (one 20 ms frame per 20 ms of wall time while the server
    // works), so the client does per request what it does in play.
    template <class Pred>
    bool StepUntil(engine::World& world, Pred done, int maxFrames = 3000) {
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < maxFrames && !done(); ++i) {
            world.Step();
            next += std::chrono::milliseconds(20);
            if (!done() && http_.PendingCount() > 0) std::this_thread::sleep_until(next);
        }
        return done();
    }

private:
    engine::net::HttpClient& http_;
};

void BM_RequestRoundTrip(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Warning);
    testsupport::DevServerProcess server;
    testsupport::TempFolder data("net-bench");
    engine::io::Folders::SetPersistent(data.Path());
    {
        engine::World world;
        engine::net::HttpClient http;
        http.SetCaFile(server.caFile());
        world.AddFrameHook(engine::FramePhase::PreUpdate, [&http] { http.Poll(); });
        LocalData::Init();
        NetworkConnector::_alphaConnURL = server.baseUrl();
        NetworkConnector::SetGameServerUrl(server.baseUrl());
        ServerConnector::instance()->SetHttpClient(&http);
        NetworkConnector* network = NetworkConnector::GetInstance();
        Loop loop(http);

        bool registered = false;
        network->SendGusetResiter([&](const std::string&, const std::string& json) {
            ToC_REGIST reply;
            ParseReply(json, reply);
            PlayerData::SetGuestID(reply.user_id);
            PlayerData::SetGuestAccessToken(reply.access_token);
            registered = true;
        });
        bool ready = false;
        Messenger::AddListener<>(MessengerEvent::ConnectInitComplete, [&] { ready = true; });
        if (!loop.StepUntil(world, [&] { return registered; })) {
            state.SkipWithError("guest registration failed");
            return;
        }
        network->ReadyConnectGameServer();
        if (!loop.StepUntil(world, [&] { return ready; })) {
            state.SkipWithError("login failed");
            return;
        }

        double cpu = 0.0;
        int64_t requests = 0;
        for (auto _ : state) {
            bool answered = false;
            const double start = ThreadCpuMicros();
            network->SendLifeTick([&](const std::string&, const std::string&) { answered = true; });
            loop.StepUntil(world, [&] { return answered; });
            cpu += ThreadCpuMicros() - start;
            if (!answered) {
                state.SkipWithError("no reply");
                break;
            }
            ++requests;
        }
        state.counters["client_cpu_us"] = requests > 0 ? cpu / static_cast<double>(requests) : 0.0;
        LocalData::Reset();
        Messenger::Cleanup();
    }
    engine::io::Folders::SetPersistent({});
}
BENCHMARK(BM_RequestRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
