// The sample accounts the development server puts into its store at start (the social account's
// friends), and who may be sent hearts: only the sender's friends.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "devserver/HttpServer.h"
#include "devserver/SampleAccounts.h"
#include "devserver/Storage.h"
#include "engine/io/Files.h"
#include "tests/devserver/ServerCalls.h"
#include "tests/support/DevServer.h"
#include "tests/support/StoreReader.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::DevServerProcess;

fs::path SampleFolder() {
    return fs::path(GAME_SAMPLE_EVENTS).parent_path();
}

json ReadJson(const fs::path& file) {
    return json::parse(engine::io::ReadFile(file).value_or(""), nullptr, false);
}

// The packaged sample is the packaged settings' social account's friends: the same ids and names,
// each with a picture beside it, each a friend of the account.
TEST(SampleAccountsFile, ThePackagedSampleIsTheSocialAccountsFriendsWithTheirPictures) {
    std::string error;
    const auto accounts = devserver::ReadSampleAccounts(ReadJson(SampleFolder() / "accounts.json"), error);
    ASSERT_TRUE(accounts) << error;
    const json social = ReadJson(fs::path(GAME_ASSETS_DIR) / "settings.json")["socialTestAccount"];
    std::vector<std::pair<std::string, std::string>> friends;
    for (const json& entry : social["friends"])
        friends.emplace_back(entry["id"], entry["name"]);
    std::vector<std::pair<std::string, std::string>> sampled;
    for (const devserver::SampleAccount& account : *accounts) {
        sampled.emplace_back(account.user.userId, account.user.nickname);
        EXPECT_TRUE(fs::is_regular_file(SampleFolder() / "photo" / (account.user.userId + ".png")))
            << account.user.userId;
        const std::set<std::string> paired(account.friends.begin(), account.friends.end());
        EXPECT_TRUE(paired.contains(social["id"].get<std::string>())) << account.user.userId;
        EXPECT_FALSE(account.stages.empty()) << account.user.userId;
    }
    EXPECT_EQ(sampled, friends);
}

TEST(SampleAccountsFile, RecordsThatDoNotFitAreRefusedWithTheReason) {
    const json good = {{"user_id", "10002"}, {"nickname", "Amy"}};
    const auto with = [&](const char* key, const json& value) {
        json record = good;
        record[key] = value;
        return json{{"accounts", {record}}};
    };
    const std::pair<json, std::string> cases[] = {
        {json::array(), "expected {\"accounts\""},
        {json{{"accounts", {good}}, {"acounts", json::array()}}, "unknown key \"acounts\""},
        {json{{"accounts", {good, good}}}, "account 10002 is listed twice"},
        {with("user_id", "G1234"), "user_id must be a social id"},
        {with("user_id", ""), "user_id must be a social id"},
        {with("nickname", ""), "nickname must be a name"},
        {with("head_stag", 105), "unknown key \"head_stag\""},
        {with("head_stage", 116), "head_stage must be a normal stage number"},
        {with("head_stage", "105"), "head_stage must be a normal stage number"},
        {with("stages", {{"100", {{"score", 1}, {"star", 1}}}}), "\"100\" is not a normal stage number"},
        {with("stages", {{"101", {{"score", -1}, {"star", 1}}}}), "score must be a count"},
        {with("stages", {{"101", {{"score", 10}, {"star", 4}}}}), "star must be 0 to 3"},
        {with("stages", {{"101", {{"points", 10}}}}), "unknown key \"points\""},
        {with("stages", {{"101", 10}}), "must be {\"score\", \"star\"}"},
        {with("friends", "10001"), "friends must list social ids"},
        {with("friends", {"10001", 7}), "friends must list social ids"},
        {with("mails", {{{"to", "10001"}, {"mail_type", "ITEM"}}}), "is \"LIFE\" or \"REQ_LIFE\""},
        {with("mails", {{{"to", "10002"}, {"mail_type", "LIFE"}}}), "a mail to the account itself"},
        {with("mails", {{{"to", "10001"}, {"mail_type", "LIFE"}, {"rewards", 1}}}),
         "unknown key \"rewards\""},
    };
    for (const auto& [file, reason] : cases) {
        std::string error;
        EXPECT_FALSE(devserver::ReadSampleAccounts(file, error)) << file.dump();
        EXPECT_NE(error.find(reason), std::string::npos) << file.dump() << ": " << error;
    }

    // Without "head_stage" the account stands on the stage after its highest cleared one; its
    // star sum is its stages' stars.
    std::string error;
    const auto read = devserver::ReadSampleAccounts(
        with("stages", {{"115", {{"score", 90}, {"star", 2}}}, {"101", {{"score", 50}, {"star", 3}}}}),
        error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->front().user.headStage, 201);
    EXPECT_EQ(read->front().user.starSum, 5);
}

