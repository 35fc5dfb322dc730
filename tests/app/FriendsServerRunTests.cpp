// The friends' views through `game --headless --login --popup NAME` against the development
// server, with friends and their scores seeded through its test control.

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
    Result RunGame(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--server", server->baseUrl(), "--ca-file", server->caFile(),
                                   "--trace", (dir / "trace.jsonl").string()});
        return Run(std::move(args));
    }
    std::vector<Json> Trace(const std::string& name) const {
        return TraceFileEvents(dir / "trace.jsonl", name);
    }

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
    const Result run = RunGame({"--login", "--popup", "StartPopup", "--popup-data",
                                (dir / "data.json").string(), "--frames", "400"});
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

}  // namespace
