// The developer tools headless: the CPU time of one auto-play decision on a full 9 x 9 board
// against the 20 ms frame (goal: under 5 % of it), how many times faster than real time the bot
// plays a whole stage (goal: at least 500), and reading a replay file of 1,000 snapshots of 81
// pieces each from disk (goal: under 0.1 s).
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "board/IngameScene.h"
#include "board/StageManager.h"
#include "devtools/AutoPlayControl.h"
#include "devtools/DebugManager.h"
#include "devtools/IngameReplayManager.h"
#include "devtools/StageRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/TempFolder.h"

// The machine's floor beside this program's bounds.
#include "bench/MachineFloor.h"

namespace {

constexpr double kFrameSeconds = 0.02;

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Auto-play on for the benchmark's life, off after it.
struct AutoPlayOn {
    AutoPlayOn() {
        DebugManager::Reset();
        DebugManager::autoPlayRun = true;
        DebugManager::SetNextPlay(true);
    }
    ~AutoPlayOn() { DebugManager::Reset(); }
};

std::unique_ptr<StageRunner> StartStage(int stage, uint64_t seed) {
    StageRunner::Options options;
    options.stage = stage;
    options.seed = seed;
    options.skipTutorial = true;
    auto runner = std::make_unique<StageRunner>(options);
    if (!runner->Start() || !runner->WaitIdle()) return nullptr;
    return runner;
}

bool InPlay() {
    const StageManager* manager = StageManager::PeekInstance();
    return manager && manager->GetGameState() == StageManager::GameState::Started;
}

// One decision of the bot (the goal's rule, its scan of the window and the tap it makes) on the
// full 9 x 9 board of stage 102, timed alone; the board then settles untimed, and a stage that
// has ended is started afresh.
void BM_BotDecision(benchmark::State& state) {
    const AutoPlayOn on;
    std::unique_ptr<StageRunner> runner;
    AutoPlayControl* bot = nullptr;
    uint64_t seed = 0;
    double cpu = 0.0;
    int64_t decisions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        while (!runner || !InPlay() || !runner->IsIdle()) {
            runner.reset();
            runner = StartStage(102, ++seed);
            if (!runner) {
                state.SkipWithError("stage 102 did not start");
                return;
            }
            bot = runner->scene()->gameObject()->AddComponent<AutoPlayControl>();
            bot->SetSeed(seed);
            bot->SetEnabled(false);  // decisions come from the benchmark only
        }
        state.ResumeTiming();
        const double start = ThreadCpuSeconds();
        bot->PressedActionable();
        cpu += ThreadCpuSeconds() - start;
        ++decisions;
        state.PauseTiming();
        for (int frame = 0; frame < 3000 && !runner->IsIdle() && InPlay(); ++frame)
            runner->world().Step();
        state.ResumeTiming();
    }
    const double perDecision = decisions > 0 ? cpu / static_cast<double>(decisions) : 0.0;
    state.counters["decision_us"] = perDecision * 1e6;
    state.counters["frame_share"] = perDecision / kFrameSeconds;
}
BENCHMARK(BM_BotDecision)->Unit(benchmark::kMicrosecond);

// One iteration: the bot plays one try of a chapter-1 stage from its start to the end of the try
// (its pauses, the taps, the bonus scoring and its answer to the stage popup), on the fixed
// 20 ms frame. The figure is simulated seconds per CPU second.
void BM_AutoPlayedStage(benchmark::State& state) {
    const AutoPlayOn on;
    int stage = 101;
    uint64_t seed = 0;
    double cpu = 0.0;
    double simulated = 0.0;
    int won = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<StageRunner> runner = StartStage(stage, ++seed);
        if (!runner) {
            state.SkipWithError("the stage did not start");
            return;
        }
        AutoPlayControl* bot = runner->scene()->gameObject()->AddComponent<AutoPlayControl>();
        bot->SetSeed(seed);
        bool ended = false;
        bool success = false;
        bot->onFinish = [&](const AutoPlayControl::Finish& finish) {
            ended = true;
            success = finish.success;
            return false;
        };
        state.ResumeTiming();
        const double start = ThreadCpuSeconds();
        int64_t frames = 0;
        while (!ended && frames < 200000) {
            runner->world().Step();
            ++frames;
        }
        cpu += ThreadCpuSeconds() - start;
        simulated += static_cast<double>(frames) * kFrameSeconds;
        won += success ? 1 : 0;
        state.PauseTiming();
        bot->onFinish = nullptr;
        runner.reset();
        stage = stage >= 115 ? 101 : stage + 1;
        state.ResumeTiming();
    }
    state.counters["times_real_time"] = cpu > 0.0 ? simulated / cpu : 0.0;
    state.counters["won_share"] = static_cast<double>(won) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AutoPlayedStage)->Unit(benchmark::kMillisecond);

// A replay file of 1,000 snapshots, each of the 81 pieces of a 9 x 9 board, read from disk into
// its snapshots.
void BM_ReplayRead(benchmark::State& state) {
    std::vector<ReplayDataGroup> snapshots(1000);
    for (size_t i = 0; i < snapshots.size(); ++i) {
        snapshots[i]._replayIndex = static_cast<int>(i);
        snapshots[i]._time = 3.0f + static_cast<float>(i) * 0.5f;
        for (int cell = 0; cell < 81; ++cell) {
            ReplayData piece;
            piece._name = "Candy";
            piece._candyIndex = cell;
            piece._candyType = CandyType::CandyType_Color;
            piece._colorType = 1 + (cell + static_cast<int>(i)) % 6;
            piece._x = static_cast<float>(cell % 9) * 0.8f;
            piece._y = static_cast<float>(cell / 9) * 0.8f;
            piece._renderSortOrder = 10 + cell;
            piece._row = cell % 9;
            piece._column = cell / 9;
            piece._ice = cell % 3;
            snapshots[i]._save.emplace(static_cast<int>(i) * 81 + cell, piece);
        }
    }
    // A folder of its own, so two runs of the benchmark at once never share the file.
    const testsupport::TempFolder folder("devtools_bench_replay");
    const std::filesystem::path path = folder / "replay.txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << IngameReplayManager::MakeReplayFile("bench", 102, snapshots);
    }
    const engine::World world;
    auto* replay = engine::GameObject::Create("Replay")->AddComponent<IngameReplayManager>();
    for (auto _ : state) {
        if (!replay->OpenPath(path) || replay->GetReadData().size() != snapshots.size()) {
            state.SkipWithError("the replay file did not read whole");
            break;
        }
        benchmark::DoNotOptimize(replay->GetReadData().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ReplayRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
