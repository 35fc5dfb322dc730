#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "devtools/StageRunner.h"
#include "engine/io/Settings.h"
#include "pieces/Candy.h"
#include "tests/fuzz/SampleStageFile.h"
#include "tests/support/TempFolder.h"

// Random taps on the made-up sample stage file: every game mode, goal, limit, generator kind and
// cell block, one to three phases. Whatever is tapped, nothing crashes, the board never stays
// busy beyond the runner's bound and the counters stay consistent with the board.

namespace {

constexpr int kChapters = 4;
constexpr int kStagesPerChapter = 15;

int KeyCount(const nlohmann::json& counters, const char* scope, int key) {
    const nlohmann::json& removed = counters[scope]["removedByKey"];
    const std::string name = std::to_string(key);
    return removed.contains(name) ? removed[name].get<int>() : 0;
}

// A plain candy over an empty cell of the board's window on a settled board: a fall that never
// happened.
std::optional<std::string> FindGap() {
    const StageManager* manager = StageManager::PeekInstance();
    const PhaseState* board = manager ? manager->GetCurPhaseState() : nullptr;
    if (!board) return std::nullopt;
    for (int row = 0; row < board->GetCandyRowCount(); ++row) {
        for (int column = std::max(board->GetEnableColumnCount(), 0);
             column + 1 < board->GetEnableColumnMaxCount(); ++column) {
            const Candy* above = board->GetCandy(row, column + 1);
            if (!board->IsInCandyTile(row, column) || board->GetCandy(row, column) || !above) continue;
            if (above->GetCandyType() == CandyType::CandyType_Color && above->IsDropable())
                return "row " + std::to_string(row) + " column " + std::to_string(column);
        }
    }
    return std::nullopt;
}

// What holds after every tap of any stage: the colour counts add up to the plain-candy count, no
// phase removed more than the stage, the first phase's counters are the stage's, and the score
// stays in range.
void ExpectConsistent(const nlohmann::json& record) {
    const nlohmann::json& counters = record["counters"];
    int colours = 0;
    for (int key = 111; key <= 116; ++key)
        colours += KeyCount(counters, "stage", key);
    EXPECT_EQ(KeyCount(counters, "stage", 110), colours) << record.dump();
    for (const auto& [key, count] : counters["phase"]["removedByKey"].items())
        EXPECT_LE(count.get<int>(), KeyCount(counters, "stage", std::stoi(key)))
            << key << " " << record.dump();
    EXPECT_LE(counters["phase"]["removed"].get<int>(), counters["stage"]["removed"].get<int>())
        << record.dump();
    if (counters["phaseIndex"].get<int>() == 0) {
        EXPECT_EQ(counters["stage"]["removedByKey"], counters["phase"]["removedByKey"]) << record.dump();
        EXPECT_EQ(counters["stage"]["removed"], counters["phase"]["removed"]) << record.dump();
    }
    const int score = record["score"].get<int>();
    EXPECT_GE(score, 0);
    EXPECT_LE(score, 999999);
}

class RandomStageRun : public testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::io::Settings& settings = engine::io::Settings::Global();
        if (!settings.Loaded()) settings.LoadPackaged();
        stagedata_sample::SampleOptions options;
        options.chapters = kChapters;
        options.fileVersion = 6;
        const std::optional<std::string> bytes = stagedata_sample::MakeFile(
            settings.GetString("stageKey"), settings.GetString("stageIv"), options);
        ASSERT_TRUE(bytes) << "the packaged settings have no 16-byte stage key and IV";
        // A folder of this process's own: ctest runs the cases of this suite side by side.
        _folder = std::make_unique<testsupport::TempFolder>("random_stage_run");
        _file = (*_folder / "sample.kwp").string();
        std::ofstream(_file, std::ios::binary) << *bytes;
    }
    static void TearDownTestSuite() { _folder.reset(); }

    // A random stage of the sample file with a random seed.
    static StageRunner::Options RandomStage(std::mt19937& random) {
        StageRunner::Options options;
        options.stage = 100 * (1 + static_cast<int>(random() % kChapters)) + 1 +
                        static_cast<int>(random() % kStagesPerChapter);
        options.stageFile = _file;
        options.seed = random() % 100000;
        return options;
    }

    // Lets the board settle past the frame it first took taps in, then expects no missed fall.
    static void ExpectSettledWithoutGaps(StageRunner& runner) {
        ASSERT_TRUE(runner.RunUntilFrame(runner.frames() + 3));
        ASSERT_TRUE(runner.WaitIdle()) << runner.Busy().dump();
        if (runner.IsFinished()) return;
        const std::optional<std::string> gap = FindGap();
        EXPECT_FALSE(gap) << *gap << " " << runner.Board().dump();
    }

    static std::unique_ptr<testsupport::TempFolder> _folder;
    static std::string _file;
};

std::unique_ptr<testsupport::TempFolder> RandomStageRun::_folder;
std::string RandomStageRun::_file;

// The stages that stalled with pieces of an earlier phase's board, or generated pieces over a
// fixed block at the top of their row, still falling.
TEST_F(RandomStageRun, KnownStallsSettle) {
    for (const int stage : {109, 209, 308, 314, 412, 415}) {
        for (const uint64_t seed : {952u, 8141u, 28143u, 10514u}) {
            SCOPED_TRACE("stage " + std::to_string(stage) + " seed " + std::to_string(seed));
            StageRunner::Options options;
            options.stage = stage;
            options.stageFile = _file;
            options.seed = seed;
            StageRunner runner(options);
            ASSERT_TRUE(runner.Start()) << runner.error();
            ASSERT_TRUE(runner.WaitIdle()) << runner.Busy().dump();
            std::mt19937 random(static_cast<uint32_t>(seed));
            for (int tap = 0; tap < 25 && !runner.IsFinished(); ++tap) {
                const nlohmann::json record =
                    runner.Tap(static_cast<int>(random() % 9), static_cast<int>(random() % 9));
                ASSERT_FALSE(runner.timedOut()) << record.dump();
            }
            ExpectSettledWithoutGaps(runner);
        }
    }
}

