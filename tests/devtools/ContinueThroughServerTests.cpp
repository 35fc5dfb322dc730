#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameMain.h"
#include "board/StageManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "devtools/StageRunner.h"
#include "engine/io/CommandLine.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "engine/scene/Trace.h"
#include "tests/devtools/BoardGrid.h"
#include "tests/support/DevServer.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempFolder.h"

namespace {

// Stage 104 (21 moves, no tutorial) played through the development server with --login: a player
// who never clears the red goal runs out of moves, and each continue offer is answered as
// --continue says.
class ContinueThroughServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetGameProcess();
        const nlohmann::json config = {
            {"prices",
             {{"CONTINUE",
               {{"C_01_MOVE5",
                 {{{"price", 1200},
                   {"original_price", 0},
                   {"amount", 1},
                   {"original_amount", 1},
                   {"price_type", "RUBY"}}}}}}}},
            {"events",
             {{{"event_code", "AD_CONFIG"},
               {"add_info", {{"CONTINUE_AD_USE", "1"}, {"CONTINUE_COUNT", "5"}}}}}}};
        std::ofstream(temp / "config.json") << config.dump();
        server = std::make_unique<testsupport::DevServerProcess>(
            std::filesystem::path{},
            std::vector<std::string>{"--events", (temp / "config.json").string(), "--open-stages"});
        // The player registers once, as the game would.
        ASSERT_EQ(Game({"--headless", "--login"}), 0);
    }
    void TearDown() override {
        engine::Trace::CaptureForTests(false);
        testsupport::ResetGameProcess();
    }
    std::vector<std::string> Standard() const {
        return {"--server",   server->baseUrl(),        "--ca-file",   server->caFile(),
                "--data-dir", (temp / "data").string(), "--log-level", "error"};
    }
    int Game(std::vector<std::string> extra, std::string* out = nullptr) {
        std::vector<std::string> args = {"game"};
        args.insert(args.end(), extra.begin(), extra.end());
        for (const std::string& flag : Standard())
            args.push_back(flag);
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        testing::internal::CaptureStdout();
        const int code = GameEntry(static_cast<int>(argv.size()), argv.data());
        const std::string printed = testing::internal::GetCapturedStdout();
        if (out) *out = printed;
        testsupport::ResetGameProcess();
        return code;
    }
    // The player's state as the server holds it, through a fresh login (the settings popup over it).
    nlohmann::json ServerState() {
        std::string out;
        if (Game({"--headless", "--login", "--popup", "SettingPopup", "--dump-state"}, &out) != 0) return {};
        return nlohmann::json::parse(out.substr(std::min(out.size(), out.find('{'))), nullptr, false);
    }
    // Plays stage 104 without ever aiming at its red goal until it has finished.
    nlohmann::json PlayToTheEnd(StageRunner::ContinueAnswer answer) {
        std::vector<std::string> args = {"game"};
        for (const std::string& flag : Standard())
            args.push_back(flag);
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        const engine::io::CommandLine commandLine(static_cast<int>(argv.size()), argv.data());
        engine::io::ApplyStandardOverrides(commandLine, engine::io::Settings::Global());
        engine::Trace::CaptureForTests(true);
        // The request log shows each record as it is sent.
        const engine::LogLevel level = engine::Log::Level();
        engine::Log::SetLevel(engine::LogLevel::Debug);
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) {
            if (line.starts_with("net: ToS_")) sentLines.emplace_back(line);
        });
        StageRunner::Options options;
        options.stage = 104;
        options.seed = 3;
        options.login = true;
        options.continueAnswer = answer;
        StageRunner runner(options);
        if (!runner.Start()) {
            ADD_FAILURE() << runner.error();
            return {};
        }
        for (int taps = 0; taps < 80 && !runner.IsFinished() && runner.WaitIdle(); ++taps) {
            const std::optional<Cell> choice = SmallestGroupAvoiding(ToGrid(runner.Board()), 113);
            if (!choice) break;
            runner.Tap(choice->row, choice->column);
        }
        nlohmann::json result = runner.Result();
        usedContinueItem = LocalData::playerData && LocalData::playerData->IsUsedContinueItem("C_01_MOVE5");
        for (nlohmann::json& event : engine::Trace::TakeCaptured())
            events.push_back(std::move(event));
        engine::Log::SetSink({});
        engine::Log::SetLevel(level);
        return result;
    }
    // The records sent of a request, as logged on their way out.
    std::vector<nlohmann::json> SentRecords(const std::string& cmd) const {
        std::vector<nlohmann::json> records;
        const std::string head = "net: " + cmd + " -> ";
        for (const std::string& line : sentLines)
            if (line.starts_with(head) && line.find('{') != std::string::npos)
                records.push_back(nlohmann::json::parse(line.substr(line.find('{')), nullptr, false));
        return records;
    }
    // The frame of the first traced event of a kind whose field holds the value, or -1.
    int64_t FrameOf(const std::string& kind, const std::string& field, const std::string& value) const {
        for (const nlohmann::json& event : events)
            if (event["ev"] == kind && event.value(field, "") == value) return event.value("f", int64_t{-1});
        return -1;
    }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const nlohmann::json& event : events)
            if (event["ev"] == "sound") names.push_back(event.value("name", ""));
        return names;
    }
    std::vector<nlohmann::json> Requests(const std::string& cmd) const {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& event : events)
            if (event["ev"] == "net.request" && event.value("cmd", "") == cmd) found.push_back(event);
        return found;
    }
    testsupport::TempFolder temp{"continue-server"};
    std::unique_ptr<testsupport::DevServerProcess> server;
    std::vector<nlohmann::json> events;
    std::vector<std::string> sentLines;
    bool usedContinueItem = false;
};

}  // namespace

