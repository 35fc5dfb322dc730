// The chapter-5 sample stages (snowmen, monsters and dice, rescue pieces, the 2x2 pieces, the cat),
// packed on their own until the shipped file holds them: every stage loads with its pieces, random
// taps with random seeds never crash, never leave the board busy beyond the runner's bound, and
// keep the counters consistent with the board; a tap on the cat walks it to its goal and clears
// the stage; stage data that puts a rescue cell outside the grid loads without it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "devtools/StageRunner.h"
#include "engine/io/CommandLine.h"
#include "engine/io/Settings.h"
#include "tests/support/TempFolder.h"
#include "tools/stagetool/StageTool.h"

namespace {

const std::filesystem::path kSource = STAGE_SOURCE_DIR;
// The first eight stages, then the five of the 2x2 pieces, then the cat's (packed alone: 101 on).
constexpr int kStages = 8;
constexpr int kNodeStages = 5;
constexpr int kCatStage = 101 + kStages + kNodeStages;

int KeyCount(const nlohmann::json& counters, const char* scope, int key) {
    const nlohmann::json& removed = counters[scope]["removedByKey"];
    const std::string name = std::to_string(key);
    return removed.contains(name) ? removed[name].get<int>() : 0;
}

// Pieces of a kind among the record's board codes.
int OnBoard(const nlohmann::json& board, int code) {
    int count = 0;
    for (const nlohmann::json& line : board)
        for (const nlohmann::json& cell : line)
            count += cell.get<int>() == code ? 1 : 0;
    return count;
}

class ChapterFiveRun : public testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::io::Settings& settings = engine::io::Settings::Global();
        if (!settings.Loaded()) settings.LoadPackaged();
        _folder = std::make_unique<testsupport::TempFolder>("chapter_five_run");
        _file = StageTool::PackChapterAlone(kSource, "chapter5.json", _folder->Path());
    }
    static void TearDownTestSuite() { _folder.reset(); }

    static StageRunner::Options Stage(int stage, uint64_t seed, const std::string& file = _file) {
        StageRunner::Options options;
        options.stage = stage;
        options.stageFile = file;
        options.seed = seed;
        return options;
    }

    static std::unique_ptr<testsupport::TempFolder> _folder;
    static std::string _file;
};

std::unique_ptr<testsupport::TempFolder> ChapterFiveRun::_folder;
std::string ChapterFiveRun::_file;

TEST_F(ChapterFiveRun, EveryStageLoadsWithItsPieces) {
    ASSERT_FALSE(_file.empty()) << "chapter5.json does not pack";
    // The piece each stage is about, by its board code (packed alone, the stages are 101 on).
    static_assert(kCatStage == 114);
    const std::vector<std::pair<int, int>> pieces = {
        {101, 2002}, {102, 82}, {103, 1023}, {104, 1013}, {105, 173},  {106, 20}, {107, 22}, {108, 22},
        {109, 29},   {110, 69}, {111, 76},   {112, 32},   {113, 2002}, {114, 23}, {114, 24}};
    for (const auto& [stage, code] : pieces) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        StageRunner runner(Stage(stage, 7));
        ASSERT_TRUE(runner.Start()) << runner.error();
        ASSERT_TRUE(runner.WaitIdle()) << runner.Busy().dump();
        EXPECT_GE(OnBoard(runner.Board(), code), 1) << runner.Board().dump();
    }
    // The eater of life 120 keeps its life; its number shows 99.
    StageRunner eaters(Stage(103, 7));
    ASSERT_TRUE(eaters.Start());
    ASSERT_TRUE(eaters.WaitIdle());
    bool found = false;
    for (const nlohmann::json& cell : eaters.Cells())
        found = found || (cell["code"] == 1023 && cell.value("life", 0) == 120);
    EXPECT_TRUE(found) << eaters.Cells().dump();
}

