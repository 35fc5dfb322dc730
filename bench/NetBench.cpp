// The request loop on loopback: client queue -> development server -> reply applied to the client
// state, through the frame loop. After one guest login, each iteration sends one request
// (ToS_LIFE_TICK, whose reply goes through the common reply handler) and steps frames until its
// chain has run. The server's time is in none of the figures below: they are the client thread's.
//
// Two variants, each beside its floor in the same iterations (a client request, then a floor
// round trip, in turns, so the machine's load meets both alike):
// - BM_RequestRoundTrip, paced like the game: one 20 ms frame per 20 ms of wall time while the
//   server works, so the client does per request what it does in play, with its caches gone cold
//   in between. Goal: client_cpu_us at most 1.5 times floor_cpu_us.
// - BM_RequestBackToBack: the next request goes out as soon as the last reply is applied, and no
//   frame waits for the clock. While the transfer is on the wire the loop waits for the client's
//   socket (HttpClient::Wait) and then drives the HTTP client (HttpClient::Poll, as the frame hook
//   does), rather than stepping empty frames or spinning, which would charge the server's time to
//   the client; once nothing is pending, frames are stepped until the reply is applied. This shows
//   the cost with warm caches. Goal: client_cpu_us at most 2 times floor_cpu_us.
//
// The floor: the very bytes of the client's request (its envelope, URL and headers, taken from
// the request queue once after login) sent again and again over one kept TLS connection to the
// same server, OpenSSL on a blocking socket with the certificate verified, no HTTP library, no
// frame loop, no JSON; paced, it waits 20 ms before each request, as the game's frames do, its
// sleep's system calls counted as the client's are. The server answers the repeated envelope as
// it answers any (floor_http_bytes: the whole HTTP reply; reply_json_bytes: the JSON the
// client decoded from its own).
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
// - floor_cpu_us: the floor's CPU time per round trip (CLOCK_THREAD_CPUTIME_ID around it);
//   ratio_to_floor: client_cpu_us / floor_cpu_us.
// The probes (two CLOCK_THREAD_CPUTIME_ID reads around each Poll and each sleep, two getrusage
// calls per iteration) are themselves in client_cpu_us, a few system calls per request.
//
// Profiling: RoundTrip and BackToBack below hold one iteration each and are never inlined, so
// `valgrind --tool=callgrind '--toggle-collect=*Session::RoundTrip*' bench/net_bench` counts only
// the per-request work.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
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
#include "net/Packets.h"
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

