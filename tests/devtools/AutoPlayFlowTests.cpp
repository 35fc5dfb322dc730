#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devtools/DebugManager.h"
#include "tests/support/GameRun.h"

// The auto-play bot on the game's own road against the development server: a fresh device
// routes into stage 101, the bot plays it, answers the result, returns to the lobby, where the
// clear's return opens the next stage's popup (or the bot opens the head stage), presses Play
// and plays it too.

namespace {

using nlohmann::json;

class AutoPlayFlowTest : public testsupport::GameRunTest {
protected:
    AutoPlayFlowTest() : GameRunTest("autoplay-flow") {}
};

TEST_F(AutoPlayFlowTest, TheBotPlaysOnFromTheLobby) {
    const testsupport::GameRun run =
        Play({"--press", "btnAccept;btnAgree;btnPlay", "--autoplay", "--autoplay-stages", "2"});
    ASSERT_EQ(run.code, 0) << run.out << testsupport::Story(run);
    const std::vector<json> finishes = run.Printed("finish");
    const std::vector<json> summaries = run.Printed("summary");
    ASSERT_EQ(finishes.size(), 2u) << run.out;
    ASSERT_EQ(summaries.size(), 1u) << run.out;
    EXPECT_EQ(summaries[0]["stages"], 2);
    EXPECT_EQ(finishes[0]["stage"], 101);
    // The lobby's road: the clear's return opens stage 102's popup (next-stage is on) and the bot
    // presses Play on view 5; it presses nothing on view 10 while the return locks the lobby.
    std::vector<std::string> presses;
    for (const json& event : run.Events("autoplay.answer"))
        presses.push_back(event.value("press", ""));
    EXPECT_EQ(std::count(presses.begin(), presses.end(), "OnClickHeadStageOpen"), 0);
    EXPECT_NE(std::find(presses.begin(), presses.end(), "OnClickPlay"), presses.end());
    int plays = 0;
    for (const json& event : run.Events("net.request"))
        plays += event.value("cmd", "") == "ToS_PLAY_GAME" ? 1 : 0;
    EXPECT_EQ(plays, 2) << "each stage started on the server";
    EXPECT_FALSE(DebugManager::IsAutoPlay()) << "the run's switches end with it";
}

// Started on the lobby scene (a login, two stages finished on the server first): the bot waits
// while the lobby plays the clears' return and takes no input, then opens the head stage once,
// presses Play, plays it and stops after its end, as on the start-up's road.
TEST_F(AutoPlayFlowTest, FromTheLobbySceneTheBotOpensTheHeadStageOnceAndStopsAfterItsEnds) {
    const testsupport::GameRun run =
        Play({"--scene", "Lobby", "--login", "--finish", "101-102:3", "--autoplay"});
    ASSERT_EQ(run.code, 0) << run.out << testsupport::Story(run);
    const std::vector<json> finishes = run.Printed("finish");
    ASSERT_EQ(finishes.size(), 1u) << run.out;
    EXPECT_EQ(finishes[0]["stage"], 103) << "the head stage after the two finished";
    ASSERT_EQ(run.Printed("summary").size(), 1u) << run.out;
    int opened = 0;
    for (const json& event : run.Events("autoplay.answer"))
        opened += event.value("press", "") == "OnClickHeadStageOpen" ? 1 : 0;
    EXPECT_EQ(opened, 1) << "pressed once, when the lobby took input";
}

// A lost stage is retried from its stage popup: Retry reopens it in start mode over the board,
// and the bot presses Play there as it does in the lobby (it used to wait under the popup until
// its no-progress limit). Stage 115, the head stage here, is too hard for the bot.
TEST_F(AutoPlayFlowTest, ALostStageIsRetriedFromItsStagePopup) {
    const testsupport::GameRun login = Play({"--login"});
    ASSERT_EQ(login.code, 0) << login.err;
    json cleared = json::object();
    for (int stage = 101; stage <= 114; ++stage)
        cleared[std::to_string(stage)] = 3;
    ASSERT_TRUE(server->SetPlayer({{"stages", cleared}}));
    const testsupport::GameRun run =
        Play({"--press", "btnAccept;btnAgree;btnPlay", "--autoplay", "--autoplay-stages", "2"});
    ASSERT_EQ(run.code, 0) << run.out << testsupport::Story(run);
    const std::vector<json> finishes = run.Printed("finish");
    ASSERT_EQ(finishes.size(), 2u) << run.out;
    EXPECT_EQ(finishes[0]["stage"], 115);
    // Won now and then (the machine's load changes the bot's timing): then there is no Retry.
    if (finishes[0]["success"] == true) return;
    EXPECT_EQ(finishes[1]["stage"], 115) << "the lost stage again";
    std::vector<std::string> presses;
    for (const json& event : run.Events("autoplay.answer"))
        presses.push_back(event.value("press", ""));
    const auto retry = std::find(presses.begin(), presses.end(), "OnClickRetry");
    ASSERT_NE(retry, presses.end());
    EXPECT_NE(std::find(retry, presses.end(), "OnClickPlay"), presses.end()) << "Play after the Retry";
}

}  // namespace