// Random taps with random seeds on stages first to first + count - 1, runs in turn; the taps.
int PlayRandomTaps(const std::string& file, int first, int count, int runs, uint32_t sequence) {
    std::mt19937 random(sequence);
    int taps = 0;
    for (int run = 0; run < runs; ++run) {
        const int stage = first + run % count;
        const uint64_t seed = random() % 100000;
        SCOPED_TRACE("stage " + std::to_string(stage) + " seed " + std::to_string(seed));
        StageRunner::Options options;
        options.stage = stage;
        options.stageFile = file;
        options.seed = seed;
        StageRunner runner(options);
        EXPECT_TRUE(runner.Start()) << runner.error();
        EXPECT_TRUE(runner.WaitIdle()) << runner.Busy().dump();
        if (testing::Test::HasFailure()) return taps;
        nlohmann::json last = {{"counters", runner.Counters()}, {"turn", 0}};
        int score = 0;
        for (int tap = 0; tap < 30 && !runner.IsFinished(); ++tap) {
            // Cells of the window and one outside it on every side (cells further down lie
            // under the booster bar, whose presses are not taps).
            const PhaseState* board = StageManager::GetInstance()->GetCurPhaseState();
            const int first = board ? std::max(board->GetEnableColumnCount(), 0) : 0;
            const int row = static_cast<int>(random() % 11) - 1;
            const int column = first - 1 + static_cast<int>(random() % 11);
            const nlohmann::json record = runner.Tap(row, column);
            ++taps;
            EXPECT_FALSE(runner.timedOut()) << record.dump();
            if (runner.timedOut()) return taps;
            if (!record["accepted"].get<bool>()) {
                EXPECT_EQ(record["counters"], last["counters"]) << record.dump();
                EXPECT_EQ(record["turn"], last["turn"]) << record.dump();
            }
            const nlohmann::json& counters = record["counters"];
            int colours = 0;
            for (int key = 111; key <= 116; ++key)
                colours += KeyCount(counters, "stage", key);
            EXPECT_EQ(KeyCount(counters, "stage", 110), colours) << record.dump();
            EXPECT_EQ(counters["stage"]["removedByKey"], counters["phase"]["removedByKey"]) << record.dump();
            EXPECT_GE(counters["stage"]["iceOnView"].get<int>(), 0) << record.dump();
            EXPECT_GE(record["score"].get<int>(), score) << record.dump();
            score = record["score"].get<int>();
            last = record;
        }
        runner.Result();
        EXPECT_FALSE(runner.timedOut()) << runner.Busy().dump();
        if (testing::Test::HasFailure()) return taps;
    }
    return taps;
}

TEST_F(ChapterFiveRun, RandomTapsKeepTheBoardConsistent) {
    ASSERT_FALSE(_file.empty());
    EXPECT_GE(PlayRandomTaps(_file, 101, kStages, 48, 20261228), 600);
}

TEST_F(ChapterFiveRun, RandomTapsOnTheStagesOfTheTwoByTwoPiecesKeepTheBoardConsistent) {
    ASSERT_FALSE(_file.empty());
    EXPECT_GE(PlayRandomTaps(_file, 101 + kStages, kNodeStages, 24, 20261229), 300);
}

