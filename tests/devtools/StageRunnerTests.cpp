#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/StageManager.h"
#include "devtools/StageRunner.h"
#include "engine/io/CommandLine.h"
#include "engine/scene/Trace.h"
#include "missions/RemoveFinishInfo.h"
#include "tests/devtools/BoardGrid.h"
#include "tests/devtools/RunnerCli.h"

namespace {

// Goal keys of the stage's block goal that are not yet reached.
std::vector<int> OpenGoalKeys(const nlohmann::json& counters) {
    std::vector<int> keys;
    StageManager* manager = StageManager::PeekInstance();
    const auto* goal =
        manager ? dynamic_cast<const RemoveFinishInfo*>(manager->GetStageInfo().GetFinishInfo()) : nullptr;
    if (!goal) return keys;
    const nlohmann::json& removed = counters["stage"]["removedByKey"];
    for (const auto& target : goal->GetFinishRemoveCollectVec()) {
        const std::string key = std::to_string(target.taeget);
        const int done = removed.contains(key) ? removed[key].get<int>() : 0;
        if (done < target.count) keys.push_back(target.taeget);
    }
    return keys;
}

// The greedy choice: the largest group of an unfinished goal colour, else the largest group;
// none when the board has no group of two.
std::optional<std::pair<Cell, int>> ChooseTap(const Grid& grid, const std::vector<int>& goalKeys) {
    std::optional<std::pair<Cell, int>> best;
    int bestRank = -1;
    for (int row = 0; row < static_cast<int>(grid.size()); ++row) {
        for (int column = 0; column < static_cast<int>(grid[0].size()); ++column) {
            const std::vector<Cell> group = GroupAt(grid, row, column);
            if (group.size() < 2) continue;
            const int code = grid[static_cast<size_t>(row)][static_cast<size_t>(column)];
            const bool goal = std::find(goalKeys.begin(), goalKeys.end(), code) != goalKeys.end();
            const int rank = static_cast<int>(group.size()) + (goal ? 1000 : 0);
            if (rank > bestRank) {
                bestRank = rank;
                best = {{{row, column}, static_cast<int>(group.size())}};
            }
        }
    }
    return best;
}

int KeyCount(const nlohmann::json& counters, const char* scope, int key) {
    const nlohmann::json& removed = counters[scope]["removedByKey"];
    const std::string name = std::to_string(key);
    return removed.contains(name) ? removed[name].get<int>() : 0;
}

// What must hold after every tap on a plain-candy stage of one phase with an automatic
// generator: the counters agree with each other and with the board.
// fullBoard: a settled board of an automatic generator is full (no fixed blocker leaves a gap
// under it).
void ExpectConsistent(const nlohmann::json& record, bool fullBoard = true) {
    const nlohmann::json& counters = record["counters"];
    int colours = 0;
    for (int key = 111; key <= 116; ++key)
        colours += KeyCount(counters, "stage", key);
    EXPECT_EQ(KeyCount(counters, "stage", 110), colours) << record.dump();
    EXPECT_EQ(counters["stage"]["removedByKey"], counters["phase"]["removedByKey"]) << record.dump();
    EXPECT_EQ(counters["stage"]["removed"], counters["phase"]["removed"]) << record.dump();
    const int score = record["score"].get<int>();
    EXPECT_GE(score, 0);
    EXPECT_LE(score, 999999);
    if (fullBoard && record["state"] == "Started") {
        for (const auto& line : record["board"])
            for (const auto& code : line)
                EXPECT_NE(code.get<int>(), 0) << record.dump();
    }
}

}  // namespace