// The server's options for an in-process server on a store file (not listening).
devserver::ServerOptions InProcess(const testsupport::TempFolder& temp, const fs::path& accounts) {
    devserver::ServerOptions options;
    options.db = temp / "game.db";
    options.content = temp.Path();
    options.cert = fs::path(GAME_CERT_DIR) / "server.crt";
    options.key = fs::path(GAME_CERT_DIR) / "server.key";
    options.settings = fs::path(GAME_ASSETS_DIR) / "settings.json";
    options.accounts = accounts;
    return options;
}

// A start on a store that has the accounts keeps what the players did since; an account new to the
// file joins; a file that does not fit stops the start and stores nothing.
TEST(DevServerSampleAccounts, AStartOnTheSameStoreKeepsWhatThePlayersDid) {
    testsupport::TempFolder temp("sample-accounts");
    const fs::path sample = SampleFolder() / "accounts.json";
    { devserver::HttpServer first(InProcess(temp, sample)); }
    {
        devserver::Storage store(temp / "game.db");
        auto amy = store.FindUser("10002");
        ASSERT_TRUE(amy);
        amy->headStage = 113;
        store.SaveUser(*amy);
        const auto box = store.Mailbox("10001");
        ASSERT_EQ(box.size(), 2u);
        store.RemoveMail(box.front().id);
    }
    json file = ReadJson(sample);
    file["accounts"].push_back({{"user_id", "10006"}, {"nickname", "Eve"}, {"friends", {"10001"}}});
    const fs::path more = temp / "more.json";
    std::ofstream(more) << file.dump();
    { devserver::HttpServer second(InProcess(temp, more)); }
    {
        devserver::Storage store(temp / "game.db");
        EXPECT_EQ(store.FindUser("10002")->headStage, 113);
        EXPECT_EQ(store.Mailbox("10001").size(), 1u) << "the mail taken stays taken; none is sent again";
        ASSERT_TRUE(store.FindUser("10006"));
        EXPECT_EQ(store.FindUser("10006")->nickname, "Eve");
        EXPECT_EQ(store.Friends("10006"), std::vector<std::string>{"10001"});
    }

    testsupport::TempFolder fresh("sample-accounts-bad");
    file["accounts"].push_back({{"user_id", "10007"}, {"nickname", "Fay"}, {"head_stage", 99}});
    const fs::path bad = fresh / "bad.json";
    std::ofstream(bad) << file.dump();
    try {
        devserver::HttpServer refused(InProcess(fresh, bad));
        ADD_FAILURE() << "a sample file that does not fit must stop the start";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("account 10007: head_stage"), std::string::npos) << e.what();
    }
    devserver::Storage store(fresh / "game.db");
    EXPECT_TRUE(store.UserIds().empty());
}

std::vector<std::pair<std::string, std::string>> Mails(const Answer& box) {
    std::vector<std::pair<std::string, std::string>> mails;
    for (const json& mail : box.body["mail_list"])
        mails.emplace_back(mail.value("sender_id", ""), mail.value("mail_type", ""));
    return mails;
}