// The runner's command line on a stage of the chapter: its exit code and its output.
int RunStage(const std::vector<std::string>& arguments, std::string& output) {
    std::vector<std::string> argv{"game"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::ostringstream out;
    std::ostringstream err;
    const int code = StageRunner::Run(engine::io::CommandLine(argv), out, err);
    output = out.str() + err.str();
    return code;
}

TEST_F(ChapterFiveRun, RandomTapsOnTheCatStageKeepTheBoardConsistent) {
    ASSERT_FALSE(_file.empty());
    EXPECT_GE(PlayRandomTaps(_file, kCatStage, 1, 8, 20261230), 100);
}

TEST_F(ChapterFiveRun, ATapOnTheCatWalksItAlongTheBlueRunOntoItsGoalAndClearsTheStage) {
    ASSERT_FALSE(_file.empty());
    {
        // A plain move elsewhere leaves the cat where it is.
        StageRunner runner(Stage(kCatStage, 7));
        ASSERT_TRUE(runner.Start()) << runner.error();
        ASSERT_TRUE(runner.WaitIdle()) << runner.Busy().dump();
        runner.Tap(7, 0);
        EXPECT_EQ(OnBoard(runner.Board(), 23), 1) << runner.Board().dump();
    }
    {
        StageRunner runner(Stage(kCatStage, 7));
        ASSERT_TRUE(runner.Start()) << runner.error();
        ASSERT_TRUE(runner.WaitIdle()) << runner.Busy().dump();
        // The cat at (1, 1), six blue candies along the line and up the middle, the goal at (4, 5).
        const nlohmann::json record = runner.Tap(1, 1);
        ASSERT_TRUE(record["accepted"].get<bool>()) << record.dump();
        EXPECT_FALSE(runner.timedOut()) << runner.Busy().dump();
        const nlohmann::json& counters = record["counters"];
        EXPECT_EQ(KeyCount(counters, "stage", 116), 6) << record.dump();
        EXPECT_EQ(KeyCount(counters, "stage", 24), 1) << record.dump();
        EXPECT_EQ(KeyCount(counters, "stage", 23), 1) << record.dump();
        EXPECT_EQ(OnBoard(runner.Board(), 23) + OnBoard(runner.Board(), 24), 0) << runner.Board().dump();
        const nlohmann::json result = runner.Result();
        EXPECT_TRUE(result["finished"].get<bool>()) << result.dump();
        EXPECT_EQ(result["reserved"], "FinishSuccessed") << result.dump();
        EXPECT_EQ(result["report"]["options"]["TotalMoveCount"], "1") << "the walk was the only move";
        EXPECT_EQ(result["popup"]["mode"], "success") << result.dump();
    }

    // From the command line: the walk in the trace, the run in walking order.
    const std::filesystem::path trace = _folder->Path() / "cat.jsonl";
    std::string output;
    ASSERT_EQ(RunStage({"--test-stage", std::to_string(kCatStage), "--stage-file", _file, "--seed", "7",
                        "--taps", "1,1", "--trace", trace.string(), "--log-level", "off"},
                       output),
              0)
        << output;
    std::ifstream in(trace);
    std::vector<nlohmann::json> walks;
    for (std::string line; std::getline(in, line);)
        if (nlohmann::json event = nlohmann::json::parse(line); event["ev"] == "stage.catWalk")
            walks.push_back(event);
    ASSERT_EQ(walks.size(), 1u);
    EXPECT_EQ(walks[0]["cat"], (nlohmann::json{1, 1}));
    EXPECT_EQ(walks[0]["goal"], (nlohmann::json{4, 5}));
    EXPECT_EQ(walks[0]["run"], (nlohmann::json{{2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}, {4, 4}}));
    EXPECT_NE(output.find("\"FinishSuccessed\""), std::string::npos) << output;
}

TEST_F(ChapterFiveRun, TapRecordsListTheLiveNodes) {
    const std::vector<std::pair<int, const char*>> stages = {
        {109, "eggs"}, {110, "lemons"}, {111, "life"}, {112, "jellies"}};
    for (const auto& [stage, field] : stages) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        StageRunner runner(Stage(stage, 11));
        ASSERT_TRUE(runner.Start()) << runner.error();
        ASSERT_TRUE(runner.WaitIdle());
        const nlohmann::json record = runner.Tap(4, 0);
        ASSERT_TRUE(record.contains("nodes")) << record.dump();
        ASSERT_EQ(record["nodes"].size(), 2u) << record.dump();
        EXPECT_TRUE(record["nodes"][0].contains(field)) << record.dump();
    }
    StageRunner dishes(Stage(112, 11));
    ASSERT_TRUE(dishes.Start());
    ASSERT_TRUE(dishes.WaitIdle());
    const nlohmann::json record = dishes.Tap(4, 0);
    EXPECT_EQ(record["nodes"][0]["jellies"], (nlohmann::json{1, 2, 3, 6}))
        << "the preset \"1\" dish has no yellow";
}

