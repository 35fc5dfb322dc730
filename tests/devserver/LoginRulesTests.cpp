/*
 * Starts a fresh server process in each test and checks who may log in, how long a session lives,
 * what a Facebook transfer keeps and how attendance rewards advance. An account comes from
 * ToS_REGIST or NewGuest, LogIn turns its access token into a Player holding a session token, and
 * Game sends requests under that token, while Call sends those that come before a session. Order
 * matters because a transfer ends the guest's session and a later login replaces an earlier one.
 * Time moves through SetClock and AdvanceClock, so day limits are tested without waiting.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/devserver/ServerCalls.h"
#include "tests/support/DevServer.h"
#include "tests/support/StoreReader.h"
#include "tests/support/TempFolder.h"

namespace {

using nlohmann::json;
using testsupport::DevServerProcess;

TEST(DevServerAccount, GuestRegistersLogsInAndSessionsAreChecked) {
    DevServerProcess server;
    ASSERT_TRUE(server.SetClock(1700000000));
    const auto regist = Call(server, "ToS_REGIST", {{"options", nullptr}});
    ASSERT_EQ(regist.name, "ToC_REGIST");
    const std::string userId = regist.body["user_id"];
    const std::string accessToken = regist.body["access_token"];
    EXPECT_FALSE(userId.empty());
    EXPECT_FALSE(accessToken.empty());

    // The user id is real and the token alone is wrong, so the refusal comes from the token check.
    // The login after it still works, so one failed attempt does not lock the account.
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
        // The -wal file is SQLite's write-ahead log. Rows written a moment ago may still be there
        // and not yet in game.db, so both files are searched.
        std::ifstream in(server.dataFolder() / file, std::ios::binary);
        // The extra parentheses around the first argument keep the compiler from reading this line
        // as a function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find(accessToken), std::string::npos) << file;
        EXPECT_EQ(bytes.find(player.token), std::string::npos) << file;
    }

    const auto init =
        Game(server, player, "ToS_INIT", {{"friend_id_list", json::array()}, {"device_token", ""}});
    ASSERT_EQ(init.name, "ToC_INIT") << init.body.dump();
    // These are the starting values of a new account: first stage 101 and five lives. Other tests
    // count from them, for example when a started stage takes the lives from 5 to 4.
    EXPECT_EQ(init.body["head_stage"], 101);
    EXPECT_EQ(init.body["life"]["life"], 5);
    EXPECT_GT(init.body["server_time"].get<std::int64_t>(), 0);
    EXPECT_EQ(init.body["settings"]["server_push"], "1");
    EXPECT_TRUE(init.body["price_data"].contains("BOOSTER"));
    for (const char* cmd :
         {"ToS_EVENT_INFO", "ToS_GET_DECO", "ToS_CHECK_VER", "ToS_GET_PRICE", "ToS_NOTICE_BOARD",
          "ToS_GET_TOURNAMENT", "ToS_GET_LEAGUE", "ToS_USER_QNA", "ToS_LOAD_MAIL"}) {
        // The reply name is the request name with its prefix swapped: substr(4) cuts "ToS_" from
        // "ToS_GET_DECO", which leaves "ToC_GET_DECO" to be expected.
        EXPECT_EQ(Game(server, player, cmd).name, "ToC_" + std::string(cmd).substr(4)) << cmd;
    }

    // This second guest has a live session, so the last refused case shows that a token must
    // belong to the user id sent with it, not merely exist.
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
    // The limit is inclusive: a session aged 86400 seconds still answers and one second more ends
    // it. This successful request does not renew the session, or the check at 86401 would pass
    // too.
    EXPECT_EQ(Game(server, player, "ToS_LIFE_TICK").name, "ToC_LIFE_TICK");
    ASSERT_TRUE(server.AdvanceClock(1));
    EXPECT_EQ(ErrorCode(Game(server, player, "ToS_LIFE_TICK")), "100006");
}

TEST(DevServerAccount, TransferNeedsTheGuestsSessionAndTheFacebookToken) {
    DevServerProcess server;
    const Player guest = NewGuest(server);
    const Player stranger = NewGuest(server);
    // The score of 700 marks the guest's game. It is looked for again under the Facebook id at the
    // end, to show that the progress moved with the transfer.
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
    // Each row spoils one of the three values and keeps the other two right, so a refusal can be
    // traced to that value. The accepted transfer further down uses the same call with all three
    // correct.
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
    // A refused transfer leaves no trace: after four attempts fb100 is still an unknown account.
    EXPECT_EQ(Call(server, "ToS_EXIST_USER", {{"user_id", "fb100"}}).body["exist_flag"], 0);

    EXPECT_EQ(transfer(guest.token, guest.userId, "fb-test-fb100").name, "ToC_TRANSFER");
    EXPECT_EQ(Call(server, "ToS_EXIST_USER", {{"user_id", "fb100"}}).body["exist_flag"], 1);
    EXPECT_EQ(ErrorCode(Game(server, guest, "ToS_LIFE_TICK")), "100006");  // the guest session is gone

    EXPECT_EQ(ErrorCode(Call(server, "ToS_AUTH", {{"user_id", "fb100"}, {"access_token", "guess"}})),
              "100007");
    const Player moved = LogIn(server, "fb100", "fb-test-fb100", "Ann");
    // Stages are keyed by "s" and the number, so stage 101 is found under "s101".
    EXPECT_EQ(Game(server, moved, "ToS_INIT").body["stage_info"]["s101"]["score"], 700);
}

TEST(DevServerAccount, TheExistFlagDecidesWhichGameTheFacebookIdKeeps) {
    testsupport::TempFolder root("devserver-transfer");
    const json popup = {{"type", "NOTICE"}, {"title", "t"}, {"message", "m"}};
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the server is started with its path.
    std::ofstream(root / "events.json") << json{{"transfer_popups", {popup}}}.dump();
    DevServerProcess server({}, {"--events", (root / "events.json").string()});
    // The flag is 0 for an id without an account, 2 for an account that has cleared no stage and 1
    // for one that has. The fallback of -1 matches none of them, so a reply without the flag fails
    // the comparison.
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
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // guest ids begin with G.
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
    // The score is the 900 moved in by the first guest, not the second guest's 100.
    EXPECT_EQ(Game(server, fb1, "ToS_INIT").body["stage_info"]["s101"]["score"], 900);
    // A registered guest with a wrong token gets 100006, as the first test shows. The retired id
    // gets 100007 instead.
    EXPECT_EQ(ErrorCode(Call(server, "ToS_AUTH", {{"user_id", second.userId}, {"access_token", "x"}})),
              "100007");

    // An account that never cleared a stage gives way to the guest's game.
    LogIn(server, "fb2", "fb-test-fb2");
    // The login just before created the account, but nothing was played on it, hence 2 and not 0.
    EXPECT_EQ(exist("fb2"), 2);
    const Player third = NewGuest(server);
    finish(third, 101, 300);
    ASSERT_EQ(move(third, "fb2").name, "ToC_TRANSFER");
    const Player fb2 = LogIn(server, "fb2", "fb-test-fb2");
    EXPECT_EQ(Game(server, fb2, "ToS_INIT").body["stage_info"]["s101"]["score"], 300);
    // The flag has gone from 2 to 1 because the account now holds the guest's cleared stage. A
    // further guest would meet it as a played account.
    EXPECT_EQ(exist("fb2"), 1);
}

TEST(DevServerAttendance, OneStepPerServerDayAndTheDaysReward) {
    testsupport::TempFolder root("devserver-attendance");
    // Two entries are malformed on purpose: "broken" has no day, item and count, and the last
    // popup has no type. Both must be dropped without spoiling their neighbours, which the popup
    // count and ITEM_LIST confirm below.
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
    // The account is registered once and logged in again after each clock step, so the attendance
    // run belongs to one player while the session is renewed.
    Player player = login();
    // Picks the attendance popup's add_info out of a ToS_INIT reply. Without such a popup it
    // returns an empty object, which is how the once-a-day check recognises that nothing was
    // granted.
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
    // The clock stands at noon, yet the run is dated from midnight of that server day.
    EXPECT_EQ(attendance(first)["START_DATE"], "2023-02-27 00:00:00");
    // The reward is credited by the ToS_INIT reply itself: "D1:RUBY:5" gives 5 free rubies with no
    // further request.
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
    // Day 2 is already done, so the six rounds cover days 3 to 8. Round 7 reaches the last
    // configured reward and round 8 starts again at 1. The variable keeps the last round's value,
    // which is the one compared.
    for (int i = 3; i <= 8; ++i) {
        ASSERT_TRUE(server.AdvanceClock(86400));
        player = login();
        day = attendance(Game(server, player, "ToS_INIT")).value("DAY_COUNT", "");
    }
    EXPECT_EQ(day, "1");
}

// What one player can make the server keep is bounded: a request of too many or too long settings
// is refused whole, and logins keep one live session per device (a few per player at most).
TEST(DevServerAccount, SettingsAndSessionsAreBounded) {
    DevServerProcess server;
    const Player player = NewGuest(server);
    json many = json::object();
    for (int i = 0; i < 20000; ++i)
        many["key" + std::to_string(i)] = "1";
    EXPECT_EQ(ErrorCode(Game(server, player, "ToS_SETTING", {{"options", many}})), "100017");
    // Here a single setting is refused for its length alone, a key of 300 characters, whereas the
    // request before it failed with short keys in great number.
    EXPECT_EQ(ErrorCode(Game(server, player, "ToS_SETTING", {{"options", {{std::string(300, 'k'), "1"}}}})),
              "100017");
    EXPECT_EQ(Game(server, player, "ToS_SETTING", {{"options", {{"night_push", "1"}}}}).name, "ToC_SETTING");
    const auto init = Game(server, player, "ToS_INIT");
    // The three are night_push and two that the account had without asking, server_push among
    // them. Had part of the refused request been stored, the count would be higher.
    EXPECT_EQ(init.body["settings"].size(), 3u) << "only the good request's key was kept";
    EXPECT_EQ(init.body["settings"]["night_push"], "1");

    // Logins from one device: the newest session is the one live.
    const auto regist = Call(server, "ToS_REGIST", {{"options", nullptr}});
    std::vector<Player> logins;
    for (int i = 0; i < 30; ++i)
        logins.push_back(LogIn(server, regist.body["user_id"], regist.body["access_token"]));
    // Writing the bound as i + 1 < size leaves out the newest login, which must still work, and
    // avoids subtracting from an unsigned size.
    for (std::size_t i = 0; i + 1 < logins.size(); ++i)
        EXPECT_EQ(ErrorCode(Game(server, logins[i], "ToS_LIFE_TICK")), "100006") << i;
    EXPECT_EQ(Game(server, logins.back(), "ToS_LIFE_TICK").name, "ToC_LIFE_TICK");
    // The replies above show only that old tokens are refused. Reading the table shows that their
    // rows are removed as well: 30 logins may leave at most 8.
    const testsupport::StoreReader store(server.dataFolder() / "game.db");
    EXPECT_LE(
        store.Rows("SELECT token_digest FROM sessions WHERE user_id = ?1", regist.body["user_id"]).size(),
        8u);
}

}  // namespace
