#include "engine/net/HttpClient.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/Log.h"

namespace engine::net {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::size_t kBigSize = 300 * 1024;
constexpr std::size_t kHalf = kBigSize / 2;

const std::string kCertFile = std::string(GAME_CERT_DIR) + "/server.crt";
const std::string kKeyFile = std::string(GAME_CERT_DIR) + "/server.key";

char PatternByte(std::size_t i) {
    return static_cast<char>((i * 31 + i / 4096) & 0xff);
}

std::string Pattern(std::size_t from, std::size_t count) {
    std::string bytes(count, '\0');
    for (std::size_t k = 0; k < count; ++k)
        bytes[k] = PatternByte(from + k);
    return bytes;
}

// Polls until `done()` holds, for at most 10 s of wall time. Counts the Poll calls.
template <class Pred>
bool PollUntil(HttpClient& client, Pred done, int* polls = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    int count = 0;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        client.Poll();
        ++count;
        std::this_thread::sleep_for(1ms);
    }
    if (polls != nullptr) *polls = count;
    return true;
}

bool PollUntilDone(HttpClient& client, const HttpRequest& request, int* polls = nullptr) {
    return PollUntil(
        client, [&] { return request.done; }, polls);
}

// A loopback port with nothing listening on it.
int ClosedPort() {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t size = sizeof(addr);
    int port = 0;
    if (::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
        ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &size) == 0) {
        port = ntohs(addr.sin_port);
    }
    ::close(sock);
    return port;
}

// Captures every log line while alive.
class LogCapture {
public:
    LogCapture() : oldLevel_(Log::Level()) {
        Log::SetLevel(LogLevel::Debug);
        Log::SetSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() {
        Log::SetSink({});
        Log::SetLevel(oldLevel_);
    }
    std::vector<std::string> lines;

private:
    LogLevel oldLevel_;
};

// An HTTPS server on a free loopback port, using the local certificate. Slow routes wait for the
// gate (at most 10 s) so a test decides when they go on.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<httplib::SSLServer>(kCertFile.c_str(), kKeyFile.c_str());
        ASSERT_TRUE(server_->is_valid()) << "certificate not usable: " << kCertFile;
        // An idle kept connection is closed after a second, so stopping the server never waits long.
        server_->set_keep_alive_timeout(1);

        server_->Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Echoed", req.get_header_value("X-Echo"));
            res.set_header("X-Twice", "a");
            res.set_header("X-Twice", "b");
            res.set_content(req.body + "|" + req.get_header_value("X-Echo"), "text/plain");
        });
        server_->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        // The first `drops_` requests find their connection closed under them, as a server that
        // goes down mid-request leaves it.
        server_->Post("/drop", [this](const httplib::Request& req, httplib::Response& res) {
            if (drops_ > 0) {
                --drops_;
                ::shutdown(SSL_get_fd(req.ssl), SHUT_RDWR);
                res.status = 500;
                return;
            }
            res.set_content("kept", "text/plain");
        });
        server_->Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                if (offset == 0) {
                    sink.write("first,", 6);
                    sink.write("second", 6);
                } else {
                    sink.done();
                }
                return true;
            });
        });
        // The client's port: the same port means the same connection.
        server_->Get("/port", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::to_string(req.remote_port), "text/plain");
        });
        server_->Get("/redirect",
                     [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        server_->Post("/redirect",
                      [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        server_->Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status " + std::string(req.matches[1]), "text/plain");
        });
        server_->Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            WaitForGate();
            res.set_content("late", "text/plain");
        });
        // The first half of the body goes at once, the second half once the gate opens.
        server_->Get("/big", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kBigSize, "application/octet-stream",
                                     [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                         if (offset >= kHalf) WaitForGate();
                                         std::size_t count = std::min<std::size_t>(length, 16 * 1024);
                                         if (offset < kHalf) count = std::min(count, kHalf - offset);
                                         const std::string chunk = Pattern(offset, count);
                                         return sink.write(chunk.data(), chunk.size());
                                     });
        });

        port_ = server_->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(server_->is_running());
    }

    void TearDown() override {
        gate_ = true;
        if (server_) server_->stop();
        if (thread_.joinable()) thread_.join();
    }

    void WaitForGate() {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!gate_ && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
    }

    std::string Url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }

    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> gate_{false};
    std::atomic<int> drops_{0};
};

