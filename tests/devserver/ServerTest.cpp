#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "devserver/HttpServer.h"
#include "devserver/Storage.h"
#include "engine/io/Files.h"
#include "tests/devserver/ServerCalls.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempFolder.h"

namespace {

using nlohmann::json;
using testsupport::DevServerProcess;

TEST(DevServerEnvelope, RoundTripAndBadEnvelopes) {
    DevServerProcess server;
    const auto url = Call(server, "ToS_GETURL", {{"version", "1.0.0"}});
    EXPECT_EQ(url.name, "ToC_GETURL");
    EXPECT_EQ(url.body["server_url"], server.baseUrl());

    const auto connect = Call(server, "ToS_CONNECT", {{"os", "A"}, {"version", "1.0.0"}});
    EXPECT_EQ(connect.name, "ToC_CONNECT");
    EXPECT_EQ(connect.body["cdn_res_url"], server.baseUrl() + "/content/");
    EXPECT_TRUE(connect.body["kwp_version"].contains("url"));

    const std::string goodData = engine::codec::Base64Encode(R"({"version":"1"})");
    const std::pair<const char*, std::string> bad[] = {
        {"not JSON", "{\"cmd\": "},
        {"no data", R"({"cmd":"ToS_GETURL"})"},
        {"bad Base64", R"({"cmd":"ToS_GETURL","data":"***"})"},
        {"data not JSON", json{{"cmd", "ToS_GETURL"}, {"data", engine::codec::Base64Encode("[1,")}}.dump()},
    };
    for (const auto& [what, body] : bad) {
        const auto result = PostRaw(server, "/get_url", body);
        ASSERT_TRUE(result) << what;
        const auto answer = Decode((*result)->body);
        EXPECT_EQ(ErrorCode(answer), "100001") << what;
    }
    // Refused before it is parsed, although it is a good envelope (the server refuses such a body
    // by its length before reading it; see BodiesAboveTheLimitAreNotRead).
    std::string cmd;
    std::string error;
    EXPECT_FALSE(devserver::ReadRequestEnvelope(
        json{{"cmd", "ToS_GETURL"}, {"uid", std::string(2 << 20, ' ')}, {"data", goodData}}.dump(), cmd,
        error));
    EXPECT_EQ(error, "request too large");
    // A request on another request's path, and an unknown request.
    EXPECT_EQ(ErrorCode(Call(server, "ToS_GETURL", {{"version", "1"}}, "/game")), "100017");
    EXPECT_EQ(ErrorCode(Call(server, "ToS_NOTHING", json::object())), "100017");
    const auto ok =
        PostRaw(server, "/get_url", json{{"cmd", "ToS_GETURL"}, {"uid", ""}, {"data", goodData}}.dump());
    ASSERT_TRUE(ok);
    EXPECT_EQ(Decode((*ok)->body).name, "ToC_GETURL");
}

TEST(DevServerFaults, ScriptedErrorsDropsMalformedAndRenamedReplies) {
    DevServerProcess server;
    const Player player = NewGuest(server);

    ASSERT_TRUE(server.SetFault("ToS_LIFE_TICK", "error", 100018));
    EXPECT_EQ(ErrorCode(Game(server, player, "ToS_LIFE_TICK")), "100018");
    EXPECT_EQ(Game(server, player, "ToS_LIFE_TICK").name, "ToC_LIFE_TICK");  // used once

    ASSERT_TRUE(server.SetFault("ToS_LIFE_TICK", "drop"));
    EXPECT_EQ(Game(server, player, "ToS_LIFE_TICK").name, "<transport error>");

    ASSERT_TRUE(server.SetFault("ToS_LIFE_TICK", "malformed"));
    EXPECT_EQ(Game(server, player, "ToS_LIFE_TICK").name, "<no envelope>");

    ASSERT_TRUE(server.SetFault("ToS_LIFE_TICK", "rename", "ToC_SOMETHING_ELSE"));
    EXPECT_EQ(Game(server, player, "ToS_LIFE_TICK").name, "ToC_SOMETHING_ELSE");

    ASSERT_TRUE(server.SetFault("ToS_LIFE_TICK", "delay", "", 1));
    EXPECT_EQ(Game(server, player, "ToS_LIFE_TICK").name, "ToC_LIFE_TICK");

    // A lasting fault holds until reset, and touches only its request.
    ASSERT_TRUE(server.SetFault("ToS_INIT", "error", 100019, 0, -1));
    EXPECT_EQ(ErrorCode(Game(server, player, "ToS_INIT")), "100019");
    EXPECT_EQ(ErrorCode(Game(server, player, "ToS_INIT")), "100019");
    EXPECT_EQ(Game(server, player, "ToS_LIFE_TICK").name, "ToC_LIFE_TICK");
    ASSERT_TRUE(server.Reset());
    EXPECT_EQ(Game(server, player, "ToS_INIT").name, "ToC_INIT");

    EXPECT_FALSE(server.SetFault("ToS_INIT", "explode"));
    EXPECT_FALSE(server.SetFault("ToS_INIT", "error", "not a number"));
    EXPECT_FALSE(server.SetFault("ToS_INIT", "rename"));
}

TEST(DevServerContent, ServesFilesAndRefusesPathsOutOfTheFolder) {
    testsupport::TempFolder root("devserver-content");
    std::filesystem::create_directories(root / "content/Android");
    std::ofstream(root / "content/Android/patchFile.data") << R"({"_version":"1"})";
    std::ofstream(root / "secret.txt") << "secret";
    std::filesystem::create_symlink(root / "secret.txt", root / "content/link.txt");
    DevServerProcess server(root / "content");
    auto client = server.Client();

    const auto file = client->Get("/content/Android/patchFile.data");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
    EXPECT_EQ(file->body, R"({"_version":"1"})");

    for (const char* path :
         {"/content/../secret.txt", "/content/%2e%2e/secret.txt", "/content/Android/../../secret.txt",
          "/content/link.txt", "/content//etc/passwd", "/content/missing.data", "/content/"}) {
        const auto result = client->Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_NE(result->status, 200) << path;
        EXPECT_EQ(result->body.find("secret"), std::string::npos) << path;
    }
}

TEST(DevServerConnections, OneConnectionCarriesEveryRequestOfAClient) {
    DevServerProcess server;
    auto client = server.Client();
    client->set_keep_alive(true);
    for (int i = 0; i < 12; ++i) {
        const auto result = client->Get("/content/missing.data");
        ASSERT_TRUE(result) << i;
        EXPECT_EQ(result->status, 404);
    }
    // One TLS handshake: the server never closed the connection in between.
    EXPECT_EQ(SSL_CTX_sess_connect(client->ssl_context()), 1);
}

// SIGTERM while a game keeps its connections open: the server exits within a second (it used to
// wait for the idle connections to time out) and the store holds what the players did.
TEST(DevServerConnections, AStopSignalEndsTheServerAtOnceWithItsStoreIntact) {
    DevServerProcess server;
    const Player player = NewGuest(server);
    std::vector<std::unique_ptr<httplib::SSLClient>> idle;
    for (int i = 0; i < 3; ++i) {
        auto client = server.Client();
        client->set_keep_alive(true);
        ASSERT_TRUE(client->Get("/content/missing.data"));
        idle.push_back(std::move(client));
    }
    const auto before = std::chrono::steady_clock::now();
    const std::optional<int> status = server.Terminate(std::chrono::milliseconds(5000));
    ASSERT_TRUE(status.has_value()) << "still running 5 s after SIGTERM";
    EXPECT_EQ(*status, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
    devserver::Storage store(server.dataFolder() / "game.db");
    EXPECT_TRUE(store.FindUser(player.userId).has_value());
}

// A TLS connection of the test's own, to send exactly the bytes it chooses.
class RawTls {
public:
    explicit RawTls(int port) : ctx_(SSL_CTX_new(TLS_client_method())) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const timeval wait{3, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return;
        ssl_ = SSL_new(ctx_);
        SSL_set_fd(ssl_, fd_);
        connected_ = SSL_connect(ssl_) == 1;
    }
    ~RawTls() {
        if (ssl_) SSL_free(ssl_);
        if (fd_ >= 0) ::close(fd_);
        SSL_CTX_free(ctx_);
    }
    bool connected() const { return connected_; }
    bool Write(std::string_view bytes) {
        return connected_ && SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size())) ==
                                 static_cast<int>(bytes.size());
    }
    // What arrives until the peer closes or nothing comes for the socket's wait.
    std::string ReadAll() {
        std::string out;
        char buffer[4096];
        for (int n; connected_ && (n = SSL_read(ssl_, buffer, sizeof buffer)) > 0;)
            out.append(buffer, n);
        return out;
    }

private:
    SSL_CTX* ctx_;
    SSL* ssl_ = nullptr;
    int fd_ = -1;
    bool connected_ = false;
};

