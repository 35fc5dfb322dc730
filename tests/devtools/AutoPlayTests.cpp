/*
 * Checks the auto-play bot at two levels. The fixture tests put a bot component into a small
 * stage, drive it by hand or frame by frame, and read what its tap and finish callbacks recorded.
 * The run tests go through RunCli with command-line arguments and judge the exit code and the JSON
 * lines it returns. Both levels rely on process-wide state, the DebugManager switches and the
 * StageManager and UIManager singletons, so the fixture resets the switches before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/IngameScene.h"
#include "board/StageManager.h"
#include "devtools/AutoPlayControl.h"
#include "devtools/DebugManager.h"
#include "devtools/StageRunner.h"
#include "engine/io/CommandLine.h"
#include "engine/scene/GameObject.h"
#include "popups/StartPopup.h"
#include "tests/devtools/HandMadeStage.h"
#include "tests/devtools/RunnerCli.h"
#include "tests/support/TempFolder.h"
#include "tools/stagetool/StageTool.h"
#include "ui/UIManager.h"

namespace {

// Picks the JSON records out of mixed output: a line counts when its first character is an opening
// brace, so log text and blank lines are skipped. A line that starts with a brace but is not valid
// JSON makes parse throw, which fails the calling test.
std::vector<nlohmann::json> Lines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '{') lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// A hand-made 5 x 5 board with the given goal, and the bot in its scene (not yet stepped).
class BotTest : public ::testing::Test {
protected:
    void SetUp() override {
        DebugManager::Reset();
        DebugManager::autoPlayRun = true;
    }
    // The runner goes before the file because it was started from that file's path.
    void TearDown() override {
        runner.reset();
        file.reset();
        DebugManager::Reset();
    }
    // Can be called repeatedly in one test; each call replaces the file and the runner, so a bot
    // pointer from an earlier call must no longer be used. The checks are EXPECT since ASSERT
    // cannot be used in a function that returns a value.
    AutoPlayControl* Open(std::vector<std::pair<int, int>> goal) {
        handmade::Stage stage;
        stage.drawing = {"r r g b y", "r g g b y", "b b r r o", "o y y r o", "g g o b b"};
        stage.goal = std::move(goal);
        // The same stage is packed twice so that 101 has a successor, 102, for the tests in which
        // the bot moves on.
        file = std::make_unique<handmade::StageFile>(std::vector<handmade::Stage>{stage, stage});
        StageRunner::Options options;
        options.stage = 101;
        options.stageFile = file->path();
        runner = std::make_unique<StageRunner>(options);
        EXPECT_TRUE(runner->Start()) << runner->error();
        EXPECT_TRUE(runner->WaitIdle()) << runner->Busy().dump();
        AutoPlayControl* bot = runner->scene()->gameObject()->AddComponent<AutoPlayControl>();
        // Both callbacks capture the fixture, which is sound because TearDown destroys the runner
        // while the vectors still exist.
        bot->onTap = [this](const AutoPlayControl::BotTap& tap) { taps.push_back(tap); };
        bot->onFinish = [this](const AutoPlayControl::Finish& finish) {
            finishes.push_back(finish);
            return false;
        };
        return bot;
    }
    std::unique_ptr<handmade::StageFile> file;
    std::unique_ptr<StageRunner> runner;
    std::vector<AutoPlayControl::BotTap> taps;
    std::vector<AutoPlayControl::Finish> finishes;
};

// The goal decides the rule: a goal the bot does not chase (rescue) beside a plain one makes the
// choice 314, the general rule; plain goals alone the colour rule; no live goal the general rule.
TEST_F(BotTest, TheGoalPicksTheRule) {
    struct Case {
        std::vector<std::pair<int, int>> goal;
        const char* rule;
    };
    const Case cases[] = {
        {{{113, 5}, {20, 1}}, "general"},
        {{{113, 5}}, "colour"},
        {{{111, 3}, {116, 2}}, "colour"},
    };
    for (const Case& c : cases) {
        // The vector belongs to the fixture and outlives Open, so without the clear the second
        // case would count two taps.
        taps.clear();
        AutoPlayControl* bot = Open(c.goal);
        // Calling the decision directly skips the pause, so the tap is already recorded when the
        // next line checks it.
        bot->PressedActionable();
        ASSERT_EQ(taps.size(), 1u) << c.rule;
        EXPECT_EQ(taps[0].rule, c.rule);
        EXPECT_EQ(bot->lastRule(), c.rule);
        EXPECT_TRUE(runner->WaitIdle());
        EXPECT_EQ(StageManager::GetInstance()->GetStageState().GetTurn(), 1) << "the tap was a move";
    }
}

// A cat-only goal is declared won at the first decision: the success popup opens, and the bot's
// answer to it ends the try as "cat" and goes on to the following stage.
TEST_F(BotTest, ACatOnlyGoalIsWonAtOnce) {
    AutoPlayControl* bot = Open({{23, 1}});
    bot->_nextStage = true;
    DebugManager::SetNextPlay(true);
    bot->PressedActionable();
    EXPECT_TRUE(taps.empty());
    EXPECT_EQ(bot->lastRule(), "cat");
    EXPECT_TRUE(bot->catDeclared());
    EXPECT_TRUE(StageManager::GetInstance()->savedSuccessGame());
    UIManager* views = UIManager::GetInstance();
    ASSERT_TRUE(views->IsContaineViewStack(UI_VIEW::StartPopup));
    EXPECT_EQ(views->GetpnlView<StartPopup>(UI_VIEW::StartPopup)->subType(), StartPopup::SubType::Success);
    // Single steps stop at the frame of the finish. The bound of 1000 frames, 20 s at 0.02 s each,
    // turns a bot that never answers into a failed assertion instead of a hang.
    for (int frame = 0; frame < 1000 && finishes.empty(); ++frame)
        runner->RunUntilFrame(runner->frames() + 1);
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_TRUE(finishes[0].success);
    EXPECT_EQ(finishes[0].how, "cat");
    // The index counts from 0, so 1 goes with stage 102, the one after 101.
    EXPECT_EQ(bot->_stageIndex, 1);
    EXPECT_EQ(StageManager::GetInstance()->GetSavedSendStageNum(), 102);
}

// Past the turn cap the bot leaves on its next frame, whatever the goal.
TEST_F(BotTest, OverThreeHundredTurnsTheBotLeaves) {
    AutoPlayControl* bot = Open({{113, 5}});
    bot->_nextStage = true;
    DebugManager::SetNextPlay(true);
    runner->RunUntilFrame(runner->frames() + 1);
    // The smallest count past the cap, set by hand to avoid playing that many turns.
    bot->_turnCount = AutoPlayControl::kTurnCap + 1;
    runner->RunUntilFrame(runner->frames() + 1);
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0].how, "turnCap");
    EXPECT_FALSE(finishes[0].success);
    // The count starts again from zero, otherwise the next stage would be over the cap at once.
    EXPECT_EQ(bot->_turnCount, 0);
    EXPECT_EQ(bot->_stageIndex, 1);
    EXPECT_EQ(StageManager::GetInstance()->GetSavedSendStageNum(), 102);
}

// The bot waits its drawn pause (0.1 to 3 s) between decisions, and nothing at all without an
// auto-play run.
TEST_F(BotTest, DecisionsWaitThePauseAndOnlyAutoPlayRunsAct) {
    AutoPlayControl* bot = Open({{113, 5}});
    DebugManager::autoPlayRun = false;
    // 500 frames are 10 s, over three times the longest pause, so the missing tap cannot be put
    // down to waiting.
    runner->RunUntilFrame(runner->frames() + 500);
    EXPECT_TRUE(taps.empty());
    DebugManager::autoPlayRun = true;
    const int64_t start = runner->frames();
    while (taps.empty() && runner->frames() < start + 500)
        runner->RunUntilFrame(runner->frames() + 1);
    ASSERT_EQ(taps.size(), 1u);
    // Frames are turned into seconds at 0.02 s each: a tap 50 frames after the switch gives 1.0 s.
    const float waited = static_cast<float>(runner->frames() - start) * 0.02f;
    EXPECT_GE(waited, 0.1f);
    // The upper bound is the 3 s pause plus two frames of 0.02 s, since a decision can fall only
    // on a whole frame.
    EXPECT_LE(waited, 3.04f);
    EXPECT_GE(bot->_intervalMax, 0.1f);
    EXPECT_LE(bot->_intervalMax, 3.0f);
}

TEST(AutoPlayRun, FifteenStagesPlayTheSameTwice) {
    const std::vector<std::string> arguments{"--test-stage", "101",    "--autoplay", "--autoplay-stages",
                                             "15",           "--seed", "1"};
    int first = -1;
    int second = -1;
    const std::string a = RunCli(arguments, first);
    const std::string b = RunCli(arguments, second);
    // Shows the last 2000 characters. The size test keeps the unsigned subtraction from wrapping:
    // 500 characters start at 0, 5000 at 3000.
    ASSERT_EQ(first, 0) << a.substr(a.size() > 2000 ? a.size() - 2000 : 0);
    EXPECT_EQ(second, 0);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both complete outputs, as
    // EXPECT_EQ would.
    EXPECT_TRUE(a == b) << "the same seed gives the same bytes";
    const std::vector<nlohmann::json> lines = Lines(a);
    ASSERT_FALSE(lines.empty());
    int finishes = 0;
    int wins = 0;
    for (const nlohmann::json& line : lines) {
        if (line.contains("tap")) {
            EXPECT_EQ(line["by"], "bot");
            EXPECT_TRUE(line["rule"].is_string());
        } else if (line.contains("finish")) {
            ++finishes;
            wins += line["finish"]["success"].get<bool>() ? 1 : 0;
        }
    }
    // The summary must be the last JSON line; its totals are checked against the finish lines
    // counted above, not against fixed numbers.
    const nlohmann::json& summary = lines.back()["summary"];
    EXPECT_EQ(summary["stages"], 15);
    EXPECT_EQ(summary["tries"], finishes);
    EXPECT_EQ(summary["won"], wins);
    EXPECT_GT(wins, 0);
    EXPECT_EQ(DebugManager::IsAutoPlay(), false) << "the run's switches end with it";
}

// A cat that can walk is tapped, and its walk wins the stage (the chapter-5 cat stage, packed
// alone as stage 114).
TEST(AutoPlayRun, AWalkingCatIsTappedAndWinsItsStage) {
    const testsupport::TempFolder folder("autoplay_cat");
    const std::string file =
        StageTool::PackChapterAlone(std::filesystem::path(STAGE_SOURCE_DIR), "chapter5.json", folder.Path());
    ASSERT_FALSE(file.empty());
    int code = -1;
    const std::string out = RunCli(
        {"--test-stage", "114", "--stage-file", file, "--autoplay", "--seed", "7", "--log-level", "off"},
        code);
    ASSERT_EQ(code, 0) << out;
    bool catTapped = false;
    std::vector<nlohmann::json> finishes;
    for (const nlohmann::json& line : Lines(out)) {
        // The tap check has to come first: reading a missing key of a const json object is
        // undefined behaviour.
        if (line.contains("tap") && line["rule"] == "cat") catTapped = true;
        if (line.contains("finish")) finishes.push_back(line["finish"]);
    }
    EXPECT_TRUE(catTapped) << out.substr(0, 2000);
    ASSERT_FALSE(finishes.empty());
    // The last finish decides, so an earlier lost try would not fail the test.
    EXPECT_TRUE(finishes.back()["success"].get<bool>()) << finishes.back().dump();
    EXPECT_EQ(finishes.back()["how"], "popup") << "played out, not declared";
}

// Every shipped stage is played by the bot, with seed 7, to its stage popup: won or lost, never
// left at the bot's turn cap.
TEST(AutoPlayRun, EveryShippedStageIsPlayedToAnEnd) {
    const std::filesystem::path source = STAGE_SOURCE_DIR;
    std::ifstream top(source / "stages.json");
    const nlohmann::json includes = nlohmann::json::parse(top)["include"];
    for (const nlohmann::json& include : includes) {
        const std::string name = include.get<std::string>();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test; other includes are passed over.
        if (name.rfind("chapters/", 0) != 0) continue;
        std::ifstream in(source / name);
        const nlohmann::json chapter = nlohmann::json::parse(in);
        for (const nlohmann::json& stage : chapter["stages"]) {
            const std::string number = std::to_string(stage["stageNum"].get<int>());
            SCOPED_TRACE(number);
            int code = -1;
            const std::string out =
                RunCli({"--test-stage", number, "--autoplay", "--seed", "7", "--log-level", "off"}, code);
            ASSERT_EQ(code, 0) << out.substr(0, 2000);
            std::vector<nlohmann::json> finishes;
            for (const nlohmann::json& line : Lines(out))
                if (line.contains("finish")) finishes.push_back(line["finish"]);
            // One finish means one try, so a lost stage must not be played again here.
            ASSERT_EQ(finishes.size(), 1u);
            EXPECT_EQ(finishes.front()["how"], "popup") << finishes.front().dump();
        }
    }
}

// Covers a count of zero, a count that is not a number, scripted taps beside the bot, and a bot
// option without the bot. Each must end with exit code 2.
TEST(AutoPlayRun, BadPlansAreRefused) {
    int code = -1;
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--test-stage", "101", "--autoplay", "--autoplay-stages", "0"},
             {"--test-stage", "101", "--autoplay", "--autoplay-tries", "x"},
             {"--test-stage", "101", "--autoplay", "--taps", "1,1"},
             {"--test-stage", "101", "--autoplay-stages", "2"}}) {
        RunCli(arguments, code);
        EXPECT_EQ(code, 2) << arguments.back();
    }
}

}  // namespace
