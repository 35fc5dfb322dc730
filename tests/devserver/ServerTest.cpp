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

#include "core/DataReader.h"
#include "core/StageDataManager.h"
#include "core/VariableManager.h"
#include "devserver/HttpServer.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Hmac.h"
#include "engine/codec/Md5.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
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

TEST(DevServerAccount, GuestRegistersLogsInAndSessionsAreChecked) {
    DevServerProcess server;
    ASSERT_TRUE(server.SetClock(1700000000));
    const auto regist = Call(server, "ToS_REGIST", {{"options", nullptr}});
    ASSERT_EQ(regist.name, "ToC_REGIST");
    const std::string userId = regist.body["user_id"];
    const std::string accessToken = regist.body["access_token"];
    EXPECT_FALSE(userId.empty());
    EXPECT_FALSE(accessToken.empty());

    EXPECT_EQ(ErrorCode(Call(server, "ToS_AUTH", {{"user_id", userId}, {"access_token", "wrong"}})),
              "100006");
    const Player player = LogIn(server, userId, accessToken);
    ASSERT_FALSE(player.token.empty());
    // The log names requests, never their tokens.
    const std::string log = server.logText();
    EXPECT_NE(log.find("ToS_AUTH"), std::string::npos);
    EXPECT_EQ(log.find(accessToken), std::string::npos);
    EXPECT_EQ(log.find(player.token), std::string::npos);
    // The database keeps digests of them only.
    for (const char* file : {"game.db", "game.db-wal"}) {
        std::ifstream in(server.dataFolder() / file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find(accessToken), std::string::npos) << file;
        EXPECT_EQ(bytes.find(player.token), std::string::npos) << file;
    }

    const auto init =
        Game(server, player, "ToS_INIT", {{"friend_id_list", json::array()}, {"device_token", ""}});
    ASSERT_EQ(init.name, "ToC_INIT") << init.body.dump();
    EXPECT_EQ(init.body["head_stage"], 101);
    EXPECT_EQ(init.body["life"]["life"], 5);
    EXPECT_GT(init.body["server_time"].get<std::int64_t>(), 0);
    EXPECT_EQ(init.body["settings"]["server_push"], "1");
    EXPECT_TRUE(init.body["price_data"].contains("BOOSTER"));
    for (const char* cmd :
         {"ToS_EVENT_INFO", "ToS_GET_DECO", "ToS_CHECK_VER", "ToS_GET_PRICE", "ToS_NOTICE_BOARD",
          "ToS_GET_TOURNAMENT", "ToS_GET_LEAGUE", "ToS_USER_QNA", "ToS_LOAD_MAIL"}) {
        EXPECT_EQ(Game(server, player, cmd).name, "ToC_" + std::string(cmd).substr(4)) << cmd;
    }

    const Player other = NewGuest(server);
    const struct {
        const char* what;
        Player who;
    } refused[] = {
        {"no token", {player.userId, ""}},
        {"unknown token", {player.userId, "0123"}},
        {"another player's token", {player.userId, other.token}},
    };
    for (const auto& c : refused)
        EXPECT_EQ(ErrorCode(Game(server, c.who, "ToS_LIFE_TICK")), "100006") << c.what;

    // A session lasts a day of server time.
    ASSERT_TRUE(server.AdvanceClock(86400));
    EXPECT_EQ(Game(server, player, "ToS_LIFE_TICK").name, "ToC_LIFE_TICK");
    ASSERT_TRUE(server.AdvanceClock(1));
    EXPECT_EQ(ErrorCode(Game(server, player, "ToS_LIFE_TICK")), "100006");
}

TEST(DevServerLives, RefillEvery1800SecondsOfServerTime) {
    DevServerProcess server;
    ASSERT_TRUE(server.SetClock(1700000000));
    const Player player = NewGuest(server);
    for (int i = 0; i < 3; ++i)
        Play(server, player, 101);

    const struct {
        std::int64_t advance;
        int lives;
        int nextTime;
    } steps[] = {
        {0, 2, 1800}, {1799, 2, 1}, {1, 3, 1800}, {900, 3, 900}, {2700, 5, 0}, {5000, 5, 0},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(server.AdvanceClock(step.advance));
        const auto tick = Game(server, player, "ToS_LIFE_TICK");
        ASSERT_EQ(tick.name, "ToC_LIFE_TICK");
        EXPECT_EQ(tick.body["life"]["life"], step.lives) << "after +" << step.advance;
        EXPECT_EQ(tick.body["life"]["next_time"], step.nextTime) << "after +" << step.advance;
    }
    // Out of lives, a stage does not start.
    for (int i = 0; i < 5; ++i)
        Play(server, player, 101);
    EXPECT_EQ(ErrorCode(Game(server, player, "ToS_PLAY_GAME", {{"mode", "N"}, {"stage_number", 101}})),
              "200016");
}

// A play names its mode: "N", "L" or "E". Any other, an empty one too, is refused and takes no
// life.
TEST(DevServerStages, AStageStartsOnlyInAPlayMode) {
    DevServerProcess server;
    const Player player = NewGuest(server);
    for (const char* mode : {"", "n", "X", "NE", " N"}) {
        SCOPED_TRACE(std::string("mode '") + mode + "'");
        const auto play = Game(server, player, "ToS_PLAY_GAME",
                               {{"mode", mode}, {"stage_number", 101}, {"start_items", json::array()}});
        EXPECT_EQ(ErrorCode(play), "100017") << play.body.dump();
    }
    const auto tick = Game(server, player, "ToS_LIFE_TICK");
    ASSERT_EQ(tick.name, "ToC_LIFE_TICK");
    EXPECT_EQ(tick.body["life"]["life"], 5) << "no life taken";
    EXPECT_FALSE(Play(server, player, 101, "N").empty());
}

TEST(DevServerStages, FinishKeepsBestScoreAndStars) {
    DevServerProcess server;
    const Player player = NewGuest(server);
    const auto finish = [&](const std::string& session, int score, int star) {
        return Game(server, player, "ToS_FINISH_GAME",
                    {{"play_session", session}, {"score", score}, {"star", star}, {"options", nullptr}});
    };

    auto first = finish(Play(server, player, 101), 1000, 2);
    ASSERT_EQ(first.name, "ToC_FINISH_GAME") << first.body.dump();
    EXPECT_EQ(first.body["head_stage"], 102);
    EXPECT_EQ(first.body["star_num"], 2);
    EXPECT_EQ(first.body["life"]["life"], 5);  // a cleared stage gives its life back

    auto second = finish(Play(server, player, 101), 500, 3);
    ASSERT_EQ(second.name, "ToC_FINISH_GAME");
    EXPECT_EQ(second.body["head_stage"], 102);
    EXPECT_EQ(second.body["star_num"], 3);  // only the new star counts

    const auto failed = finish(Play(server, player, 102), 50, 0);
    EXPECT_EQ(failed.body["head_stage"], 102);
    EXPECT_EQ(failed.body["life"]["life"], 4);

    // The play session is used once.
    const std::string session = Play(server, player, 102);
    EXPECT_EQ(finish(session, 10, 1).name, "ToC_FINISH_GAME");
    EXPECT_EQ(ErrorCode(finish(session, 99999, 3)), "200001");
    EXPECT_EQ(ErrorCode(finish("", 99999, 3)), "200001");

    const auto init = Game(server, player, "ToS_INIT");
    EXPECT_EQ(init.body["stage_info"]["s101"], (json{{"score", 1000}, {"star", 3}}));
    EXPECT_EQ(init.body["stage_info"]["s102"], (json{{"score", 50}, {"star", 1}}));
    EXPECT_EQ(init.body["head_stage"], 103);
}

TEST(DevServerMail, SendLoadAndAccept) {
    DevServerProcess server;
    const Player ann = NewGuest(server);
    const Player bob = NewGuest(server);
    ASSERT_TRUE(server.SetPlayer({{"user_id", ann.userId}, {"friends", {bob.userId}}}));
    const auto send = [&](const Player& from, const Player& to, const char* type) {
        return Game(server, from, "ToS_SEND_MAIL", {{"friend_id", {to.userId}}, {"mail_type", type}});
    };

    const auto sent = send(ann, bob, "REQ_LIFE");
    ASSERT_EQ(sent.name, "ToC_SEND_MAIL");
    EXPECT_EQ(sent.body["friends_info"][bob.userId]["req_heart_cooltime"], 86400);
    EXPECT_EQ(ErrorCode(send(ann, bob, "REQ_LIFE")), "200015");

    const auto box = Game(server, bob, "ToS_LOAD_MAIL");
    ASSERT_EQ(box.body["mail_list"].size(), 1u);
    const auto& mail = box.body["mail_list"][0];
    EXPECT_EQ(mail["mail_type"], "REQ_LIFE");
    EXPECT_EQ(mail["sender_id"], ann.userId);
    const std::string mailId = mail["mail_id"];

    // Only the addressee accepts, once; answering a life request sends a life back.
    EXPECT_EQ(Game(server, ann, "ToS_ACCEPT_MAIL", {{"mail_id", mailId}, {"ad_network", ""}}).body["result"],
              2);
    EXPECT_EQ(Game(server, bob, "ToS_ACCEPT_MAIL", {{"mail_id", mailId}, {"ad_network", ""}}).body["result"],
              1);
    EXPECT_EQ(Game(server, bob, "ToS_ACCEPT_MAIL", {{"mail_id", mailId}, {"ad_network", ""}}).body["result"],
              2);
    EXPECT_TRUE(Game(server, bob, "ToS_LOAD_MAIL").body["mail_list"].empty());

    Play(server, ann, 101);
    const auto annBox = Game(server, ann, "ToS_LOAD_MAIL");
    ASSERT_EQ(annBox.body["mail_list"].size(), 1u);
    EXPECT_EQ(annBox.body["mail_list"][0]["mail_type"], "LIFE");
    EXPECT_EQ(annBox.body["life"]["life"], 4);
    const auto accepted =
        Game(server, ann, "ToS_ACCEPT_MAIL", {{"mail_id", annBox.body["mail_list"][0]["mail_id"]}});
    EXPECT_EQ(accepted.body["result"], 1);
    EXPECT_EQ(accepted.body["life"]["life"], 5);
}