TEST_F(HttpClientTest, PostIsAcceptedWithTheCaFileAndCompletesOnceFromPoll) {
    HttpClient client;
    client.SetCaFile(kCertFile);
    int calls = 0;
    auto request = client.Post(Url("/echo"), {{"X-Echo", "abc"}, {"Content-Type", "text/plain"}}, "payload");
    request->onDone = [&](const HttpRequest& done) {
        ++calls;
        EXPECT_TRUE(done.done);
    };
    EXPECT_FALSE(request->done);
    EXPECT_EQ(client.PendingCount(), 1u);

    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_EQ(request->error, "");
    EXPECT_EQ(request->status, 200);
    EXPECT_EQ(request->response, "payload|abc");
    EXPECT_EQ(request->responseHeaders["x-echoed"], "abc");
    EXPECT_EQ(request->responseHeaders["x-twice"], "a, b");
    EXPECT_EQ(request->responseHeaders["content-type"], "text/plain");
    EXPECT_FLOAT_EQ(request->progress, 1.0f);
    EXPECT_EQ(client.PendingCount(), 0u);

    for (int i = 0; i < 5; ++i)
        client.Poll();
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, RequestsShareOneConnectionAndTlsSessionAndKeepNothingOfEarlierOnes) {
    HttpClient client;
    client.SetCaFile(kCertFile);
    auto run = [&](std::shared_ptr<HttpRequest> request) {
        EXPECT_TRUE(PollUntilDone(client, *request));
        EXPECT_EQ(request->error, "");
        return request;
    };
    const std::string port = run(client.Get(Url("/port")))->response;
    EXPECT_EQ(run(client.Post(Url("/echo"), {{"X-Echo", "abc"}}, "first"))->response, "first|abc");
    // No header, body or method left over from the request before.
    const auto second = run(client.Post(Url("/echo"), {}, "second"));
    EXPECT_EQ(second->response, "second|");
    const auto get = run(client.Get(Url("/hello")));
    EXPECT_EQ(get->status, 200);
    EXPECT_EQ(get->response, "hello");
    EXPECT_EQ(run(client.Get(Url("/port")))->response, port);

    // Once the server has closed the connection, the next one resumes the TLS session.
    EXPECT_EQ(run(client.Get(Url("/hello"), {{"Connection", "close"}}))->response, "hello");
    EXPECT_NE(run(client.Get(Url("/port")))->response, port);
    const long connections = SSL_CTX_sess_accept(server_->ssl_context());
    EXPECT_GE(connections, 2);
    EXPECT_EQ(SSL_CTX_sess_hits(server_->ssl_context()), connections - 1);
}

// A server named by its host name: the name is looked up off the frame, each of its addresses
// tried in turn, and the certificate verified against the name.
TEST_F(HttpClientTest, AServerNamedByItsHostNameIsFoundAndVerifiedByName) {
    HttpClient client;
    client.SetCaFile(kCertFile);
    auto request =
        client.Post("https://localhost:" + std::to_string(port_) + "/echo", {{"X-Echo", "n"}}, "named");
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_EQ(request->error, "");
    EXPECT_EQ(request->response, "named|n");
}

