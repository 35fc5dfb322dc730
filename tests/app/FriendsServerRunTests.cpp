// The friends' views through `game --headless --login --popup NAME` against the development
// server, with friends and their scores seeded through its test control. Each run ends when the
// popup has settled (no request in flight, nothing animating, the stage popup's strip done), never
// after a count of frames: the tool's own frame limit is only the bound of a run that never does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameRunSupport.h"
#include "tests/support/DevServer.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class FriendsServerRunTest : public GameRunTest {
protected:
    FriendsServerRunTest() : GameRunTest("friends-server-run") {}

    // Starts the server and registers this device's guest; its user id.
    std::string Register() {
        server = std::make_unique<testsupport::DevServerProcess>();
        return LogIn();
    }
    // Registers another device's guest on the same server; its user id. That device has a data
    // folder of its own, and (being another process) none of this one's stores in memory: the
    // credential store keeps the folder and the guest account it read first.
    std::string RegisterOtherDevice() {
        fs::rename(dir / "data", dir / "data-player");
        ResetAll();
        const std::string id = LogIn();
        ResetAll();
        fs::remove_all(dir / "data");
        fs::rename(dir / "data-player", dir / "data");
        return id;
    }
    // This device's login; its user id.
    std::string LogIn() {
        const Result login = RunGame({"--login", "--popup", "ProfilePopup", "--dump-state"});
        EXPECT_EQ(login.code, 0) << login.err;
        const Json state =
            Json::parse(login.out.substr(std::min(login.out.size(), login.out.find('{'))), nullptr, false);
        return state.is_object() ? state["PlayerData"].value("userId", "") : "";
    }
    // Seeds a friend of the player with a best score on a stage.
    void Friend(const std::string& me, const std::string& id, int stage, int score, int headStage = 110) {
        ASSERT_TRUE(server->SetPlayer({{"user_id", id},
                                       {"create", true},
                                       {"head_stage", headStage},
                                       {"scores", {{std::to_string(stage), score}}}}));
        ASSERT_TRUE(server->SetPlayer({{"user_id", me}, {"friends", {id}}}));
    }
    Result RunGame(std::vector<std::string> args) { return RunAgainst(*server, std::move(args)); }

    std::unique_ptr<testsupport::DevServerProcess> server;
};

TEST_F(FriendsServerRunTest, AWonGameOnTheServerPlaysTheOvertakenSequenceOverTheSeededFriends) {
    const std::string me = Register();
    ASSERT_FALSE(me.empty());
    const std::vector<std::pair<std::string, int>> friends = {{"GA1", 9000}, {"GB2", 8000}, {"GC3", 7500},
                                                              {"GD4", 6500}, {"GE5", 6000}, {"GF6", 5000}};
    for (const auto& [id, score] : friends)
        Friend(me, id, 105, score);
    ASSERT_TRUE(server->SetPlayer({{"user_id", me}, {"scores", {{"105", 7000}}}, {"head_stage", 110}}));
    std::ofstream(dir / "data.json") << Json{{"mode", "success"},   {"stage", 105},
                                             {"stars", 3},          {"score", 7000},
                                             {"backupScore", 5500}, {"backupHeadStage", 110}}
                                            .dump();
    const Result run =
        RunGame({"--login", "--popup", "StartPopup", "--popup-data", (dir / "data.json").string()});
    ASSERT_EQ(run.code, 0) << run.err;

    const auto overtaken = Trace("strip.overtaken");
    ASSERT_EQ(overtaken.size(), 1u);
    EXPECT_EQ(overtaken[0]["me"], 4);
    EXPECT_EQ(overtaken[0]["trigger"], "Two");
    std::vector<std::string> shown;
    for (const Json& entry : overtaken[0]["shown"])
        shown.push_back(entry.value("id", "") + ":" + std::to_string(entry.value("rank", 0)));
    EXPECT_EQ(shown, (std::vector<std::string>{"GC3:3", "GD4:4", "GE5:5"}));
    const auto triggers = Trace("strip.trigger");
    ASSERT_EQ(triggers.size(), 1u) << "the animation started once the friends scrolled in";
}

// The texts a --dump-ui shows in the labels whose path ends so, top first.
std::vector<std::string> ShownTexts(const std::string& out, const std::string& pathEnd) {
    std::vector<std::pair<float, std::string>> found;
    const Json ui = Json::parse(out.substr(std::min(out.size(), out.find('['))), nullptr, false);
    if (ui.is_array())
        for (const Json& widget : ui) {
            const std::string path = widget.value("path", "");
            if (path.ends_with(pathEnd) && widget.contains("text"))
                found.emplace_back(widget["position"][1].get<float>(), widget.value("text", ""));
        }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> texts;
    for (const auto& [y, text] : found)
        texts.push_back(text);
    return texts;
}