// The social account logs in as the client does (its friends named by the login) and finds the
// sample accounts as its friends, in the friend ranking, the score list and its mailbox.
TEST(DevServerSampleAccounts, TheSocialAccountsFriendsShowWithTheirProgressScoresAndMails) {
    const fs::path sample = SampleFolder() / "accounts.json";
    DevServerProcess server({}, {"--accounts", sample.string()});
    const json file = ReadJson(sample);
    const Player me = LogIn(server, "10001", "fb-test-10001", "Tester");
    const std::vector<std::string> ids = {"10002", "10003", "10004", "10005"};
    const Answer init = Game(server, me, "ToS_INIT", {{"friend_id_list", ids}, {"device_token", ""}});
    ASSERT_EQ(init.name, "ToC_INIT") << init.body.dump();

    std::map<std::string, int> heads;
    for (const json& account : file["accounts"]) {
        const std::string id = account["user_id"];
        int stars = 0;
        for (const auto& [stage, best] : account["stages"].items())
            stars += best["star"].get<int>();
        const json& info = init.body["friends_info"][id];
        EXPECT_EQ(info["head_stage"], account["head_stage"]) << id;
        EXPECT_EQ(info["star_sum"], stars) << id;
        heads[id] = account["head_stage"];
    }
    EXPECT_EQ(init.body["friends_info"].size(), ids.size());
    EXPECT_EQ(Mails(Game(server, me, "ToS_LOAD_MAIL")),
              (std::vector<std::pair<std::string, std::string>>{{"10002", "LIFE"}, {"10004", "REQ_LIFE"}}));

    const Answer ranking = Game(server, me, "ToS_GET_RANK", {{"mode", "F"}, {"friend_list", ids}});
    std::vector<std::string> ranked;
    for (const json& row : ranking.body["rank_info"]) {
        ranked.push_back(row.value("user_id", ""));
        if (row["user_id"] != "10001") {
            EXPECT_EQ(row["head_stage"], heads[row["user_id"]]);
        }
    }
    EXPECT_EQ(ranked, (std::vector<std::string>{"10002", "10003", "10004", "10005", "10001"}));
    EXPECT_EQ(ranking.body["rank_info"][0]["nickname"], "Amy");
    EXPECT_EQ(ranking.body["rank_info"][0]["playform"], "F");

    std::vector<std::pair<int, std::string>> expected;
    for (const json& account : file["accounts"])
        expected.emplace_back(account["stages"]["101"]["score"], account["user_id"]);
    std::sort(expected.rbegin(), expected.rend());
    const Answer scores = Game(server, me, "ToS_STAGE_SCORE", {{"mode", "N"}, {"stage_number", 101}});
    std::vector<std::pair<int, std::string>> listed;
    for (const json& row : scores.body["score_list"])
        listed.emplace_back(row["score"], row["friend_id"]);
    EXPECT_EQ(listed, expected);

    // A friend's account logs in with its social id's test token, as any social account.
    const Player amy = LogIn(server, "10002", "fb-test-10002");
    EXPECT_FALSE(amy.token.empty());
}

// Friendship is the social platform's, not the player's word: a login's friend list pairs the
// player only with existing accounts the sample accounts' graph lists as friends; made-up ids,
// strangers and thousands of entries pair nobody.
TEST(DevServerSampleAccounts, ALoginsFriendListPairsOnlyTheSocialPlatformsFriends) {
    DevServerProcess server({}, {"--accounts", (SampleFolder() / "accounts.json").string()});
    const Player guest = NewGuest(server);
    const Player stranger = LogIn(server, "20001", "fb-test-20001", "Stranger");
    std::vector<std::string> named = {"10002", "10003", guest.userId, "10099", "10001"};
    for (int i = 0; i < 6000; ++i)
        named.push_back("made-up-" + std::to_string(i));
    for (const Player* who : {&guest, &stranger}) {
        const Answer init = Game(server, *who, "ToS_INIT", {{"friend_id_list", named}, {"device_token", ""}});
        ASSERT_EQ(init.name, "ToC_INIT") << init.body.dump();
        EXPECT_TRUE(init.body["friends_info"].empty())
            << who->userId << ": " << init.body["friends_info"].dump();
    }
    const testsupport::StoreReader store(server.dataFolder() / "game.db");
    EXPECT_TRUE(
        store.Rows("SELECT * FROM friends WHERE user_id LIKE 'made-up-%' OR friend_id LIKE 'made-up-%'")
            .empty());
    // The social account's own friends are its friends.
    const Player me = LogIn(server, "10001", "fb-test-10001", "Tester");
    const Answer init = Game(server, me, "ToS_INIT", {{"friend_id_list", named}, {"device_token", ""}});
    std::vector<std::string> friends;
    for (const auto& [id, info] : init.body["friends_info"].items())
        friends.push_back(id);
    EXPECT_EQ(friends, (std::vector<std::string>{"10002", "10003", "10004", "10005"}));
}