// 1200 rubies buy one continue at 1200; the next offer meets the ruby shop and is declined.
TEST_F(ContinueThroughServerTest, BoughtContinuesAreChargedByTheServer) {
    ASSERT_TRUE(server->SetPlayer({{"ruby", 1200}}));
    const nlohmann::json result = PlayToTheEnd(StageRunner::ContinueAnswer::Buy);
    ASSERT_TRUE(result.is_object());
    EXPECT_EQ(result["reserved"], "FailedTurnOver") << result.dump();
    ASSERT_EQ(result["continues"].size(), 2u) << result.dump();
    const nlohmann::json& first = result["continues"][0];
    EXPECT_EQ(first["price"], "1,200");
    EXPECT_EQ(first["rubies"], 1200);
    EXPECT_EQ(first["answer"], "buy");
    EXPECT_EQ(first["moves"], 5);
    const nlohmann::json& second = result["continues"][1];
    EXPECT_EQ(second["rubies"], 0);
    EXPECT_EQ(second["moves"], 0);
    EXPECT_EQ(second["bought"], "no rubies");
    EXPECT_FALSE(second["continued"].get<bool>());
    EXPECT_EQ(result["turns"], 26);
    EXPECT_EQ(result["report"]["options"]["ContinueCount"], "1");
    EXPECT_EQ(Requests("ToS_BUY_ITEM").size(), 1u);
    EXPECT_EQ(Requests("ToS_FINISH_GAME").size(), 1u);
    // The one purchase names the row, the price shown and its currency.
    const std::vector<nlohmann::json> bought = SentRecords("ToS_BUY_ITEM");
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0]["price"], "1200");
    EXPECT_EQ(bought[0]["price_type"], "RUBY");
    EXPECT_EQ(bought[0]["product_code"], "C_01_MOVE5");
    EXPECT_EQ(bought[0]["amount"], 1);
    const std::vector<std::string> sounds = Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound_item_5turn_plus"), 1);
    EXPECT_TRUE(usedContinueItem);
    // The offer comes 1.5 s after the moves ran out; the five moves come in over 1.6 s (one at
    // once, then one every 0.4 s) before play goes on.
    const int64_t failed = FrameOf("stage.state", "name", "SelectMissionItem");
    ASSERT_GE(failed, 0);
    EXPECT_EQ(FrameOf("ui.show", "view", "PopupIngameMissionItem") - failed, 75);
    const int64_t waiting = FrameOf("stage.state", "name", "WaitForMissionItem");
    ASSERT_GE(waiting, 0);
    EXPECT_EQ(FrameOf("stage.continue", "via", "buy"), waiting);
    int64_t resumed = -1;
    for (const nlohmann::json& event : events)
        if (event["ev"] == "stage.state" && event.value("name", "") == "Started" &&
            event.value("f", 0) > waiting) {
            resumed = event.value("f", int64_t{-1});
            break;
        }
    EXPECT_EQ(resumed - waiting, 80);
    // The server charged its own row: nothing is left.
    const nlohmann::json state = ServerState();
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["PlayerData"]["rubyAmount"], 0) << state.dump();
}

