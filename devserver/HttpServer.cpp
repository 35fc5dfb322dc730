/*
 * Runs the game's development server over TLS: options are parsed, the constructor loads settings,
 * store and rules, Bind takes the ports, and Serve blocks while connections are answered. A game
 * request passes the body-size check, is unpacked from its envelope, may meet a scripted fault,
 * and goes to the rules under gameMutex_; the reply returns in the same envelope form. Content and
 * map requests share one file-serving path with faults of its own. The /dev handlers, registered
 * only with test controls, change faults, clock and game state. Bind must come before Serve, which
 * listens on ports already bound.
 */
#include "devserver/HttpServer.h"

#include <openssl/ssl.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "devserver/GameRules.h"
#include "devserver/SampleAccounts.h"
#include "devserver/Storage.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Signature.h"
#include "engine/io/CommandLine.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"

#ifndef GAME_CERT_DIR
// Used when the build does not define the folder; being relative, it is looked up from the working
// directory.
#define GAME_CERT_DIR "certs"
#endif

namespace devserver {

using nlohmann::json;

// Every flag in ParseOptions's table except help is described here, so a new flag needs an entry
// in both places.
std::string Usage() {
    return "usage: devserver [--host H] [--port P] [--db FILE] [--content DIR] [--cert FILE] [--key FILE]\n"
           "                 [--events FILE] [--accounts FILE] [--settings FILE] [--public-url URL]\n"
           "                 [--clock-offset S] [--clock T] [--test-controls] [--map-tool-port P]\n"
           "                 [--open-stages] [--store-key FILE]\n"
           "  --port 0 picks a free port; the chosen address is printed on one line.\n"
           "  --clock T pins the server time at T (Unix seconds); it then moves only by /dev/clock.\n"
           "  --store-key FILE: the test store's public key (PEM), which checks receipts (default\n"
           "    build/certs/store-test.pub, made by scripts/make-cert with the store's private key).\n"
           "  --open-stages: every stage of the map counts as open (the developer single-stage runs);\n"
           "    without it a stage is played and finished only once the player has reached it.\n"
           "By design, for development only: anyone can log in as a social test player with the\n"
           "token \"fb-test-\" + id, and /exist_user answers without a session. Never expose it.\n";
}

// Turns the arguments into options. An empty result has two meanings, told apart by the error
// text: empty when help was asked for, set when the command line is wrong. The caller has to check
// it before reporting a failure.
std::optional<ServerOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    using engine::io::FlagKind;
    // Value flags take an argument and Switch flags only need to be present. The code below reads
    // each flag by the same name, so a name changed here must be changed there too.
    static constexpr engine::io::FlagSpec kFlags[] = {
        {"host", FlagKind::Value},
        {"port", FlagKind::Value},
        {"db", FlagKind::Value},
        {"content", FlagKind::Value},
        {"cert", FlagKind::Value},
        {"key", FlagKind::Value},
        {"events", FlagKind::Value},
        {"accounts", FlagKind::Value},
        {"public-url", FlagKind::Value},
        {"settings", FlagKind::Value},
        {"clock-offset", FlagKind::Value},
        {"test-controls", FlagKind::Switch},
        {"clock", FlagKind::Value},
        {"help", FlagKind::Switch},
        {"map-tool-port", FlagKind::Value},
        {"open-stages", FlagKind::Switch},
        {"store-key", FlagKind::Value},
    };
    error.clear();
    const engine::io::CommandLine line(args);
    // Help is looked for before any check, so it works even next to a flag that would be refused.
    if (line.Has("help")) return std::nullopt;
    if (auto problem = engine::io::CheckFlags(line, {kFlags})) {
        error = std::move(*problem);
        return std::nullopt;
    }
    if (!line.Positional().empty()) {
        error = "unexpected argument " + line.Positional().front();
        return std::nullopt;
    }
    ServerOptions options;
    // Defaults are put in place first; the text flags below overwrite them only when given.
    options.cert = std::filesystem::path(GAME_CERT_DIR) / "server.crt";
    options.key = std::filesystem::path(GAME_CERT_DIR) / "server.key";
    options.storeKey = std::filesystem::path(GAME_CERT_DIR) / "store-test.pub";
    // Remembers whether the key was named, because the path alone cannot tell: ReadStoreKey stops
    // the start for an unreadable named key but only warns about the default one.
    options.storeKeyNamed = line.Has("store-key");
    options.settings = std::filesystem::path(GAME_ASSETS_DIR) / "settings.json";
    // Copies one text flag into its option. An absent flag succeeds and keeps the default; a flag
    // with a missing or empty value fails with a message. The target is generic because some
    // options are strings and others are paths.
    const auto text = [&](const char* name, auto& target) {
        if (!line.Has(name)) return true;
        const auto value = line.Value(name);
        if (!value || value->empty()) {
            error = std::string("--") + name + " needs a value";
            return false;
        }
        target = *value;
        return true;
    };
    // The chain stops at the first flag that fails, so the error names that one and later flags
    // are not looked at.
    if (!text("host", options.host) || !text("db", options.db) || !text("content", options.content) ||
        !text("cert", options.cert) || !text("key", options.key) || !text("events", options.events) ||
        !text("accounts", options.accounts) || !text("public-url", options.publicUrl) ||
        !text("settings", options.settings) || !text("store-key", options.storeKey)) {
        return std::nullopt;
    }
    if (line.Has("port")) {
        const auto port = line.IntValue("port");
        // The range is checked on the number as parsed, before the cast to int. 0 is allowed and
        // makes Bind ask for any free port.
        if (!port || *port < 0 || *port > 65535) {
            error = "--port needs a number from 0 to 65535";
            return std::nullopt;
        }
        options.port = static_cast<int>(*port);
    }
    if (line.Has("clock-offset")) {
        const auto offset = line.IntValue("clock-offset");
        // Negative offsets are accepted and set the server's clock behind the real one, for
        // example -3600 for one hour.
        if (!offset) {
            error = "--clock-offset needs a whole number of seconds";
            return std::nullopt;
        }
        options.clockOffset = *offset;
    }
    if (line.Has("clock")) {
        const auto start = line.IntValue("clock");
        // Zero is refused because a clockStart of 0 means "not pinned" to the constructor and to
        // Now().
        if (!start || *start <= 0) {
            error = "--clock needs a start time in whole Unix seconds above 0";
            return std::nullopt;
        }
        options.clockStart = *start;
    }
    if (line.Has("map-tool-port")) {
        const auto port = line.IntValue("map-tool-port");
        // 0 asks for any free port here as well. A negative mapToolPort tells the constructor to
        // make no map tool listener, so a negative number on the command line is an error rather
        // than a quiet way to switch it off.
        if (!port || *port < 0 || *port > 65535) {
            error = "--map-tool-port needs a number from 0 to 65535";
            return std::nullopt;
        }
        options.mapToolPort = static_cast<int>(*port);
    }
    options.testControls = line.Has("test-controls");
    options.openStages = line.Has("open-stages");
    return options;
}