TEST_F(ChapterFiveRun, TheRunnerTracesTheSnowmanShotsAndDumpsTheFloor) {
    ASSERT_FALSE(_file.empty());
    // Every cell in turn on the snowman stage: the moves that crack no ice end in a shot.
    std::string taps;
    for (int column = 0; column < 9; ++column)
        for (int row = 0; row < 9; ++row)
            taps += (taps.empty() ? "" : ";") + std::to_string(row) + "," + std::to_string(column);
    const std::filesystem::path trace = _folder->Path() / "snowman.jsonl";
    std::string output;
    ASSERT_EQ(RunStage({"--test-stage", "101", "--stage-file", _file, "--seed", "7", "--tutorial", "skip",
                        "--taps", taps, "--trace", trace.string(), "--log-level", "off"},
                       output),
              0)
        << output;
    std::ifstream in(trace);
    int shots = 0;
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        if (event["ev"] != "stage.turnAction" || event["action"] != "snowMan") continue;
        ++shots;
        EXPECT_EQ(event["cells"].size(), 1u) << line;
    }
    EXPECT_GE(shots, 1);

    // The floor of the rescue stage: back tiles over the board's cells, margins and corners, each
    // with its sprite, size and position.
    ASSERT_EQ(RunStage({"--test-stage", "106", "--stage-file", _file, "--seed", "7", "--tutorial", "skip",
                        "--taps", "0,0", "--dump-ui", "--log-level", "off"},
                       output),
              0)
        << output;
    // The dump is the last line.
    const size_t last = output.rfind('\n', output.size() - 2);
    const nlohmann::json dump =
        nlohmann::json::parse(output.substr(last == std::string::npos ? 0 : last + 1));
    std::vector<std::string> floor;
    std::vector<nlohmann::json> breads;
    for (const nlohmann::json& widget : dump["ui"]) {
        if (widget.value("sprite", "") == "BlockNest") breads.push_back(widget);
        if (widget.value("atlas", "") != "IngameTile") continue;
        floor.push_back(widget["sprite"]);
        EXPECT_EQ(widget["size"].size(), 2u);
        EXPECT_EQ(widget["position"].size(), 2u);
    }
    EXPECT_GE(std::count(floor.begin(), floor.end(), "tile_back"), 1) << dump.dump();
    EXPECT_EQ(std::count(floor.begin(), floor.end(), "tile_corner_2"), 2) << "two corners of that shape";
    // The rescue cells' images: one on each of the stage's three cells of the bottom line, three
    // cells apart.
    ASSERT_EQ(breads.size(), 3u) << dump.dump();
    std::vector<float> xs;
    for (const nlohmann::json& bread : breads) {
        EXPECT_EQ(bread["size"], (nlohmann::json{60, 64})) << bread.dump();
        EXPECT_EQ(bread["position"][1], breads.front()["position"][1]) << bread.dump();
        xs.push_back(bread["position"][0].get<float>());
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[1] - xs[0], xs[2] - xs[1], 0.01f);
    EXPECT_GT(xs[1] - xs[0], 100.0f) << "three cells apart";
}

TEST_F(ChapterFiveRun, ARescueCellOrANodeOutsideTheGridIsSkipped) {
    std::ifstream in(kSource / "chapters" / "chapter5.json");
    nlohmann::json chapter = nlohmann::json::parse(in);
    nlohmann::json rescueStage;
    for (const nlohmann::json& stage : chapter["stages"])
        if (stage["stageNum"] == 506) rescueStage = stage;
    ASSERT_FALSE(rescueStage.is_null());
    nlohmann::json& phase = rescueStage["subStages"][0]["phases"][0];
    nlohmann::json& cells = phase["_rescueMatrixVec"];
    cells.push_back({{"row", 40}, {"column", 2}});
    cells.push_back({{"row", 3}, {"column", -1}});
    // Nests whose block leaves the grid, by the top row and by the last column.
    phase["_bigMonsterMatrixVec"] = {{{"row", 8}, {"column", 2}, {"presetIndex", 0}},
                                     {{"row", 2}, {"column", 8}, {"presetIndex", 0}}};
    testsupport::TempFolder folder("chapter_five_outside");
    std::filesystem::create_directories(folder / "chapters");
    std::filesystem::copy_file(kSource / "tuning.json", folder / "tuning.json");
    std::ofstream(folder / "chapters" / "outside.json") << nlohmann::json{{"stages", {rescueStage}}}.dump();
    const std::string file = StageTool::PackChapterAlone(folder.Path(), "outside.json", folder / "out");
    ASSERT_FALSE(file.empty());
    StageRunner runner(Stage(101, 3, file));
    ASSERT_TRUE(runner.Start()) << runner.error();
    ASSERT_TRUE(runner.WaitIdle()) << runner.Busy().dump();
    EXPECT_EQ(StageManager::GetInstance()->GetCurPhaseState()->GetSubImageVec().size(), 3u)
        << "one nest per rescue cell inside the grid";
    EXPECT_TRUE(StageManager::GetInstance()->GetCurPhaseState()->GetBigNodeCandys().empty());
    std::mt19937 random(5);
    for (int tap = 0; tap < 20 && !runner.IsFinished(); ++tap) {
        runner.Tap(static_cast<int>(random() % 9), static_cast<int>(random() % 9));
        ASSERT_FALSE(runner.timedOut());
    }
}

}  // namespace