TEST(StageRunnerTaps, ParsesCellListsAndRefusesMalformedOnes) {
    struct Case {
        const char* text;
        bool ok;
        size_t count;
    };
    const Case cases[] = {{"", true, 0},          {"1,2", true, 1},   {"1,2;3,4", true, 2},
                          {"0,0;", true, 1},      {"1;2", false, 0},  {"a,b", false, 0},
                          {"1,2;;3,4", false, 0}, {";1,2", false, 0}, {"1,2,3", false, 0},
                          {"99999,1", false, 0}};
    for (const Case& c : cases) {
        const auto taps = StageRunner::ParseTaps(c.text);
        EXPECT_EQ(taps.has_value(), c.ok) << c.text;
        if (taps && c.ok) {
            EXPECT_EQ(taps->size(), c.count) << c.text;
        }
    }
    const auto taps = StageRunner::ParseTaps("3,-1");
    ASSERT_TRUE(taps);
    EXPECT_EQ((*taps)[0].row, 3);
    EXPECT_EQ((*taps)[0].column, -1);
}

// Every stage of chapter 1 plays to its end by taps a greedy search finds on the runner's board
// dump, and the trace shows the stage's life from load to Finished.
TEST(StageRunnerPlay, EveryChapterOneStageReachesFinished) {
    for (int stage = 101; stage <= 115; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        engine::Trace::CaptureForTests(true);
        StageRunner::Options options;
        options.stage = stage;
        options.seed = static_cast<uint64_t>(stage);
        // Stage 101's tutorial is skipped here (TutorialRunTests plays it).
        options.skipTutorial = true;
        StageRunner runner(options);
        ASSERT_TRUE(runner.Start()) << runner.error();
        ASSERT_TRUE(runner.WaitIdle()) << runner.Busy().dump();
        nlohmann::json record = {{"board", runner.Board()}, {"counters", runner.Counters()}};
        int accepted = 0;
        for (int taps = 0; taps < 80 && !runner.IsFinished(); ++taps) {
            const Grid grid = ToGrid(record["board"]);
            const auto choice = ChooseTap(grid, OpenGoalKeys(record["counters"]));
            ASSERT_TRUE(choice) << "no group on a settled board";
            const int before = KeyCount(record["counters"], "stage", 110);
            record = runner.Tap(choice->first.row, choice->first.column);
            ASSERT_FALSE(runner.timedOut()) << record.dump();
            ASSERT_TRUE(record["accepted"].get<bool>()) << record.dump();
            ++accepted;
            // The tap that wins runs the bonus scoring too, which plays out the moves left.
            if (record["reserved"] == "FinishSuccessed") {
                EXPECT_GE(record["turn"].get<int>(), accepted);
                EXPECT_GE(KeyCount(record["counters"], "stage", 110) - before, choice->second)
                    << record.dump();
            } else {
                EXPECT_EQ(record["turn"].get<int>(), accepted);
                EXPECT_EQ(KeyCount(record["counters"], "stage", 110) - before, choice->second)
                    << record.dump();
            }
            ExpectConsistent(record);
        }
        const nlohmann::json result = runner.Result();
        EXPECT_TRUE(result["finished"].get<bool>()) << result.dump();
        if (result["reserved"] == "FinishSuccessed")
            EXPECT_GE(result["turns"].get<int>(), accepted);
        else
            EXPECT_EQ(result["turns"].get<int>(), accepted);

        std::vector<std::string> states;
        for (const nlohmann::json& event : engine::Trace::TakeCaptured())
            if (event["ev"] == "stage.state") states.push_back(event["name"].get<std::string>());
        engine::Trace::CaptureForTests(false);
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(states.front(), "Nope");
        EXPECT_NE(std::find(states.begin(), states.end(), "Started"), states.end());
        EXPECT_EQ(states.back(), "Finished");
    }
}

// A special a tap sets off (the one-direction pieces 56 to 59 and the three-line piece 61 only go
// off when hit).
bool IsSpecial(int code) {
    return code == 50 || code == 54 || code == 55 || code == 62 || (code >= 140 && code <= 146);
}

