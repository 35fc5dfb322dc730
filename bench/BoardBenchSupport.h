#pragma once
// Pieces of the board benchmarks that other benchmark programs use too: the thread's CPU clock,
// a stage started headless through the stage runner, and the full board of specials whose one
// chain is the heaviest cascade a stage can play.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "board/StageManager.h"
#include "devtools/StageRunner.h"
#include "engine/scene/World.h"
#include "tests/support/TempFolder.h"
#include "tools/stagetool/StageTool.h"

namespace board_bench {

inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline std::unique_ptr<StageRunner> StartStage(int stage, uint64_t seed, const std::string& stageFile = "",
                                               bool skipTutorial = false) {
    StageRunner::Options options;
    options.stage = stage;
    options.seed = seed;
    options.stageFile = stageFile;
    options.skipTutorial = skipTutorial;
    auto runner = std::make_unique<StageRunner>(options);
    if (!runner->Start() || !runner->WaitIdle()) return nullptr;
    return runner;
}

// A stage file of one 9 x 9 stage whose every cell holds a special (bombs, line specials,
// butterflies and red balloons drawn at random), refilled with plain candies.
inline std::string SpecialsStageFile() {
    static const std::string packed = [] {
        // A folder of this run's own (a benchmark program run beside another packs its own), kept
        // until the program ends.
        static const testsupport::TempFolder temp("board_bench_specials");
        const std::filesystem::path& folder = temp.Path();
        std::filesystem::create_directories(folder / "chapters");
        std::filesystem::copy_file(std::filesystem::path(STAGE_SOURCE_DIR) / "tuning.json",
                                   folder / "tuning.json", std::filesystem::copy_options::overwrite_existing);
        const auto weights = [](std::initializer_list<int> kinds) {
            nlohmann::json list = nlohmann::json::array();
            for (const int kind : kinds)
                list.push_back({{"candyType", kind}, {"weight", 1}});
            return list;
        };
        const nlohmann::json generator = {
            {"_generateType", 1},
            {"_fixedGenerateVec", {{"fill", 2}}},
            {"_generatePresetVec",
             {{{"_generateId", 1}, {"_generateWeightVec", weights({111, 113, 115, 116})}},
              {{"_generateId", 2}, {"_generateWeightVec", weights({50, 54, 55, 62, 143})}}}},
            {"_dropGenerateVec", {{"fill", 1}}}};
        const nlohmann::json info = {
            {"eGameMode", 0},
            {"_pFinishInfo",
             {{"_finishInfoType", 1}, {"_finishRemoveCollectVec", {{{"taeget", 113}, {"count", 999}}}}}},
            {"gradeScoreVec", {3000, 2000, 1000}},
            {"_pLimitInfo", {{"_limitType", 0}, {"_goalTurn", 50}}}};
        const nlohmann::json stage = {
            {"stageNum", 101},
            {"wrapped", true},
            {"recordVersion", 6},
            {"subStages",
             {{{"stageTag", 0},
               {"stageInfo", info},
               {"phaseTag", 1},
               {"phases",
                {{{"_fixedRowCount", 9}, {"_fixedColumnCount", 9}, {"_pCandyGenerator", generator}}}}}}}};
        std::ofstream(folder / "chapters" / "specials.json") << nlohmann::json{{"stages", {stage}}}.dump();
        return StageTool::PackChapterAlone(folder, "specials.json", folder / "out");
    }();
    return packed;
}

// The frames of specials chains: their CPU time, the slowest one's and their count.
struct ChainFigure {
    double cpu = 0.0;
    double worst = 0.0;
    int64_t frames = 0;
    int64_t chains = 0;
};

// One chain: the board of specials (stage file `file`) started on `seed`, one special hit in the
// middle as a removal would, then every frame until the board is idle again, each timed on the
// thread's CPU clock. pause/resume bracket the stage's start and its end, which are no part of
// the chain. False when the stage does not start.
template <class Pause, class Resume>
bool RunSpecialChain(const std::string& file, uint64_t seed, ChainFigure& figure, Pause pause,
                     Resume resume) {
    pause();
    // The stage stands in the file as 101, whose opening tutorial the copied tuning carries:
    // skipped, as it is no part of the chain.
    std::unique_ptr<StageRunner> runner = StartStage(101, seed, file, true);
    StageManager* manager = runner ? StageManager::GetInstance() : nullptr;
    if (!manager) {
        resume();
        return false;
    }
    manager->ActivateAndRemoveCandy(4, 4);
    resume();
    int chain = 0;
    do {
        const double start = ThreadCpuSeconds();
        runner->world().Step();
        const double spent = ThreadCpuSeconds() - start;
        figure.cpu += spent;
        figure.worst = std::max(figure.worst, spent);
        ++chain;
    } while (!runner->IsIdle() && !runner->IsFinished() && chain < 3000);
    figure.frames += chain;
    ++figure.chains;
    pause();
    runner.reset();
    resume();
    return true;
}

}  // namespace board_bench