// A body above 1 MiB is refused by its Content-Length and never read: a client announcing 200 MiB
// cannot make the server take more than a few of them; a body without a length (chunked) is refused
// unread too. The server answers the next client as before.
TEST(DevServerConnections, BodiesAboveTheLimitAreNotRead) {
    // A write to the connection the server ended must fail, not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    DevServerProcess server;
    {
        RawTls raw(server.port());
        ASSERT_TRUE(raw.connected());
        ASSERT_TRUE(
            raw.Write("POST /get_url HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                      "Content-Length: 209715200\r\n\r\n"));
        const std::string answer = raw.ReadAll();
        EXPECT_NE(answer.find(" 413 "), std::string::npos) << answer.substr(0, 200);
        const std::size_t body = answer.find("\r\n\r\n");
        ASSERT_NE(body, std::string::npos);
        const Answer refused = Decode(answer.substr(body + 4));
        EXPECT_EQ(ErrorCode(refused), "100001");
        EXPECT_EQ(refused.body.value("message", ""), "request too large");
    }
    {
        // Sent as fast as the server takes it: it stops taking long before the 200 MiB.
        RawTls raw(server.port());
        ASSERT_TRUE(raw.connected());
        ASSERT_TRUE(
            raw.Write("POST /get_url HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 209715200\r\n\r\n"));
        const std::string chunk(64 << 10, ' ');
        std::size_t written = 0;
        while (written < (std::size_t{200} << 20) && raw.Write(chunk))
            written += chunk.size();
        EXPECT_LT(written, std::size_t{32} << 20);
    }
    {
        // No length: refused unread too.
        RawTls raw(server.port());
        ASSERT_TRUE(raw.connected());
        ASSERT_TRUE(
            raw.Write("POST /get_url HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n"));
        const std::string chunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
        std::size_t written = 0;
        while (written < (std::size_t{200} << 20) && raw.Write(chunk))
            written += 0x10000;
        EXPECT_LT(written, std::size_t{32} << 20);
    }
    EXPECT_EQ(Call(server, "ToS_GETURL", {{"version", "1"}}).name, "ToC_GETURL");
}

// Idle kept-alive connections hold nothing up: with 200 of them open (each after a request), a new
// player registers and logs in at once.
TEST(DevServerConnections, TwoHundredIdleConnectionsLeaveTheServerAnswering) {
    DevServerProcess server;
    std::vector<std::unique_ptr<httplib::SSLClient>> idle;
    for (int i = 0; i < 200; ++i) {
        auto client = server.Client();
        client->set_keep_alive(true);
        const auto result = client->Get("/content/missing.data");
        ASSERT_TRUE(result) << i;
        idle.push_back(std::move(client));
    }
    // A login within 2 s: each of its requests is given at most that long.
    const auto call = [&server](const std::string& cmd, const json& packet) {
        auto client = server.Client();
        client->set_connection_timeout(2, 0);
        client->set_read_timeout(2, 0);
        client->set_write_timeout(2, 0);
        json full = packet;
        for (const char* key : {"pseq", "s_time"})
            full[key] = 0;
        const json envelope = {{"cmd", cmd}, {"data", engine::codec::Base64Encode(full.dump())}};
        const auto result = client->Post(PathOf(cmd), envelope.dump(), "application/json;");
        return result ? Decode(result->body) : Answer{"<transport error>", {}};
    };
    const Answer regist = call("ToS_REGIST", {{"options", nullptr}, {"session_token", ""}, {"user_id", ""}});
    ASSERT_EQ(regist.name, "ToC_REGIST");
    const Answer auth = call("ToS_AUTH", {{"user_id", regist.body["user_id"]},
                                          {"access_token", regist.body["access_token"]},
                                          {"nickname", ""},
                                          {"session_token", ""}});
    EXPECT_EQ(auth.name, "ToC_AUTH");
}

TEST(DevServerStorage, QuotesInNamesAndIdsStayData) {
    DevServerProcess server;
    const std::string nickname = "O'Brien\"); DROP TABLE users; --";
    const Player player = LogIn(server, "fb'1", "fb-test-fb'1", nickname);
    const Player guest = NewGuest(server);

    EXPECT_EQ(Game(server, player, "ToS_SETTING", {{"options", {{"it's", "a \"value\""}}}}).name,
              "ToC_SETTING");
    EXPECT_EQ(Game(server, player, "ToS_INIT").body["settings"]["it's"], "a \"value\"");
    EXPECT_EQ(Game(server, guest, "ToS_ACCEPT_MAIL", {{"mail_id", "m1 OR 1=1"}}).body["result"], 2);

    const auto rank = Game(server, guest, "ToS_GET_RANK", {{"mode", "G"}});
    ASSERT_EQ(rank.name, "ToC_GET_RANK");
    bool found = false;
    for (const auto& row : rank.body["rank_info"])
        found = found || (row["user_id"] == "fb'1" && row["nickname"] == nickname);
    EXPECT_TRUE(found) << rank.body.dump();
}

TEST(DevServerControls, PlayerValuesAreSetAllOrNothing) {
    DevServerProcess server;
    const Player player = NewGuest(server);
    ASSERT_TRUE(server.SetPlayer({{"user_id", player.userId},
                                  {"free_ruby", 1200},
                                  {"orange", 100},
                                  {"items", {{"B_01_HAMMER", 2}}},
                                  {"stages", {{"101", 3}, {"113", 1}}}}));
    auto init = Game(server, player, "ToS_INIT");
    EXPECT_EQ(init.body["ruby"]["free"], 1200);
    EXPECT_EQ(init.body["orange"], 100);
    EXPECT_EQ(init.body["item_data"]["B_01_HAMMER"], 2);
    EXPECT_EQ(init.body["head_stage"], 114);
    EXPECT_EQ(init.body["stage_info"]["s113"]["star"], 1);
    EXPECT_FALSE(server.SetPlayer({{"free_ruby", -1}}));
    EXPECT_FALSE(server.SetPlayer({{"orange", 5}, {"stages", {{"abc", 1}}}}));
    EXPECT_FALSE(server.SetPlayer({{"user_id", "nobody"}, {"orange", 5}}));
    EXPECT_EQ(Game(server, player, "ToS_INIT").body["orange"], 100);
    // Without an id the player seen last.
    ASSERT_TRUE(server.SetPlayer({{"orange", 7}}));
    EXPECT_EQ(Game(server, player, "ToS_INIT").body["orange"], 7);

    // Lives below the maximum start their refill period at the server's time.
    ASSERT_TRUE(server.SetClock(1700000000));
    EXPECT_FALSE(server.SetPlayer({{"life", 6}}));
    ASSERT_TRUE(server.SetPlayer({{"life", 0}}));
    auto empty = Game(server, player, "ToS_INIT");
    EXPECT_EQ(empty.body["life"]["life"], 0) << empty.body.dump();
    EXPECT_EQ(empty.body["life"]["next_time"], 1800);
    ASSERT_TRUE(server.SetPlayer({{"life", 5}}));
    EXPECT_EQ(Game(server, player, "ToS_INIT").body["life"]["life"], 5);
}

TEST(DevServerConfig, EventsSeasonsAndConnectFieldsComeFromTheConfigurationFile) {
    testsupport::TempFolder root("devserver-config");
    const json config = {
        {"events",
         {{{"event_code", "PIGGY_BANK"}, {"add_info", {{"max_coin", "300"}}}},
          {{"event_code", "NOTICE_BOARD"}, {"add_info", nullptr}}}},
        {"seasons",
         {{{"id", "C7"},
           {"kind", "champions"},
           {"starts_in", -60},
           {"ends_in", 3600},
           {"add_info", {{"group_len", "9"}}}}}},
        {"last_stage", 101},
        {"connect", {{"system_notice", "5001"}}},
    };
    std::ofstream(root / "events.json") << config.dump();
    std::ofstream(root / "broken.json") << "{";
    DevServerProcess server({}, {"--events", (root / "events.json").string()});
    const Player player = NewGuest(server);

    for (const char* cmd : {"ToS_INIT", "ToS_EVENT_INFO", "ToS_NOTICE_BOARD"}) {
        json events = Game(server, player, cmd).body["event_info"];
        ASSERT_EQ(events.size(), 3u) << cmd;
        EXPECT_EQ(events.back()["event_code"], "LEAGUE") << cmd;
        EXPECT_EQ(events.back()["add_info"]["group_len"], "9") << cmd;
        events.erase(events.end() - 1);
        EXPECT_EQ(events, config["events"]) << cmd;
    }
    // The configured champions season's league comes from the store: the player joins it on
    // clearing the configured last stage.
    EXPECT_EQ(Game(server, player, "ToS_GET_LEAGUE").body["league_grade"], 0);
    ASSERT_TRUE(server.SetPlayer({{"user_id", player.userId}, {"stages", {{"101", 1}}}}));
    const auto league = Game(server, player, "ToS_GET_LEAGUE");
    EXPECT_EQ(league.body["league_grade"], 1);
    ASSERT_EQ(league.body["league_info"].size(), 1u);
    EXPECT_EQ(league.body["league_info"][0]["user_id"], player.userId);
    EXPECT_EQ(Call(server, "ToS_CONNECT", {{"os", "A"}}).body["system_notice"], "5001");

    EXPECT_THROW(DevServerProcess({}, {"--events", (root / "broken.json").string()}), std::runtime_error);
}

// A first clear earns oranges; while the piggy-bank event runs, a first clear at the head stage
// adds to the bank up to its maximum, and the replies carry the bank's rubies.

TEST(DevServerOptions, CommandLine) {
    std::string error;
    const auto options =
        devserver::ParseOptions({"--port", "0", "--db", "a.db", "--content", "c", "--clock-offset", "-60",
                                 "--test-controls", "--accounts", "friends.json"},
                                error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->port, 0);
    EXPECT_EQ(options->accounts, "friends.json");
    EXPECT_EQ(options->host, "127.0.0.1");
    EXPECT_EQ(options->db, "a.db");
    EXPECT_EQ(options->clockOffset, -60);
    EXPECT_TRUE(options->testControls);
    EXPECT_FALSE(devserver::ParseOptions({"--db", "a.db"}, error)->testControls);

    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--port", "70000"},
                                               {"--port", "x"},
                                               {"--db"},
                                               {"--accounts"},
                                               {"--frobnicate"},
                                               {"stray"},
                                               {"--clock-offset", "1.5"}}) {
        EXPECT_FALSE(devserver::ParseOptions(bad, error));
        EXPECT_FALSE(error.empty()) << bad.front();
    }
}

}  // namespace