// The special-stage player: a special beside another (a fusion), else any special, else the
// greedy group choice.
std::optional<Cell> ChooseSpecialTap(const Grid& grid, const std::vector<int>& goalKeys) {
    std::optional<Cell> lone;
    const int rows = static_cast<int>(grid.size());
    const int columns = rows == 0 ? 0 : static_cast<int>(grid[0].size());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (!IsSpecial(grid[static_cast<size_t>(row)][static_cast<size_t>(column)])) continue;
            for (const auto& [dr, dc] :
                 std::array<std::pair<int, int>, 4>{{{-1, 0}, {1, 0}, {0, 1}, {0, -1}}}) {
                const int r = row + dr;
                const int c = column + dc;
                if (r >= 0 && c >= 0 && r < rows && c < columns &&
                    IsSpecial(grid[static_cast<size_t>(r)][static_cast<size_t>(c)]))
                    return Cell{row, column};
            }
            if (!lone) lone = Cell{row, column};
        }
    }
    if (lone) return lone;
    const auto group = ChooseTap(grid, goalKeys);
    if (!group) return std::nullopt;
    return group->first;
}

// Every stage of chapter 2 is won by scripted taps (specials first, then the greedy groups) and
// ends through the bonus scoring, never stuck busy.
TEST(StageRunnerPlay, EveryChapterTwoStageIsWonThroughTheBonusScoring) {
    for (int stage = 201; stage <= 215; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        StageRunner::Options options;
        options.stage = stage;
        options.seed = static_cast<uint64_t>(stage);
        StageRunner runner(options);
        ASSERT_TRUE(runner.Start()) << runner.error();
        ASSERT_TRUE(runner.WaitIdle()) << runner.Busy().dump();
        nlohmann::json record = {{"board", runner.Board()}, {"counters", runner.Counters()}};
        for (int taps = 0; taps < 80 && !runner.IsFinished(); ++taps) {
            const auto choice = ChooseSpecialTap(ToGrid(record["board"]), OpenGoalKeys(record["counters"]));
            ASSERT_TRUE(choice) << "nothing to tap on a settled board " << record.dump();
            record = runner.Tap(choice->row, choice->column);
            ASSERT_FALSE(runner.timedOut()) << record.dump();
            ASSERT_TRUE(record["accepted"].get<bool>()) << record.dump();
        }
        const nlohmann::json result = runner.Result();
        EXPECT_TRUE(result["finished"].get<bool>()) << result.dump();
        EXPECT_EQ(result["reserved"], "FinishSuccessed") << result.dump();
        EXPECT_FALSE(result["bonus"]["states"].empty()) << result.dump();
    }
}

// Running out of moves: the continue offer opens and is declined, and the game ends failed.
TEST(StageRunnerPlay, AFailedStageEndsThroughTheDeclinedContinueOffer) {
    engine::Trace::CaptureForTests(true);
    StageRunner::Options options;
    options.stage = 101;
    options.seed = 3;
    options.skipTutorial = true;
    StageRunner runner(options);
    ASSERT_TRUE(runner.Start()) << runner.error();
    ASSERT_TRUE(runner.WaitIdle());
    nlohmann::json record = {{"board", runner.Board()}};
    for (int taps = 0; taps < 40 && !runner.IsFinished(); ++taps) {
        // The smallest group that is not red: the goal (12 red) is never reached.
        const std::optional<Cell> choice = SmallestGroupAvoiding(ToGrid(record["board"]), 113);
        ASSERT_TRUE(choice);
        record = runner.Tap(choice->row, choice->column);
        ASSERT_FALSE(runner.timedOut()) << record.dump();
    }
    const nlohmann::json result = runner.Result();
    EXPECT_TRUE(result["finished"].get<bool>()) << result.dump();
    EXPECT_EQ(result["reserved"], "FailedTurnOver") << result.dump();
    EXPECT_EQ(result["turns"].get<int>(), 20);
    ASSERT_TRUE(result.contains("report")) << result.dump();
    EXPECT_FALSE(result["report"]["success"].get<bool>());
    EXPECT_EQ(result["stars"].get<int>(), 0);
    bool declined = false;
    for (const nlohmann::json& event : engine::Trace::TakeCaptured())
        declined = declined || event["ev"] == "runner.declineContinue";
    engine::Trace::CaptureForTests(false);
    EXPECT_TRUE(declined);
}

