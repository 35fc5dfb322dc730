/*
 * Plays whole games in process through GameEntry and judges them from outside: by exit code,
 * captured output, the JSON-lines trace and the files left in the data folder. The fixture empties
 * a scratch folder and resets the process globals before and after a test, but not between runs of
 * the same test, so a second run starts from what the first one left. Most checks read the trace
 * line by line, because the order of its events shows the order in which the game did things.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameMain.h"
#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;

// Adds no options of its own, unlike GameRunTest: a test passes the data folder and log level
// itself, so a command line to be refused reaches the game just as written.
class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders; the removal below clears what an earlier process with the same id may have
        // left.
        dir = fs::temp_directory_path() / ("game-run-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        testsupport::ResetGameProcess();
    }
    void TearDown() override {
        testsupport::ResetGameProcess();
        fs::remove_all(dir);
    }
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "game");
        // These pointers borrow the text of `args`, so the program name has to be in place before
        // the loop: a later insert could move the strings and leave the pointers dangling.
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        return GameEntry(static_cast<int>(argv.size()), argv.data());
    }
    fs::path dir;
};

TEST_F(HeadlessRunTest, RunsTheGivenFramesAndTracesWhatItDid) {
    const fs::path trace = dir / "trace.jsonl";
    ASSERT_EQ(Run({"--headless", "--frames", "10", "--data-dir", (dir / "data").string(), "--trace",
                   trace.string(), "--log-level", "warning"}),
              0);
    std::ifstream in(trace);
    // ordered_json keeps the keys as the line has them. Plain json sorts them by name, which would
    // put "ev" before "f" and make the order check below meaningless.
    std::vector<nlohmann::ordered_json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::ordered_json::parse(line));
    // Also guards front() and back() below, which are undefined on an empty vector.
    ASSERT_GE(lines.size(), 3u);
    // Every line starts with the frame, the scaled time and the event name, in that order.
    for (const auto& line : lines) {
        auto it = line.begin();
        EXPECT_EQ(it.key(), "f");
        EXPECT_EQ((++it).key(), "t");
        EXPECT_EQ((++it).key(), "ev");
    }
    EXPECT_EQ(lines.front()["ev"], "scene_loaded");
    EXPECT_EQ(lines.front()["scene"], "ConnectScene");
    EXPECT_EQ(lines.back()["ev"], "exit");
    // Ten frames end at frame 10 and time 0.2, so a frame advances the scaled time by 0.02.
    EXPECT_EQ(lines.back()["f"], 10);
    EXPECT_DOUBLE_EQ(lines.back()["t"].get<double>(), 0.2);
    EXPECT_TRUE(fs::exists(dir / "data" / "prefs.json")) << "preferences are written at quit";
}

TEST_F(HeadlessRunTest, MalformedArgumentsStopTheRunWithExitCodeTwo) {
    EXPECT_EQ(Run({"--frames", "many", "--data-dir", dir.string(), "--log-level", "off"}), 2);
    // Unknown options, missing values and stray arguments are refused before anything runs,
    // whatever the binary was asked to run.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--headless", "--bogus"},
                                               {"--headless", "--dump-ui", "extra"},
                                               {"--headless", "--screenshot"},
                                               {"--test-stage", "101", "--tap", "1,1"},
                                               {"--login", "--server"},
                                               {"stray"}}) {
        // No data folder or log level is given here, as the refusal has to come before either
        // matters.
        EXPECT_EQ(Run(args), 2) << args.back();
    }
    // Known options with values that are refused: "720" has no height, "720x1136x2" has a part too
    // many, and a width of 10 or a height of -5 is not accepted. A stage is refused together with
    // the lobby.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--scene", "Title"},
                                               {"--scene", "Lobby", "--effect", "5"},
                                               {"--scene", "Lobby", "--effect", "x"},
                                               {"--scene", "Lobby", "--stage", "101"},
                                               {"--scene", "InGame", "--stage", "99999"},
                                               {"--scene", "Lobby", "--screen", "720"},
                                               {"--scene", "Lobby", "--screen", "720x1136x2"},
                                               {"--scene", "Lobby", "--screen", "10x1136"},
                                               {"--scene", "Lobby", "--screen", "720x-5"}}) {
        // The options in front are valid, so exit code 2 can only come from the pair appended
        // after them.
        std::vector<std::string> args{"--headless", "--data-dir", dir.string(), "--log-level", "off"};
        args.insert(args.end(), bad.begin(), bad.end());
        // Captured anew for each case, so that the message of an earlier case cannot satisfy this
        // one.
        testing::internal::CaptureStderr();
        EXPECT_EQ(Run(args), 2) << bad[1];
        EXPECT_NE(testing::internal::GetCapturedStderr().find("game: "), std::string::npos)
            << "the reason is told";
    }
    // The two pause options are accepted only together and only with usable numbers: either one
    // alone, a frame of -1 or the word "soon" is refused.
    for (const std::vector<std::string>& pause :
         std::vector<std::vector<std::string>>{{"--pause-at", "20"},
                                               {"--resume-after", "5"},
                                               {"--pause-at", "-1", "--resume-after", "5"},
                                               {"--pause-at", "20", "--resume-after", "soon"}}) {
        std::vector<std::string> args{"--headless", "--data-dir", dir.string(), "--log-level", "off"};
        args.insert(args.end(), pause.begin(), pause.end());
        EXPECT_EQ(Run(args), 2) << pause.front();
    }
}

// The developer switch runs until the switch has ended and shows the target's view.
TEST_F(HeadlessRunTest, TheSceneSwitchRunsUntilTheTargetIsUp) {
    const fs::path trace = dir / "trace.jsonl";
    testing::internal::CaptureStdout();
    // No --frames is given, so the run has to find its own end once the switch is over.
    ASSERT_EQ(Run({"--headless", "--scene", "Lobby", "--effect", "1", "--data-dir", (dir / "data").string(),
                   "--trace", trace.string(), "--log-level", "warning", "--dump-ui"}),
              0);
    const std::string ui = testing::internal::GetCapturedStdout();
    EXPECT_NE(ui.find("LobbyScene"), std::string::npos);
    EXPECT_EQ(ui.find("LoadingSceneFading"), std::string::npos) << "the curtain has gone";
    std::ifstream in(trace);
    std::vector<int> steps;
    int opened = 0;
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        if (event["ev"] == "scene.step") steps.push_back(event["step"].get<int>());
        if (event["ev"] == "loading.open") ++opened;
    }
    // Compares the whole list, so a step that is skipped, repeated or out of order fails.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(opened, 1);

    // Into stage 101 behind the item curtain: the board is built.
    testing::internal::CaptureStdout();
    // Runs in the same process and on the same data folder as the first switch, with no reset
    // between them. It passes no --trace, and no --stage, which leaves the choice of stage to the
    // game.
    EXPECT_EQ(Run({"--headless", "--scene", "InGame", "--effect", "2", "--data-dir", (dir / "data").string(),
                   "--log-level", "warning", "--dump-ui"}),
              0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("IngameScene"), std::string::npos);
}

TEST_F(HeadlessRunTest, APausedRunStartsThePluginsAndSchedulesTheNotifications) {
    const fs::path trace = dir / "trace.jsonl";
    // The start-up flow starts the plug-ins after the title (its step 4, before frame 240).
    ASSERT_EQ(
        Run({"--headless", "--frames", "280", "--pause-at", "240", "--resume-after", "600", "--data-dir",
             (dir / "data").string(), "--trace", trace.string(), "--log-level", "warning"}),
        0);
    std::ifstream in(trace);
    std::vector<std::string> events;
    std::vector<int> steps;
    // Stays -1 if no pause is traced, which the comparison with 240 then reports.
    int64_t pausedAt = -1;
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        const std::string name = event.value("ev", "");
        events.push_back(name);
        if (name == "plugins") steps.push_back(event.value("step", 0));
        if (name == "app_pause") pausedAt = event.value("f", -1);
        // Checks whatever alarms appear, and would pass with none; that there is one is proved
        // after the loop. The delay of 900000 ms is 15 minutes.
        if (name == "alarm") {
            EXPECT_EQ(event.value("id", 0), 2205) << "full hearts: only the first-session reminder";
            EXPECT_EQ(event.value("delayMs", 0), 900000);
        }
    }
    // Steps 3 and 5 write no "plugins" event, hence the gaps.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 4, 6, 7, 8}));
    EXPECT_EQ(pausedAt, 240);
    const auto pause = std::find(events.begin(), events.end(), "app_pause");
    ASSERT_NE(pause, events.end());
    // The three events must be neighbours: the alarm is scheduled within the pause, and a new
    // trace event between them would break these two checks.
    EXPECT_EQ(*(pause + 1), "alarm");
    EXPECT_EQ(*(pause + 2), "app_resume");
    std::ifstream alarms(dir / "data" / "alarms.json");
    // Parses without exceptions: a missing or broken file gives a discarded value, which the
    // is_array check turns into a plain failure.
    const nlohmann::json schedule = nlohmann::json::parse(alarms, nullptr, false);
    ASSERT_TRUE(schedule.is_array());
    ASSERT_EQ(schedule.size(), 1u);
    // Text 2208, read from the stage data file the start-up loaded in its step 3.
    EXPECT_EQ(schedule[0]["title"], "Candy puzzle");
}

// --dump-pools prints the pools the target scene set up: the lobby's start popup skeletons (the
// lady-bug crown's only while its event runs), the stage's flying copies in the in-game scene.
TEST_F(HeadlessRunTest, ThePoolDumpShowsTheScenesPools) {
    // Runs one scene and returns its pools by name. ASSERT macros return void and cannot be used
    // in a lambda that returns a value, so it uses EXPECT and falls back to a null value.
    auto pools = [&](const std::string& scene) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(Run({"--headless", "--scene", scene, "--data-dir", (dir / "data").string(), "--log-level",
                       "warning", "--dump-pools"}),
                  0);
        const std::string out = testing::internal::GetCapturedStdout();
        // Takes the last match, so that text printed earlier is not parsed. The dump has to be the
        // end of the output, since parse throws on anything but blanks after it.
        const size_t start = out.rfind("{\"pools\"");
        EXPECT_NE(start, std::string::npos) << out;
        return start == std::string::npos ? nlohmann::json()
                                          : nlohmann::json::parse(out.substr(start))["pools"];
    };
    const nlohmann::json lobby = pools("Lobby");
    // Compares the whole entry, so a further key in it would fail too; the checks that read one
    // number do not mind.
    EXPECT_EQ(lobby["start_popup_front"], (nlohmann::json{{"waiting", 1}, {"inUse", 0}})) << lobby.dump();
    EXPECT_EQ(lobby["start_popup_back"]["waiting"], 1);
    EXPECT_FALSE(lobby.contains("Triple_ladybug")) << "no crown event";
    const nlohmann::json ingame = pools("InGame");
    EXPECT_EQ(ingame["FakeCandyMission"]["waiting"], 60) << ingame.dump();
    EXPECT_GT(ingame["ColorCandy"]["inUse"].get<int>(), 0);
}

}  // namespace
