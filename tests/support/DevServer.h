#pragma once

// Starts the development server as a child process for tests that talk to it over HTTPS.
//
// The test target needs the compile definitions DEVSERVER_BIN (path of the devserver binary,
// "$<TARGET_FILE:devserver>") and GAME_CERT_DIR (the build's certificate folder), and links
// cpp-httplib (PkgConfig::HTTPLIB) and nlohmann_json.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tests/support/TempFolder.h"

#ifndef DEVSERVER_BIN
#error "DEVSERVER_BIN must name the devserver binary"
#endif
#ifndef GAME_CERT_DIR
#error "GAME_CERT_DIR must name the certificate folder"
#endif

namespace testsupport {

// The start of a clocked run's clocks (the server's and the game's --clock): today's midnight
// (UTC), so that the sample events' periods hold as they do on the wall clock.
inline std::int64_t ClockStartToday() {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return now - now % 86400;
}

// One running devserver on a free loopback port, with a fresh database and test controls on.
// The constructor throws std::runtime_error (failing the test with its message) when the
// server does not report its port within 30 s (a start takes about a second, far more on a machine
// loaded by a parallel test run). The destructor kills it and reaps it.
class DevServerProcess {
public:
    // contentDir: folder served under "/content/"; an empty path serves an empty temp folder.
    // extraArgs: more flags, such as {"--events", "events.json"} or {"--clock-offset", "60"}.
    explicit DevServerProcess(std::filesystem::path contentDir = {}, std::vector<std::string> extraArgs = {})
        : temp_("devserver-test") {
        if (contentDir.empty()) {
            contentDir = temp_ / "content";
            std::filesystem::create_directories(contentDir);
        }
        std::vector<std::string> args = {DEVSERVER_BIN,
                                         "--port",
                                         "0",
                                         "--db",
                                         (temp_ / "game.db").string(),
                                         "--content",
                                         contentDir.string(),
                                         "--cert",
                                         CertFile(),
                                         "--key",
                                         std::string(GAME_CERT_DIR) + "/server.key",
                                         "--test-controls"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        Start(args);
    }

    ~DevServerProcess() { Stop(); }

    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;

    // "https://127.0.0.1:PORT": both the entry address and the game address.
    const std::string& baseUrl() const { return baseUrl_; }
    int port() const { return port_; }
    // The certificate that signs the server (self-signed, so it is its own CA).
    std::string caFile() const { return CertFile(); }
    const std::filesystem::path& dataFolder() const { return temp_.Path(); }
    // Sends the server SIGTERM and waits up to `limit` for it to exit; its exit status, or
    // nothing when it was still running (it is then killed).
    std::optional<int> Terminate(std::chrono::milliseconds limit) {
        if (pid_ <= 0) return std::nullopt;
        ::kill(pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                Stop();
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        pid_ = -1;
        Stop();
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // What the server has logged so far (its standard error goes to a file).
    std::string logText() const {
        std::ifstream in(LogPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Makes the next `times` requests of `cmd` (a packet name such as "ToS_AUTH") misbehave.
    // action: "error" (answer ToC_ERROR with `code`), "delay" (wait `delayMs`, then answer),
    // "drop" (close the connection without a reply), "drop_after" (handle it, then close the
    // connection without the reply), "malformed" (a body that is no
    // envelope), "rename" (answer the reply under the name in `code`, e.g. "ToC_FOO").
    // times < 0 keeps the fault until Reset. Returns whether the server took it.
    bool SetFault(const std::string& cmd, const std::string& action, const std::string& code = {},
                  int delayMs = 0, int times = 1) const {
        nlohmann::json body = {
            {"cmd", cmd}, {"action", action}, {"code", code}, {"delayMs", delayMs}, {"times", times}};
        return PostControl("/dev/fault", body);
    }
    bool SetFault(const std::string& cmd, const std::string& action, int code, int delayMs = 0,
                  int times = 1) const {
        return SetFault(cmd, action, std::to_string(code), delayMs, times);
    }

    // Makes the next `times` fetches of a content file (path below the content folder, such as
    // "Android/spine/lobby_a") misbehave: "error" (the HTTP status in code), "delay", "drop",
    // "corrupt" (one byte changed), "truncate" (half the bytes served as the whole file).
    bool SetContentFault(const std::string& path, const std::string& action, int code = 0, int delayMs = 0,
                         int times = 1) const {
        nlohmann::json body = {{"path", path},
                               {"action", action},
                               {"code", std::to_string(code)},
                               {"delayMs", delayMs},
                               {"times", times}};
        return PostControl("/dev/fault", body);
    }

    // Sets stored values of a player (the last one seen without "user_id"): {"user_id"?,
    // "free_ruby"?, "ruby"?, "orange"?, "items"? {code: count}, "stages"? {number: stars}}.
    bool SetPlayer(const nlohmann::json& body) const { return PostControl("/dev/player", body); }
    // Replaces (or adds) the configured event of a code: {"code", "add_info": {key: text}}.
    bool SetEvent(const nlohmann::json& body) const { return PostControl("/dev/event", body); }

    // Adds or replaces a league season through "/dev/season" (see devserver/Seasons.h).
    bool SetSeason(const nlohmann::json& body) const { return PostControl("/dev/season", body); }

    // Waits until the server answers no game request and has started none for a moment (a
    // request a killed client had just written is in the store after this). False on time-out.
    bool WaitQuiet() const { return PostControl("/dev/quiet", nlohmann::json::object()); }

    // Clears every fault and the clock offset (the stored players stay).
    bool Reset() const { return PostControl("/dev/reset", nlohmann::json::object()); }

    // The server clock. SetClock pins the server time to a Unix time (seconds): it then moves only
    // by AdvanceClock. Without a pin AdvanceClock adds to the offset from the wall clock. Both
    // hold until Reset.
    bool AdvanceClock(std::int64_t seconds) const {
        return PostControl("/dev/clock", {{"advance", seconds}});
    }
    bool SetClock(std::int64_t unixSeconds) const {
        return PostControl("/dev/clock", {{"now", unixSeconds}});
    }

    // Adds a mail through the test control "/dev/mail" (to the record's "user_id", or to every
    // player). Returns whether the server took it.
    bool AddMail(const nlohmann::json& record) const { return PostControl("/dev/mail", record); }

    // An HTTPS client for this server with certificate verification on.
    std::unique_ptr<httplib::SSLClient> Client() const {
        auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port_);
        client->set_ca_cert_path(CertFile().c_str());
        client->enable_server_certificate_verification(true);
        client->set_connection_timeout(5, 0);
        client->set_read_timeout(20, 0);
        return client;
    }

private:
    std::string LogPath() const { return (temp_ / "devserver.log").string(); }
    static std::string CertFile() { return std::string(GAME_CERT_DIR) + "/server.crt"; }

    bool PostControl(const std::string& path, const nlohmann::json& body) const {
        auto client = Client();
        auto result = client->Post(path.c_str(), body.dump(), "application/json");
        return result && result->status == 200;
    }

    void Start(const std::vector<std::string>& args) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("devserver: pipe failed");
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const std::string logPath = LogPath();  // nothing allocates in the child
        pid_ = ::fork();
        if (pid_ < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            throw std::runtime_error("devserver: fork failed");
        }
        if (pid_ == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (log >= 0) ::dup2(log, STDERR_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        readFd_ = fds[0];

        // Bounded wait for the one line naming the port.
        const std::string prefix = "devserver listening on https://";
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (line.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            pollfd p{readFd_, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) {
                Stop();
                throw std::runtime_error("devserver did not report its port within 30 s (" +
                                         std::string(DEVSERVER_BIN) + "): " + logText());
            }
            char buffer[256];
            const auto n = ::read(readFd_, buffer, sizeof buffer);
            if (n <= 0) {
                Stop();
                throw std::runtime_error("devserver exited before listening: " + line + logText());
            }
            line.append(buffer, static_cast<std::size_t>(n));
        }
        line.resize(line.find('\n'));
        const auto at = line.find(prefix);
        const auto colon = line.rfind(':');
        if (at == std::string::npos || colon == std::string::npos || colon < at + prefix.size()) {
            Stop();
            throw std::runtime_error("devserver printed an unexpected line: " + line);
        }
        port_ = std::stoi(line.substr(colon + 1));
        baseUrl_ = "https://127.0.0.1:" + std::to_string(port_);
        // Keep the pipe drained so later output can never block the server.
        drain_ = std::thread([fd = readFd_] {
            char buffer[512];
            while (::read(fd, buffer, sizeof buffer) > 0) {
            }
        });
    }

    void Stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
        if (drain_.joinable()) drain_.join();
        if (readFd_ >= 0) {
            ::close(readFd_);
            readFd_ = -1;
        }
    }

    TempFolder temp_;
    pid_t pid_ = -1;
    int readFd_ = -1;
    int port_ = 0;
    std::string baseUrl_;
    std::thread drain_;
};

}  // namespace testsupport
