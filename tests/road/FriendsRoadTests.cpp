#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/StateTool.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/scene/World.h"
#include "tests/devserver/ServerCalls.h"
#include "tests/support/GameRun.h"
#include "tests/support/StoreReader.h"

// The desktop social account's friends as the development server's sample accounts: a player who
// logs in through the social account sees them by name, picture, progress and score, asks them for
// hearts and answers their requests, and the store keeps each heart as a mail in the friend's row.

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::GameRun;
using testsupport::SocialLogin;
using testsupport::StoreReader;
using testsupport::Story;

// Taps that win stage 101 on the packaged settings' seed, the tutorial's cell first.
constexpr const char* kWinFirstStage = "4,0;1,5;5,5;6,2";

std::string SampleAccounts() {
    return (fs::path(GAME_EVENTS_FILE).parent_path() / "accounts.json").string();
}

class FriendsRoadTest : public testsupport::GameRunTest {
protected:
    FriendsRoadTest() : GameRunTest("friends-road", {"--accounts", SampleAccounts()}) {}

    fs::path store() const { return server->dataFolder() / "game.db"; }

    // The packaged settings with the content address on this server, where the social account
    // points its people's pictures.
    std::string Settings() {
        json settings = json::parse(
            engine::io::ReadFile(engine::io::Folders::PackagedPath() / "settings.json").value_or("{}"));
        settings["contentBase"] = server->baseUrl() + "/content/";
        const fs::path file = temp.Path() / "settings.json";
        EXPECT_TRUE(engine::io::WriteFileAtomic(file, settings.dump()));
        return file.string();
    }

    // The mails the store holds for a player: sender and kind, in the order sent.
    std::vector<std::pair<std::string, std::string>> MailRows(const std::string& userId) const {
        std::vector<std::pair<std::string, std::string>> mails;
        for (const json& row : StoreReader(store()).Rows(
                 "SELECT from_user, type FROM mails WHERE to_user = ? ORDER BY mail_id", userId))
            mails.emplace_back(row["from_user"], row["type"]);
        return mails;
    }
};

// The widgets of a --dump-ui at the end of a run.
json Widgets(const std::string& out) {
    const size_t open = out.find("\n[") != std::string::npos ? out.find("\n[") + 1 : out.find('[');
    if (open == std::string::npos) return json::array();
    const json widgets = json::parse(out.substr(open), nullptr, false);
    return widgets.is_array() ? widgets : json::array();
}

// One row of the ranking as drawn: its name, its progress number and its picture's address (empty
// when it shows a built-in picture).
struct DrawnRow {
    float y = 0.0f;
    std::string name;
    std::string progress;
    std::string picture;
};

std::vector<DrawnRow> RankingRows(const json& widgets) {
    const std::string list = "FriendAndGlobalRankPopup/scrollView/wrapContent/";
    std::map<std::string, DrawnRow> rows;
    for (const json& widget : widgets) {
        const std::string path = widget.value("path", "");
        const size_t at = path.find(list);
        if (at == std::string::npos) continue;
        const std::string rest = path.substr(at + list.size());
        const std::string index = rest.substr(0, rest.find('/'));
        const std::string part = rest.substr(std::min(rest.size(), index.size() + 1));
        DrawnRow& row = rows[index];
        if (part == "Label_NickName") {
            row.name = widget.value("text", "");
            row.y = widget["position"][1].get<float>();
        } else if (part == "HeadStage/Label_HeadStage") {
            row.progress = widget.value("text", "");
        } else if (part == "photo/photoDownLoader") {
            row.picture = widget.value("texture", "");
        }
    }
    std::vector<DrawnRow> drawn;
    for (const auto& [index, row] : rows)
        drawn.push_back(row);
    std::sort(drawn.begin(), drawn.end(), [](const DrawnRow& a, const DrawnRow& b) { return a.y > b.y; });
    return drawn;
}

// A head stage as the ranking shows it: its place on the whole map (stage 215 is the 30th).
std::string Progress(int headStage) {
    return std::to_string(headStage % 100 + headStage / 100 * 15 - 15);
}

