#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/IngameScene.h"
#include "devtools/AutoPlayControl.h"
#include "devtools/DebugManager.h"
#include "devtools/StageRunner.h"
#include "engine/io/CommandLine.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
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

// Out of lives the bot stops at the heart popup: Play with no life left opens it over the lobby's
// stage popup, and so does the Retry of a stage lost with the last life (the lobby shows it on the
// return). The bot closes it by its close button, the summary names the stage it could not play,
// and the run ends as one that could not finish, exit 1, with a line that says why (it used to
// stand in front of the popup until its no-progress limit). Each case is a new player.
TEST_F(AutoPlayFlowTest, OutOfLivesTheBotClosesTheHeartPopupAndStops) {
    struct Case {
        const char* name;
        json player;  // set on the server after the first login
        std::vector<std::string> road;
        bool lostFirst;  // a stage was played and lost before the popup
    };
    json cleared = json::object();
    for (int stage = 101; stage <= 114; ++stage)
        cleared[std::to_string(stage)] = 3;
    // Stage 115 and those after it are too hard for the bot: with one life and no rubies for a
    // continue, it loses one of them within a few plays.
    const Case cases[] = {
        {"no life in the lobby", {{"life", 0}}, {"--scene", "Lobby", "--login", "--autoplay"}, false},
        {"the last life lost",
         {{"stages", cleared}, {"life", 1}, {"ruby", 0}, {"free_ruby", 0}},
         {"--press", "btnAccept;btnAgree;btnPlay", "--autoplay", "--autoplay-stages", "100"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartServer();
        device = temp.Path() / c.name;
        ASSERT_EQ(Play({"--login"}).code, 0);
        ASSERT_TRUE(server->SetPlayer(c.player));
        const testsupport::GameRun run = Play(c.road);
        ASSERT_EQ(run.code, 1) << run.out << testsupport::Story(run);
        const std::vector<json> summaries = run.Printed("summary");
        ASSERT_EQ(summaries.size(), 1u) << run.out;
        ASSERT_TRUE(summaries[0].contains("outOfLives")) << run.out << testsupport::Story(run);
        const int stage = summaries[0]["outOfLives"].get<int>();
        const std::vector<json> finishes = run.Printed("finish");
        if (c.lostFirst) {
            ASSERT_FALSE(finishes.empty()) << run.out;
            EXPECT_EQ(finishes.back()["success"], false);
            EXPECT_EQ(finishes.back()["stage"], stage) << "the lost stage could not be retried";
            EXPECT_EQ(summaries[0]["stages"], finishes.size());
        } else {
            EXPECT_TRUE(finishes.empty()) << run.out;
            EXPECT_EQ(stage, 101) << "the head stage";
        }
        EXPECT_NE(
            run.err.find("game: the auto-play ran out of lives on stage " + std::to_string(stage) + " "),
            std::string::npos)
            << run.err;
        EXPECT_EQ(run.err.find("no progress"), std::string::npos) << run.err;
        // The popup was closed by its close button, and no stage was started after it.
        const int stopped = run.FrameOf("autoplay.outOfLives", "stage", stage);
        ASSERT_GE(stopped, 0) << testsupport::Story(run);
        EXPECT_TRUE(run.Traced("autoplay.answer", {{"view", 12}, {"press", "OnClickClose"}}));
        EXPECT_GE(run.FrameOf("ui.hide", "view", "HeartPopup"), run.FrameOf("ui.show", "view", "HeartPopup"));
        for (const json& request : run.Events("net.request"))
            if (request.value("cmd", "") == "ToS_PLAY_GAME") {
                EXPECT_LT(request.value("f", 0), stopped);
            }
    }
}

// The bot's own start of a stage (its stage list's stage, without the popup) sends the stage
// popup's play mode: the record sent carries "N" for a stage of the map, and the server, which
// starts a play only in "N", "L" or "E", starts it (it used to be sent with an empty mode). The
// bot runs in process on a logged-in stage runner, which has started stage 101 itself first.
TEST_F(AutoPlayFlowTest, TheBotsOwnStartSendsThePlayMode) {
    ASSERT_EQ(Play({"--login"}).code, 0);
    testsupport::ResetGameProcess();
    const std::vector<std::string> args = {"game",          "--server",       server->baseUrl(),
                                           "--ca-file",     server->caFile(), "--data-dir",
                                           device.string(), "--log-level",    "error"};
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    const engine::io::CommandLine commandLine(static_cast<int>(argv.size()), argv.data());
    ASSERT_TRUE(engine::io::ApplyStandardOverrides(commandLine, engine::io::Settings::Global()));
    // The request log shows each record as it is sent.
    std::vector<json> sent;
    const engine::LogLevel level = engine::Log::Level();
    engine::Log::SetLevel(engine::LogLevel::Debug);
    engine::Log::SetSink([&sent](engine::LogLevel, std::string_view line) {
        const std::string_view head = "net: ToS_PLAY_GAME -> ";
        if (line.starts_with(head) && line.find('{') != std::string_view::npos)
            sent.push_back(json::parse(line.substr(line.find('{')), nullptr, false));
    });
    engine::Trace::CaptureForTests(true);
    std::vector<std::string> replies;
    {
        StageRunner::Options options;
        options.stage = 101;
        options.login = true;
        StageRunner runner(options);
        ASSERT_TRUE(runner.Start()) << runner.error();
        AutoPlayControl* bot = runner.scene()->gameObject()->AddComponent<AutoPlayControl>();
        engine::Trace::TakeCaptured();
        sent.clear();
        bot->StartStageFromLobby();
        for (int frame = 0; frame < StageRunner::kDefaultFrameBound && replies.empty(); ++frame) {
            if (!runner.RunUntilFrame(runner.frames() + 1)) break;
            for (const json& event : engine::Trace::TakeCaptured())
                if (event.value("ev", "") == "net.reply" && event.value("cmd", "") == "ToS_PLAY_GAME")
                    replies.push_back(event.value("reply", ""));
        }
    }
    engine::Trace::CaptureForTests(false);
    engine::Log::SetSink({});
    engine::Log::SetLevel(level);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("mode", ""), "N") << sent[0].dump();
    EXPECT_EQ(sent[0].value("stage_number", 0), 101);
    EXPECT_EQ(replies, std::vector<std::string>{"ToC_PLAY_GAME"});
}

}  // namespace