TEST_F(FriendsServerRunTest, FriendsWhoRegisteredAsGuestsShowInTheStripAndTheFriendRankingAtOnce) {
    const std::string me = Register();
    ASSERT_FALSE(me.empty());
    const std::string amy = RegisterOtherDevice();
    const std::string ben = RegisterOtherDevice();
    ASSERT_FALSE(amy.empty());
    ASSERT_NE(amy, me);
    ASSERT_NE(ben, amy);
    ASSERT_TRUE(server->SetPlayer(
        {{"user_id", me}, {"friends", {amy, ben}}, {"head_stage", 110}, {"scores", {{"105", 7000}}}}));
    ASSERT_TRUE(server->SetPlayer({{"user_id", amy}, {"head_stage", 120}, {"scores", {{"105", 9000}}}}));
    ASSERT_TRUE(server->SetPlayer({{"user_id", ben}, {"head_stage", 104}, {"scores", {{"105", 4000}}}}));
    std::ofstream(dir / "start.json") << Json{{"mode", "start"}, {"stage", 105}}.dump();

    const auto strip = [&] {
        const Result run =
            RunGame({"--login", "--popup", "StartPopup", "--popup-data", (dir / "start.json").string()});
        EXPECT_EQ(run.code, 0) << run.err;
        std::vector<std::string> ids;
        for (const Json& reply : Trace("highscore.entries"))
            for (const Json& entry : reply["entries"])
                ids.push_back(entry.value("id", "") + ":" + std::to_string(entry.value("score", 0)));
        return ids;
    };
    EXPECT_EQ(strip(), (std::vector<std::string>{amy + ":9000", me + ":7000", ben + ":4000"}));

    // A new friend's play and a better one of an old friend show on the next run.
    const std::string cat = RegisterOtherDevice();
    ASSERT_TRUE(server->SetPlayer({{"user_id", cat}, {"head_stage", 130}, {"scores", {{"105", 8000}}}}));
    ASSERT_TRUE(server->SetPlayer({{"user_id", me}, {"friends", {cat}}}));
    ASSERT_TRUE(server->SetPlayer({{"user_id", ben}, {"stages", {{"105", 2}}}, {"scores", {{"105", 9500}}}}));
    EXPECT_EQ(strip(), (std::vector<std::string>{ben + ":9500", amy + ":9000", cat + ":8000", me + ":7000"}));

    // The friend ranking, by head stage, as drawn.
    const Result ranking = RunGame({"--login", "--popup", "FriendAndGlobalRankPopup", "--dump-ui"});
    ASSERT_EQ(ranking.code, 0) << ranking.err;
    const auto draws = Trace("ranking.draw");
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().value("mode", ""), "F");
    EXPECT_EQ(draws.back().value("rows", 0), 4);
    // Every row is drawn, the stages as places on the map (130 is the 30th).
    EXPECT_EQ(ShownTexts(ranking.out, "HeadStage/Label_HeadStage"),
              (std::vector<std::string>{"30", "20", "10", "6"}));
    const std::vector<std::string> names = ShownTexts(ranking.out, "/Label_NickName");
    ASSERT_GE(names.size(), 3u) << ranking.out.substr(0, 400);
    EXPECT_EQ(names[2], "Me");
}

TEST_F(FriendsServerRunTest, AHeartRequestGoesToTheSelectedFriendsAndClosesTheListOnTheReply) {
    const std::string me = Register();
    ASSERT_FALSE(me.empty());
    Friend(me, "GHEART1", 105, 100);
    Friend(me, "GHEART2", 105, 200);
    const auto state = [](const Result& run) {
        return Json::parse(run.out.substr(std::min(run.out.size(), run.out.find('{'))), nullptr, false);
    };

    // The first friend deselected: the request names the second only.
    const Result sent =
        RunGame({"--login", "--popup", "FriendContentsPopup", "--press", "grid/0;btnSend", "--dump-state"});
    ASSERT_EQ(sent.code, 0) << sent.err;
    const auto requests = Trace("friends.heartRequest");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["to"], Json::array({"GHEART2"}));
    bool closed = false;
    for (const Json& hidden : Trace("ui.hide"))
        closed = closed || hidden.value("view", "") == "FriendContentsPopup";
    EXPECT_TRUE(closed) << "the reply closes the list";
    const Json friends = state(sent)["FriendsData"]["friends"];
    const int64_t now = state(sent)["TimeData"].value("curSeconds", int64_t{0});
    EXPECT_GE(friends["GHEART2"]["heartLeftTime"].get<int64_t>(), now + 86000) << "a day's cool-down";
    EXPECT_LT(friends["GHEART1"]["heartLeftTime"].get<int64_t>(), now + 100) << "not asked";

    // Asked again within the day: the server refuses, the list stays open.
    const Result again = RunGame({"--login", "--popup", "FriendContentsPopup", "--press", "grid/0;btnSend"});
    ASSERT_EQ(again.code, 0) << again.err;
    bool closedAgain = false;
    for (const Json& hidden : Trace("ui.hide"))
        closedAgain = closedAgain || hidden.value("view", "") == "FriendContentsPopup";
    EXPECT_FALSE(closedAgain);
}

}  // namespace