namespace {

// The decoration rows of the stage data file served from the content folder, under the game
// settings' "stageKey" and "stageIv". Without them the server sells and places no decoration.
DecorationCatalogue ReadDecorations(const ServerOptions& options) {
    // A settings file that cannot be read is not fatal: the server starts with an empty catalogue
    // and says why in the log.
    engine::io::Settings settings;
    if (!settings.Load(options.settings)) {
        engine::Log::Warning("devserver: no decorations: the settings file ", options.settings.string(),
                             " cannot be read");
        return {};
    }
    std::string error;
    DecorationCatalogue catalogue =
        DecorationCatalogue::Read(options.content / "MapFile" / "stage.kwp", settings.GetString("stageKey"),
                                  settings.GetString("stageIv"), error);
    // The reader reports trouble through the error text, and whatever catalogue it returned is
    // still used.
    if (!error.empty()) engine::Log::Warning("devserver: no decorations: ", error);
    return catalogue;
}

// The test store's public key. A key named on the command line must read; the default one may be
// missing (payments are then refused, and said so).
std::string ReadStoreKey(const ServerOptions& options) {
    std::ifstream in(options.storeKey, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    // Both must hold: the file opened and its text is a public key in PEM form. A missing file and
    // a file with other contents therefore end in the same message.
    if (in && engine::codec::IsPublicKeyPem(text.str())) return text.str();
    const std::string problem = "the store key " + options.storeKey.string() + " is not a public key file";
    if (options.storeKeyNamed) throw std::runtime_error(problem);
    engine::Log::Warning("devserver: ", problem,
                         "; store payments are refused (make it with scripts/make-cert)");
    return {};
}

// Reads a JSON file for the events and sample accounts options. An empty path means the option was
// not given and yields an empty object; a path that was given must open and hold an object or a
// list, or the start fails with an exception.
json ReadConfig(const std::filesystem::path& file) {
    if (file.empty()) return json::object();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    // Parsing with exceptions off gives a discarded value for bad JSON, which the next check turns
    // into an error that names the file.
    auto config = json::parse(text.str(), nullptr, false);
    if (config.is_discarded() || !(config.is_object() || config.is_array())) {
        throw std::runtime_error(file.string() + " is not a JSON object or list");
    }
    return config;
}

// Request names go to the log only when they look like one.
std::string LogName(const std::string& cmd) {
    const bool plain =
        !cmd.empty() && cmd.size() <= 64 &&
        cmd.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") ==
            std::string::npos;
    return plain ? cmd : "?";
}

// Decides who may use the /dev handlers. Any IPv4 address starting with "127." passes, as does
// IPv6 "::1"; the IPv4-mapped form is matched only for 127.0.0.1.
bool IsLoopback(const std::string& address) {
    return address == "::1" || address.rfind("127.", 0) == 0 || address == "::ffff:127.0.0.1";
}

// The extension is compared exactly, so ".PNG" is not ".png". Stage data files (.kwp) and other
// unlisted types go out as plain bytes.
std::string ContentType(const std::filesystem::path& file) {
    const auto ext = file.extension().string();
    if (ext == ".json") return "application/json";
    if (ext == ".html") return "text/html";
    if (ext == ".txt") return "text/plain";
    if (ext == ".png") return "image/png";
    return "application/octet-stream";
}

// Resolves a request path below the content root, or nothing when it would leave it.
std::optional<std::filesystem::path> ContentFile(const std::filesystem::path& root,
                                                 const std::string& relative) {
    // Backslashes are refused because some platforms read them as separators, and a zero byte
    // because system calls would end the path there.
    if (relative.empty() || relative.find('\0') != std::string::npos ||
        relative.find('\\') != std::string::npos) {
        return std::nullopt;
    }
    const std::filesystem::path rel(relative);
    // Joining an absolute path to the root would replace the root altogether, so it is refused
    // before the join below.
    if (rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel) {
        // Only a whole component equal to ".." is refused here; a file name such as "a..b" is
        // still allowed.
        if (part == "..") return std::nullopt;
    }
    std::error_code ec;
    // The root itself may be reached through a symbolic link. Both sides are resolved so that the
    // comparison below is between real locations.
    const auto base = std::filesystem::canonical(root, ec);
    if (ec) return std::nullopt;
    const auto file = std::filesystem::weakly_canonical(base / rel, ec);
    if (ec) return std::nullopt;
    // Symbolic links must not lead out either.
    const auto [rootEnd, fileIt] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    // The paths are compared component by component, not as text. With the root /srv/content, the
    // file /srv/content/photo/7.png uses up the whole root and passes, while /srv/content2/7.png
    // differs at the second component and is refused, though its text starts the same way.
    if (rootEnd != base.end()) return std::nullopt;
    // Folders and missing files also give nothing, so a caller that gets a path has a regular
    // file.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

// A connection serves this many requests before the server closes it.
constexpr std::size_t kKeepAliveMaxCount = 100000;
// An idle connection is closed after this long: a few seconds, so idle game windows and clients
// that connect and say nothing hold nothing for long (the game's own requests come closer
// together, and a closed connection is opened again with a resumed TLS session).
constexpr time_t kKeepAliveTimeoutSeconds = 5;
// A connection that has started a request (or its TLS handshake) and sends nothing more.
constexpr time_t kReadTimeoutSeconds = 5;
// Connections served at once; one more waits for one of them to end.
constexpr std::size_t kMaxConnections = 1024;

// One thread per connection, up to kMaxConnections: a kept-alive connection holds its thread
// while it is idle, so a fixed pool of a few threads would let a few idle clients shut every
// new one out until they time out.
class ConnectionThreads : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> task) override {
        std::unique_lock lock(state_->mutex);
        // At the limit this blocks the caller, which is the listener's accepting thread, so new
        // connections wait until a running one ends.
        state_->changed.wait(lock, [this] { return state_->running < kMaxConnections; });
        // The connection is counted before its thread exists. Otherwise shutdown() could see zero
        // between the start of the thread and its first step.
        ++state_->running;
        lock.unlock();
        // The thread is detached and keeps its own reference to the state, not to this object: it
        // still locks the mutex and signals after the last task, when the queue itself may already
        // be gone.
        std::thread([state = state_, task = std::move(task)] {
            try {
                task();
            } catch (...) {
                engine::Log::Error("devserver: a connection's thread failed");
            }
            std::lock_guard done(state->mutex);
            --state->running;
            // Everyone is woken because enqueue() and shutdown() wait on the same condition for
            // different counts; waking one could pick the waiter that cannot go on yet.
            state->changed.notify_all();
        }).detach();
    }
    // The threads are detached and cannot be joined, so the count reaching zero stands in for a
    // join. A connection that is still open delays this until it ends or times out.
    void shutdown() override {
        std::unique_lock lock(state_->mutex);
        state_->changed.wait(lock, [this] { return state_->running == 0; });
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::size_t running = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Sets a listener's connection rules: kept-alive connections, idle ones closed after a few
// seconds, a thread for every connection, replies without Nagle's delay.
void ConfigureConnections(httplib::SSLServer& server) {
    // A client keeps one connection open and sends every request over it, as the game does; a
    // new connection costs both sides a TLS handshake.
    server.set_keep_alive_max_count(kKeepAliveMaxCount);
    server.set_keep_alive_timeout(kKeepAliveTimeoutSeconds);
    server.set_read_timeout(kReadTimeoutSeconds, 0);
    // The library takes ownership of the queue and deletes it when listening ends, which is why a
    // bare new is right here.
    server.new_task_queue = [] { return new ConnectionThreads(); };
    // A reply goes out as two TLS records (head, then body). Without this the body waits for the
    // peer's delayed acknowledgement of the head, some 40 ms on loopback.
    server.set_tcp_nodelay(true);
}

// Packs a reply the way ReadRequestEnvelope unpacks a request: the body is dumped to JSON,
// Base64-encoded and placed under "data". An empty object body becomes "e30=". The HTTP status is
// 200 for error replies too; the client learns of the error from the envelope.
void SendEnvelope(httplib::Response& res, const Reply& reply) {
    const json envelope = {{"cmd", reply.name}, {"data", engine::codec::Base64Encode(reply.body.dump())}};
    res.status = 200;
    res.set_content(envelope.dump(), "application/json");
}

}  // namespace

// Prepares everything that can fail before a port is taken, and throws on the first problem. The
// clock members start as copies of the options, whose own values stay unchanged so that OnReset
// can go back to them. Their initialisers read options_, so options_ has to be declared ahead of
// them.
HttpServer::HttpServer(ServerOptions options)
    : options_(std::move(options)), clockOffset_(options_.clockOffset), pinnedNow_(options_.clockStart) {
    if (!std::filesystem::is_regular_file(options_.cert) || !std::filesystem::is_regular_file(options_.key)) {
        throw std::runtime_error("certificate or key not found (" + options_.cert.string() + ", " +
                                 options_.key.string() + "); make them with scripts/make-cert");
    }
    server_ =
        std::make_unique<httplib::SSLServer>(options_.cert.string().c_str(), options_.key.string().c_str());
    if (!server_->is_valid()) throw std::runtime_error("certificate or key could not be loaded");
    ConfigureConnections(*server_);
    // The pre-routing check refuses a body above the limit unread; this is the library's own
    // bound behind it.
    server_->set_payload_max_length(kMaxRequestBody);
    // Checked before the store is opened, so a wrong content path does not leave a new database
    // file behind.
    if (!std::filesystem::is_directory(options_.content)) {
        throw std::runtime_error("content folder not found: " + options_.content.string());
    }
    RulesConfig config;
    config.config = ReadConfig(options_.events);
    config.decorations = ReadDecorations(options_);
    // The seed is 0 when the clock is not pinned; with a pinned clock, runs with the same --clock
    // get the same seed.
    config.playerIdSeed = static_cast<std::uint64_t>(options_.clockStart);
    // Follows the same rule as Now(): a pinned time wins, otherwise the wall clock plus the
    // offset. With no pin and an offset of 3600 the rules start one hour ahead.
    config.startTime = options_.clockStart != 0
                           ? options_.clockStart
                           : static_cast<std::int64_t>(std::time(nullptr)) + options_.clockOffset;
    config.openStages = options_.openStages;
    config.storePublicKey = ReadStoreKey(options_);
    // The map tool's files get a second listener with the same certificate and connection rules;
    // any port of 0 or more turns it on.
    if (options_.mapToolPort >= 0) {
        mapTool_ = std::make_unique<httplib::SSLServer>(options_.cert.string().c_str(),
                                                        options_.key.string().c_str());
        if (!mapTool_->is_valid()) throw std::runtime_error("certificate or key could not be loaded");
        ConfigureConnections(*mapTool_);
        mapTool_->set_payload_max_length(kMaxRequestBody);
    }
    storage_ = std::make_unique<Storage>(options_.db);
    // The rules keep working on this storage, so it is created first here and destroyed last in
    // Shutdown().
    rules_ = std::make_unique<GameRules>(*storage_, std::move(config));
    // The sample accounts need the rules and the store. No lock is taken, because no request can
    // arrive before Serve().
    if (!options_.accounts.empty()) AddSampleAccounts();
    Routes();
}

HttpServer::~HttpServer() {
    // The listener is stopped before the join, since its thread returns only when listening ends.
    // Destroying a thread object that is still joinable would end the process.
    if (mapTool_) mapTool_->stop();
    if (mapToolThread_.joinable()) mapToolThread_.join();
}

// Loads the sample accounts into the store through the rules. A file that cannot be used stops the
// start, while a missing picture is only a warning.
void HttpServer::AddSampleAccounts() {
    std::string error;
    const auto accounts = ReadSampleAccounts(ReadConfig(options_.accounts), error);
    if (!accounts) throw std::runtime_error(options_.accounts.string() + ": " + error);
    for (const SampleAccount& account : *accounts) {
        // The desktop social account shows a friend's picture from "photo/<id>.png" here.
        const auto picture = ContentFile(options_.content, "photo/" + account.user.userId + ".png");
        if (!picture)
            engine::Log::Warning("devserver: sample account ", account.user.userId, " has no picture photo/",
                                 account.user.userId, ".png in the content folder");
    }
    // The result names just the accounts that were new, so the log can tell both groups apart: 5
    // in the file and 2 made means 3 were already stored. Starting again with the same file is
    // therefore expected.
    const std::vector<std::string> made = rules_->AddSampleAccounts(*accounts, Now());
    engine::Log::Info("devserver: sample accounts: ", made.size(), " made, ", accounts->size() - made.size(),
                      " already in the store");
}

// Takes the ports without answering on them yet, so the caller can announce the real port before
// Serve(). Failure of either listener throws.
int HttpServer::Bind() {
    if (options_.port == 0) {
        port_ = server_->bind_to_any_port(options_.host.c_str());
    } else {
        // The library reports only success for a fixed port. It is turned into the port or -1, so
        // one check covers both ways of binding.
        port_ = server_->bind_to_port(options_.host.c_str(), options_.port) ? options_.port : -1;
    }
    if (port_ <= 0)
        throw std::runtime_error("cannot listen on " + options_.host + ":" + std::to_string(options_.port));
    if (mapTool_) {
        mapToolPort_ =
            options_.mapToolPort == 0
                ? mapTool_->bind_to_any_port(options_.host.c_str())
                : (mapTool_->bind_to_port(options_.host.c_str(), options_.mapToolPort) ? options_.mapToolPort
                                                                                       : -1);
        if (mapToolPort_ <= 0)
            throw std::runtime_error("cannot listen on " + options_.host + ":" +
                                     std::to_string(options_.mapToolPort) + " for the map tool's files");
    }
    // The rules tell clients this address.
    rules_->SetBaseUrl(BaseUrl());
    return port_;
}

// Blocks the calling thread until Stop(). The map tool's listener needs a thread of its own
// because its listen call blocks as well; the joinable check keeps a second one from being started
// over it.
void HttpServer::Serve() {
    if (mapTool_ && mapToolPort_ > 0 && !mapToolThread_.joinable())
        mapToolThread_ = std::thread([this] { mapTool_->listen_after_bind(); });
    server_->listen_after_bind();
}

// Only asks both listeners to end. The map tool's thread is joined in the destructor.
void HttpServer::Stop() {
    if (mapTool_) mapTool_->stop();
    server_->stop();
}

// Ends the process from here and does not return. The calling thread must not hold gameMutex_,
// because this waits for it.
void HttpServer::Shutdown() {
    // Set before the listeners stop, so a request still arriving on an open connection gets a 503
    // from the pre-routing check instead of reaching the rules.
    shuttingDown_ = true;
    Stop();
    // Every change to the store is made holding the game lock: once it is taken, none runs and
    // none starts.
    gameMutex_.lock();
    // The rules refer to the storage, so they go first; destroying the storage then closes the
    // store.
    rules_.reset();
    storage_.reset();
    engine::Log::Info("devserver: stopped, the store closed");
    // _Exit runs no destructors or exit handlers and does not flush streams, so the output is
    // flushed by hand. It also means nothing waits for connection threads that are still running.
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(0);
}

// A public URL from the options is used as it stands, for when clients reach the server by another
// name. Otherwise the address uses the port really bound, so it is right only after Bind().
std::string HttpServer::BaseUrl() const {
    if (!options_.publicUrl.empty()) return options_.publicUrl;
    return "https://" + options_.host + ":" + std::to_string(port_);
}

// The server's time in Unix seconds, used for every reply and rule. A pinned time other than 0 is
// returned as it is and the offset is ignored; without one, time runs with the wall clock, shifted
// by the offset.
std::int64_t HttpServer::Now() const {
    // The value is loaded once into a local, so a change by /dev/clock between the test and the
    // return cannot mix two values.
    if (const auto pinned = pinnedNow_.load(); pinned != 0) return pinned;
    const auto wall =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return wall + clockOffset_.load();
}

// Registers the handlers on both listeners. The lambdas hold this object's address, so it must
// stay in place and outlive the listening.
void HttpServer::Routes() {
    // All game paths share one handler, and the path is passed on to the rules, which can tell
    // them apart.
    for (const char* path :
         {"/get_url", "/connect", "/regist", "/auth", "/qna", "/game", "/exist_user", "/transfer"}) {
        server_->Post(path,
                      [this](const httplib::Request& req, httplib::Response& res) { OnPacket(req, res); });
    }
    server_->Get(R"(/content/(.*))",
                 [this](const httplib::Request& req, httplib::Response& res) { OnContent(req, res); });
    // The developer tools' test stage data files: the test scene's content-server and map-tool
    // addresses, and the overlay's download (whose base is followed by a second '/').
    for (const char* pattern : {R"(/common/Fenwold/Mapfile/WebGL/([^/]+)\.kwp)",
                                R"(/+common/Fenwold/AssetBundles/map/([^/]+)\.kwp)", R"(/kwp/([^/]+)\.kwp)"})
        server_->Get(pattern,
                     [this](const httplib::Request& req, httplib::Response& res) { OnMapFile(req, res); });
    if (mapTool_)
        mapTool_->Get(R"(/kwp/([^/]+)\.kwp)",
                      [this](const httplib::Request& req, httplib::Response& res) { OnMapFile(req, res); });
    // Without the option these paths are not registered at all. With it, each handler still checks
    // that the caller is on this machine.
    if (options_.testControls) {
        server_->Post("/dev/fault",
                      [this](const httplib::Request& req, httplib::Response& res) { OnFault(req, res); });
        server_->Post("/dev/clock",
                      [this](const httplib::Request& req, httplib::Response& res) { OnClock(req, res); });
        server_->Post("/dev/reset",
                      [this](const httplib::Request& req, httplib::Response& res) { OnReset(req, res); });
        server_->Post("/dev/quiet",
                      [this](const httplib::Request& req, httplib::Response& res) { OnQuiet(req, res); });
        server_->Post("/dev/player",
                      [this](const httplib::Request& req, httplib::Response& res) { OnPlayer(req, res); });
        server_->Post("/dev/event",
                      [this](const httplib::Request& req, httplib::Response& res) { OnEvent(req, res); });
        server_->Post("/dev/mail",
                      [this](const httplib::Request& req, httplib::Response& res) { OnMail(req, res); });
        server_->Post("/dev/season",
                      [this](const httplib::Request& req, httplib::Response& res) { OnSeason(req, res); });
    }
    // Runs ahead of route matching for every request on the main listener, content and /dev
    // requests included.
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (shuttingDown_) {
            res.status = 503;
            res.set_header("Connection", "close");
            res.set_content("the server is stopping", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        // A body is taken only with a length up to the limit: one announced above it, or sent
        // without a length (chunked), is refused before a byte of it is read.
        const std::string length = req.get_header_value("Content-Length");
        const bool chunked = req.has_header("Transfer-Encoding");
        // The length is judged as text first. More than nine characters is refused at once, so the
        // conversion gets at most 999999999 and cannot overflow or throw; signs, spaces and
        // letters are refused by the digit check. An absent length without chunking counts as no
        // body.
        const bool tooLong =
            !length.empty() &&
            (length.size() > 9 || length.find_first_not_of("0123456789") != std::string::npos ||
             std::stoull(length) > kMaxRequestBody);
        if (!chunked && !tooLong) return httplib::Server::HandlerResponse::Unhandled;
        engine::Log::Info("devserver: ", req.path, " refused: a body of ",
                          chunked ? std::string("no length") : length + " bytes");
        RefuseTooLarge(req, res);
        return httplib::Server::HandlerResponse::Handled;
    });
    // Catches what a handler throws. The client gets a fixed text and the log only the path, so
    // the exception's own message appears in neither.
    server_->set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
            engine::Log::Error("devserver: ", req.path, " failed");
            res.status = 500;
            res.set_content("internal error", "text/plain");
        });
}