// ToS_SEND_MAIL names its recipients; only the sender's friends with an account get a mail, and a
// list naming anyone else is refused whole.
TEST(DevServerMail, HeartsGoOnlyToTheSendersFriends) {
    DevServerProcess server;
    const Player me = NewGuest(server);
    const Player amy = NewGuest(server);
    const Player ben = NewGuest(server);
    const Player stranger = NewGuest(server);
    ASSERT_TRUE(server.SetPlayer({{"user_id", me.userId}, {"friends", {amy.userId, ben.userId}}}));
    // A friend the login names who has no account.
    ASSERT_EQ(Game(server, me, "ToS_INIT", {{"friend_id_list", {"10099"}}, {"device_token", ""}}).name,
              "ToC_INIT");
    const std::map<std::string, const Player*> players = {
        {"amy", &amy}, {"ben", &ben}, {"stranger", &stranger}, {"me", &me}};
    std::map<std::string, std::size_t> boxes;  // mails each player holds

    struct Case {
        const char* what;
        std::vector<std::string> to;  // names above, or raw ids
        const char* type;
        std::string error;
        std::vector<std::string> receive;
    };
    const Case cases[] = {
        {"a heart request to a friend", {"amy"}, "REQ_LIFE", "", {"amy"}},
        {"hearts to two friends", {"amy", "ben"}, "LIFE", "", {"amy", "ben"}},
        {"a friend named twice", {"ben", "ben"}, "LIFE", "", {"ben"}},
        {"no one", {}, "LIFE", "", {}},
        {"a player who is no friend", {"stranger"}, "LIFE", "200004", {}},
        {"a friend and a player who is no friend", {"ben", "stranger"}, "LIFE", "200004", {}},
        {"the sender", {"me"}, "LIFE", "200004", {}},
        {"an id without a player", {"G00000000"}, "LIFE", "200004", {}},
        {"a friend without an account", {"10099"}, "LIFE", "200004", {}},
    };
    for (const Case& c : cases) {
        json to = json::array();
        for (const std::string& name : c.to)
            to.push_back(players.contains(name) ? players.at(name)->userId : name);
        const Answer sent = Game(server, me, "ToS_SEND_MAIL", {{"friend_id", to}, {"mail_type", c.type}});
        EXPECT_EQ(ErrorCode(sent), c.error) << c.what << ": " << sent.body.dump();
        if (c.error.empty()) {
            EXPECT_EQ(sent.name, "ToC_SEND_MAIL") << c.what;
            EXPECT_EQ(sent.body["friends_info"].size(), c.receive.size()) << c.what;
        }
        for (const std::string& name : c.receive)
            ++boxes[name];
        for (const auto& [name, player] : players) {
            const auto box = Mails(Game(server, *player, "ToS_LOAD_MAIL"));
            EXPECT_EQ(box.size(), boxes[name]) << c.what << ": " << name << "'s mails";
            for (const auto& [sender, type] : box)
                EXPECT_EQ(sender, me.userId) << c.what;
        }
    }
}