// A chunked reply is read whole, and a kept connection the server has closed meanwhile (the
// server went away and came back) is left for a new one: the next request still goes through.
TEST_F(HttpClientTest, ChunkedRepliesAndAKeptConnectionTheServerClosedAreTakenInTheirStride) {
    HttpClient client;
    client.SetCaFile(kCertFile);
    auto chunked = client.Get(Url("/chunked"));
    ASSERT_TRUE(PollUntilDone(client, *chunked));
    EXPECT_EQ(chunked->error, "");
    EXPECT_EQ(chunked->response, "first,second");
    EXPECT_EQ(chunked->responseHeaders["transfer-encoding"], "chunked");
    const auto port = client.Get(Url("/port"));
    ASSERT_TRUE(PollUntilDone(client, *port));

    // The same port, a new server: the kept connection was closed with the old one.
    server_->stop();
    thread_.join();
    ASSERT_TRUE(server_->bind_to_port("127.0.0.1", port_));
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    auto again = client.Post(Url("/echo"), {{"X-Echo", "back"}}, "again");
    ASSERT_TRUE(PollUntilDone(client, *again));
    EXPECT_EQ(again->error, "");
    EXPECT_EQ(again->response, "again|back");
}

// A request whose kept connection ends before any of its reply is sent once more on a new one; a
// second end fails it, and the next request goes through.
TEST_F(HttpClientTest, ARequestWhoseKeptConnectionEndsIsSentOnceMore) {
    HttpClient client;
    client.SetCaFile(kCertFile);
    const auto warm = client.Post(Url("/echo"), {}, "warm");
    ASSERT_TRUE(PollUntilDone(client, *warm));
    drops_ = 1;
    const auto once = client.Post(Url("/drop"), {}, "x");
    ASSERT_TRUE(PollUntilDone(client, *once));
    EXPECT_EQ(once->error, "");
    EXPECT_EQ(once->response, "kept");
    drops_ = 2;
    const auto twice = client.Post(Url("/drop"), {}, "x");
    ASSERT_TRUE(PollUntilDone(client, *twice));
    EXPECT_NE(twice->error, "");
    const auto after = client.Post(Url("/drop"), {}, "x");
    ASSERT_TRUE(PollUntilDone(client, *after));
    EXPECT_EQ(after->error, "");
    EXPECT_EQ(after->response, "kept");
}

// A loop with nothing else to do waits for the transfer's socket between polls instead of
// spinning: a handful of polls take a request from connection to reply.
TEST_F(HttpClientTest, WaitReturnsWhenThereIsSomethingForPoll) {
    HttpClient client;
    client.SetCaFile(kCertFile);
    EXPECT_FALSE(client.Wait(std::chrono::milliseconds(1000))) << "nothing pending: no wait";
    auto request = client.Get(Url("/hello"));
    int polls = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!request->done && std::chrono::steady_clock::now() < until) {
        client.Wait(std::chrono::milliseconds(1000));
        client.Poll();
        ++polls;
    }
    ASSERT_TRUE(request->done);
    EXPECT_EQ(request->response, "hello");
    EXPECT_LT(polls, 40);
}

TEST_F(HttpClientTest, LargeGetReportsProgressAcrossPolls) {
    HttpClient client;
    client.SetCaFile(kCertFile);
    auto request = client.Get(Url("/big"));

    // The server holds the second half back, so Poll has to return while the body is unfinished.
    int pollsToHalf = 0;
    ASSERT_TRUE(PollUntil(
        client, [&] { return request->done || request->bytesReceived >= kHalf; }, &pollsToHalf));
    EXPECT_GT(pollsToHalf, 1);
    ASSERT_FALSE(request->done) << request->error;
    EXPECT_EQ(request->bytesReceived, kHalf);
    EXPECT_FLOAT_EQ(request->progress, 0.5f);
    EXPECT_EQ(request->responseHeaders["content-length"], std::to_string(kBigSize));

    gate_ = true;
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_EQ(request->error, "");
    EXPECT_EQ(request->status, 200);
    EXPECT_EQ(request->bytesReceived, kBigSize);
    EXPECT_FLOAT_EQ(request->progress, 1.0f);
    EXPECT_TRUE(request->response == Pattern(0, kBigSize)) << "body differs from what was sent";
}