// Unpacks two layers: an outer object with "cmd" and Base64 "data", and the packet object inside
// the data. {"cmd":"x","data":"e30="} gives the name x and an empty packet. On failure the error
// names the layer that broke, and cmd still holds the name if it was readable, so the caller can
// log and answer it.
std::optional<RequestEnvelope> ReadRequestEnvelope(std::string_view body, std::string& cmd,
                                                   std::string& error) {
    cmd.clear();
    if (body.size() > kMaxRequestBody) {
        error = "request too large";
        return std::nullopt;
    }
    // Bad JSON gives a discarded value, which is not an object; cmd then stays empty and the check
    // below answers "bad envelope".
    const auto envelope = json::parse(body, nullptr, false);
    if (envelope.is_object() && envelope.contains("cmd") && envelope["cmd"].is_string())
        cmd = envelope["cmd"].get<std::string>();
    if (cmd.empty() || !envelope.contains("data") || !envelope["data"].is_string()) {
        error = "bad envelope";
        return std::nullopt;
    }
    const auto decoded = engine::codec::Base64Decode(envelope["data"].get_ref<const std::string&>());
    if (!decoded) {
        error = "bad Base64";
        return std::nullopt;
    }
    auto packet = json::parse(decoded.data, nullptr, false);
    // Lists, numbers and bad JSON are all refused, so the rules can count on getting an object.
    if (!packet.is_object()) {
        error = "bad packet JSON";
        return std::nullopt;
    }
    return RequestEnvelope{cmd, std::move(packet)};
}

