#pragma once

// Shared pieces of the request-layer tests: a headless world whose frame loop polls its own HTTP
// client, and a canned HTTPS peer (the build's local certificate) that answers envelopes by script.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Messenger.h"
#include "core/LocalData.h"
#include "engine/codec/Base64.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/World.h"
#include "net/LoadingProgress.h"
#include "net/NetworkConnector.h"
#include "net/ServerConnector.h"
#include "tests/support/TempFolder.h"

namespace nettest {

inline std::string CertFile() {
    return std::string(GAME_CERT_DIR) + "/server.crt";
}

// A reply envelope as the server sends it.
inline std::string Envelope(const std::string& cmd, const nlohmann::json& reply) {
    return nlohmann::json{{"cmd", cmd}, {"data", engine::codec::Base64Encode(reply.dump())}}.dump();
}

// One (reply name, reply JSON) that reached a callback.
struct Outcome {
    std::string name;
    nlohmann::json json;
};

// A callback that records what it receives.
inline ServerConnector::Callback Record(std::vector<Outcome>& into) {
    return [&into](const std::string& name, const std::string& json) {
        into.push_back({name, nlohmann::json::parse(json, nullptr, false)});
    };
}

// A world, a fresh client state in a temporary data folder, and an HTTP client polled once a frame.
class Harness {
public:
    Harness() : data_("net-tests") {
        engine::io::Folders::SetPersistent(data_.Path());
        // The stores follow the fresh data folder.
        engine::io::PreferenceStore::ResetForTests();
        engine::io::CredentialStore::ResetForTests();
        engine::WorldOptions options;
        options.fixedStep = true;
        world_ = std::make_unique<engine::World>(options);
        Messenger::ResetForTests();
        LoadingProgress::ResetForTests();
        NetworkConnector::ResetForTests();
        LocalData::Init();
        http_.SetCaFile(CertFile());
        world_->AddFrameHook(engine::FramePhase::PreUpdate, [this] { http_.Poll(); });
        connector()->SetHttpClient(&http_);
    }
    ~Harness() {
        world_.reset();
        LocalData::Reset();
        Messenger::ResetForTests();
        NetworkConnector::ResetForTests();
        ServerConnector::SetObserver(nullptr);
        engine::io::PreferenceStore::ResetForTests();
        engine::io::CredentialStore::ResetForTests();
        engine::io::Folders::SetPersistent({});
    }

    engine::World& world() { return *world_; }
    const std::filesystem::path& dataFolder() const { return data_.Path(); }
    ServerConnector* connector() { return ServerConnector::instance(); }
    engine::net::HttpClient& http() { return http_; }
    NetworkConnector* network() { return NetworkConnector::GetInstance(); }

    // Steps frames until the condition holds (at most maxFrames). While a transfer is on its way the
    // loop gives the peer a millisecond between frames (so a 15 s time-out of frame time is at
    // least 0.75 s); frame time itself stays the fixed step. Paced to the wall clock (as the game
    // runs), a frame with a transfer on its way lasts its fixed step, so time-outs mean seconds.
    // Awaiting replies (as a clocked game run does), a frame with a transfer on its way waits until
    // the reply is in and the next frame takes it, so no reply ever comes late in frames, however
    // slowly a loaded machine's server answers: for the tests whose server answers every request.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        const auto frameStep =
            std::chrono::microseconds(static_cast<int64_t>(world_->fixedDeltaTime() * 1e6f));
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world_->Step();
            next += frameStep;
            if (http_.PendingCount() == 0) {
                next = std::chrono::steady_clock::now();
            } else if (awaitReplies_) {
                http_.AwaitCompletion(std::chrono::seconds(60));
                next = std::chrono::steady_clock::now();
            } else if (paced_) {
                std::this_thread::sleep_until(next);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return done();
    }
    // Steps `frames` frames as StepUntil does.
    void StepFrames(int frames) {
        StepUntil([] { return false; }, frames);
    }
    void PaceToWallClock(bool paced) { paced_ = paced; }
    void AwaitReplies(bool await) { awaitReplies_ = await; }
    // Steps until the transport is idle (nothing queued, nothing current).
    bool StepUntilIdle(int maxFrames = 3000) {
        return StepUntil(
            [this] { return connector()->queueCount() == 0 && connector()->currentRequest() == nullptr; },
            maxFrames);
    }

private:
    testsupport::TempFolder data_;
    engine::net::HttpClient http_;
    bool paced_ = false;
    bool awaitReplies_ = false;
    std::unique_ptr<engine::World> world_;
};

// An HTTPS peer on a free loopback port that answers each envelope by script. A scripted answer
// may hang: it then never returns until the server is torn down.
class CannedServer {
public:
    struct Received {
        std::string path;
        std::string contentType;
        nlohmann::json envelope;
        std::string cmd;
        nlohmann::json packet;  // the decoded `data`
    };
    struct Answer {
        int status = 200;
        std::string body;
        bool hang = false;
    };
    using Script = std::function<Answer(const Received&)>;

    // The default answer: the request's reply name with an empty record (ToC_AUTH with a token).
    static Answer Default(const Received& in) {
        const std::string reply = "ToC_" + in.cmd.substr(4);
        nlohmann::json json = nlohmann::json::object();
        if (reply == "ToC_AUTH") json = {{"session_token", "secret-session-1"}, {"user_id", "user-42"}};
        return {200, Envelope(reply, json), false};
    }

    CannedServer() : server_(CertFile().c_str(), (std::string(GAME_CERT_DIR) + "/server.key").c_str()) {
        server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~CannedServer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }
    void SetScript(Script script) {
        std::lock_guard<std::mutex> lock(mutex_);
        script_ = std::move(script);
    }
    std::vector<Received> received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }
    // The envelopes received of one command, in order.
    std::vector<Received> received(const std::string& cmd) {
        std::vector<Received> out;
        for (const Received& in : received())
            if (in.cmd == cmd) out.push_back(in);
        return out;
    }
    std::vector<std::string> commands() {
        std::vector<std::string> names;
        for (const Received& in : received())
            names.push_back(in.cmd);
        return names;
    }
    int maxInFlight() {
        std::lock_guard<std::mutex> lock(mutex_);
        return maxInFlight_;
    }

private:
    void Handle(const httplib::Request& req, httplib::Response& res) {
        Received in;
        in.path = req.path;
        in.contentType = req.get_header_value("Content-Type");
        in.envelope = nlohmann::json::parse(req.body, nullptr, false);
        if (in.envelope.is_object()) {
            in.cmd = in.envelope.value("cmd", "");
            const auto decoded = engine::codec::Base64Decode(in.envelope.value("data", ""));
            in.packet = nlohmann::json::parse(decoded.data, nullptr, false);
        }
        Script script;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            received_.push_back(in);
            maxInFlight_ = std::max(maxInFlight_, ++inFlight_);
            script = script_;
        }
        const Answer answer = script ? script(in) : Default(in);
        if (answer.hang) {
            std::unique_lock<std::mutex> lock(mutex_);
            released_.wait(lock, [this] { return stopping_; });
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --inFlight_;
        }
        res.status = answer.status;
        res.set_content(answer.body, "application/json");
    }

    httplib::SSLServer server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    Script script_;
    std::vector<Received> received_;
    int inFlight_ = 0;
    int maxInFlight_ = 0;
};

}  // namespace nettest