TEST_F(HttpClientTest, ABodyAboveTheRequestsLimitEndsTheTransferWithAnError) {
    HttpClient client;
    client.SetCaFile(kCertFile);
    gate_ = true;
    auto limited = client.Get(Url("/big"));
    limited->maxResponseBytes = kHalf;
    auto whole = client.Get(Url("/big"));
    whole->maxResponseBytes = kBigSize;
    ASSERT_TRUE(PollUntilDone(client, *limited));
    ASSERT_TRUE(PollUntilDone(client, *whole));
    EXPECT_NE(limited->error, "");
    EXPECT_TRUE(limited->response.empty());
    EXPECT_EQ(whole->error, "");
    EXPECT_EQ(whole->response.size(), kBigSize) << "a body of exactly the limit is whole";
}

TEST_F(HttpClientTest, UntrustedCertificateIsRefusedWithoutTheCaFile) {
    struct Case {
        const char* name;
        bool post;
        const char* path;
    };
    for (const Case& c : {Case{"POST", true, "/echo"}, Case{"GET", false, "/hello"}}) {
        SCOPED_TRACE(c.name);
        HttpClient client;  // system bundle only
        int calls = 0;
        auto request = c.post ? client.Post(Url(c.path), {}, "payload") : client.Get(Url(c.path));
        request->onDone = [&](const HttpRequest&) { ++calls; };
        ASSERT_TRUE(PollUntilDone(client, *request));
        EXPECT_THAT(request->error, HasSubstr("certificate"));
        EXPECT_EQ(request->status, 0);
        EXPECT_EQ(request->response, "");
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(HttpClientTest, ClosedPortFailsAndNoSecretReachesTheLog) {
    const int port = ClosedPort();
    ASSERT_GT(port, 0);
    LogCapture log;
    HttpClient client;
    client.SetCaFile(kCertFile);
    auto request = client.Post("https://user:pw-SECRET@127.0.0.1:" + std::to_string(port) + "/login?t=SECRET",
                               {{"Authorization", "Bearer SECRET"}}, "body-SECRET");
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_NE(request->error, "");
    EXPECT_EQ(request->status, 0);
    EXPECT_EQ(request->response, "");

    ASSERT_FALSE(log.lines.empty());
    for (const std::string& line : log.lines)
        EXPECT_THAT(line, Not(HasSubstr("SECRET")));
}

TEST_F(HttpClientTest, HttpStatusIsReportedThroughStatusNotError) {
    HttpClient client;
    client.SetCaFile(kCertFile);
    for (int code : {201, 404, 500}) {
        SCOPED_TRACE(code);
        auto request = client.Get(Url("/status/" + std::to_string(code)));
        ASSERT_TRUE(PollUntilDone(client, *request));
        EXPECT_EQ(request->error, "");
        EXPECT_EQ(request->status, code);
        EXPECT_EQ(request->response, "status " + std::to_string(code));
    }
}

TEST_F(HttpClientTest, GetFollowsRedirectsAndPostDoesNot) {
    HttpClient client;
    client.SetCaFile(kCertFile);
    auto get = client.Get(Url("/redirect"));
    auto post = client.Post(Url("/redirect"), {}, "");
    ASSERT_TRUE(PollUntil(client, [&] { return get->done && post->done; }));

    EXPECT_EQ(get->error, "");
    EXPECT_EQ(get->status, 200);
    EXPECT_EQ(get->response, "hello");
    EXPECT_EQ(get->responseHeaders.count("location"), 0u) << "headers of the redirect itself were kept";

    EXPECT_EQ(post->error, "");
    EXPECT_EQ(post->status, 302);
    EXPECT_EQ(post->responseHeaders["location"], "/hello");
}

TEST_F(HttpClientTest, AbortAndCancelStopATransferWithoutItsCallback) {
    HttpClient client;
    client.SetCaFile(kCertFile);
    int calls = 0;
    auto aborted = client.Get(Url("/slow"));
    auto cancelled = client.Get(Url("/slow"));
    aborted->onDone = [&](const HttpRequest&) { ++calls; };
    cancelled->onDone = [&](const HttpRequest&) { ++calls; };
    for (int i = 0; i < 20; ++i) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }

    aborted->Abort();
    client.Cancel(*cancelled);
    for (const auto& request : {aborted, cancelled}) {
        EXPECT_TRUE(request->done);
        EXPECT_EQ(request->error, kAbortedError);
    }
    EXPECT_EQ(client.PendingCount(), 0u);

    gate_ = true;
    aborted->Abort();  // already done: nothing happens
    for (int i = 0; i < 20; ++i) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(aborted->error, kAbortedError);
}

TEST_F(HttpClientTest, PerRequestTimeoutEndsAStalledTransfer) {
    HttpClient client;
    client.SetCaFile(kCertFile);
    auto request = client.Get(Url("/slow"), {}, 200ms);
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_THAT(request->error, HasSubstr("timed out"));
    EXPECT_EQ(request->response, "");
}

TEST_F(HttpClientTest, RequestWhoseOwnerLetGoStillCompletesAndIsFreed) {
    HttpClient client;
    client.SetCaFile(kCertFile);
    std::string seen;
    std::weak_ptr<HttpRequest> weak;
    {
        auto request = client.Post(Url("/echo"), {{"X-Echo", "e"}}, "dropped");
        request->onDone = [&](const HttpRequest& done) { seen = done.response; };
        weak = request;
    }
    ASSERT_FALSE(weak.expired());
    ASSERT_TRUE(PollUntil(client, [&] { return !seen.empty(); }));
    EXPECT_EQ(seen, "dropped|e");
    EXPECT_TRUE(weak.expired());
}

TEST_F(HttpClientTest, CallbacksMayStartRequestsAndAThrowingOneDoesNotStopTheOthers) {
    LogCapture log;
    HttpClient client;
    client.SetCaFile(kCertFile);
    std::shared_ptr<HttpRequest> second;
    int thirdCalls = 0;
    auto first = client.Get(Url("/hello"));
    auto third = client.Get(Url("/hello"));
    // The callback holds its own request; the client releases the callback after the call.
    first->onDone = [&client, &second, first, secondUrl = Url("/status/404")](const HttpRequest&) {
        second = client.Get(secondUrl);
        throw std::runtime_error("callback failure");
    };
    third->onDone = [&](const HttpRequest&) { ++thirdCalls; };
    std::weak_ptr<HttpRequest> weakFirst = first;
    first.reset();

    ASSERT_TRUE(PollUntil(client, [&] { return second && second->done && third->done; }));
    EXPECT_EQ(second->status, 404);
    EXPECT_EQ(thirdCalls, 1);
    EXPECT_TRUE(weakFirst.expired());
    EXPECT_THAT(log.lines, Contains(HasSubstr("callback failure")));
}

TEST_F(HttpClientTest, DestroyingTheClientAbortsPendingRequests) {
    auto client = std::make_unique<HttpClient>();
    client->SetCaFile(kCertFile);
    int calls = 0;
    auto request = client->Get(Url("/slow"));
    request->onDone = [&](const HttpRequest&) { ++calls; };
    for (int i = 0; i < 20; ++i) {
        client->Poll();
        std::this_thread::sleep_for(1ms);
    }
    client.reset();

    EXPECT_TRUE(request->done);
    EXPECT_EQ(request->error, kAbortedError);
    EXPECT_EQ(calls, 0);
    request->Abort();  // the client is gone: must not touch it
    EXPECT_EQ(request->error, kAbortedError);
}

}  // namespace
}  // namespace engine::net
