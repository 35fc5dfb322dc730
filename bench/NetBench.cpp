// The request loop on loopback: client queue -> development server -> reply applied to the client
// state, through the frame loop. After one guest login, each iteration sends one request
// (ToS_LIFE_TICK, whose reply goes through the common reply handler) and steps frames until its
// chain has run. The server's time is in none of the figures below: they are the client thread's.
//
// Two variants:
// - BM_RequestRoundTrip, paced like the game: one 20 ms frame per 20 ms of wall time while the
//   server works, so the client does per request what it does in play, with its caches gone cold
//   in between. Target for "client_cpu_us": under 100 us.
// - BM_RequestBackToBack: the next request goes out as soon as the last reply is applied, and no
//   frame waits for the clock. While the transfer is on the wire the loop drives the HTTP client
//   itself (HttpClient::Poll, as the frame hook does) and sleeps 50 us between polls rather than
//   stepping empty frames or spinning, which would charge the server's time to the client; once
//   nothing is pending, frames are stepped until the reply is applied. This shows the cost with
//   warm caches.
//
// Counters, per request (CPU time of the client thread):
// - client_cpu_us: CLOCK_THREAD_CPUTIME_ID over the whole iteration: building the envelope, the
//   HTTP client's work (libcurl, TLS, the kernel's loopback TCP), the frames it takes, decoding and
//   applying the reply, and in the paced variant the pacing sleep's own system calls.
// - user_us, sys_us: the user and system parts of the same time (getrusage(RUSAGE_THREAD)). The
//   kernel splits a thread's time by sampling at its clock tick, so the split is only good over
//   many requests: run with --benchmark_min_time=5 or more.
// - poll_cpu_us: the thread CPU time spent inside HttpClient::Poll, timed around each call.
// - sleep_cpu_us: the thread CPU time of waiting: the pacing sleep (paced), or the wait loop
//   outside Poll with its short sleeps (back to back).
// - own_cpu_us: client_cpu_us - poll_cpu_us - sleep_cpu_us: the client's own request and reply
//   handling outside Poll (envelope, JSON, Base64, MD5, reply application, notifications, save
//   files, frame loop), plus HttpClient::Post, which queues the transfer.
// - frames: frames stepped per request.
// - polls: HttpClient::Poll calls per request.
// The probes (two CLOCK_THREAD_CPUTIME_ID reads around each Poll and each sleep, two getrusage
// calls per iteration) are themselves in client_cpu_us, a few system calls per request.
//
// Profiling: RoundTrip and BackToBack below hold one iteration each and are never inlined, so
// `valgrind --tool=callgrind '--toggle-collect=*Session::RoundTrip*' bench/net_bench` counts only
// the per-request work.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdint>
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

double Micros(const timeval& tv) {
    return static_cast<double>(tv.tv_sec) * 1e6 + static_cast<double>(tv.tv_usec);
}

struct ThreadUsage {
    double user = 0.0;
    double sys = 0.0;
    static ThreadUsage Now() {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return {Micros(usage.ru_utime), Micros(usage.ru_stime)};
    }
};

// Sums per request.
struct Totals {
    double cpu = 0.0;
    double user = 0.0;
    double sys = 0.0;
    double poll = 0.0;
    double sleep = 0.0;
    int64_t polls = 0;
    int64_t frames = 0;
    int64_t requests = 0;

    void Report(benchmark::State& state) const {
        const double n = requests > 0 ? static_cast<double>(requests) : 1.0;
        state.counters["client_cpu_us"] = cpu / n;
        state.counters["user_us"] = user / n;
        state.counters["sys_us"] = sys / n;
        state.counters["poll_cpu_us"] = poll / n;
        state.counters["sleep_cpu_us"] = sleep / n;
        state.counters["own_cpu_us"] = (cpu - poll - sleep) / n;
        state.counters["frames"] = static_cast<double>(frames) / n;
        state.counters["polls"] = static_cast<double>(polls) / n;
    }
};