// Stages set by the test control keep the star total the friend list shows and the friend ranking
// orders by: all best stars of the stored stages, a stage set again counted once with its new stars.
TEST(DevServerFriends, SeededStagesKeepTheStarTotal) {
    DevServerProcess server;
    const Player me = NewGuest(server);
    const Player amy = NewGuest(server);
    const Player ben = NewGuest(server);
    ASSERT_TRUE(server.SetPlayer({{"user_id", me.userId}, {"friends", {amy.userId, ben.userId}}}));
    const auto starSums = [&] {
        const auto init = Game(server, me, "ToS_INIT",
                               {{"friend_id_list", {amy.userId, ben.userId}}, {"device_token", ""}});
        EXPECT_EQ(init.name, "ToC_INIT") << init.body.dump();
        return std::pair<int, int>{init.body["friends_info"][amy.userId].value("star_sum", -1),
                                   init.body["friends_info"][ben.userId].value("star_sum", -1)};
    };
    const auto ranking = [&] {
        std::vector<std::string> ids;
        const auto reply = Game(server, me, "ToS_GET_RANK", {{"mode", "F"}});
        EXPECT_EQ(reply.name, "ToC_GET_RANK") << reply.body.dump();
        for (const auto& row : reply.body["rank_info"])
            ids.push_back(row.value("user_id", ""));
        return ids;
    };
    struct Step {
        const char* what;
        nlohmann::json amyStages;
        nlohmann::json benStages;
        std::pair<int, int> sums;
        std::vector<std::string> order;
    };
    const std::vector<Step> steps = {
        {"seeded",
         {{"101", 3}, {"102", 3}, {"103", 1}},
         {{"101", 1}, {"102", 1}, {"103", 2}},
         {7, 4},
         {amy.userId, ben.userId, me.userId}},
        {"set again, fewer stars",
         {{"101", 0}, {"102", 1}},
         nlohmann::json::object(),
         {2, 4},
         {ben.userId, amy.userId, me.userId}},
        {"a new stage added",
         {{"104", 3}},
         nlohmann::json::object(),
         {5, 4},
         {amy.userId, ben.userId, me.userId}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(
            server.SetPlayer({{"user_id", amy.userId}, {"stages", step.amyStages}, {"head_stage", 104}}));
        ASSERT_TRUE(
            server.SetPlayer({{"user_id", ben.userId}, {"stages", step.benStages}, {"head_stage", 104}}));
        EXPECT_EQ(starSums(), step.sums);
        EXPECT_EQ(ranking(), step.order);
    }
}

TEST(DevServerFriends, RegisteredGuestsPairedAsFriendsShareTheirScoresAndTheFriendRanking) {
    DevServerProcess server;
    const Player me = NewGuest(server);
    const Player amy = NewGuest(server);
    const Player ben = NewGuest(server);
    const Player stranger = NewGuest(server);
    // One friend named by the login, one paired by the test control.
    ASSERT_EQ(Game(server, me, "ToS_INIT", {{"friend_id_list", {amy.userId}}, {"device_token", ""}}).name,
              "ToC_INIT");
    ASSERT_TRUE(server.SetPlayer({{"user_id", me.userId}, {"friends", {ben.userId}}}));
    ASSERT_TRUE(
        server.SetPlayer({{"user_id", amy.userId}, {"scores", {{"105", 9000}}}, {"head_stage", 120}}));
    ASSERT_TRUE(
        server.SetPlayer({{"user_id", ben.userId}, {"scores", {{"105", 4000}}}, {"head_stage", 104}}));
    ASSERT_TRUE(server.SetPlayer({{"user_id", stranger.userId}, {"scores", {{"105", 99999}}}}));
    ASSERT_TRUE(server.SetPlayer({{"user_id", me.userId}, {"scores", {{"105", 7000}}}, {"head_stage", 110}}));

    const auto scores = [&] {
        const auto reply = Game(server, me, "ToS_STAGE_SCORE", {{"mode", "N"}, {"stage_number", 105}});
        EXPECT_EQ(reply.name, "ToC_STAGE_SCORE") << reply.body.dump();
        std::vector<std::pair<std::string, int>> rows;
        for (const auto& row : reply.body["score_list"])
            rows.emplace_back(row.value("friend_id", ""), row.value("score", 0));
        return rows;
    };
    const auto friendRanking = [&] {
        const auto reply = Game(server, me, "ToS_GET_RANK", {{"mode", "F"}});
        EXPECT_EQ(reply.name, "ToC_GET_RANK") << reply.body.dump();
        std::vector<std::pair<std::string, int>> rows;
        for (const auto& row : reply.body["rank_info"])
            rows.emplace_back(row.value("user_id", ""), row.value("head_stage", 0));
        return rows;
    };
    using Rows = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(scores(), (Rows{{amy.userId, 9000}, {me.userId, 7000}, {ben.userId, 4000}}));
    EXPECT_EQ(friendRanking(), (Rows{{amy.userId, 120}, {me.userId, 110}, {ben.userId, 104}}));

    // A friend's play shows in the very next answers: its best score, and its head stage once the
    // play clears the stage in front of it.
    const std::string session = Play(server, ben, 104);
    ASSERT_EQ(Game(server, ben, "ToS_FINISH_GAME",
                   {{"play_session", session}, {"score", 3000}, {"star", 1}, {"options", nullptr}})
                  .name,
              "ToC_FINISH_GAME");
    ASSERT_EQ(
        Game(server, ben, "ToS_FINISH_GAME",
             {{"play_session", Play(server, ben, 105)}, {"score", 9500}, {"star", 2}, {"options", nullptr}})
            .name,
        "ToC_FINISH_GAME");
    EXPECT_EQ(scores(), (Rows{{ben.userId, 9500}, {amy.userId, 9000}, {me.userId, 7000}}));
    EXPECT_EQ(friendRanking(), (Rows{{amy.userId, 120}, {me.userId, 110}, {ben.userId, 106}}));
    // A lower score later keeps the best one.
    Game(server, ben, "ToS_FINISH_GAME",
         {{"play_session", Play(server, ben, 105)}, {"score", 100}, {"star", 1}, {"options", nullptr}});
    EXPECT_EQ(scores().front(), (std::pair<std::string, int>{ben.userId, 9500}));
}

TEST(DevServerAccount, TransferNeedsTheGuestsSessionAndTheFacebookToken) {
    DevServerProcess server;
    const Player guest = NewGuest(server);
    const Player stranger = NewGuest(server);
    const std::string session = Play(server, guest, 101);
    Game(server, guest, "ToS_FINISH_GAME", {{"play_session", session}, {"score", 700}, {"star", 1}});

    const auto transfer = [&](const std::string& token, const std::string& guestId,
                              const std::string& facebookToken) {
        return Call(server, "ToS_TRANSFER",
                    {{"user_id", "fb100"},
                     {"guest_id", guestId},
                     {"session_token", token},
                     {"access_token", facebookToken}});
    };
    const struct {
        const char* what;
        std::string token, guestId, facebookToken;
    } refused[] = {
        {"no session", "", guest.userId, "fb-test-fb100"},
        {"another guest's session", stranger.token, guest.userId, "fb-test-fb100"},
        {"wrong Facebook token", guest.token, guest.userId, "fb-test-fb999"},
        {"no guest id", guest.token, "", "fb-test-fb100"},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(ErrorCode(transfer(c.token, c.guestId, c.facebookToken)), "100014") << c.what;
    }
    EXPECT_EQ(Call(server, "ToS_EXIST_USER", {{"user_id", "fb100"}}).body["exist_flag"], 0);

    EXPECT_EQ(transfer(guest.token, guest.userId, "fb-test-fb100").name, "ToC_TRANSFER");
    EXPECT_EQ(Call(server, "ToS_EXIST_USER", {{"user_id", "fb100"}}).body["exist_flag"], 1);
    EXPECT_EQ(ErrorCode(Game(server, guest, "ToS_LIFE_TICK")), "100006");  // the guest session is gone

    EXPECT_EQ(ErrorCode(Call(server, "ToS_AUTH", {{"user_id", "fb100"}, {"access_token", "guess"}})),
              "100007");
    const Player moved = LogIn(server, "fb100", "fb-test-fb100", "Ann");
    EXPECT_EQ(Game(server, moved, "ToS_INIT").body["stage_info"]["s101"]["score"], 700);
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

constexpr const char* kStoreSecret = "unit-store-secret";

// A server whose configuration holds the store secret and a store package and a ruby package.
json StoreConfig() {
    return {{"store_secret", kStoreSecret},
            {"pkg_price_data",
             {{"PACKAGE01",
               {{"pcode", "package_starter"},
                {"name", "7001"},
                {"order", 1},
                {"available", "1"},
                {"period", "2000-01-01 00:00:00~2100-01-01 00:00:00"},
                {"price", "2.99"},
                {"price_type", "PAYMENT"},
                {"rewards", {{"RUBY", 30}, {"B_01_HAMMER", 2}}}}},
              {"PACKAGE02",
               {{"pcode", ""},
                {"name", "7002"},
                {"order", 2},
                {"available", "1"},
                {"period", "2000-01-01 00:00:00~2100-01-01 00:00:00"},
                {"price", "50"},
                {"price_type", "RUBY"},
                {"rewards", {{"B_05_SHUFFLE", 1}}}}}}}};
}

// A test-store receipt of `productId` with that order id, signed under `secret`.
json Receipt(const std::string& orderId, const std::string& productId,
             const std::string& secret = kStoreSecret) {
    const std::string signedData = json{
        {"orderId", orderId},
        {"productId", productId},
        {"purchaseTime", 1},
        {"developerPayload",
         "USERID:x"}}.dump();
    return {{"signed_data", signedData},
            {"signature", engine::codec::Base64Encode(engine::codec::HmacSha256(secret, signedData))}};
}

Answer Pay(const DevServerProcess& server, const Player& player, const std::string& productCode,
           json receipt) {
    receipt["product_code"] = productCode;
    receipt["price"] = "0";  // never taken: the server grants from its own catalogue
    receipt["currency"] = "USD";
    receipt["transaction_data"] = "";
    return Game(server, player, "ToS_PAYMENT", std::move(receipt));
}

TEST(DevServerShop, ReceiptsAreCheckedAndEachOrderGrantsOnceFromTheServersCatalogue) {
    testsupport::TempFolder root("devserver-store");
    std::ofstream(root / "config.json") << StoreConfig().dump();
    DevServerProcess server({}, {"--events", (root / "config.json").string()});
    const Player player = NewGuest(server);
    const Player other = NewGuest(server);

    const auto packs = Game(server, player, "ToS_GET_PRICE").body["ruby_price_data"];
    ASSERT_EQ(packs["RUBY01"]["p_code"], "ruby_pack_01");
    ASSERT_EQ(packs["RUBY01"]["amount"], 10);

    // Refused receipts: forged signature, another key, a cheaper product's receipt, no order id.
    json forged = Receipt("test-ok.1", "ruby_pack_02");
    forged["signature"] = engine::codec::Base64Encode("forged");
    EXPECT_EQ(Pay(server, player, "RUBY02", forged).body["result"], "FAIL");
    EXPECT_EQ(Pay(server, player, "RUBY02", Receipt("test-ok.1", "ruby_pack_02", "other")).body["result"],
              "FAIL");
    EXPECT_EQ(Pay(server, player, "RUBY02", Receipt("test-ok.1", "ruby_pack_01")).body["result"], "FAIL");
    EXPECT_EQ(Pay(server, player, "RUBY02", Receipt("", "ruby_pack_02")).body["result"], "FAIL");
    EXPECT_EQ(ErrorCode(Pay(server, player, "RUBY99", Receipt("test-ok.2", "ruby_pack_02"))), "200003");

    const auto paid = Pay(server, player, "RUBY02", Receipt("test-ok.1", "ruby_pack_02"));
    ASSERT_EQ(paid.body["result"], "SUCCESS") << paid.body.dump();
    EXPECT_EQ(paid.body["ruby"]["ruby"], 55) << "the pack's amount, not the client's price";
    const std::string paymentId = paid.body["payment_id"];
    EXPECT_FALSE(paymentId.empty());
    // The same order again: settled before, the same payment id, nothing more granted.
    const auto again = Pay(server, player, "RUBY02", Receipt("test-ok.1", "ruby_pack_02"));
    EXPECT_EQ(again.body["result"], "SUCCESS");
    EXPECT_EQ(again.body["payment_id"], paymentId);
    EXPECT_EQ(again.body["ruby"]["ruby"], 55);
    // Another player's order id.
    const auto stolen = Pay(server, other, "RUBY02", Receipt("test-ok.1", "ruby_pack_02"));
    EXPECT_EQ(stolen.body["result"], "FAIL");
    EXPECT_EQ(stolen.body["ruby"]["ruby"], 0);

    // A store package sells once per player, then shows sold out to that player only.
    const auto package = Pay(server, player, "PACKAGE01", Receipt("test-ok.3", "package_starter"));
    ASSERT_EQ(package.body["result"], "SUCCESS");
    EXPECT_EQ(package.body["ruby"]["free"], 30);
    EXPECT_EQ(package.body["item_data"]["B_01_HAMMER"], 2);
    EXPECT_EQ(package.body["pkg_price_data"]["PACKAGE01"]["available"], "0");
    EXPECT_EQ(Pay(server, player, "PACKAGE01", Receipt("test-ok.4", "package_starter")).body["result"],
              "FAIL");
    EXPECT_EQ(Game(server, other, "ToS_GET_PRICE").body["pkg_price_data"]["PACKAGE01"]["available"], "1");
    EXPECT_EQ(ErrorCode(Pay(server, player, "PACKAGE02", Receipt("test-ok.5", "package_starter"))), "200003")
        << "a ruby package is not sold through the store";
}

TEST(DevServerShop, ARubyPackageIsSoldOnceAtItsOwnPrice) {
    testsupport::TempFolder root("devserver-rubypkg");
    std::ofstream(root / "config.json") << StoreConfig().dump();
    DevServerProcess server({}, {"--events", (root / "config.json").string()});
    const Player player = NewGuest(server);
    const auto buy = [&](const char* code, const char* type) {
        return Game(server, player, "ToS_BUY_ITEM",
                    {{"product_code", code}, {"amount", 1}, {"price", "1"}, {"price_type", type}});
    };
    EXPECT_EQ(buy("PACKAGE02", "RUBY").body["buy_flag"], 2)
        << "too few rubies; the client's price is not taken";
    ASSERT_EQ(Pay(server, player, "RUBY02", Receipt("test-ok.7", "ruby_pack_02")).body["result"], "SUCCESS");
    EXPECT_EQ(buy("PACKAGE01", "RUBY").body["buy_flag"], 2) << "a store package is not sold for rubies";
    const auto bought = buy("PACKAGE02", "RUBY");
    ASSERT_EQ(bought.body["buy_flag"], 1);
    EXPECT_EQ(bought.body["ruby"]["ruby"], 5);
    EXPECT_EQ(bought.body["item_data"]["B_05_SHUFFLE"], 1);
    EXPECT_EQ(bought.body["pkg_price_data"]["PACKAGE02"]["available"], "0");
    EXPECT_EQ(buy("PACKAGE02", "RUBY").body["buy_flag"], 2) << "sold once";
}

// A configured package with a value of the wrong kind fails its own request only.
TEST(DevServerShop, AMalformedPackageFailsItsRequestAndTheServerGoesOn) {
    testsupport::TempFolder root("devserver-badpkg");
    json config = StoreConfig();
    config["pkg_price_data"]["PACKAGE02"]["price"] = 50;
    std::ofstream(root / "config.json") << config.dump();
    DevServerProcess server({}, {"--events", (root / "config.json").string()});
    const Player player = NewGuest(server);
    const auto buy =
        Game(server, player, "ToS_BUY_ITEM",
             {{"product_code", "PACKAGE02"}, {"amount", 1}, {"price", "50"}, {"price_type", "RUBY"}});
    EXPECT_NE(ErrorCode(buy), "");
    EXPECT_EQ(Pay(server, player, "RUBY02", Receipt("test-ok.8", "ruby_pack_02")).body["result"], "SUCCESS")
        << "the next request is answered as before";
}

TEST(DevServerShop, WithoutAStoreSecretPaymentsAreRefusedAsErrors) {
    DevServerProcess server;
    const Player player = NewGuest(server);
    EXPECT_NE(ErrorCode(Pay(server, player, "RUBY01", Receipt("test-ok.1", "ruby_pack_01"))), "");
}

TEST(DevServerShop, ADropAfterThePaymentKeepsTheGrantAndTheRetryGrantsNothing) {
    testsupport::TempFolder root("devserver-drop");
    std::ofstream(root / "config.json") << StoreConfig().dump();
    DevServerProcess server({}, {"--events", (root / "config.json").string()});
    const Player player = NewGuest(server);
    ASSERT_TRUE(server.SetFault("ToS_PAYMENT", "drop_after"));
    EXPECT_EQ(Pay(server, player, "RUBY01", Receipt("test-ok.9", "ruby_pack_01")).name, "<transport error>");
    const auto retry = Pay(server, player, "RUBY01", Receipt("test-ok.9", "ruby_pack_01"));
    EXPECT_EQ(retry.body["result"], "SUCCESS");
    EXPECT_EQ(retry.body["ruby"]["ruby"], 10) << "granted once";
}

TEST(DevServerShop, TheBuyPriceIsTheServers) {
    DevServerProcess server;
    const Player player = NewGuest(server);
    const auto buy =
        Game(server, player, "ToS_BUY_ITEM",
             {{"product_code", "B_01_HAMMER"}, {"amount", 3}, {"price", "0"}, {"price_type", "RUBY"}});
    EXPECT_EQ(buy.body["buy_flag"], 2);  // no rubies; the client's price is not taken
}

TEST(DevServerShop, TheClientsCodesArePricedAndStartItemsGoWithThePlay) {
    testsupport::TempFolder root("devserver-codes");
    std::ofstream(root / "config.json") << StoreConfig().dump();
    DevServerProcess server({}, {"--events", (root / "config.json").string()});
    const Player player = NewGuest(server);
    const auto prices = Game(server, player, "ToS_GET_PRICE").body["price_data"];
    for (const char* code : {"S_01_LADYBUG", "S_02_RANDOM_FORK", "S_03_LIGHTNINGBALL", "S_04_SQUEEZER"})
        EXPECT_TRUE(prices["START"].contains(code)) << code;
    for (const char* code :
         {"B_01_HAMMER", "B_02_H_FIREWORK", "B_03_V_FIREWORK", "B_04_P_BRUSH", "B_05_SHUFFLE"})
        EXPECT_TRUE(prices["BOOSTER"].contains(code)) << code;
    EXPECT_TRUE(prices["LIFE"].contains("LIFE_01_FULL"));

    ASSERT_EQ(Pay(server, player, "RUBY01", Receipt("test-ok.fork", "ruby_pack_01")).body["result"],
              "SUCCESS");
    const json& fork = prices["START"]["S_02_RANDOM_FORK"][0];
    const auto bought = Game(server, player, "ToS_BUY_ITEM",
                             {{"product_code", "S_02_RANDOM_FORK"},
                              {"amount", fork["amount"]},
                              {"price", "8"},
                              {"price_type", "RUBY"}});
    ASSERT_EQ(bought.body["buy_flag"], 1);
    const int forks = bought.body["item_data"]["S_02_RANDOM_FORK"];
    const auto play = Game(server, player, "ToS_PLAY_GAME",
                           {{"mode", "N"}, {"stage_number", 101}, {"start_items", {"S_02_RANDOM_FORK"}}});
    ASSERT_EQ(play.name, "ToC_PLAY_GAME") << play.body.dump();
    EXPECT_EQ(play.body["life"]["life"], 4);
    EXPECT_EQ(play.body["item_data"]["S_02_RANDOM_FORK"], forks - 1);
}

TEST(DevServerLives, UnlimitedPeriodsAndTheHeartAd) {
    testsupport::TempFolder root("devserver-lives");
    const json free = {
        {"price", 0}, {"original_price", 0}, {"amount", 1}, {"original_amount", 1}, {"price_type", "RUBY"}};
    const json adConfig = {{"event_code", "AD_CONFIG"},
                           {"add_info", {{"LIFE_AD_USE", "1"}, {"LIFE_COUNT", "5"}, {"CLEAR_AD_USE", "1"}}}};
    std::ofstream(root / "config.json")
        << json{{"prices", {{"LIFE", {{"LIFE_FREE_60", {free}}}}}}, {"events", {adConfig}}}.dump();
    DevServerProcess server({}, {"--events", (root / "config.json").string()});
    ASSERT_TRUE(server.SetClock(1700000000));
    const Player player = NewGuest(server);
    const auto buyFree = [&] {
        return Game(
            server, player, "ToS_BUY_ITEM",
            {{"product_code", "LIFE_FREE_60"}, {"amount", 1}, {"price", "0"}, {"price_type", "RUBY"}});
    };
    // The heart popup's ad gives a life; the clear ad nothing.
    ASSERT_EQ(Game(server, player, "ToS_PLAY_GAME", {{"mode", "N"}, {"stage_number", 101}}).name,
              "ToC_PLAY_GAME");
    const auto watch = [&](const char* type) {
        const auto start = Game(server, player, "ToS_START_AD", {{"ad_type", type}, {"ad_max_count", 0}});
        return Game(
            server, player, "ToS_END_AD",
            {{"ad_type", type}, {"session_key", start.body["session_key"]}, {"ad_network", "desktop"}});
    };
    const auto heart = watch("heart");
    EXPECT_EQ(heart.body["result"], 1);
    EXPECT_EQ(heart.body["life"]["life"], 5);
    EXPECT_EQ(heart.body["reward_info"][0]["rewards"], (json{{"LIFE", "1"}}));
    const auto clear = watch("stage_clear");
    EXPECT_EQ(clear.body["result"], 1);
    EXPECT_TRUE(clear.body["reward_info"].empty());
    EXPECT_EQ(clear.body["ruby"]["free"], 0);

    // A period is sent as life -1 with its seconds left; a play in it takes no life; a second
    // grant lengthens it.
    const auto first = buyFree();
    ASSERT_EQ(first.body["buy_flag"], 1);
    EXPECT_EQ(first.body["life"]["life"], -1);
    EXPECT_EQ(first.body["life"]["next_time"], 3600);
    const auto play = Game(server, player, "ToS_PLAY_GAME", {{"mode", "N"}, {"stage_number", 101}});
    EXPECT_EQ(play.body["life"]["life"], -1);
    EXPECT_EQ(buyFree().body["life"]["next_time"], 7200);
    server.AdvanceClock(7200);
    EXPECT_EQ(Game(server, player, "ToS_LIFE_TICK").body["life"]["life"], 5) << "the lives were kept";
}

// A continue is charged at the server's own price and adds nothing; its ad gives no rubies.
TEST(DevServerShop, ContinuesAreChargedAndAddNothing) {
    testsupport::TempFolder root("devserver-continue");
    std::ofstream(root / "config.json")
        << json{{"events",
                 {{{"event_code", "AD_CONFIG"},
                   {"add_info", {{"CONTINUE_AD_USE", "1"}, {"CONTINUE_COUNT", "5"}}}}}}}
               .dump();
    DevServerProcess server({}, {"--events", (root / "config.json").string()});
    const Player player = NewGuest(server);
    const auto buy = [&](const std::string& price) {
        return Game(
            server, player, "ToS_BUY_ITEM",
            {{"product_code", "C_01_MOVE5"}, {"amount", 1}, {"price", price}, {"price_type", "RUBY"}});
    };
    EXPECT_EQ(buy("0").body["buy_flag"], 2);
    ASSERT_TRUE(server.SetPlayer({{"free_ruby", 10}, {"items", {{"B001", 2}}}}));
    const auto bought = buy("1");
    EXPECT_EQ(bought.body["buy_flag"], 1);
    EXPECT_EQ(bought.body["ruby"]["free"], 1);  // the row's price, 9, not the client's
    EXPECT_FALSE(bought.body["item_data"].contains("C_01_MOVE5"));
    EXPECT_EQ(bought.body["item_data"]["B001"], 2);

    const auto start = Game(server, player, "ToS_START_AD", {{"ad_type", "continue1"}, {"ad_max_count", 5}});
    ASSERT_EQ(start.body["result"], 1);
    const auto end = Game(server, player, "ToS_END_AD",
                          {{"ad_type", "continue1"}, {"session_key", start.body["session_key"]}});
    EXPECT_EQ(end.body["result"], 1);
    EXPECT_EQ(end.body["count"], 1);
    EXPECT_EQ(end.body["ruby"]["free"], 1);
    EXPECT_TRUE(end.body["reward_info"].empty());
    EXPECT_EQ(Game(server, player, "ToS_EVENT_INFO").body["ad_counts"]["continue"], 1);
}

// Ads follow the server's own AD_CONFIG: switches, daily maxima (whatever the client claims),
// next times, session keys per placement used once, configured rewards, and counts that start
// again each UTC day.
TEST(DevServerAds, TheServersConfigurationGatesEverySession) {
    testsupport::TempFolder root("devserver-ads");
    const json adConfig = {{"event_code", "AD_CONFIG"},
                           {"add_info",
                            {{"LOBBY_AD_USE", "1"},
                             {"LOBBY_COUNT", "3"},
                             {"LOBBY_AD_REWARD1", "RUBY:3,RUBY:5"},
                             {"SHOP_AD_USE", "1"},
                             {"SHOP_COUNT", "2"},
                             {"SHOP_AD_REWARD", "B_01_HAMMER:1"},
                             {"LIFE_AD_USE", "true"},
                             {"LIFE_COUNT", "5"}}}};
    std::ofstream(root / "config.json") << json{{"events", {adConfig}}}.dump();
    DevServerProcess server({}, {"--events", (root / "config.json").string()});
    const std::int64_t dayStart = 1700006400;  // 00:00:00 UTC
    ASSERT_TRUE(server.SetClock(dayStart + 3600));
    const Player player = NewGuest(server);
    const auto start = [&](const char* type) {
        return Game(server, player, "ToS_START_AD",
                    {{"ad_type", type}, {"ad_onoff", 1}, {"ad_max_count", 99}});
    };
    const auto end = [&](const char* type, const json& key) {
        return Game(server, player, "ToS_END_AD",
                    {{"ad_type", type}, {"session_key", key}, {"ad_network", "desktop"}});
    };

    const Answer fresh = Game(server, player, "ToS_EVENT_INFO");
    EXPECT_EQ(fresh.body["ad_counts"], (json{{"heart", 0}, {"lobby", 0}, {"continue", 0}, {"shop", 0}}));
    EXPECT_EQ(fresh.body["ad_next_time"], (json{{"heart", 0}, {"lobby", 0}, {"continue", 0}, {"shop", 0}}));

    // Switched off ("true" is not "1"), never configured, or unknown: refused.
    for (const char* type : {"heart", "continue1", "stage_clear", "nowhere", ""})
        EXPECT_EQ(start(type).body["result"], 0) << type;

    // A key ends only its own placement's session, once.
    const Answer lobby = start("lobby1");
    ASSERT_EQ(lobby.body["result"], 1);
    const Answer shop = start("shop");
    ASSERT_EQ(shop.body["result"], 1);
    EXPECT_EQ(end("shop", lobby.body["session_key"]).body["result"], 0);
    EXPECT_EQ(end("lobby1", "").body["result"], 0);
    const Answer paid = end("lobby1", lobby.body["session_key"]);
    ASSERT_EQ(paid.body["result"], 1);
    EXPECT_EQ(paid.body["count"], 1);
    EXPECT_EQ(paid.body["next_time"], dayStart + 3600 + 300);
    EXPECT_EQ(paid.body["ruby"]["free"], 8);
    EXPECT_EQ(paid.body["reward_info"][0]["rewards"], (json{{"RUBY", "8"}})) << "one entry per item";
    EXPECT_EQ(end("lobby1", lobby.body["session_key"]).body["result"], 0) << "used once";
    const Answer hammer = end("shop", shop.body["session_key"]);
    EXPECT_EQ(hammer.body["item_data"]["B_01_HAMMER"], 1);

    // The wait, then the day's maximum whatever the client sends.
    EXPECT_EQ(start("lobby1").body["result"], 0) << "next time not reached";
    const Answer waiting = Game(server, player, "ToS_EVENT_INFO");
    EXPECT_EQ(waiting.body["ad_counts"]["lobby"], 1);
    EXPECT_EQ(waiting.body["ad_next_time"]["lobby"], dayStart + 3600 + 300);
    for (int watched = 2; watched <= 3; ++watched) {
        ASSERT_TRUE(server.AdvanceClock(300));
        const Answer again = start("lobby1");
        ASSERT_EQ(again.body["result"], 1) << watched;
        EXPECT_EQ(end("lobby1", again.body["session_key"]).body["count"], watched);
    }
    ASSERT_TRUE(server.AdvanceClock(300));
    EXPECT_EQ(start("lobby1").body["result"], 0) << "the fourth of a day";

    // The next UTC day starts the counts again.
    ASSERT_TRUE(server.SetClock(dayStart + 86400));
    EXPECT_EQ(Game(server, player, "ToS_EVENT_INFO").body["ad_counts"]["lobby"], 0);
    EXPECT_EQ(start("lobby1").body["result"], 1);
}

// A bought piggy bank pays its rubies (and when full its extra reward) once, from its buy
// threshold on, and then stays listed to that player with its period ended.
TEST(DevServerShop, ThePiggyBankIsSoldOnceFromItsBuyThreshold) {
    testsupport::TempFolder root("devserver-piggy-sale");
    json config = StoreConfig();
    config["events"] = {{{"event_code", "PIGGY_BANK"},
                         {"add_info",
                          {{"PREIOD", "2000-01-01 00:00:00~2099-01-01 00:00:00"},
                           {"P_CODE", "piggy_bank"},
                           {"MAX_STACK_COIN", "150"},
                           {"BUY_STACK_COIN", "50"},
                           {"ADD_REWARD", "B_01_HAMMER:2"}}}}};
    std::ofstream(root / "config.json") << config.dump();
    DevServerProcess server({}, {"--events", (root / "config.json").string()});
    const Player player = NewGuest(server);
    const Player other = NewGuest(server);
    const auto piggyPeriod = [&](const Player& who) {
        const Answer info = Game(server, who, "ToS_EVENT_INFO");
        for (const json& event : info.body["event_info"])
            if (event["event_code"] == "PIGGY_BANK") return event["add_info"]["PREIOD"].get<std::string>();
        return std::string("<none>");
    };

    ASSERT_TRUE(server.SetPlayer({{"user_id", player.userId}, {"piggy_coin", 49}}));
    EXPECT_EQ(Pay(server, player, "PIGGY_BANK", Receipt("test-ok.p1", "piggy_bank")).body["result"], "FAIL")
        << "below the buy threshold";
    EXPECT_EQ(Pay(server, player, "PIGGY_BANK", Receipt("test-ok.p2", "ruby_pack_01")).body["result"], "FAIL")
        << "another product's receipt";

    ASSERT_TRUE(server.SetPlayer({{"user_id", player.userId}, {"piggy_coin", 150}}));
    const Answer paid = Pay(server, player, "PIGGY_BANK", Receipt("test-ok.p3", "piggy_bank"));
    ASSERT_EQ(paid.body["result"], "SUCCESS") << paid.body.dump();
    EXPECT_EQ(paid.body["ruby"]["ruby"], 150);
    EXPECT_EQ(paid.body["item_data"]["B_01_HAMMER"], 2) << "full: the extra reward";
    const Answer again = Pay(server, player, "PIGGY_BANK", Receipt("test-ok.p3", "piggy_bank"));
    EXPECT_EQ(again.body["result"], "SUCCESS");
    EXPECT_EQ(again.body["payment_id"], paid.body["payment_id"]);
    EXPECT_EQ(again.body["ruby"]["ruby"], 150) << "the same order grants nothing";

    EXPECT_EQ(piggyPeriod(player), "2000-01-01 00:00:00~2000-01-01 00:00:00");
    EXPECT_EQ(Game(server, player, "ToS_EVENT_INFO").body["piggy_coin"], 0);
    ASSERT_TRUE(server.SetPlayer({{"user_id", player.userId}, {"piggy_coin", 150}}));
    EXPECT_EQ(Pay(server, player, "PIGGY_BANK", Receipt("test-ok.p4", "piggy_bank")).body["result"], "FAIL")
        << "bought once";
    EXPECT_EQ(piggyPeriod(other), "2000-01-01 00:00:00~2099-01-01 00:00:00") << "another player's bank runs";

    // Half full: the rubies without the extra reward.
    ASSERT_TRUE(server.SetPlayer({{"user_id", other.userId}, {"piggy_coin", 75}}));
    const Answer half = Pay(server, other, "PIGGY_BANK", Receipt("test-ok.p5", "piggy_bank"));
    ASSERT_EQ(half.body["result"], "SUCCESS");
    EXPECT_EQ(half.body["ruby"]["ruby"], 75);
    EXPECT_FALSE(half.body["item_data"].contains("B_01_HAMMER"));
}

// The player test control: values of the kinds it knows, all or nothing.
// exist_flag 0: no account, 1: one that cleared a stage, 2: one that never did. On 0 or 2 the
// guest's record takes the Facebook id; on 1 the guest is retired and the saved game kept. The
// configuration's "transfer_popups" come with the reply.
TEST(DevServerAccount, TheExistFlagDecidesWhichGameTheFacebookIdKeeps) {
    testsupport::TempFolder root("devserver-transfer");
    const json popup = {{"type", "NOTICE"}, {"title", "t"}, {"message", "m"}};
    std::ofstream(root / "events.json") << json{{"transfer_popups", {popup}}}.dump();
    DevServerProcess server({}, {"--events", (root / "events.json").string()});
    const auto exist = [&](const std::string& id) {
        return Call(server, "ToS_EXIST_USER", {{"user_id", id}}).body.value("exist_flag", -1);
    };
    const auto move = [&](const Player& guest, const std::string& facebookId) {
        return Call(server, "ToS_TRANSFER",
                    {{"user_id", facebookId},
                     {"guest_id", guest.userId},
                     {"session_token", guest.token},
                     {"access_token", "fb-test-" + facebookId}});
    };
    const auto finish = [&](const Player& player, int stage, int score) {
        const std::string session = Play(server, player, stage);
        Game(server, player, "ToS_FINISH_GAME", {{"play_session", session}, {"score", score}, {"star", 1}});
    };

    const Player played = NewGuest(server);
    EXPECT_EQ(played.userId.rfind('G', 0), 0u) << played.userId;
    finish(played, 101, 900);
    EXPECT_EQ(exist("fb1"), 0);
    const auto moved = move(played, "fb1");
    ASSERT_EQ(moved.name, "ToC_TRANSFER") << moved.body.dump();
    EXPECT_EQ(moved.body["popups"], json::array({popup}));
    EXPECT_EQ(exist("fb1"), 1);

    // A second device's guest onto the played account: retired, the saved game stays.
    const Player second = NewGuest(server);
    finish(second, 101, 100);
    ASSERT_EQ(move(second, "fb1").name, "ToC_TRANSFER");
    const Player fb1 = LogIn(server, "fb1", "fb-test-fb1");
    EXPECT_EQ(Game(server, fb1, "ToS_INIT").body["stage_info"]["s101"]["score"], 900);
    EXPECT_EQ(ErrorCode(Call(server, "ToS_AUTH", {{"user_id", second.userId}, {"access_token", "x"}})),
              "100007");

    // An account that never cleared a stage gives way to the guest's game.
    LogIn(server, "fb2", "fb-test-fb2");
    EXPECT_EQ(exist("fb2"), 2);
    const Player third = NewGuest(server);
    finish(third, 101, 300);
    ASSERT_EQ(move(third, "fb2").name, "ToC_TRANSFER");
    const Player fb2 = LogIn(server, "fb2", "fb-test-fb2");
    EXPECT_EQ(Game(server, fb2, "ToS_INIT").body["stage_info"]["s101"]["score"], 300);
    EXPECT_EQ(exist("fb2"), 1);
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
TEST(DevServerStages, FirstClearsEarnOrangesAndFillThePiggyBank) {
    testsupport::TempFolder root("devserver-piggy");
    const json config = {{"events",
                          {{{"event_code", "PIGGY_BANK"},
                            {"add_info",
                             {{"PREIOD", "2000-01-01 00:00:00~2099-01-01 00:00:00"},
                              {"MAX_STACK_COIN", "12"},
                              {"BUY_STACK_COIN", "6"}}}}}},
                         {"piggy_per_clear", 5}};
    std::ofstream(root / "events.json") << config.dump();
    DevServerProcess server({}, {"--events", (root / "events.json").string()});
    const Player player = NewGuest(server);
    const auto finish = [&](int stage, int star) {
        const auto answer =
            Game(server, player, "ToS_FINISH_GAME",
                 {{"play_session", Play(server, player, stage)}, {"score", 100}, {"star", star}});
        EXPECT_EQ(answer.name, "ToC_FINISH_GAME") << answer.body.dump();
        return answer.body;
    };
    const int oranges = Game(server, player, "ToS_EVENT_INFO").body["orange"];
    const struct {
        int stage;
        int star;
        int oranges;
        int piggy;
    } steps[] = {
        {101, 0, 0, 0},    // a failure earns nothing
        {101, 2, 10, 5},   // the first clear
        {101, 3, 10, 5},   // a replay: nothing more
        {102, 1, 20, 10},  // the next head stage
        {103, 1, 30, 12},  // up to the maximum
    };
    for (const auto& step : steps) {
        const json body = finish(step.stage, step.star);
        EXPECT_EQ(body["orange"].get<int>() - oranges, step.oranges) << step.stage << " " << step.star;
        EXPECT_EQ(body["piggy_coin"], step.piggy) << step.stage << " " << step.star;
    }
    EXPECT_EQ(Game(server, player, "ToS_EVENT_INFO").body["piggy_coin"], 12);

    // Outside its period the bank is neither filled nor reported.
    const json over = {
        {"events",
         {{{"event_code", "PIGGY_BANK"},
           {"add_info", {{"PREIOD", "2000-01-01 00:00:00~2001-01-01 00:00:00"}, {"MAX_STACK_COIN", "12"}}}}}},
        {"clear_oranges", 3}};
    std::ofstream(root / "over.json") << over.dump();
    DevServerProcess closed({}, {"--events", (root / "over.json").string()});
    const Player other = NewGuest(closed);
    const int before = Game(closed, other, "ToS_EVENT_INFO").body["orange"];
    const auto answer = Game(closed, other, "ToS_FINISH_GAME",
                             {{"play_session", Play(closed, other, 101)}, {"score", 100}, {"star", 1}});
    EXPECT_EQ(answer.body["piggy_coin"], 0);
    EXPECT_EQ(answer.body["orange"].get<int>() - before, 3);
}

// The sample configuration: chests on stages 108 and 112, a star box of three weighted boxes,
// the title, heart and clear ads, a star league, a sale and an image notice.
TEST(DevServerConfig, TheSampleEventsPutChestsOn108And112AndFillTheStarBox) {
    DevServerProcess server({}, {"--events", GAME_SAMPLE_EVENTS});
    const Player player = NewGuest(server);
    json events = json::object();
    const Answer info = Game(server, player, "ToS_EVENT_INFO");
    for (const json& event : info.body["event_info"])
        events[event["event_code"].get<std::string>()] = event["add_info"];
    ASSERT_TRUE(events.contains("STAGE_CLEAR_REWARDS"));
    std::vector<int> chestStages;
    for (const auto& [key, value] : events["STAGE_CLEAR_REWARDS"].items())
        chestStages.push_back(100 + std::stoi(key.substr(1)));
    std::sort(chestStages.begin(), chestStages.end());
    EXPECT_EQ(chestStages, (std::vector<int>{108, 112}));
    EXPECT_EQ(events["AD_CONFIG"]["START_AD_USE"], "1");
    // The heart and clear ads, a star league and a start-item sale.
    EXPECT_EQ(events["AD_CONFIG"]["LIFE_AD_USE"], "1");
    EXPECT_EQ(events["AD_CONFIG"]["CLEAR_AD_USE"], "1");
    ASSERT_TRUE(events.contains("TOURNAMENT"));
    EXPECT_EQ(events["TOURNAMENT"]["TM_MAX_STAGE"], "15");
    const Answer init = Game(server, player, "ToS_INIT");
    EXPECT_EQ(init.body["price_time"]["START"], "2026-01-01 00:00:00~2036-12-31 23:59:59");
    EXPECT_EQ(init.body["price_data"]["START"]["S_02_RANDOM_FORK"][0]["original_price"], 8);
    // The image notice points at the picture of this server's content folder.
    const json notice = init.body["popups"][0]["add_info"];
    EXPECT_EQ(notice["NOTI_TYPE"], "IMG");
    EXPECT_EQ(notice["IMG_URL"], server.baseUrl() + "/content/notice.png");
    // So does the review popup's store page, whatever the server's port.
    bool review = false;
    for (const json& popup : init.body["popups"])
        if (popup.value("type", "") == "REVIEW") {
            review = true;
            EXPECT_EQ(popup["add_info"]["URL"], server.baseUrl() + "/content/store.html");
        }
    EXPECT_TRUE(review);

    // Too few stars: nothing is picked and nothing is used up.
    const auto early = Game(server, player, "ToS_REWARD_STARBOX");
    ASSERT_EQ(early.name, "ToC_REWARD_STARBOX") << early.body.dump();
    EXPECT_EQ(early.body["result"], 0);
    EXPECT_EQ(early.body["star_num"], 0);

    // Three stages of three stars fill the box of nine; the claim picks a box and grants it.
    for (int stage = 101; stage <= 103; ++stage) {
        const auto finish =
            Game(server, player, "ToS_FINISH_GAME",
                 {{"play_session", Play(server, player, stage)}, {"score", 9000}, {"star", 3}});
        ASSERT_EQ(finish.name, "ToC_FINISH_GAME") << finish.body.dump();
    }
    const int rubiesBefore = Game(server, player, "ToS_EVENT_INFO").body["ruby"]["free"];
    const auto claim = Game(server, player, "ToS_REWARD_STARBOX");
    ASSERT_EQ(claim.name, "ToC_REWARD_STARBOX");
    const int box = claim.body["result"];
    ASSERT_GE(box, 1);
    ASSERT_LE(box, 3);
    EXPECT_EQ(claim.body["star_num"], 0);
    const int rubies[] = {5, 10, 20};
    EXPECT_EQ(claim.body["ruby"]["free"].get<int>() - rubiesBefore, rubies[box - 1]);
    if (box == 2) {
        EXPECT_EQ(claim.body["item_data"]["B_01_HAMMER"], 1);
    }
    EXPECT_EQ(Game(server, player, "ToS_REWARD_STARBOX").body["result"], 0) << "the box is used up";

    // The title interstitial counts and gives nothing.
    const auto start = Game(server, player, "ToS_START_AD", {{"ad_type", "game_start"}, {"ad_max_count", 0}});
    ASSERT_EQ(start.body["result"], 1);
    const auto end = Game(server, player, "ToS_END_AD",
                          {{"ad_type", "game_start"}, {"session_key", start.body["session_key"]}});
    EXPECT_EQ(end.body["result"], 1);
    EXPECT_TRUE(end.body["reward_info"].empty());
    EXPECT_EQ(end.body["ruby"]["free"], claim.body["ruby"]["free"]);
}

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

TEST(DevServerMail, KindsExpiryAndAcceptResults) {
    testsupport::TempFolder root("devserver-mail");
    const json config = {{"mails",
                          {{{"mail_type", "ITEM"},
                            {"title", "613"},
                            {"rewards", {{"RUBY", 100}}},
                            {"options", {{"ETC", "1"}}}},
                           {{"mail_type", "LIFE"}, {"sender_id", "friend"}},
                           {{"mail_type", "AD"}, {"rewards", {{"B_01_HAMMER", 1}}}, {"expires_in", 600}},
                           {{"mail_type", "BOGUS"}}}}};
    std::ofstream(root / "config.json") << config.dump();
    DevServerProcess server({}, {"--events", (root / "config.json").string()});
    ASSERT_TRUE(server.SetClock(1700000000));
    const Player player = NewGuest(server);
    EXPECT_NE(server.logText().find("configuration mail skipped"), std::string::npos);

    const auto box = Game(server, player, "ToS_LOAD_MAIL");
    ASSERT_EQ(box.body["mail_list"].size(), 3u) << box.body.dump();
    EXPECT_EQ(box.body["new_mail_count"], 3);
    std::map<std::string, json> byKind;
    for (const auto& mail : box.body["mail_list"])
        byKind[mail["mail_type"]] = mail;
    EXPECT_EQ(byKind["ITEM"]["options"]["ETC"], "1");
    EXPECT_EQ(byKind["AD"]["end_time"], 1700000600);
    EXPECT_EQ(byKind["LIFE"]["end_time"], 0);
    const auto accept = [&](const json& mail, const std::string& network = {}) {
        return Game(server, player, "ToS_ACCEPT_MAIL",
                    {{"mail_id", mail["mail_id"]}, {"ad_network", network}});
    };

    // An ad mail needs the network that showed its video; it stays until then.
    EXPECT_EQ(accept(byKind["AD"]).body["result"], 0);
    const auto item = accept(byKind["ITEM"]);
    EXPECT_EQ(item.body["result"], 1);
    EXPECT_EQ(item.body["ruby"]["free"], 100);
    EXPECT_EQ(accept(byKind["ITEM"]).body["result"], 2) << "gone";

    Play(server, player, 101);
    const auto life = accept(byKind["LIFE"]);
    EXPECT_EQ(life.body["result"], 1);
    EXPECT_EQ(life.body["life"]["life"], 5) << "a life mail without a LIFE reward gives one life";

    // Test-control mails, and expiry: an expired mail is dropped from the list and answers 2.
    EXPECT_TRUE(server.AddMail({{"user_id", player.userId}, {"mail_type", "MESSAGE"}, {"expires_in", 60}}));
    EXPECT_FALSE(server.AddMail({{"user_id", "nobody"}, {"mail_type", "MESSAGE"}}));
    EXPECT_FALSE(server.AddMail({{"mail_type", "ITEM"}, {"rewards", {{"RUBY", "lots"}}}}));
    const auto withMessage = Game(server, player, "ToS_LOAD_MAIL");
    ASSERT_EQ(withMessage.body["mail_list"].size(), 2u);
    ASSERT_TRUE(server.AdvanceClock(600));
    EXPECT_EQ(accept(byKind["AD"], "test-network").body["result"], 2) << "expired";
    const auto later = Game(server, player, "ToS_LOAD_MAIL");
    EXPECT_TRUE(later.body["mail_list"].empty()) << later.body.dump();
    EXPECT_FALSE(later.body.contains("new_mail_count"));
}

TEST(DevServerAttendance, OneStepPerServerDayAndTheDaysReward) {
    testsupport::TempFolder root("devserver-attendance");
    const json config = json::parse(R"({
      "attendance": ["D1:RUBY:5", "D2:B_01_HAMMER:2", "D3:RUBY:7", "D4:RUBY:1", "D5:RUBY:1", "D6:RUBY:1",
                     "D7:LIFE_FREE_60:1", "broken"],
      "popups": [{"type": "REVIEW", "add_info": {"URL": "https://example.com/", "IMG_URL": "/content/a.png"}},
                 {"title": "no type"}]
    })");
    std::ofstream(root / "config.json") << config.dump();
    DevServerProcess server({}, {"--events", (root / "config.json").string()});
    // 2023-02-27 12:00 UTC.
    ASSERT_TRUE(server.SetClock(1677499200));
    const auto regist = Call(server, "ToS_REGIST", {{"options", nullptr}});
    // Each day is a new login.
    const auto login = [&] { return LogIn(server, regist.body["user_id"], regist.body["access_token"]); };
    Player player = login();
    const auto attendance = [](const Answer& init) {
        for (const auto& popup : init.body["popups"])
            if (popup["type"] == "ATTENDANCE") return popup["add_info"];
        return json::object();
    };

    const auto first = Game(server, player, "ToS_INIT");
    ASSERT_EQ(first.name, "ToC_INIT") << server.logText();
    EXPECT_EQ(first.body["popups"][0]["type"], "REVIEW");
    EXPECT_EQ(first.body["popups"][0]["add_info"]["IMG_URL"], server.baseUrl() + "/content/a.png")
        << "a content address is made absolute on the server";
    EXPECT_EQ(first.body["popups"][0]["add_info"]["URL"], "https://example.com/");
    EXPECT_EQ(first.body["popups"].size(), 2u) << "the configured popup and the attendance";
    EXPECT_EQ(attendance(first)["DAY_COUNT"], "1");
    EXPECT_EQ(attendance(first)["START_DATE"], "2023-02-27 00:00:00");
    EXPECT_EQ(first.body["ruby"]["free"], 5);
    EXPECT_TRUE(attendance(Game(server, player, "ToS_INIT")).empty()) << "once a day";

    ASSERT_TRUE(server.AdvanceClock(86400));
    player = login();
    const auto second = Game(server, player, "ToS_INIT");
    EXPECT_EQ(attendance(second)["DAY_COUNT"], "2");
    EXPECT_EQ(second.body["item_data"]["B_01_HAMMER"], 2);
    EXPECT_EQ(attendance(second)["ITEM_LIST"],
              "D1:RUBY:5,D2:B_01_HAMMER:2,D3:RUBY:7,D4:RUBY:1,D5:RUBY:1,D6:RUBY:1,D7:LIFE_FREE_60:1");
    // A new run after day 7.
    std::string day;
    for (int i = 3; i <= 8; ++i) {
        ASSERT_TRUE(server.AdvanceClock(86400));
        player = login();
        day = attendance(Game(server, player, "ToS_INIT")).value("DAY_COUNT", "");
    }
    EXPECT_EQ(day, "1");
}

namespace {

// A content folder whose stage data file holds these decoration rows (under the packaged key).
class DecorationContent {
public:
    DecorationContent() : folder_("devserver-deco") {
        const auto row = [](std::string id, int layer, int type, int price, int openStage) {
            DecorationTableData data;
            data.decoId = std::move(id);
            data.layer = layer;
            data.fileName = "file_" + data.decoId;
            data.purchaseType = type;
            data.purchaseCount = price;
            data.openStage = openStage;
            return data;
        };
        const std::vector<DecorationTableData> rows = {
            row("bus_a", 0, 1, 30, 0),  row("bus_b", 0, 1, 300, 0), row("tree_a", 1, 0, 5, 0),
            row("tree_b", 1, 0, 10, 0), row("well", 2, 1, 50, 4),   row("package", 3, 2, 1, 0),
            row("hidden", 3, 3, 0, 0),
        };
        DataReader body;
        VariableManager::WriteVariableData(body, {VariableManager::MakeDecoDataSection(rows)});
        DataReader plain;
        StageDataManager::WriteVariableRecord(plain, body.GetBuffer());
        engine::io::Settings settings;
        EXPECT_TRUE(settings.Load(std::filesystem::path(GAME_ASSETS_DIR) / "settings.json"));
        const auto file = StageDataManager::EncodeFile(plain.GetBuffer(), 2, settings.GetString("stageKey"),
                                                       settings.GetString("stageIv"));
        EXPECT_TRUE(file);
        std::filesystem::create_directories(folder_ / "MapFile");
        EXPECT_TRUE(engine::io::WriteFileAtomic(folder_ / "MapFile" / "stage.kwp", file.value_or("")));
    }
    const std::filesystem::path& Path() const { return folder_.Path(); }

private:
    testsupport::TempFolder folder_;
};

std::vector<std::string> Plate(const Answer& deco) {
    return deco.body["equip"].value("g0", std::vector<std::string>{});
}

}  // namespace

TEST(DevServerDecoration, NewPlayersWearTheFirstRowsAndTheLobbyRequestEndsTheTutorial) {
    const DecorationContent content;
    DevServerProcess server(content.Path());
    const Player player = NewGuest(server);
    const auto tutorial = [&] { return Game(server, player, "ToS_EVENT_INFO").body.value("deco_tuto", -1); };

    const auto login = Game(server, player, "ToS_GET_DECO", {{"init", 1}});
    ASSERT_EQ(login.name, "ToC_GET_DECO") << server.logText();
    EXPECT_EQ(login.body["hold"], json({"bus_a", "tree_a"}));
    EXPECT_EQ(Plate(login), std::vector<std::string>({"bus_a", "tree_a", "", "", "", "", "", "", ""}));
    EXPECT_EQ(tutorial(), 0) << "the login's request does not end it";
    EXPECT_EQ(Game(server, player, "ToS_GET_DECO", {{"init", 0}}).name, "ToC_GET_DECO");
    EXPECT_EQ(tutorial(), 1);

    // The test control sets the held set (what is no longer held comes off) and the flag.
    EXPECT_FALSE(server.SetPlayer({{"user_id", player.userId}, {"hold", {"bus_a", 3}}}));
    EXPECT_FALSE(server.SetPlayer({{"user_id", player.userId}, {"deco_tuto", 2}}));
    ASSERT_TRUE(
        server.SetPlayer({{"user_id", player.userId}, {"hold", {"tree_a", "well"}}, {"deco_tuto", 0}}));
    EXPECT_EQ(tutorial(), 0);
    const auto edited = Game(server, player, "ToS_GET_DECO", {{"init", 1}});
    EXPECT_EQ(edited.body["hold"], json({"tree_a", "well"}));
    EXPECT_EQ(Plate(edited), std::vector<std::string>({"", "tree_a", "", "", "", "", "", "", ""}));

    // Without a readable stage data file there is nothing to wear or buy, and no failure.
    DevServerProcess bare;
    const Player plain = NewGuest(bare);
    const auto none = Game(bare, plain, "ToS_GET_DECO", {{"init", 1}});
    EXPECT_EQ(none.body["hold"], json::array());
    EXPECT_EQ(Plate(none), std::vector<std::string>(9, ""));
    EXPECT_EQ(Game(bare, plain, "ToS_EQUIP_DECO", {{"deco_id", "bus_a"}, {"group_id", 0}}).body["result"],
              "0");
}

TEST(DevServerDecoration, EquipWearsHeldRowsAndBuysOthersFromTheCatalogueOnly) {
    const DecorationContent content;
    DevServerProcess server(content.Path());
    const struct {
        const char* what;
        json wallet;  // /dev/player fields before the request
        json packet;
        const char* result;
        int orange, ruby, freeRuby;  // the balance after
        std::vector<std::string> plate;
    } cases[] = {
        {"unknown id", {}, {{"deco_id", "nope"}, {"group_id", 0}}, "0", 0, 0, 0, {"bus_a", "tree_a"}},
        {"another plate", {}, {{"deco_id", "bus_a"}, {"group_id", 1}}, "0", 0, 0, 0, {"bus_a", "tree_a"}},
        {"held", {}, {{"deco_id", "tree_a"}, {"group_id", 0}}, "1", 0, 0, 0, {"bus_a", "tree_a"}},
        {"299 oranges",
         {{"orange", 299}},
         {{"deco_id", "bus_b"}, {"group_id", 0}},
         "4",
         299,
         0,
         0,
         {"bus_a", "tree_a"}},
        // The request's price and layer are not the server's.
        {"300 oranges",
         {{"orange", 300}},
         {{"deco_id", "bus_b"}, {"group_id", 0}, {"price", 0}, {"layer", 5}},
         "1",
         0,
         0,
         0,
         {"bus_b", "tree_a"}},
        {"rubies, free first",
         {{"ruby", 10}, {"free_ruby", 4}},
         {{"deco_id", "tree_b"}, {"group_id", 0}},
         "1",
         0,
         4,
         0,
         {"bus_a", "tree_b"}},
        {"locked",
         {{"orange", 500}},
         {{"deco_id", "well"}, {"group_id", 0}},
         "3",
         500,
         0,
         0,
         {"bus_a", "tree_a"}},
        {"unlocked",
         {{"orange", 500}, {"stages", {{"103", 3}}}},
         {{"deco_id", "well"}, {"group_id", 0}},
         "1",
         450,
         0,
         0,
         {"bus_a", "tree_a", "well"}},
        {"package",
         {{"orange", 500}, {"ruby", 500}},
         {{"deco_id", "package"}, {"group_id", 0}},
         "2",
         500,
         500,
         0,
         {"bus_a", "tree_a"}},
        {"first of type 3",
         {{"orange", 500}, {"ruby", 500}},
         {{"deco_id", "hidden"}, {"group_id", 0}},
         "2",
         500,
         500,
         0,
         {"bus_a", "tree_a"}},
    };
    for (const auto& test : cases) {
        const Player player = NewGuest(server);
        json wallet = test.wallet;
        wallet["user_id"] = player.userId;
        ASSERT_TRUE(server.SetPlayer(wallet)) << test.what;
        const auto reply = Game(server, player, "ToS_EQUIP_DECO", test.packet);
        ASSERT_EQ(reply.name, "ToC_EQUIP_DECO") << test.what << " " << reply.body.dump();
        EXPECT_EQ(reply.body["result"], test.result) << test.what;
        EXPECT_EQ(reply.body["orange"], test.orange) << test.what;
        EXPECT_EQ(reply.body["ruby"]["ruby"], test.ruby + test.freeRuby) << test.what;
        EXPECT_EQ(reply.body["ruby"]["free"], test.freeRuby) << test.what;
        std::vector<std::string> plate = test.plate;
        plate.resize(9);
        const auto deco = Game(server, player, "ToS_GET_DECO", {{"init", 1}});
        EXPECT_EQ(Plate(deco), plate) << test.what;
        const std::string id = test.packet["deco_id"];
        const auto held = deco.body["hold"].get<std::vector<std::string>>();
        EXPECT_EQ(std::count(held.begin(), held.end(), id), std::string(test.result) == "1" || id == "bus_a")
            << test.what << ": held only once bought";
    }
}

TEST(DevServerEvents, TimedEventsRunOnTheServerClockTheRunRewardsOnceAndTheCrownFollowsTheHeadStage) {
    DevServerProcess server;
    ASSERT_TRUE(server.SetClock(1700000000));  // 2023-11-14 22:13:20 UTC
    const std::string running = "2023-11-14 00:00:00~2023-11-15 00:00:00";
    json run = {{"PREIOD", running}, {"REWARD", "RUBY:10,B_01_HAMMER:2"}};
    for (int slot = 1; slot <= 5; ++slot)
        run["STAGE" + std::to_string(slot)] = std::to_string(100000 + slot);
    ASSERT_TRUE(server.SetEvent({{"code", "EVENT_STAGE"}, {"add_info", run}}));
    ASSERT_TRUE(server.SetEvent(
        {{"code", "STAR_REWARDS"}, {"add_info", {{"PREIOD", "2023-11-01 00:00:00~2023-11-14 22:13:19"}}}}));
    ASSERT_TRUE(server.SetEvent(
        {{"code", "EVT_SKIN"}, {"add_info", {{"PREIOD", "2023-11-14 22:13:21~2099-01-01 00:00:00"}}}}));
    ASSERT_TRUE(server.SetEvent({{"code", "THREE_SUPPORT"}, {"add_info", {{"PREIOD", running}}}}));
    EXPECT_FALSE(server.SetEvent({{"code", "EVENT_STAGE"}, {"add_info", {{"STAGE1", 100001}}}}));
    EXPECT_FALSE(server.SetEvent({{"add_info", json::object()}}));

    Player player = NewGuest(server);
    const auto codes = [&] {
        std::vector<std::string> sent;
        const auto info = Game(server, player, "ToS_EVENT_INFO");
        for (const auto& event : info.body["event_info"])
            sent.push_back(event["event_code"]);
        return sent;
    };
    EXPECT_EQ(codes(), std::vector<std::string>({"EVENT_STAGE", "THREE_SUPPORT"}));

    const auto start = [&](int stage, const char* mode = "E") {
        return Game(server, player, "ToS_PLAY_GAME",
                    {{"mode", mode}, {"stage_number", stage}, {"start_items", json::array()}});
    };
    EXPECT_EQ(ErrorCode(start(100006)), "200000") << "not listed by the run";
    // The event run's stages are played in mode "E", and mode "E" names only them.
    EXPECT_EQ(ErrorCode(start(100001, "N")), "100017") << "an event stage as a map stage";
    EXPECT_EQ(ErrorCode(start(100001, "")), "100017");
    EXPECT_EQ(ErrorCode(start(101, "E")), "100017") << "a map stage as an event stage";
    const auto finish = [&](int stage, int star) {
        EXPECT_TRUE(server.SetPlayer({{"user_id", player.userId}, {"life", 5}}));
        const auto answer =
            Game(server, player, "ToS_FINISH_GAME",
                 {{"play_session", Play(server, player, stage)}, {"score", 100}, {"star", star}});
        EXPECT_EQ(answer.name, "ToC_FINISH_GAME") << answer.body.dump();
        return answer.body;
    };
    // A repeated clear counts once, a failure empties the attempt.
    for (const auto& [stage, star] : std::vector<std::pair<int, int>>{
             {100001, 3}, {100002, 3}, {100002, 2}, {100003, 3}, {100004, 3}, {100005, 0}}) {
        EXPECT_EQ(finish(stage, star)["ruby"]["free"], 0) << stage;
    }
    json last;
    for (int stage = 100001; stage <= 100005; ++stage)
        last = finish(stage, 1);
    EXPECT_EQ(last["ruby"]["free"], 10) << "the fifth distinct clear";
    EXPECT_EQ(last["item_data"]["B_01_HAMMER"], 2);
    EXPECT_EQ(last["options"]["event_reward"], "1");
    for (int stage = 100001; stage <= 100005; ++stage)
        last = finish(stage, 3);
    EXPECT_EQ(last["ruby"]["free"], 10) << "once per run";
    EXPECT_FALSE(last["options"].contains("event_reward"));

    // The crown: a head-stage clear raises it (to 3), a failed head stage takes it to 0.
    EXPECT_EQ(Game(server, player, "ToS_EVENT_INFO").body["three_support"], 0);
    for (const auto& [stage, star, level] : std::vector<std::tuple<int, int, int>>{{101, 3, 1},
                                                                                   {102, 1, 2},
                                                                                   {103, 0, 0},
                                                                                   {103, 2, 1},
                                                                                   {104, 1, 2},
                                                                                   {105, 3, 3},
                                                                                   {106, 3, 3},
                                                                                   {101, 3, 3}}) {
        EXPECT_EQ(finish(stage, star)["three_support"], level) << stage;
    }
    EXPECT_EQ(Game(server, player, "ToS_EVENT_INFO").body["three_support"], 3);

    // Over: the run is no longer sent, and its stages no longer start.
    ASSERT_TRUE(server.AdvanceClock(7000));
    EXPECT_EQ(codes(), std::vector<std::string>{"EVT_SKIN"});
    EXPECT_EQ(ErrorCode(start(100001)), "200000");
    EXPECT_EQ(Game(server, player, "ToS_EVENT_INFO").body["three_support"], 0)
        << "the crown counts while it runs";
}

TEST(DevServerEvents, StarsFillTheBoxOnlyWhileItsEventRunsAndTheCrownWaitsForItsMinimumStage) {
    DevServerProcess server;
    ASSERT_TRUE(server.SetClock(1700000000));  // 2023-11-14 22:13:20 UTC
    const std::string running = "2023-11-14 00:00:00~2023-11-15 00:00:00";
    ASSERT_TRUE(server.SetEvent(
        {{"code", "STAR_REWARDS"},
         {"add_info",
          {{"PREIOD", running}, {"REQ_STAR", "9"}, {"PROB_ON_0", "1"}, {"REWARD_ON_0", "RUBY:5"}}}}));
    ASSERT_TRUE(server.SetEvent(
        {{"code", "THREE_SUPPORT"}, {"add_info", {{"PREIOD", running}, {"MIN_STAGE", "3"}}}}));
    Player player = NewGuest(server);
    const auto finish = [&](int stage, int star) {
        EXPECT_TRUE(server.SetPlayer({{"user_id", player.userId}, {"life", 5}}));
        const auto answer =
            Game(server, player, "ToS_FINISH_GAME",
                 {{"play_session", Play(server, player, stage)}, {"score", 100}, {"star", star}});
        EXPECT_EQ(answer.name, "ToC_FINISH_GAME") << answer.body.dump();
        return answer.body;
    };
    // Stages 101 and 102 come before "MIN_STAGE" 3: no crown yet; from 103 on it rises.
    for (const auto& [stage, level, stars] :
         std::vector<std::tuple<int, int, int>>{{101, 0, 3}, {102, 0, 6}, {103, 1, 9}, {104, 2, 12}}) {
        const json body = finish(stage, 3);
        EXPECT_EQ(body["three_support"], level) << stage;
        EXPECT_EQ(body["star_num"], stars) << stage;
    }
    EXPECT_EQ(Game(server, player, "ToS_EVENT_INFO").body["star_box_num"], 12);
    // The stars of an event stage stay out of the box.
    json run = {{"PREIOD", running}};
    for (int slot = 1; slot <= 5; ++slot)
        run["STAGE" + std::to_string(slot)] = std::to_string(100000 + slot);
    ASSERT_TRUE(server.SetEvent({{"code", "EVENT_STAGE"}, {"add_info", run}}));
    EXPECT_EQ(finish(100001, 3)["star_num"], 12);
    EXPECT_EQ(finish(100002, 2)["star_num"], 12);
    EXPECT_EQ(finish(105, 1)["star_num"], 13) << "a map stage's star still counts";
    EXPECT_EQ(Game(server, player, "ToS_EVENT_INFO").body["star_box_num"], 13);
    // Once the star box's period is over, new stars no longer go into it.
    ASSERT_TRUE(server.AdvanceClock(7000));
    EXPECT_EQ(finish(106, 3)["star_num"], 13);
}
