// The board engine headless: the CPU time of one simulated frame while a full 9 x 9 board
// settles after a tap, and how many simulated seconds a whole stage run takes per CPU second
// (a scripted player taps the largest group each time the board is idle).
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "devtools/StageRunner.h"
#include "engine/scene/World.h"

namespace {

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The cell of the largest same-colour group of plain candies on the runner's board dump.
std::optional<StageRunner::Cell> LargestGroup(const nlohmann::json& lines) {
    const int columns = static_cast<int>(lines.size());
    const int rows = columns == 0 ? 0 : static_cast<int>(lines[0].size());
    auto code = [&](int row, int column) {
        return lines[static_cast<size_t>(columns - 1 - column)][static_cast<size_t>(row)].get<int>();
    };
    std::vector<int> group(static_cast<size_t>(rows * columns), -1);
    std::optional<StageRunner::Cell> best;
    size_t bestSize = 1;
    for (int start = 0; start < rows * columns; ++start) {
        if (group[static_cast<size_t>(start)] >= 0) continue;
        const int colour = code(start / columns, start % columns);
        std::vector<int> open{start};
        std::vector<int> members;
        group[static_cast<size_t>(start)] = start;
        while (!open.empty()) {
            const int cell = open.back();
            open.pop_back();
            members.push_back(cell);
            const int row = cell / columns;
            const int column = cell % columns;
            const std::pair<int, int> next[] = {
                {row - 1, column}, {row + 1, column}, {row, column - 1}, {row, column + 1}};
            for (const auto& [r, c] : next) {
                if (r < 0 || c < 0 || r >= rows || c >= columns) continue;
                const int index = r * columns + c;
                if (group[static_cast<size_t>(index)] >= 0 || code(r, c) != colour) continue;
                group[static_cast<size_t>(index)] = start;
                open.push_back(index);
            }
        }
        if (colour > 110 && colour <= 116 && members.size() > bestSize) {
            bestSize = members.size();
            best = StageRunner::Cell{start / columns, start % columns};
        }
    }
    return best;
}

std::unique_ptr<StageRunner> StartStage(int stage, uint64_t seed) {
    StageRunner::Options options;
    options.stage = stage;
    options.seed = seed;
    auto runner = std::make_unique<StageRunner>(options);
    if (!runner->Start() || !runner->WaitIdle()) return nullptr;
    return runner;
}

// One iteration: a tap on the largest group of a full board, then the frames until the board
// is idle again (the removal, the falls and the refill). The time measured is the settle frames';
// cpu_us_per_frame is the CPU time of one of them.
void BM_SettleFrame(benchmark::State& state) {
    uint64_t seed = 1;
    std::unique_ptr<StageRunner> runner = StartStage(101, seed);
    double cpu = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<StageRunner::Cell> cell;
        while (!runner || runner->IsFinished() || !(cell = LargestGroup(runner->Board()))) {
            runner.reset();
            runner = StartStage(101, ++seed);
        }
        runner->PressCell(cell->row, cell->column);
        runner->world().Step();
        state.ResumeTiming();
        const double start = ThreadCpuSeconds();
        int settle = 0;
        do {
            runner->world().Step();
            ++settle;
        } while (!runner->IsIdle() && !runner->IsFinished() && settle < 3000);
        cpu += ThreadCpuSeconds() - start;
        frames += settle;
    }
    state.counters["frames_per_settle"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["cpu_us_per_frame"] = frames > 0 ? cpu * 1e6 / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_SettleFrame)->Unit(benchmark::kMicrosecond);

// One iteration: a whole stage from load to its end, played by the scripted player.
void BM_WholeStageRun(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    uint64_t seed = 1;
    double cpu = 0.0;
    double simulated = 0.0;
    int finished = 0;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        std::unique_ptr<StageRunner> runner = StartStage(stage, seed++);
        if (!runner) {
            state.SkipWithError("the stage did not start");
            return;
        }
        for (int taps = 0; taps < 100 && !runner->IsFinished(); ++taps) {
            const std::optional<StageRunner::Cell> cell = LargestGroup(runner->Board());
            if (!cell) break;
            runner->Tap(cell->row, cell->column);
        }
        runner->Result();
        finished += runner->IsFinished() ? 1 : 0;
        simulated += static_cast<double>(runner->frames()) * 0.02;
        runner.reset();
        cpu += ThreadCpuSeconds() - start;
    }
    state.counters["simulated_s_per_cpu_s"] = cpu > 0.0 ? simulated / cpu : 0.0;
    state.counters["simulated_s_per_run"] = simulated / static_cast<double>(state.iterations());
    state.counters["finished_share"] =
        static_cast<double>(finished) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeStageRun)->Arg(101)->Arg(115)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