// The development server, a frame loop with the HTTP client polled in it, and a logged-in guest.
class Session {
public:
    Session() : data_("net-bench") {
        engine::Log::SetLevel(engine::LogLevel::Warning);
        engine::io::Folders::SetPersistent(data_.Path());
        http_.SetCaFile(server_.caFile());
        world_ = std::make_unique<engine::World>();
        world_->AddFrameHook(engine::FramePhase::PreUpdate, [this] { TimedPoll(); });
        LocalData::Init();
        NetworkConnector::_alphaConnURL = server_.baseUrl();
        NetworkConnector::SetGameServerUrl(server_.baseUrl());
        ServerConnector::instance()->SetHttpClient(&http_);
    }
    ~Session() {
        LocalData::Reset();
        Messenger::Cleanup();
        world_.reset();
        engine::io::Folders::SetPersistent({});
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Registers a guest and runs the login chain; the error text, empty on success.
    std::string Login() {
        NetworkConnector* network = NetworkConnector::GetInstance();
        network->SendGusetResiter([this](const std::string&, const std::string& json) {
            ToC_REGIST reply;
            ParseReply(json, reply);
            PlayerData::SetGuestAccount(reply.user_id, reply.access_token);
            registered_ = true;
        });
        Messenger::AddListener<>(MessengerEvent::ConnectInitComplete, [this] { ready_ = true; });
        if (!StepPaced([this] { return registered_; })) return "guest registration failed";
        network->ReadyConnectGameServer();
        if (!StepPaced([this] { return ready_; })) return "login failed";
        return {};
    }

    // One paced request; false when no reply came.
    [[gnu::noinline]] bool RoundTrip() {
        bool answered = false;
        NetworkConnector::GetInstance()->SendLifeTick(
            [&](const std::string&, const std::string&) { answered = true; });
        StepPaced([&] { return answered; });
        return answered;
    }

    // One back-to-back request; false when no reply came.
    [[gnu::noinline]] bool BackToBack() {
        bool answered = false;
        NetworkConnector::GetInstance()->SendLifeTick(
            [&](const std::string&, const std::string&) { answered = true; });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!answered && std::chrono::steady_clock::now() < deadline) {
            if (http_.PendingCount() == 0) {
                Step();
                continue;
            }
            // On the wire: poll, and between polls give the core away for a moment. The loop's
            // CPU outside Poll counts as waiting.
            const double waitStart = ThreadCpuMicros();
            const double pollBefore = totals.poll;
            while (std::chrono::steady_clock::now() < deadline) {
                TimedPoll();
                if (http_.PendingCount() == 0) break;
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
            totals.sleep += ThreadCpuMicros() - waitStart - (totals.poll - pollBefore);
        }
        return answered;
    }

    Totals totals;

private:
    void TimedPoll() {
        const double start = ThreadCpuMicros();
        http_.Poll();
        totals.poll += ThreadCpuMicros() - start;
        ++totals.polls;
    }

    void Step() {
        world_->Step();
        ++totals.frames;
    }

    // Steps frames at the game's own pace (one 20 ms frame per 20 ms of wall time while the server
    // works).
    template <class Pred>
    bool StepPaced(Pred done, int maxFrames = 3000) {
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Step();
            next += std::chrono::milliseconds(20);
            if (!done() && http_.PendingCount() > 0) {
                const double start = ThreadCpuMicros();
                std::this_thread::sleep_until(next);
                totals.sleep += ThreadCpuMicros() - start;
            }
        }
        return done();
    }

    testsupport::DevServerProcess server_;
    testsupport::TempFolder data_;
    engine::net::HttpClient http_;
    std::unique_ptr<engine::World> world_;
    bool registered_ = false;
    bool ready_ = false;
};

template <bool (Session::*Iteration)()>
void RunRequests(benchmark::State& state) {
    Session session;
    if (const std::string error = session.Login(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    session.totals = {};
    Totals& totals = session.totals;
    for (auto _ : state) {
        const ThreadUsage usageStart = ThreadUsage::Now();
        const double start = ThreadCpuMicros();
        const bool answered = (session.*Iteration)();
        totals.cpu += ThreadCpuMicros() - start;
        const ThreadUsage usageEnd = ThreadUsage::Now();
        totals.user += usageEnd.user - usageStart.user;
        totals.sys += usageEnd.sys - usageStart.sys;
        if (!answered) {
            state.SkipWithError("no reply");
            break;
        }
        ++totals.requests;
    }
    totals.Report(state);
}

void BM_RequestRoundTrip(benchmark::State& state) {
    RunRequests<&Session::RoundTrip>(state);
}
BENCHMARK(BM_RequestRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RequestBackToBack(benchmark::State& state) {
    RunRequests<&Session::BackToBack>(state);
}
BENCHMARK(BM_RequestBackToBack)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