// A refused purchase grants nothing and charges nothing; the offer comes back and is declined.
TEST_F(ContinueThroughServerTest, ARefusedPurchaseGrantsNothing) {
    ASSERT_TRUE(server->SetPlayer({{"ruby", 1200}}));
    ASSERT_TRUE(server->SetFault("ToS_BUY_ITEM", "error", 100017));
    const nlohmann::json result = PlayToTheEnd(StageRunner::ContinueAnswer::Buy);
    ASSERT_EQ(result["continues"].size(), 1u) << result.dump();
    EXPECT_EQ(result["continues"][0]["moves"], 0);
    EXPECT_EQ(result["turns"], 21);
    EXPECT_EQ(result["report"]["options"]["ContinueCount"], "0");
    EXPECT_EQ(SentRecords("ToS_BUY_ITEM").size(), 1u);
    const std::vector<std::string> sounds = Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound_item_5turn_plus"), 0);
    const nlohmann::json state = ServerState();
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["PlayerData"]["rubyAmount"], 1200) << state.dump();
}

// A watched ad: the server counts it and its next time, and the continue brings 2 moves.
TEST_F(ContinueThroughServerTest, AWatchedAdGivesTwoMoves) {
    const nlohmann::json result = PlayToTheEnd(StageRunner::ContinueAnswer::Ad);
    ASSERT_GE(result["continues"].size(), 1u) << result.dump();
    EXPECT_EQ(result["continues"][0]["answer"], "ad");
    EXPECT_EQ(result["continues"][0]["moves"], 2) << result.dump();
    EXPECT_EQ(Requests("ToS_START_AD").size(), Requests("ToS_END_AD").size());
    EXPECT_GE(Requests("ToS_END_AD").size(), 1u);
    EXPECT_EQ(result["turns"], 23);
}

namespace {

// The bot plays a logged-in stage to its end: the finish report goes to the server, its reply is
// answered with the bot still in place (it once held a pointer the reply left dangling), and the
// run ends with its summary; the server keeps the stage's stars.
TEST_F(ContinueThroughServerTest, AnAutoPlayedLoggedInStageReportsItsFinishAndTheRunEnds) {
    std::string out;
    ASSERT_EQ(Game({"--test-stage", "101", "--login", "--autoplay", "--seed", "1"}, &out), 0) << out;
    std::vector<nlohmann::json> finishes;
    nlohmann::json summary;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (!record.is_object()) continue;
        if (record.contains("finish")) finishes.push_back(record["finish"]);
        if (record.contains("summary")) summary = record["summary"];
    }
    ASSERT_EQ(finishes.size(), 1u) << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
    EXPECT_EQ(finishes[0]["stage"], 101);
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(summary["stages"], 1);
    const nlohmann::json state = ServerState();
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["StageProcessData"]["GetMyStarSum"], finishes[0]["stars"]) << state.dump().substr(0, 600);
}

}  // namespace