TEST_F(FriendsRoadTest, TheSocialAccountsFriendsShowByNameAndScoreAndTheirHeartsAreMailsInTheStore) {
    const std::string settings = Settings();
    // A guest's first start wins stage 101, so that later starts go to the lobby.
    const GameRun first =
        Play({"--settings", settings, "--press", "btnAccept;btnAgree;btnPlay", "--taps", kWinFirstStage});
    ASSERT_EQ(first.code, 0) << Story(first);

    // The title's social login as 10001 moves the guest's game there. In the lobby: the head
    // stage's popup with the friends' scores (a press on the strip's last row waits for it), a
    // heart request to every friend, Cleo's request answered from the mailbox, then the friend
    // ranking.
    const GameRun run =
        Play({"--settings", settings, "--frames", "4000", "--dump-ui", "--press",
              "btnFacebookLogin;RewardPopup/btnOk;CommonPopup/btnOk;btnPlay;"
              "btnHeadStageOpen;UIHighScoresUsers/scrollView/wrapContent/3;StartPopup/btn/btnClose;"
              "btnInvite;btnSend;btnMail;grid/1/btnAction;MailPopup/btnClose;btnRank"});
    ASSERT_EQ(run.code, 0) << Story(run);
    const StoreReader reader(store());
    std::vector<json> players =
        reader.Rows("SELECT user_id, nickname, head_stage FROM users ORDER BY head_stage DESC");
    ASSERT_EQ(players.size(), 5u) << "the four friends and 10001, no guest left";
    EXPECT_EQ(players.back()["user_id"], "10001");

    // The friend ranking: the friends and the player by head stage, each friend by the name and
    // the picture of its account, the progress the store holds.
    const std::vector<DrawnRow> drawn = RankingRows(Widgets(run.out));
    ASSERT_EQ(drawn.size(), players.size()) << Story(run);
    for (size_t i = 0; i < players.size(); ++i) {
        const std::string id = players[i]["user_id"];
        EXPECT_EQ(drawn[i].name, players[i]["nickname"]) << i;
        EXPECT_EQ(drawn[i].progress, Progress(players[i]["head_stage"].get<int>())) << id;
        EXPECT_EQ(drawn[i].picture, server->baseUrl() + "/content/photo/" + id + ".png") << id;
    }
    EXPECT_TRUE(run.Traced("photo.done", {{"stored", true}})) << "the pictures came from the content";

    // The strip of the head stage (102): the friends' best scores in the store, best first.
    std::vector<std::pair<int, std::string>> scores;
    for (const json& row :
         reader.Rows("SELECT user_id, score FROM stages WHERE stage_key = 's102' AND score > 0"))
        scores.emplace_back(row["score"], row["user_id"]);
    std::sort(scores.rbegin(), scores.rend());
    const std::vector<json> entries = run.Events("highscore.entries");
    ASSERT_EQ(entries.size(), 1u) << Story(run);
    std::vector<std::pair<int, std::string>> shown;
    for (const json& entry : entries[0]["entries"])
        shown.emplace_back(entry["score"], entry["id"]);
    EXPECT_EQ(shown, scores);

    // Each friend holds the heart request; Cleo also the heart that answered hers, which left the
    // player's mailbox; Amy's heart still waits there.
    using Mails = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(MailRows("10002"), (Mails{{"10001", "REQ_LIFE"}}));
    EXPECT_EQ(MailRows("10003"), (Mails{{"10001", "REQ_LIFE"}}));
    EXPECT_EQ(MailRows("10004"), (Mails{{"10001", "REQ_LIFE"}, {"10001", "LIFE"}}));
    EXPECT_EQ(MailRows("10005"), (Mails{{"10001", "REQ_LIFE"}}));
    EXPECT_EQ(MailRows("10001"), (Mails{{"10002", "LIFE"}}));

    // A heart to a player who is no friend is refused, and no mail reaches that player.
    ASSERT_TRUE(server->SetPlayer({{"user_id", "GSTRANGER1"}, {"create", true}}));
    const Player me = LogIn(*server, "10001", "fb-test-10001");
    const Answer refused =
        Game(*server, me, "ToS_SEND_MAIL", {{"friend_id", {"GSTRANGER1"}}, {"mail_type", "LIFE"}});
    EXPECT_EQ(ErrorCode(refused), "200004") << refused.body.dump();
    EXPECT_TRUE(MailRows("GSTRANGER1").empty());
}