namespace {

// Milliseconds on a clock that only moves forward. Waits measured with it are not disturbed by
// /dev/clock or by changes to the system time.
std::int64_t SteadyMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Counts a game request as in flight for as long as it is being answered.
class PacketInFlight {
public:
    // The count goes up before the start time is stored, and OnQuiet reads them in that same
    // order. If it sees a count of zero because a request has already finished, it then also sees
    // that request's start time.
    PacketInFlight(std::atomic<int>& count, std::atomic<std::int64_t>& lastStart) : count_(count) {
        ++count_;
        lastStart = SteadyMillis();
    }
    ~PacketInFlight() { --count_; }
    PacketInFlight(const PacketInFlight&) = delete;
    PacketInFlight& operator=(const PacketInFlight&) = delete;

private:
    std::atomic<int>& count_;
};

}  // namespace

void HttpServer::OnPacket(const httplib::Request& req, httplib::Response& res) {
    // Declared first so that it covers every way out of the handler, including a scripted delay.
    const PacketInFlight inFlight(packetsInFlight_, lastPacketStartMs_);
    std::string cmd;
    std::string error;
    const std::optional<RequestEnvelope> envelope = ReadRequestEnvelope(req.body, cmd, error);
    if (!envelope) {
        // A bad envelope is answered before any fault is looked up, so it does not use up a
        // scripted one.
        engine::Log::Info("devserver: ", req.path, " ", LogName(cmd), " -> ToC_ERROR (", error, ")");
        SendEnvelope(res, ErrorReply(cmd, code::kParseError, error, Now()));
        return;
    }
    const json& packet = envelope->packet;

    std::optional<Fault> fault = TakeFault(cmd);
    // A delay only holds this request back; it is then handled normally. The sleep comes before
    // gameMutex_ is taken, so other players' requests go on meanwhile.
    if (fault && fault->action == "delay") {
        std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
    }
    // The request is dropped before the rules see it, so nothing is stored. The drop_after action
    // further down is the opposite case: the change is kept and only the reply is lost.
    if (fault && fault->action == "drop") {
        engine::Log::Info("devserver: ", req.path, " ", LogName(cmd), " -> dropped");
        // Closing the socket under the server: the reply cannot be written and the peer sees
        // the connection end.
        if (req.ssl) ::shutdown(SSL_get_fd(req.ssl), SHUT_RDWR);
        res.status = 500;
        return;
    }
    if (fault && fault->action == "malformed") {
        engine::Log::Info("devserver: ", req.path, " ", LogName(cmd), " -> malformed");
        res.status = 200;
        // The text breaks off inside a string, so the client gets a complete HTTP reply whose JSON
        // cannot be parsed.
        res.set_content("{\"cmd\": \"ToC_", "application/json");
        return;
    }
    Reply reply;
    if (fault && fault->action == "error") {
        // The rules are skipped and the game state does not change. The conversion cannot throw,
        // because OnFault accepts only codes of one to nine digits for this action.
        reply = ErrorReply(cmd, std::stoi(fault->code), "scripted error", Now());
    } else {
        // One lock serialises all use of the rules, so each request sees and changes the game
        // state alone. It is released before the reply is encoded and sent.
        std::lock_guard lock(gameMutex_);
        reply = rules_->Handle(req.path, cmd, packet, Now());
    }
    if (fault && fault->action == "drop_after") {
        // Handled and stored, then the connection closes before the reply is written.
        engine::Log::Info("devserver: ", req.path, " ", LogName(cmd), " -> ", LogName(reply.name),
                          ", then dropped");
        if (req.ssl) ::shutdown(SSL_get_fd(req.ssl), SHUT_RDWR);
        res.status = 500;
        return;
    }
    // The request was really handled; only the name in the reply's envelope is replaced.
    if (fault && fault->action == "rename") reply.name = fault->code;
    engine::Log::Info("devserver: ", req.path, " ", LogName(cmd), " -> ", LogName(reply.name));
    SendEnvelope(res, reply);
}

