#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "devserver/HttpServer.h"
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
        // Refused before it is parsed, although it is a good envelope.
        {"request too large",
         json{{"cmd", "ToS_GETURL"}, {"uid", std::string(2 << 20, ' ')}, {"data", goodData}}.dump()},
    };
    for (const auto& [what, body] : bad) {
        const auto result = PostRaw(server, "/get_url", body);
        ASSERT_TRUE(result) << what;
        const auto answer = Decode((*result)->body);
        EXPECT_EQ(ErrorCode(answer), "100001") << what;
        if (std::string_view(what) == "request too large") {
            EXPECT_EQ(answer.body.value("message", ""), what);
        }
    }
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
