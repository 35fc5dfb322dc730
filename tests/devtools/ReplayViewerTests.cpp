#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/StageManager.h"
#include "devtools/DebugManager.h"
#include "devtools/IngameReplayManager.h"
#include "devtools/ReplayRun.h"
#include "devtools/ScriptedPlayer.h"
#include "devtools/StageRunner.h"
#include "engine/io/CommandLine.h"
#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "tests/support/TempFolder.h"

// The replay road end to end: a run with --replay-save records the board each time it turns
// idle; --replay shows that file on the test scene, and each seek step shows the recorded board.

namespace {

std::vector<nlohmann::json> Lines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '{') lines.push_back(nlohmann::json::parse(line));
    return lines;
}

class ReplayViewer : public ::testing::Test {
protected:
    void SetUp() override {
        DebugManager::Reset();
        engine::io::PreferenceStore::ResetForTests();
        engine::io::Folders::SetPersistent(folder.Path());
    }
    void TearDown() override {
        engine::io::Folders::Reset();
        engine::io::PreferenceStore::ResetForTests();
        DebugManager::Reset();
    }
    // Stage 104 (no tutorial) recorded over three taps on its largest groups: the boards seen
    // at each idle, and the file.
    std::filesystem::path Record(std::vector<nlohmann::json>& boards) {
        StageRunner::Options options;
        options.stage = 104;
        options.seed = 11;
        options.replaySave = true;
        StageRunner runner(options);
        EXPECT_TRUE(runner.Start()) << runner.error();
        EXPECT_TRUE(runner.WaitIdle());
        runner.RunUntilFrame(runner.frames() + 2);
        boards.push_back(StageRunner::Board());
        for (int tap = 0; tap < 3; ++tap) {
            const std::optional<StageRunner::Cell> cell = ScriptedPlayer::LargestGroup(StageRunner::Board());
            if (!cell) break;
            runner.Tap(cell->row, cell->column);
            runner.RunUntilFrame(runner.frames() + 2);
            boards.push_back(StageRunner::Board());
        }
        return runner.Result()["replayFile"].get<std::string>();
    }
    int View(const std::vector<std::string>& extra, std::string& out, std::string& err) {
        std::vector<std::string> args = {"game"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        const engine::io::CommandLine commandLine(static_cast<int>(argv.size()), argv.data());
        std::ostringstream printed;
        std::ostringstream problems;
        const int code = ReplayRun::Run(commandLine, printed, problems);
        out = printed.str();
        err = problems.str();
        return code;
    }
    testsupport::TempFolder folder{"replay_viewer"};
};

TEST_F(ReplayViewer, ARecordedRunShowsAgainStepByStep) {
    std::vector<nlohmann::json> boards;
    const std::filesystem::path file = Record(boards);
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(file.parent_path(), IngameReplayManager::ReplayFolder());
    const IngameReplayManager::ReplayFile read = [&] {
        std::ifstream in(file, std::ios::binary);
        return IngameReplayManager::ReadReplayFile(
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }();
    ASSERT_TRUE(read.complete);
    EXPECT_EQ(read.stageNum, 4) << "the stage's order number";
    ASSERT_EQ(read.snapshots.size(), boards.size()) << "one snapshot per idle board";

    const float second = read.snapshots[1]._time;
    std::string out;
    std::string err;
    ASSERT_EQ(
        View({"--replay", file.string(), "--replay-seek", std::to_string(second) + ";next;back;back;play"},
             out, err),
        0)
        << err;
    const std::vector<nlohmann::json> lines = Lines(out);
    ASSERT_EQ(lines.size(), 6u) << out;
    const auto step = [&](size_t i) { return lines[i]["replay"]; };
    EXPECT_EQ(step(0)["op"], "open");
    EXPECT_EQ(step(0)["index"], 0);
    EXPECT_EQ(step(0)["board"], boards[0]) << "the stage starts with the first snapshot's pieces";
    EXPECT_EQ(step(1)["index"], 1);
    EXPECT_EQ(step(1)["board"], boards[1]) << "pieces moved, made and removed to the snapshot";
    EXPECT_EQ(step(2)["index"], 2);
    EXPECT_EQ(step(2)["board"], boards[2]);
    EXPECT_EQ(step(3)["index"], 1);
    EXPECT_EQ(step(3)["board"], boards[1]);
    EXPECT_EQ(step(4)["index"], 0);
    EXPECT_FLOAT_EQ(step(4)["time"].get<float>(), read.snapshots[0]._time) << "the first snapshot's own time";
    EXPECT_FLOAT_EQ(step(4)["slider"].get<float>(), 0.0f);
    EXPECT_EQ(step(4)["board"], boards[0]);
    EXPECT_EQ(step(5)["index"], static_cast<int>(boards.size()) - 1) << "played through to the last";
    EXPECT_FLOAT_EQ(step(5)["slider"].get<float>(), 1.0f);
    EXPECT_EQ(step(5)["board"], boards.back());
}

// The replayed board ignores taps; a missing file or a bad step is refused with the reason.
TEST_F(ReplayViewer, TapsAreIgnoredAndBadInputIsRefused) {
    std::string out;
    std::string err;
    EXPECT_EQ(View({"--replay", (folder.Path() / "none.txt").string()}, out, err), 2);
    EXPECT_NE(err.find("no replay file"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(IngameReplayManager::ReplayFolder())) << "nothing written";
    const std::filesystem::path file = folder.Path() / "a.txt";
    std::ofstream(file, std::ios::binary) << IngameReplayManager::MakeReplayFile("x", 1, {});
    EXPECT_EQ(View({"--replay", file.string(), "--replay-seek", "4.5;sideways"}, out, err), 2);
    EXPECT_NE(err.find("--replay-seek"), std::string::npos) << err;

    std::vector<nlohmann::json> boards;
    const std::filesystem::path recorded = Record(boards);
    StageRunner::Options options;
    options.stage = 104;
    options.seed = 11;
    StageRunner runner(options);
    ASSERT_TRUE(runner.Start());
    ASSERT_TRUE(runner.WaitIdle());
    IngameReplayManager* replay = IngameReplayManager::GetInstance();
    replay->SetReplayPlaying(true);
    const nlohmann::json tap = runner.Tap(4, 4);
    EXPECT_FALSE(tap["accepted"].get<bool>()) << "a replay takes no taps";
    EXPECT_EQ(StageManager::GetInstance()->GetStageState().GetTurn(), 0);
    (void)recorded;
}

}  // namespace