// Answers by hand on the TLS stream instead of through the response object, because the connection
// has to end before the library goes on to the unread body. The command name is empty, since it is
// inside that body.
void HttpServer::RefuseTooLarge(const httplib::Request& req, httplib::Response& res) const {
    // The refusal goes out at once and the connection ends: the rest of the body is never read
    // (as the next request it would be read whole, as one long line).
    const Reply reply = ErrorReply("", code::kParseError, "request too large", Now());
    const std::string body =
        json{{"cmd", reply.name}, {"data", engine::codec::Base64Encode(reply.body.dump())}}.dump();
    // Content-Length is taken from the finished body, so the client knows the answer is complete
    // although the connection closes right after it.
    const std::string answer =
        "HTTP/1.1 413 Payload Too Large\r\nContent-Type: application/json\r\n"
        "Content-Length: " +
        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    if (req.ssl) {
        // The connection's own TLS stream, written by its own thread.
        SSL_write(const_cast<SSL*>(req.ssl), answer.data(), static_cast<int>(answer.size()));
        ::shutdown(SSL_get_fd(req.ssl), SHUT_RDWR);
    }
    // Both directions of the socket are shut by now, so this only records the outcome in the
    // response object.
    res.status = 413;
}

void HttpServer::OnContent(const httplib::Request& req, httplib::Response& res) {
    ServeContentFile(req.matches.size() > 1 ? req.matches[1].str() : "", req, res);
}