// The floor: the same request bytes over a bare TLS connection to the same server (OpenSSL on a
// blocking socket, kept alive, the server's certificate verified as the client verifies it), no
// HTTP library, no frame loop, no JSON. A request is written whole and its reply read to the end
// of its body (Content-Length).
class BareTls {
public:
    BareTls() = default;
    BareTls(const BareTls&) = delete;
    BareTls& operator=(const BareTls&) = delete;
    ~BareTls() {
        if (ssl_) {
            SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
        if (ctx_) SSL_CTX_free(ctx_);
        if (fd_ >= 0) close(fd_);
    }

    // Connects to https://host:port (host a dotted address); the error text, empty on success.
    std::string Connect(const std::string& host, int port, const std::string& caFile) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0) return "no socket";
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return "not an address: " + host;
        if (connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return "no connection";
        const int one = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ctx_ = SSL_CTX_new(TLS_client_method());
        if (!ctx_ || SSL_CTX_load_verify_locations(ctx_, caFile.c_str(), nullptr) != 1) return "no CA file";
        SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
        ssl_ = SSL_new(ctx_);
        if (!ssl_ || X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), host.c_str()) != 1) return "no TLS";
        SSL_set_fd(ssl_, fd_);
        if (SSL_connect(ssl_) != 1) return "TLS handshake failed";
        return {};
    }

    // One request and its whole reply; false on any failure.
    bool RoundTrip(const std::string& request, std::string& reply) {
        for (size_t sent = 0; sent < request.size();) {
            const int n = SSL_write(ssl_, request.data() + sent, static_cast<int>(request.size() - sent));
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        reply.clear();
        size_t headerEnd = std::string::npos;
        size_t length = 0;
        char buffer[16384];
        while (true) {
            if (headerEnd != std::string::npos && reply.size() >= headerEnd + length) return true;
            const int n = SSL_read(ssl_, buffer, sizeof buffer);
            if (n <= 0) return false;
            reply.append(buffer, static_cast<size_t>(n));
            if (headerEnd == std::string::npos) {
                const size_t end = reply.find("\r\n\r\n");
                if (end == std::string::npos) continue;
                headerEnd = end + 4;
                std::string head = reply.substr(0, end);
                std::transform(head.begin(), head.end(), head.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                const size_t at = head.find("content-length:");
                if (at == std::string::npos) return false;
                length = static_cast<size_t>(std::strtoull(head.c_str() + at + 15, nullptr, 10));
            }
        }
    }

private:
    int fd_ = -1;
    SSL_CTX* ctx_ = nullptr;
    SSL* ssl_ = nullptr;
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
    double floorCpu = 0.0;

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
        state.counters["floor_cpu_us"] = floorCpu / n;
        state.counters["ratio_to_floor"] = floorCpu > 0.0 ? cpu / floorCpu : 0.0;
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
        return StartFloor();
    }

    // One paced floor round trip: 20 ms of sleep, then the request and its whole reply.
    [[gnu::noinline]] bool FloorPaced() {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return floor_.RoundTrip(floorRequest_, floorReply_);
    }
    // One back-to-back floor round trip.
    [[gnu::noinline]] bool FloorBackToBack() { return floor_.RoundTrip(floorRequest_, floorReply_); }
    size_t floorReplyBytes() const { return floorReply_.size(); }
    size_t replyBytes() const { return replyBytes_; }

    // One paced request; false when no reply came.
    [[gnu::noinline]] bool RoundTrip() {
        bool answered = false;
        NetworkConnector::GetInstance()->SendLifeTick([&](const std::string&, const std::string& reply) {
            answered = true;
            replyBytes_ = reply.size();
        });
        StepPaced([&] { return answered; });
        return answered;
    }

    // One back-to-back request; false when no reply came.
    [[gnu::noinline]] bool BackToBack() {
        bool answered = false;
        NetworkConnector::GetInstance()->SendLifeTick([&](const std::string&, const std::string& reply) {
            answered = true;
            replyBytes_ = reply.size();
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!answered && std::chrono::steady_clock::now() < deadline) {
            if (http_.PendingCount() == 0) {
                Step();
                continue;
            }
            // On the wire: wait for the client's socket, then poll. The loop's CPU outside Poll
            // counts as waiting.
            const double waitStart = ThreadCpuMicros();
            const double pollBefore = totals.poll;
            while (std::chrono::steady_clock::now() < deadline) {
                http_.Wait(std::chrono::milliseconds(100));
                TimedPoll();
                if (http_.PendingCount() == 0) break;
            }
            totals.sleep += ThreadCpuMicros() - waitStart - (totals.poll - pollBefore);
        }
        return answered;
    }

    Totals totals;

private:
    // Makes the envelope of a life tick as the client sends it (the same record, account, session
    // and next packet number, through the client's own envelope writer), and opens the floor's
    // connection; the error text, empty on success.
    std::string StartFloor() {
        NetworkConnector* network = NetworkConnector::GetInstance();
        ToS_LIFE_TICK packet;
        packet.user_id = LocalData::playerData ? LocalData::playerData->userId() : std::string();
        packet.session_token = network->sessionToken();
        ServerConnector::RequestInfo request;
        request.packetName = std::string(ToS_LIFE_TICK::kName);
        request.requestURL = network->_gameURL();
        request.data = nlohmann::json(packet);
        request.data["pseq"] = network->packetIndex();
        ServerConnector* connector = ServerConnector::instance();
        const ServerConnector::RequestInfo* info = &request;
        const std::string body = connector->MakePacked(*info);
        const std::string& url = info->requestURL;
        const size_t hostAt = url.find("://");
        const size_t pathAt = hostAt == std::string::npos ? std::string::npos : url.find('/', hostAt + 3);
        const std::string hostPort =
            url.substr(hostAt + 3, pathAt == std::string::npos ? url.npos : pathAt - hostAt - 3);
        floorRequest_ = "POST " + (pathAt == std::string::npos ? std::string("/") : url.substr(pathAt)) +
                        " HTTP/1.1\r\nHost: " + hostPort + "\r\nAccept: */*\r\n";
        for (const auto& [name, value] : connector->packetHeaders())
            floorRequest_ += value.empty() ? name + ";\r\n" : name + ": " + value + "\r\n";
        floorRequest_ += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        const size_t colon = hostPort.rfind(':');
        if (const std::string error = floor_.Connect(
                hostPort.substr(0, colon), std::atoi(hostPort.c_str() + colon + 1), server_.caFile());
            !error.empty())
            return "floor: " + error;
        if (!FloorBackToBack()) return "floor: no reply";
        return {};
    }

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
    BareTls floor_;
    std::string floorRequest_;
    std::string floorReply_;
    size_t replyBytes_ = 0;
};

template <bool (Session::*Iteration)(), bool (Session::*Floor)()>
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
        const double floorStart = ThreadCpuMicros();
        const bool floorAnswered = (session.*Floor)();
        totals.floorCpu += ThreadCpuMicros() - floorStart;
        if (!floorAnswered) {
            state.SkipWithError("the floor got no reply");
            break;
        }
    }
    totals.Report(state);
    state.counters["reply_json_bytes"] = static_cast<double>(session.replyBytes());
    state.counters["floor_http_bytes"] = static_cast<double>(session.floorReplyBytes());
}

void BM_RequestRoundTrip(benchmark::State& state) {
    RunRequests<&Session::RoundTrip, &Session::FloorPaced>(state);
}
BENCHMARK(BM_RequestRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RequestBackToBack(benchmark::State& state) {
    RunRequests<&Session::BackToBack, &Session::FloorBackToBack>(state);
}
BENCHMARK(BM_RequestBackToBack)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