// Answering a heart request sends a heart back. A player's request is answered only while its
// sender is the player's friend with an account, as hearts are sent; any other player's request is
// refused with MailError and stays in the mailbox, and nothing is sent. A request the server put in
// (the configuration's or the test control's) is answered to the sender it names.
TEST(DevServerMail, AHeartRequestIsAnsweredOnlyToAFriendOrAsTheServerPutItIn) {
    testsupport::TempFolder temp("accept-heart-request");
    // Amy is 10001's friend; Ben is not, and asks 10001 for a heart all the same.
    const json accounts = {{"accounts",
                            {{{"user_id", "10002"},
                              {"nickname", "Amy"},
                              {"friends", {"10001"}},
                              {"mails", {{{"to", "10001"}, {"mail_type", "REQ_LIFE"}}}}},
                             {{"user_id", "10003"},
                              {"nickname", "Ben"},
                              {"mails", {{{"to", "10001"}, {"mail_type", "REQ_LIFE"}}}}}}}};
    const json config = {
        {"mails", {{{"mail_type", "REQ_LIFE"}, {"sender_id", "10003"}, {"title", "configuration"}}}}};
    std::ofstream(temp / "accounts.json") << accounts.dump();
    std::ofstream(temp / "config.json") << config.dump();
    DevServerProcess server(
        {}, {"--accounts", (temp / "accounts.json").string(), "--events", (temp / "config.json").string()});
    const Player me = LogIn(server, "10001", "fb-test-10001", "Tester");
    const Player amy = LogIn(server, "10002", "fb-test-10002");
    const Player ben = LogIn(server, "10003", "fb-test-10003");
    ASSERT_TRUE(server.AddMail({{"user_id", me.userId},
                                {"mail_type", "REQ_LIFE"},
                                {"sender_id", "10003"},
                                {"title", "test control"}}));
    const auto hearts = [&](const Player& player) {
        int count = 0;
        const Answer box = Game(server, player, "ToS_LOAD_MAIL");
        for (const json& mail : box.body["mail_list"])
            count += mail.value("mail_type", "") == "LIFE" && mail.value("sender_id", "") == me.userId;
        return count;
    };

    struct Case {
        const char* what;
        std::string sender;
        std::string title;  // tells the server's mails apart; a player's has none
        std::string error;  // empty: answered with result 1
    };
    const std::vector<Case> cases = {
        {"a friend's request", "10002", "", ""},
        {"a request of a player who is no friend", "10003", "", "200004"},
        {"a configuration mail", "10003", "configuration", ""},
        {"a test-control mail", "10003", "test control", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        std::string mailId;
        const Answer box = Game(server, me, "ToS_LOAD_MAIL");
        for (const json& mail : box.body["mail_list"])
            if (mail.value("mail_type", "") == "REQ_LIFE" && mail.value("sender_id", "") == test.sender &&
                mail.value("title", "") == test.title)
                mailId = mail.value("mail_id", "");
        ASSERT_FALSE(mailId.empty()) << box.body.dump();
        const Player& sender = test.sender == amy.userId ? amy : ben;
        const int before = hearts(sender);
        const Answer accepted =
            Game(server, me, "ToS_ACCEPT_MAIL", {{"mail_id", mailId}, {"ad_network", ""}});
        EXPECT_EQ(ErrorCode(accepted), test.error) << accepted.body.dump();
        if (test.error.empty()) {
            EXPECT_EQ(accepted.body["result"], 1);
        }
        bool kept = false;
        const Answer after = Game(server, me, "ToS_LOAD_MAIL");
        for (const json& mail : after.body["mail_list"])
            kept = kept || mail.value("mail_id", "") == mailId;
        EXPECT_EQ(kept, !test.error.empty()) << "a refused request stays; an answered one is gone";
        EXPECT_EQ(hearts(sender), before + (test.error.empty() ? 1 : 0)) << "the heart sent back";
    }
}

// A store an earlier version wrote opens with what it holds: a star total that counted event and
// league stars is worked out again from the map's stages, and a mail from before the server kept
// who put a mail in reads as a player's.
TEST(DevServerStore, AStoreOfAnEarlierVersionOpensWithTrueStarTotalsAndItsMails) {
    testsupport::TempFolder temp("old-store");
    const fs::path file = temp / "game.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    const char* old =
        "CREATE TABLE users (user_id TEXT PRIMARY KEY, kind TEXT NOT NULL, token_digest TEXT NOT NULL, "
        "nickname TEXT NOT NULL, lives INTEGER NOT NULL, life_base INTEGER NOT NULL, ruby INTEGER NOT NULL, "
        "free_ruby INTEGER NOT NULL, orange INTEGER NOT NULL, head_stage INTEGER NOT NULL, star_box INTEGER "
        "NOT NULL, star_sum INTEGER NOT NULL, star_box_picks INTEGER NOT NULL, last_seen INTEGER NOT NULL);"
        "CREATE TABLE stages (user_id TEXT NOT NULL, stage_key TEXT NOT NULL, score INTEGER NOT NULL, star "
        "INTEGER NOT NULL, PRIMARY KEY (user_id, stage_key));"
        "CREATE TABLE mails (mail_id INTEGER PRIMARY KEY AUTOINCREMENT, to_user TEXT NOT NULL, from_user "
        "TEXT "
        "NOT NULL, type TEXT NOT NULL, title TEXT NOT NULL, message TEXT NOT NULL, rewards TEXT NOT NULL, "
        "time "
        "INTEGER NOT NULL);"
        "INSERT INTO users VALUES ('10002', 'facebook', '', 'Amy', 5, 0, 0, 0, 0, 103, 0, 13, 0, 0);"
        "INSERT INTO users VALUES ('G0000000a', 'guest', '', '', 5, 0, 0, 0, 0, 101, 0, 0, 0, 0);"
        "INSERT INTO stages VALUES ('10002', 's101', 100, 3), ('10002', 's102', 100, 2), "
        "('10002', 'e100001', 100, 3), ('10002', 'l1', 100, 2), ('10002', 's100002', 100, 3);"
        "INSERT INTO mails (to_user, from_user, type, title, message, rewards, time) VALUES "
        "('10002', 'G0000000a', 'REQ_LIFE', '', '', '{}', 1);";
    EXPECT_EQ(sqlite3_exec(db, old, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);

    devserver::Storage store(file);
    ASSERT_TRUE(store.FindUser("10002"));
    EXPECT_EQ(store.FindUser("10002")->starSum, 5) << "101 and 102 only";
    EXPECT_EQ(store.FindUser("G0000000a")->starSum, 0);
    const std::vector<devserver::MailRow> box = store.Mailbox("10002");
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].type, "REQ_LIFE");
    EXPECT_EQ(box[0].fromUser, "G0000000a");
    EXPECT_FALSE(box[0].fromServer) << "a mail of an earlier store is a player's";
    EXPECT_EQ(box[0].endTime, 0);
}

}  // namespace