// Maps the captured file name to the TestMaps folder of the content root: /kwp/stage1.kwp is
// served from TestMaps/stage1.kwp. Dots are allowed inside a name, but two in a row are not.
void HttpServer::OnMapFile(const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches.size() > 1 ? req.matches[1].str() : "";
    const bool plain =
        !name.empty() && name.find("..") == std::string::npos &&
        name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-.") ==
            std::string::npos;
    if (!plain) {
        res.status = 404;
        res.set_content("not found", "text/plain");
        engine::Log::Info("devserver: map file refused (not a plain name)");
        return;
    }
    ServeContentFile("TestMaps/" + name + ".kwp", req, res);
}

// The common end of content and map requests. Faults are looked up under the path relative to the
// content root, so one for a map file has to name "TestMaps/<name>.kwp", not the requested URL.
void HttpServer::ServeContentFile(const std::string& relative, const httplib::Request& req,
                                  httplib::Response& res) {
    const std::optional<Fault> fault = TakeFault(kContentFaultPrefix + relative);
    // After a delay the file is served as usual.
    if (fault && fault->action == "delay")
        std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
    if (fault && fault->action == "drop") {
        engine::Log::Info("devserver: content ", relative, " -> dropped");
        if (req.ssl) ::shutdown(SSL_get_fd(req.ssl), SHUT_RDWR);
        res.status = 500;
        return;
    }
    if (fault && fault->action == "error") {
        // The code becomes the HTTP status itself here, so it is held to the valid range: 42 gives
        // 100 and 999 gives 599. For a game request the same action puts the code into the reply
        // instead.
        res.status = std::clamp(std::stoi(fault->code), 100, 599);
        res.set_content("scripted error", "text/plain");
        engine::Log::Info("devserver: content ", relative, " -> ", res.status);
        return;
    }
    const auto file = ContentFile(options_.content, relative);
    if (!file) {
        // The status depends only on the text of the path: two dots in a row anywhere give 403,
        // and every other refusal, such as a link leading out of the root, looks like a missing
        // file.
        res.status = relative.find("..") != std::string::npos ? 403 : 404;
        res.set_content(res.status == 403 ? "refused" : "not found", "text/plain");
        engine::Log::Info("devserver: content ", res.status);
        return;
    }
    std::ifstream in(*file, std::ios::binary);
    std::stringstream stream;
    stream << in.rdbuf();
    // The copy works on the buffer and leaves the stream's own state alone, so this catches a file
    // that was found but could not be opened.
    if (!in && !in.eof()) {
        res.status = 500;
        return;
    }
    std::string bytes = stream.str();
    // Changes one byte in the middle and keeps the length, so only a check of the contents can
    // notice: in a 10-byte file it is byte 5. An empty file has no byte to change and is served as
    // it is.
    if (fault && fault->action == "corrupt" && !bytes.empty())
        bytes[bytes.size() / 2] ^= static_cast<char>(0x5a);
    // A short body served as if it were the whole file.
    if (fault && fault->action == "truncate") bytes.resize(bytes.size() / 2);
    if (fault) engine::Log::Info("devserver: content ", relative, " -> ", fault->action);
    res.status = 200;
    res.set_content(bytes, ContentType(*file).c_str());
}