TEST(StageRunnerPlay, SameInputsGiveTheSameOutput) {
    const std::vector<std::string> arguments{
        "--test-stage", "103", "--seed", "7", "--taps", "0,0;1,1;2,2;3,3;4,4;5,5;6,6;7,7;8,8;4,0;0,4"};
    int first = -1;
    int second = -1;
    const std::string a = RunCli(arguments, first);
    const std::string b = RunCli(arguments, second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find("\"result\""), std::string::npos);
    // Another seed gives another board.
    std::vector<std::string> other = arguments;
    other[3] = "8";
    int third = -1;
    EXPECT_NE(RunCli(other, third), a);
}

// One run of random taps (cells one outside the grid on every side too): nothing crashes, the
// board never stays busy beyond its bound, a refused tap costs nothing, an accepted one one move,
// and every record passes the checks. Returns the taps played.
int PlayRandomTaps(const StageRunner::Options& options, std::mt19937& random, int taps, bool fullBoard,
                   const std::function<void(const nlohmann::json&)>& check = nullptr) {
    SCOPED_TRACE("stage " + std::to_string(options.stage) + " seed " + std::to_string(options.seed));
    StageRunner runner(options);
    EXPECT_TRUE(runner.Start()) << runner.error();
    EXPECT_TRUE(runner.WaitIdle()) << runner.Busy().dump();
    nlohmann::json last = {{"board", runner.Board()}, {"counters", runner.Counters()}, {"turn", 0}};
    int played = 0;
    for (int tap = 0; tap < taps && !runner.IsFinished(); ++tap) {
        const int row = static_cast<int>(random() % 11) - 1;
        const int column = static_cast<int>(random() % 11) - 1;
        const nlohmann::json record = runner.Tap(row, column);
        ++played;
        EXPECT_FALSE(runner.timedOut()) << record.dump();
        if (runner.timedOut()) break;
        if (!record["accepted"].get<bool>()) {
            EXPECT_EQ(record["board"], last["board"]) << record.dump();
            EXPECT_EQ(record["counters"], last["counters"]) << record.dump();
            EXPECT_EQ(record["turn"], last["turn"]) << record.dump();
        } else if (record["reserved"] == "FinishSuccessed") {
            // A winning tap runs the bonus scoring, which plays out the moves left.
            EXPECT_GE(record["turn"].get<int>(), last["turn"].get<int>() + 1) << record.dump();
        } else {
            EXPECT_EQ(record["turn"].get<int>(), last["turn"].get<int>() + 1) << record.dump();
        }
        ExpectConsistent(record, fullBoard);
        if (check) check(record);
        last = record;
    }
    runner.Result();
    EXPECT_FALSE(runner.timedOut()) << runner.Busy().dump();
    return played;
}

// Many random taps on random chapter-1 stages with random seeds.
TEST(StageRunnerPlay, RandomTapsKeepTheBoardConsistent) {
    std::mt19937 random(20261227);
    int tapsPlayed = 0;
    for (int run = 0; run < 60; ++run) {
        StageRunner::Options options;
        options.stage = 101 + static_cast<int>(random() % 15);
        options.seed = random() % 100000;
        tapsPlayed += PlayRandomTaps(options, random, 60, true);
    }
    EXPECT_GE(tapsPlayed, 2000);
}

// Random taps on the chapter-2 stages (specials, fusions, a time limit, a board without limit or
// refill): every run ends or settles, never stuck busy, and the counters stay consistent.
TEST(StageRunnerPlay, RandomTapsOnTheSpecialStagesNeverStick) {
    std::mt19937 random(20261228);
    int tapsPlayed = 0;
    for (int run = 0; run < 30; ++run) {
        StageRunner::Options options;
        options.stage = 201 + run % 15;
        options.seed = random() % 100000;
        tapsPlayed += PlayRandomTaps(options, random, 40, false);
    }
    EXPECT_GE(tapsPlayed, 200);
}

