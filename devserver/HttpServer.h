#pragma once

// The development server's HTTP side: HTTPS on cpp-httplib, the request and reply envelopes
// ({"cmd","uid","data"} with the packet JSON in Base64), the static content folder under
// "/content/", the test stage data files of the developer tools (by map name, at the paths the
// test scene and the developer overlay ask for, and on the map tool's own listener), the server clock and,
// with --test-controls, the fault and clock controls under
// "/dev/" (answered to loopback peers only; "/dev/event" replaces an event's settings; "/dev/season" adds a
// league season; "/dev/clock" can pin the server time so tests of timed rules are exact). The game rules run
// one request at a time.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace devserver {

class Storage;
class GameRules;

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8443;  // 0 picks a free one
    std::filesystem::path db = "devserver.db";
    std::filesystem::path content = "content";
    std::filesystem::path cert;
    std::filesystem::path key;
    std::filesystem::path events;  // configuration file: events and fixtures (optional)
    // Sample accounts put into the store at start (devserver/SampleAccounts.h; optional).
    std::filesystem::path accounts;
    // The game's settings file, whose "stageKey" and "stageIv" open the served stage data file
    // (its decoration rows); by default the build's packaged settings.
    std::filesystem::path settings;
    std::string publicUrl;  // base address told to clients; default https://host:port
    bool testControls = false;
    // --open-stages: every stage of the map counts as open for every player (runs of the
    // developer single-stage scene, which plays any stage); off, a stage opens at the head stage.
    bool openStages = false;
    // The test store's public key (PEM), which checks store receipts; by default the development
    // set-up's (scripts/make-cert's store-test.pub). A missing default key refuses payments; a
    // named key that does not read stops the start.
    std::filesystem::path storeKey;
    bool storeKeyNamed = false;
    std::int64_t clockOffset = 0;  // seconds added to the wall clock
    // --clock: the server time starts pinned here (Unix seconds) and moves only by "/dev/clock"
    // (a clocked run's test steps it); 0: the wall clock.
    std::int64_t clockStart = 0;
    // A second HTTPS listener standing in for the map-editing tool's server, which serves the
    // test stage data files under "/kwp/" (the developer test scene takes them on port 8011):
    // -1 none, 0 a free port.
    int mapToolPort = -1;
};

// Reads the command line (argv[0] excluded). On a bad or missing value returns nothing and sets
// `error`; "--help" also returns nothing with an empty error.
std::optional<ServerOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string Usage();

// A request envelope as read: the command name and the packet (a JSON object).
struct RequestEnvelope {
    std::string cmd;
    nlohmann::json packet;
};

// The longest request body read; a longer one is refused before it is parsed.
inline constexpr std::size_t kMaxRequestBody = std::size_t{1} << 20;

// Reads a request body ({"cmd","uid","data": Base64 of the packet JSON}). On a bad body returns
// nothing and sets `error` ("request too large", "bad envelope", "bad Base64", "bad packet
// JSON"); `cmd` is the envelope's command name whenever it has one (also for a bad body).
std::optional<RequestEnvelope> ReadRequestEnvelope(std::string_view body, std::string& cmd,
                                                   std::string& error);

// A scripted misbehaviour for one request name, or for one content file (kept under
// kContentFaultPrefix + its path).
inline const std::string kContentFaultPrefix = "content:";
struct Fault {
    // Requests: "error", "delay", "drop", "malformed", "rename". Content files: "error" (the HTTP
    // status in code), "delay", "drop", "corrupt" (one byte changed), "truncate" (half the bytes,
    // served as the whole file).
    std::string action;
    std::string code;  // error code (a request's, or an HTTP status), or the reply name for "rename"
    int delayMs = 0;
    int times = 1;  // how many requests it hits; negative: until reset
};

class HttpServer {
public:
    // Opens the database and the configuration file and adds the sample accounts; throws
    // std::runtime_error when they, the certificate or the key cannot be read, or the sample
    // accounts file does not fit.
    explicit HttpServer(ServerOptions options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds the listening socket; returns the port (the free one picked for port 0).
    int Bind();
    // Serves until Stop (from another thread).
    void Serve();
    void Stop();
    // The end on a stop signal: takes no more requests (a request on a connection still open is
    // answered 503 and the connection closed), waits for the one being answered, closes the store
    // (its last write in the file) and ends the process at once, closing every connection; the
    // library's own stop would wait for each idle connection the game keeps open to time out.
    [[noreturn]] void Shutdown();

    std::string BaseUrl() const;
    // The map tool listener's port once bound, -1 without one.
    int mapToolPort() const { return mapToolPort_; }
    // Server time: the wall clock plus the offset, or the time the clock control pinned.
    std::int64_t Now() const;

private:
    void Routes();
    void AddSampleAccounts();
    void OnPacket(const httplib::Request& req, httplib::Response& res);
    // Answers a body above kMaxRequestBody with 413 and ToC_ERROR 100001, and ends the connection.
    void RefuseTooLarge(const httplib::Request& req, httplib::Response& res) const;
    void OnContent(const httplib::Request& req, httplib::Response& res);
    // A file below the content folder, with the content faults scripted for it.
    void ServeContentFile(const std::string& relative, const httplib::Request& req, httplib::Response& res);
    // A test stage data file by its map name (content folder "TestMaps/NAME.kwp").
    void OnMapFile(const httplib::Request& req, httplib::Response& res);
    void OnFault(const httplib::Request& req, httplib::Response& res);
    void OnClock(const httplib::Request& req, httplib::Response& res);
    void OnReset(const httplib::Request& req, httplib::Response& res);
    void OnQuiet(const httplib::Request& req, httplib::Response& res);
    void OnPlayer(const httplib::Request& req, httplib::Response& res);
    void OnMail(const httplib::Request& req, httplib::Response& res);
    void OnEvent(const httplib::Request& req, httplib::Response& res);
    void OnSeason(const httplib::Request& req, httplib::Response& res);
    std::optional<Fault> TakeFault(const std::string& cmd);

    ServerOptions options_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::unique_ptr<httplib::SSLServer> mapTool_;
    int mapToolPort_ = -1;
    std::thread mapToolThread_;
    std::unique_ptr<Storage> storage_;
    std::unique_ptr<GameRules> rules_;
    int port_ = 0;
    std::atomic<std::int64_t> clockOffset_;
    std::atomic<std::int64_t> pinnedNow_;  // the pinned server time (--clock, the clock control); 0: none

    std::mutex gameMutex_;
    // Set by Shutdown: every request is refused.
    std::atomic<bool> shuttingDown_{false};
    // Game requests being answered, and when the last one started (steady clock, ms): the quiet
    // control waits on both, so a test reads the store only once every request it caused is in.
    std::atomic<int> packetsInFlight_{0};
    std::atomic<std::int64_t> lastPacketStartMs_{0};
    std::mutex faultMutex_;
    std::map<std::string, Fault> faults_;
};

}  // namespace devserver