// Stores one scripted fault for a request name or a content file. The whole request is checked
// first, so OnPacket and ServeContentFile can use a stored fault without checking it again.
void HttpServer::OnFault(const httplib::Request& req, httplib::Response& res) {
    if (!IsLoopback(req.remote_addr)) {
        res.status = 403;
        return;
    }
    const auto body = json::parse(req.body, nullptr, false);
    // A request name ("cmd") or a content file ("path", relative to the content folder).
    static const std::set<std::string> kActions = {"error",      "delay",     "drop",
                                                   "drop_after", "malformed", "rename"};
    static const std::set<std::string> kContentActions = {"error", "delay", "drop", "corrupt", "truncate"};
    // When both "path" and "cmd" are given, the path wins; an empty path counts as absent.
    const bool forContent = body.is_object() && body.contains("path") && body["path"].is_string() &&
                            !body["path"].get<std::string>().empty();
    const bool forRequest = body.is_object() && body.contains("cmd") && body["cmd"].is_string();
    // Each kind has its own list, because some actions fit only one: "corrupt" needs file bytes,
    // and "rename" needs a reply name.
    const bool knownAction =
        body.is_object() && body.contains("action") && body["action"].is_string() &&
        (forContent ? kContentActions : kActions).contains(body["action"].get<std::string>());
    if ((!forContent && !forRequest) || !knownAction) {
        res.status = 400;
        res.set_content(
            "expected {\"cmd\", \"action\": error|delay|drop|drop_after|malformed|rename, \"code\", "
            "\"delayMs\", "
            "\"times\"} or {\"path\", \"action\": error|delay|drop|corrupt|truncate, ...}",
            "text/plain");
        return;
    }
    Fault fault;
    fault.action = body["action"].get<std::string>();
    if (body.contains("code")) {
        // The code may be sent as text or as a whole number; 17 and "17" are stored alike. Other
        // types become empty, which the check below refuses where a code is needed.
        fault.code = body["code"].is_string()           ? body["code"].get<std::string>()
                     : body["code"].is_number_integer() ? std::to_string(body["code"].get<std::int64_t>())
                                                        : "";
    }
    // Held to between 0 and 60000, so 90000 waits one minute; a missing value means no wait.
    fault.delayMs = body.contains("delayMs") && body["delayMs"].is_number_integer()
                        ? std::clamp(body["delayMs"].get<int>(), 0, 60000)
                        : 0;
    // The number of requests the fault applies to, 1 by default, with 0 treated as 1. A negative
    // number never counts down in TakeFault, so that fault stays until it is replaced or reset.
    fault.times = body.contains("times") && body["times"].is_number_integer() ? body["times"].get<int>() : 1;
    if (fault.times == 0) fault.times = 1;
    // At most nine digits, so the later conversion to int always fits; a minus sign is not a digit
    // and is refused.
    const bool numericCode = !fault.code.empty() && fault.code.size() < 10 &&
                             fault.code.find_first_not_of("0123456789") == std::string::npos;
    if ((fault.action == "error" && !numericCode) || (fault.action == "rename" && fault.code.empty())) {
        res.status = 400;
        res.set_content("\"error\" needs a numeric code, \"rename\" the reply name in code", "text/plain");
        return;
    }
    const std::string cmd =
        forContent ? kContentFaultPrefix + body["path"].get<std::string>() : body["cmd"].get<std::string>();
    {
        std::lock_guard lock(faultMutex_);
        // A new fault for the same name replaces the old one together with its remaining count;
        // faults do not queue up.
        faults_[cmd] = fault;
    }
    engine::Log::Info("devserver: fault ", fault.action, " set for ", LogName(cmd));
    res.set_content("{}", "application/json");
}

// Adds test mail through the rules and answers with the number added. A missing number means
// failure, and the error text goes back with status 400; a number of 0 would still be a success.
void HttpServer::OnMail(const httplib::Request& req, httplib::Response& res) {
    if (!IsLoopback(req.remote_addr)) {
        res.status = 403;
        return;
    }
    const auto body = json::parse(req.body, nullptr, false);
    std::string error;
    std::optional<int> added;
    if (body.is_object()) {
        std::lock_guard lock(gameMutex_);
        added = rules_->AddTestMail(body, Now(), error);
    } else {
        error = "the body must be a JSON object";
    }
    if (!added) {
        res.status = 400;
        res.set_content(error, "text/plain");
        return;
    }
    res.set_content(json{{"added", *added}}.dump(), "application/json");
}