TEST_F(RandomStageRun, RandomTapsOnEveryKindOfStageKeepTheBoardConsistent) {
    std::mt19937 random(20261227);
    int tapsPlayed = 0;
    for (int run = 0; run < 400; ++run) {
        const StageRunner::Options options = RandomStage(random);
        SCOPED_TRACE("stage " + std::to_string(options.stage) + " seed " + std::to_string(options.seed));
        StageRunner runner(options);
        ASSERT_TRUE(runner.Start()) << runner.error();
        ASSERT_TRUE(runner.WaitIdle()) << runner.Busy().dump();
        if (!runner.IsFinished()) ExpectSettledWithoutGaps(runner);
        nlohmann::json last = {{"board", runner.Board()}, {"counters", runner.Counters()}, {"turn", 0}};
        int score = 0;
        for (int tap = 0; tap < 40 && !runner.IsFinished(); ++tap) {
            // Cells one outside the grid on every side are tapped too.
            const int row = static_cast<int>(random() % 11) - 1;
            const int column = static_cast<int>(random() % 11) - 1;
            const nlohmann::json record = runner.Tap(row, column);
            ++tapsPlayed;
            ASSERT_FALSE(runner.timedOut()) << record.dump();
            if (!record["accepted"].get<bool>()) {
                EXPECT_EQ(record["counters"], last["counters"]) << record.dump();
                EXPECT_EQ(record["turn"], last["turn"]) << record.dump();
            } else if (record["reserved"] == "FinishSuccessed") {
                // A winning tap runs the bonus scoring, which plays out the moves left.
                EXPECT_GE(record["turn"].get<int>(), last["turn"].get<int>() + 1) << record.dump();
            } else {
                EXPECT_EQ(record["turn"].get<int>(), last["turn"].get<int>() + 1) << record.dump();
            }
            ExpectConsistent(record);
            EXPECT_GE(record["score"].get<int>(), score) << record.dump();
            score = record["score"].get<int>();
            last = record;
        }
        if (!runner.IsFinished()) ExpectSettledWithoutGaps(runner);
        runner.Result();
        EXPECT_FALSE(runner.timedOut()) << runner.Busy().dump();
        if (HasFatalFailure()) return;
    }
    EXPECT_GE(tapsPlayed, 5000);
}

// Boss stages of the sample file with taps and booster entries mixed (each booster, a random aim
// and colour, some off the board): nothing crashes, the bound is never reached, the counters stay
// consistent, and the boss's numbers stay in range.
TEST_F(RandomStageRun, BossStagesWithBoostersStayConsistent) {
    std::mt19937 random(20261228);
    int bossRuns = 0;
    int boosters = 0;  // uses that played
    for (int attempt = 0; attempt < 400 && bossRuns < 24; ++attempt) {
        const StageRunner::Options options = RandomStage(random);
        SCOPED_TRACE("stage " + std::to_string(options.stage) + " seed " + std::to_string(options.seed));
        StageRunner runner(options);
        ASSERT_TRUE(runner.Start()) << runner.error();
        if (StageManager::GetInstance()->GetStageInfo().GetGameMode() != GameMode::GAMEMODE_KILLGUARDIAN)
            continue;
        ++bossRuns;
        ASSERT_TRUE(runner.WaitIdle()) << runner.Busy().dump();
        int score = 0;
        for (int entry = 0; entry < 30 && !runner.IsFinished(); ++entry) {
            const int row = static_cast<int>(random() % 11) - 1;
            const int column = static_cast<int>(random() % 11) - 1;
            nlohmann::json record;
            if (random() % 3 == 0) {
                StageRunner::Cell booster;
                booster.booster = 1 + static_cast<int>(random() % 5);
                booster.color = booster.booster == 4 ? 1 + static_cast<int>(random() % 6) : 0;
                booster.hasAim = random() % 2 == 0;
                booster.row = row;
                booster.column = column;
                record = runner.UseBooster(booster);
                if (record.value("outcome", "") == "applied") ++boosters;
            } else {
                record = runner.Tap(row, column);
            }
            ASSERT_FALSE(runner.timedOut()) << record.dump();
            ASSERT_TRUE(record.contains("counters")) << record.dump();
            ExpectConsistent(record);
            EXPECT_GE(record["score"].get<int>(), score) << record.dump();
            score = record["score"].get<int>();
            if (!record.contains("boss")) continue;
            const nlohmann::json& boss = record["boss"];
            EXPECT_GE(boss["charge"].get<int>(), 0) << record.dump();
            EXPECT_LE(boss["charge"].get<int>(), 3) << record.dump();
            EXPECT_GE(boss["hp"].get<int>(), 0) << record.dump();
            EXPECT_LE(boss["hp"].get<int>(), std::max(boss["maxHp"].get<int>(), 0)) << record.dump();
        }
        runner.Result();
        EXPECT_FALSE(runner.timedOut()) << runner.Busy().dump();
        if (HasFatalFailure()) return;
    }
    EXPECT_GE(bossRuns, 12);
    EXPECT_GE(boosters, 100);
}

}  // namespace