// A social login holds across a restart, as a platform's login does: the game started again on the
// same device (a fresh process state, the same data folder) logs in as the same account with its
// game, through the kept login, and registers no guest. The device keeps the account's id and name,
// never a token. The test harness's runs start logged out: its reset forgets the kept login.
TEST_F(FriendsRoadTest, TheSocialLoginHoldsAcrossARestart) {
    const std::string settings = Settings();
    const GameRun first =
        Play({"--settings", settings, "--press", "btnAccept;btnAgree;btnPlay", "--taps", kWinFirstStage});
    ASSERT_EQ(first.code, 0) << Story(first);
    const GameRun login =
        Play({"--settings", settings, "--frames", "2500", "--press",
              "btnFacebookLogin;RewardPopup/btnOk;CommonPopup/btnOk;btnPlay"});
    ASSERT_EQ(login.code, 0) << Story(login);
    const auto users = [&] {
        std::map<std::string, json> rows;
        for (const json& row : StoreReader(store()).Rows("SELECT user_id, head_stage, last_seen FROM users"))
            rows[row["user_id"]] = row;
        return rows;
    };
    const std::map<std::string, json> before = users();
    ASSERT_TRUE(before.contains("10001"));
    EXPECT_EQ(before.at("10001")["head_stage"], 102) << "the guest's game moved to 10001";
    const json kept =
        json::parse(engine::io::ReadFile(device / "social_login.json").value_or(""), nullptr, false);
    EXPECT_EQ(kept.value("id", ""), "10001");
    EXPECT_EQ(kept.value("name", ""), "Tester");
    for (const fs::path& file :
         {device / "social_login.json", device / "prefs.json", device / "credentials" / "credentials.json"})
        EXPECT_EQ(engine::io::ReadFile(file).value_or("").find("fb-test-"), std::string::npos)
            << "no token on the device: " << file;

    const GameRun restart =
        Play({"--settings", settings, "--frames", "2500", "--press", "btnPlay"}, SocialLogin::Keep);
    ASSERT_EQ(restart.code, 0) << Story(restart);
    const json state = [] {
        engine::World world;
        return StateTool::DumpState();
    }();
    EXPECT_EQ(state["PlayerData"]["userId"], "10001") << "the same player after the restart";
    std::vector<std::string> commands;
    for (const json& request : restart.Events("net.request"))
        commands.push_back(request.value("cmd", ""));
    for (const char* never : {"ToS_REGIST", "ToS_EXIST_USER", "ToS_TRANSFER"})
        EXPECT_EQ(std::count(commands.begin(), commands.end(), never), 0) << never << Story(restart);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "ToS_AUTH"), 1) << Story(restart);
    EXPECT_FALSE(restart.Events("fb.query").empty()) << "the kept login asks for the player";
    const std::vector<json> routes = restart.Events("connect.route");
    ASSERT_EQ(routes.size(), 1u) << Story(restart);
    EXPECT_EQ(routes[0]["to"], "Lobby") << "10001's game, not a new guest's first stage";
    const json prefs =
        json::parse(engine::io::ReadFile(device / "prefs.json").value_or("{}"), nullptr, false);
    EXPECT_EQ(prefs["FacebookAccount"], 1);
    for (const json& line : restart.trace)
        EXPECT_EQ(line.dump().find("fb-test-"), std::string::npos) << "no token in the trace";

    const std::map<std::string, json> after = users();
    std::vector<std::string> idsBefore, idsAfter;
    for (const auto& [id, row] : before)
        idsBefore.push_back(id);
    for (const auto& [id, row] : after)
        idsAfter.push_back(id);
    EXPECT_EQ(idsAfter, idsBefore) << "no player registered by the restart";
    EXPECT_GE(after.at("10001")["last_seen"].get<std::int64_t>(),
              before.at("10001")["last_seen"].get<std::int64_t>());

    // The harness's next run starts without the login: its reset forgot it.
    const GameRun fresh = Play({"--settings", settings, "--frames", "600"});
    ASSERT_EQ(fresh.code, 0) << Story(fresh);
    EXPECT_TRUE(fresh.Events("fb.query").empty()) << Story(fresh);
    EXPECT_FALSE(fs::exists(device / "social_login.json"));
    EXPECT_FALSE(fs::exists(device / "social_login.json.bak"));
}

}  // namespace