void HttpServer::OnEvent(const httplib::Request& req, httplib::Response& res) {
    if (!IsLoopback(req.remote_addr)) {
        res.status = 403;
        return;
    }
    const auto body = json::parse(req.body, nullptr, false);
    std::string error;
    bool set = false;
    {
        std::lock_guard lock(gameMutex_);
        // The parsed body goes in as it is, even when it was not valid JSON. The rules judge it
        // and return false with a message.
        set = rules_->SetEvent(body, error);
    }
    if (!set) {
        res.status = 400;
        res.set_content(error, "text/plain");
        return;
    }
    res.set_content("{}", "application/json");
}

void HttpServer::OnSeason(const httplib::Request& req, httplib::Response& res) {
    if (!IsLoopback(req.remote_addr)) {
        res.status = 403;
        return;
    }
    const auto body = json::parse(req.body, nullptr, false);
    std::string error;
    bool saved = false;
    {
        std::lock_guard lock(gameMutex_);
        // Takes the server's own time, so a season set after moving /dev/clock is judged by the
        // moved clock.
        saved = rules_->SetSeason(body, Now(), error);
    }
    if (!saved) {
        res.status = 400;
        res.set_content(error, "text/plain");
        return;
    }
    res.set_content("{}", "application/json");
}

// Moves or pins the server time and answers with the result. "advance" is tried first, so "now" is
// ignored when both are given as whole numbers.
void HttpServer::OnClock(const httplib::Request& req, httplib::Response& res) {
    if (!IsLoopback(req.remote_addr)) {
        res.status = 403;
        return;
    }
    const auto body = json::parse(req.body, nullptr, false);
    if (body.is_object() && body.contains("advance") && body["advance"].is_number_integer()) {
        const auto seconds = body["advance"].get<std::int64_t>();
        // The steps go to whichever value Now() is using. Pinned at 1000, an advance of 60 gives
        // 1060 and time stands still there; unpinned, the offset grows by 60 and time keeps
        // running.
        if (pinnedNow_.load() != 0) {
            pinnedNow_ += seconds;
        } else {
            clockOffset_ += seconds;
        }
    } else if (body.is_object() && body.contains("now") && body["now"].is_number_integer() &&
               body["now"].get<std::int64_t>() > 0) {
        // Pins the time even if it was running before. The value must be above 0, because 0 would
        // mean unpinned.
        pinnedNow_ = body["now"].get<std::int64_t>();
    } else {
        res.status = 400;
        res.set_content("expected {\"advance\": seconds} or {\"now\": unix seconds}", "text/plain");
        return;
    }
    res.set_content(json{{"server_time", Now()}}.dump(), "application/json");
}

// Answers once no game request is being answered and none has started for `settleMs` (default
// 200; a request a killed client wrote just before it died still reaches a handler in that time),
// or with 503 after `timeoutMs` (default 10,000).
void HttpServer::OnQuiet(const httplib::Request& req, httplib::Response& res) {
    if (!IsLoopback(req.remote_addr)) {
        res.status = 403;
        return;
    }
    const auto body = json::parse(req.body, nullptr, false);
    // Reads a wait in milliseconds held to between 0 and 60000; a missing or non-integer value
    // gives the fallback.
    const auto number = [&](const char* key, std::int64_t fallback) {
        return body.is_object() && body.contains(key) && body[key].is_number_integer()
                   ? std::clamp<std::int64_t>(body[key].get<std::int64_t>(), 0, 60'000)
                   : fallback;
    };
    const std::int64_t settleMs = number("settleMs", 200);
    const std::int64_t deadline = SteadyMillis() + number("timeoutMs", 10'000);
    // The settle time counts from the start of the last request, not its end. With 200 ms and a
    // start at 1000, a request that ends at 1150 lets this answer from 1200 on, while one that
    // ends at 1500 lets it answer right away.
    while (packetsInFlight_.load() > 0 || SteadyMillis() - lastPacketStartMs_.load() < settleMs) {
        if (SteadyMillis() >= deadline) {
            res.status = 503;
            // The count can be 0 here: nothing was running, but requests kept starting too close
            // together for the settle time to pass.
            res.set_content(json{{"in_flight", packetsInFlight_.load()}}.dump(), "application/json");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    res.set_content("{}", "application/json");
}

// Returns the scripted faults and the clock to how they were at the start. Players, mail and the
// rest of the store are left alone.
void HttpServer::OnReset(const httplib::Request& req, httplib::Response& res) {
    if (!IsLoopback(req.remote_addr)) {
        res.status = 403;
        return;
    }
    {
        std::lock_guard lock(faultMutex_);
        faults_.clear();
    }
    // Both values are put back, since a test may have moved either. If the server was started
    // without a pinned time, this also ends a pin set by /dev/clock.
    clockOffset_ = options_.clockOffset;
    pinnedNow_ = options_.clockStart;
    res.set_content("{}", "application/json");
}

void HttpServer::OnPlayer(const httplib::Request& req, httplib::Response& res) {
    if (!IsLoopback(req.remote_addr)) {
        res.status = 403;
        return;
    }
    // Parsed before the lock is taken, so a large body does not hold up the game.
    const auto body = json::parse(req.body, nullptr, false);
    std::lock_guard lock(gameMutex_);
    const PlayerEdit edit = rules_->EditPlayer(body, Now());
    // The error text decides: empty means the edit was made and the user id is valid to return.
    if (!edit.error.empty()) {
        res.status = 400;
        res.set_content(edit.error, "text/plain");
        return;
    }
    res.set_content(json{{"user_id", edit.userId}}.dump(), "application/json");
}

// Looks up a fault and uses up one of its times in a single locked step, so two requests at once
// cannot both take the last one. With times at 2, the first call leaves 1 and the second removes
// the entry.
std::optional<Fault> HttpServer::TakeFault(const std::string& cmd) {
    std::lock_guard lock(faultMutex_);
    const auto it = faults_.find(cmd);
    if (it == faults_.end()) return std::nullopt;
    // Copied before the count is touched, because erasing the entry would leave the iterator and
    // any reference to it invalid.
    Fault fault = it->second;
    if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
    return fault;
}

}  // namespace devserver