// Random taps on the goal and boss stages of chapter 3: every run ends or settles, never stuck
// busy, and the counters stay consistent.
TEST(StageRunnerPlay, RandomTapsOnTheGoalStagesNeverStick) {
    std::mt19937 random(20261229);
    for (int run = 0; run < 30; ++run) {
        StageRunner::Options options;
        options.stage = 301 + run % 15;
        options.seed = random() % 100000;
        PlayRandomTaps(options, random, 40, false);
    }
}

// Random taps on the blocker stages of chapter 4 (every blocker, turn gimmick and bad blocks):
// nothing crashes, the board never stays busy beyond its bound, a refused tap costs nothing, and
// the counters (bad blocks on view among them) follow the board.
TEST(StageRunnerPlay, RandomTapsOnTheBlockerStagesKeepTheBoardConsistent) {
    // The bad blocks on view follow the board, and every listed cell holds the piece it names.
    const auto check = [](const nlohmann::json& record) {
        int badBlocks = 0;
        for (const auto& line : record["board"])
            for (const auto& code : line)
                if (code.get<int>() == 83) ++badBlocks;
        EXPECT_EQ(record["counters"]["stage"]["badBlocksOnView"].get<int>(), badBlocks) << record.dump();
        for (const auto& cell : record["cells"]) {
            const auto& line = record["board"][record["board"].size() - 1 - cell["column"].get<size_t>()];
            EXPECT_EQ(line[cell["row"].get<size_t>()], cell["code"]) << record.dump();
            if (cell.contains("asleep")) {
                EXPECT_EQ(cell["code"], 73) << "only an octopus sleeps";
            }
        }
    };
    std::mt19937 random(20261228);
    for (int run = 0; run < 30; ++run) {
        StageRunner::Options options;
        options.stage = 401 + static_cast<int>(random() % 15);
        options.seed = random() % 100000;
        // Fixed blockers keep the gaps under them until they go.
        PlayRandomTaps(options, random, 40, false, check);
    }
}

TEST(StageRunnerErrors, BadStagesFilesAndArgumentsAreRefusedWithAReason) {
    {
        StageRunner::Options options;
        options.stage = 999;
        StageRunner runner(options);
        EXPECT_FALSE(runner.Start());
        EXPECT_NE(runner.error().find("999"), std::string::npos);
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "stage_runner_test";
    std::filesystem::create_directories(folder);
    const std::filesystem::path damaged = folder / "damaged.kwp";
    std::ofstream(damaged, std::ios::binary) << "QX0006 this is not a stage file";
    for (const std::filesystem::path& file : {damaged, folder / "missing.kwp"}) {
        StageRunner::Options options;
        options.stage = 101;
        options.stageFile = file.string();
        StageRunner runner(options);
        EXPECT_FALSE(runner.Start()) << file;
        EXPECT_NE(runner.error().find(file.string()), std::string::npos) << runner.error();
    }
    std::filesystem::remove_all(folder);

    int code = -1;
    RunCli({"--test-stage", "101", "--taps", "1;2"}, code);
    EXPECT_EQ(code, 2);
    RunCli({"--test-stage", "abc"}, code);
    EXPECT_EQ(code, 2);
    RunCli({"--test-stage", "999"}, code);
    EXPECT_EQ(code, 1);
}

// A board that does not become idle within the bound stops the run with what is busy.
TEST(StageRunnerErrors, ABusyBoardStopsAtTheFrameBound) {
    int code = -1;
    const std::string output = RunCli({"--test-stage", "101", "--frames", "5", "--taps", "0,0"}, code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(output.find("busy"), std::string::npos) << output;
    EXPECT_NE(output.find("\"state\""), std::string::npos) << output;
    EXPECT_EQ(output.find("\"result\""), std::string::npos) << output;
}
