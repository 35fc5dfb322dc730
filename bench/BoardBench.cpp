// The board engine headless, beside the machine's floor (a fixed integer workload and a memory
// copy): the CPU time of one simulated frame while a full 9 x 9 board settles after a tap (plain
// pieces, and the blocker and chapter-5 stages against them), and how many simulated seconds a
// whole stage run takes per CPU second (devtools' scripted player: the tutorial's cell while a
// tutorial step waits for one, else the largest group, each time the board is idle), a whole boss
// stage likewise, and the stages of chapters 4 and 5; the CPU time of one frame while 81 goal
// copies fly against a plain settle frame; and the CPU time of one frame while the HUD counts the
// score up (its ring, star marks and label).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/BoardBenchSupport.h"
#include "bench/MachineFloor.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "devtools/ScriptedPlayer.h"
#include "devtools/StageRunner.h"
#include "engine/scene/World.h"
#include "ingame_ui/IngameFrontNode.h"
#include "ingame_ui/IngameFrontScoreNode.h"
#include "missions/MissionFakeCandy.h"
#include "pieces/Candy.h"
#include "tests/support/TempFolder.h"
#include "tools/stagetool/StageTool.h"

namespace {

using board_bench::SpecialsStageFile;
using board_bench::StartStage;
using board_bench::ThreadCpuSeconds;

// Settles after taps on the largest group: the CPU time of the settle frames and their count.
// The stages cycle through first..last of the stage file ("" for the shipped one); their
// tutorials are skipped (a settle is the board's, not a tutorial step's).
struct SettleFigure {
    double cpu = 0.0;
    int64_t frames = 0;
    double PerFrameMicros() const { return frames > 0 ? cpu * 1e6 / static_cast<double>(frames) : 0.0; }
};

class SettleRun {
public:
    SettleRun(int first, int last, std::string stageFile)
        : _first(first), _last(last), _stageFile(std::move(stageFile)) {}

    // One tap and its settle, added to the figure; the tap's own frame is not counted. A settle
    // ends when the board takes a tap again or when play has ended (the goal met or the moves
    // spent: the bonus scoring, the continue offer and the finish that follow are not the
    // board's settle); the next tap then goes to a fresh stage. A tap the board refuses (a
    // locked piece) counts nothing and the next goes to a fresh stage too.
    template <class Pause, class Resume>
    void Once(SettleFigure& figure, Pause pause, Resume resume) {
        for (;;) {
            pause();
            std::optional<StageRunner::Cell> cell;
            while (!_runner || !InPlay() || !_runner->IsIdle() ||
                   !(cell = ScriptedPlayer::LargestGroup(_runner->Board()))) {
                _runner.reset();
                _stage = _stage < _first || _stage >= _last ? _first : _stage + 1;
                _runner = StartStage(_stage, ++_seed, _stageFile, true);
            }
            const int turn = StageManager::GetInstance()->GetStageState().GetTurn();
            _runner->PressCell(cell->row, cell->column);
            _runner->world().Step();
            resume();
            const double start = ThreadCpuSeconds();
            int settle = 0;
            do {
                _runner->world().Step();
                ++settle;
            } while (!_runner->IsIdle() && InPlay() && settle < 3000);
            const double spent = ThreadCpuSeconds() - start;
            if (StageManager::GetInstance()->GetStageState().GetTurn() != turn) {
                figure.cpu += spent;
                figure.frames += settle;
                return;
            }
            _runner.reset();
        }
    }

    // Ends the stage in play (the next settle starts a fresh one), so another world may run.
    void Stop() { _runner.reset(); }

private:
    // The board is in play (not yet in the bonus scoring, an offer or the finish).
    static bool InPlay() {
        const StageManager* manager = StageManager::PeekInstance();
        return manager && manager->GetGameState() == StageManager::GameState::Started;
    }

    int _first;
    int _last;
    std::string _stageFile;
    int _stage = 0;
    uint64_t _seed = 0;
    std::unique_ptr<StageRunner> _runner;
};

// One iteration: a tap on the largest group of a full board, then the frames until the board
// is idle again (the removal, the falls and the refill). The time measured is the settle frames';
// cpu_us_per_frame is the CPU time of one of them.
void BM_SettleFrame(benchmark::State& state) {
    SettleRun run(101, 101, "");
    SettleFigure figure;
    for (auto _ : state)
        run.Once(
            figure, [&] { state.PauseTiming(); }, [&] { state.ResumeTiming(); });
    state.counters["frames_per_settle"] =
        static_cast<double>(figure.frames) / static_cast<double>(state.iterations());
    state.counters["cpu_us_per_frame"] = figure.PerFrameMicros();
}
BENCHMARK(BM_SettleFrame)->Unit(benchmark::kMicrosecond);

// Settles on the stages first..last of the file, then as many on the plain board: the figures
// and ratio_to_plain (CPU per frame against the plain board's).
void SettleAgainstPlain(benchmark::State& state, int first, int last, const std::string& file) {
    SettleFigure figure;
    {
        SettleRun stages(first, last, file);
        for (auto _ : state)
            stages.Once(
                figure, [&] { state.PauseTiming(); }, [&] { state.ResumeTiming(); });
    }
    // The reference after those runs are gone (one world at a time), with as many settles.
    SettleFigure reference;
    SettleRun plain(101, 101, "");
    for (int64_t i = 0; i < static_cast<int64_t>(state.iterations()); ++i)
        plain.Once(
            reference, [] {}, [] {});
    state.counters["frames_per_settle"] =
        static_cast<double>(figure.frames) / static_cast<double>(state.iterations());
    state.counters["cpu_us_per_frame"] = figure.PerFrameMicros();
    state.counters["plain_cpu_us_per_frame"] = reference.PerFrameMicros();
    state.counters["ratio_to_plain"] =
        reference.PerFrameMicros() > 0.0 ? figure.PerFrameMicros() / reference.PerFrameMicros() : 0.0;
}

// Packs chapter 5 on its own from the source into a folder of its own (its stages then number 101
// to 113) and runs `run` on the file.
template <class Run>
void RunOnChapterFive(benchmark::State& state, const char* folderName, Run&& run) {
    const testsupport::TempFolder folder(folderName);
    const std::string file = StageTool::PackChapterAlone(STAGE_SOURCE_DIR, "chapter5.json", folder.Path());
    if (file.empty()) {
        state.SkipWithError("chapter5.json does not pack");
        return;
    }
    run(file);
}

// The same settle on 9 x 9 boards of blockers, turn gimmicks, bad blocks, popcorn boxes and
// octopuses; ratio_to_plain divides its CPU per frame by the plain board's, measured alongside
// with as many settles (the goal: at most 2).
void BM_SettleFrameBlockers(benchmark::State& state) {
    // The blocker stages of chapter 4 in the shipped stage file.
    SettleAgainstPlain(state, 401, 415, "");
}
BENCHMARK(BM_SettleFrameBlockers)->Unit(benchmark::kMicrosecond);

// The same settle on the chapter-5 boards (snowman monsters and their ice shots, bursting
// snowmen, eaters, jacks, slimes, dice, rescue pieces and keys, the 2x2 pieces, and the last
// stage's four 2x2 pieces among snowman monsters), packed on their own from the source;
// ratio_to_plain as above (the goal: at most 2).
void BM_SettleFrameChapterFive(benchmark::State& state) {
    RunOnChapterFive(state, "board_bench_chapter5",
                     [&](const std::string& file) { SettleAgainstPlain(state, 101, 113, file); });
}
BENCHMARK(BM_SettleFrameChapterFive)->Unit(benchmark::kMicrosecond);

// One iteration: 81 goal copies (one per cell of the board) fly to the goal icon; the time
// measured is the frames of their flights; ratio_to_settle divides its CPU per frame by a plain
// settle's (BM_SettleFrame's figure), measured alongside: the flights and as many settles take
// turns in blocks, so a change in the machine's load meets both alike.
void BM_GoalCopiesFrame(benchmark::State& state) {
    constexpr int kBlock = 32;
    std::unique_ptr<StageRunner> runner;
    StageManager* manager = nullptr;
    engine::Vector3 target = engine::Vector3::Zero();
    // 81 copies of the board's pieces off to the goal icon, and the frames until the last lands.
    const auto fly = [&](double* cpu, int64_t* frames) {
        PhaseState* board = manager->GetCurPhaseState();
        for (int row = 0; row < board->GetCandyRowCount(); ++row)
            for (int column = 0; column < board->GetCandyColumnCount(); ++column) {
                Candy* piece = board->GetCandy(row, column);
                MissionFakeCandy* copy = piece ? MissionFakeCandy::MakeFakeCandy() : nullptr;
                if (!copy) continue;
                copy->CopyData(piece);
                copy->CollectAnimation(target, nullptr);
            }
        if (cpu) state.ResumeTiming();
        const double start = ThreadCpuSeconds();
        int flight = 0;
        while (manager->IsFakeCandy() && flight < 200) {
            runner->world().Step();
            ++flight;
        }
        const double spent = ThreadCpuSeconds() - start;
        if (!cpu) return;
        state.PauseTiming();
        *cpu += spent;
        *frames += flight;
    };
    // The board of the settles it is held against: stage 101 with its opening tutorial skipped,
    // the same board each time; one flight first, unmeasured, so the pools hold what the flights
    // take.
    const auto startFlights = [&] {
        runner = StartStage(101, 1, "", true);
        manager = runner ? StageManager::GetInstance() : nullptr;
        if (!manager) return false;
        const engine::GameObject* icon = manager->GetIngameFrontNode()
                                             ? manager->GetIngameFrontNode()->GetMissionIconPosition(0)
                                             : nullptr;
        target = icon ? icon->position() : engine::Vector3::Zero();
        fly(nullptr, nullptr);
        return true;
    };
    double cpu = 0.0;
    int64_t frames = 0;
    SettleFigure reference;
    SettleRun plain(101, 101, "");
    int inBlock = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!runner && !startFlights()) {
            state.SkipWithError("the stage did not start");
            return;
        }
        fly(&cpu, &frames);
        if (++inBlock == kBlock) {
            // As many settles, in a world of their own (one world at a time).
            runner.reset();
            for (int i = 0; i < inBlock; ++i)
                plain.Once(
                    reference, [] {}, [] {});
            plain.Stop();
            inBlock = 0;
        }
        state.ResumeTiming();
    }
    runner.reset();
    for (int i = 0; i < inBlock; ++i)
        plain.Once(
            reference, [] {}, [] {});
    const double perFrame = frames > 0 ? cpu * 1e6 / static_cast<double>(frames) : 0.0;
    state.counters["frames_per_flight"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["cpu_us_per_frame"] = perFrame;
    state.counters["settle_cpu_us_per_frame"] = reference.PerFrameMicros();
    // The goal: at most 2.
    state.counters["ratio_to_settle"] =
        reference.PerFrameMicros() > 0.0 ? perFrame / reference.PerFrameMicros() : 0.0;
}
BENCHMARK(BM_GoalCopiesFrame)->Unit(benchmark::kMicrosecond);

// A whole stage from load to its end, played by the scripted player, once per iteration: the
// simulated seconds per CPU second.
void WholeStageRuns(benchmark::State& state, int first, int last, const std::string& stageFile) {
    uint64_t seed = 1;
    int stage = first;
    double cpu = 0.0;
    double simulated = 0.0;
    int finished = 0;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        std::unique_ptr<StageRunner> runner = StartStage(stage, seed++, stageFile);
        if (!runner) {
            state.SkipWithError("the stage did not start");
            return;
        }
        stage = stage >= last ? first : stage + 1;
        ScriptedPlayer::PlayToEnd(*runner);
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

// One iteration: a whole stage of the shipped file.
void BM_WholeStageRun(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    WholeStageRuns(state, stage, stage, "");
}
BENCHMARK(BM_WholeStageRun)->Arg(101)->Arg(115)->Unit(benchmark::kMillisecond);

// One iteration: a whole stage of chapter 2 (specials made from groups, placed specials and
// fusions, a fusion goal, a time limit, a board without limit or refill), cycling through the 15
// (the goal: at least 1,000 simulated seconds per CPU second).
void BM_ChapterTwoRun(benchmark::State& state) {
    WholeStageRuns(state, 201, 215, "");
}
BENCHMARK(BM_ChapterTwoRun)->Unit(benchmark::kMillisecond);

// One iteration: a full 9 x 9 board of specials, one of them hit in the middle as a removal
// would, goes off in one chain until the board is idle again. worst_frame_us is the CPU time of
// the slowest simulated frame of all chains (the goal: under 500, a fortieth of the frame).
void BM_SpecialChainFrame(benchmark::State& state) {
    const std::string file = SpecialsStageFile();
    if (file.empty()) {
        state.SkipWithError("the specials stage did not pack");
        return;
    }
    uint64_t seed = 1;
    board_bench::ChainFigure figure;
    for (auto _ : state)
        if (!board_bench::RunSpecialChain(
                file, seed++, figure, [&] { state.PauseTiming(); }, [&] { state.ResumeTiming(); })) {
            state.SkipWithError("the specials stage did not start");
            return;
        }
    state.counters["frames_per_chain"] =
        static_cast<double>(figure.frames) / static_cast<double>(state.iterations());
    state.counters["cpu_us_per_frame"] =
        figure.frames > 0 ? figure.cpu * 1e6 / static_cast<double>(figure.frames) : 0.0;
    state.counters["worst_frame_us"] = figure.worst * 1e6;
}
BENCHMARK(BM_SpecialChainFrame)->Unit(benchmark::kMillisecond);

// One iteration: a whole boss stage of chapter 3 (306 to 308, one per counter kind: eating,
// defending, charging, the shots and the flying copies), cycling through the three (the goal: at
// least 1,000 simulated seconds per CPU second, for every stage kind).
void BM_BossStageRun(benchmark::State& state) {
    WholeStageRuns(state, 306, 308, "");
}
BENCHMARK(BM_BossStageRun)->Unit(benchmark::kMillisecond);

// One iteration: a whole stage of chapter 4 (the blocker stages, 401 to 415), cycling through
// them (the goal: at least 1,000 simulated seconds per CPU second).
void BM_ChapterFourRun(benchmark::State& state) {
    WholeStageRuns(state, 401, 415, "");
}
BENCHMARK(BM_ChapterFourRun)->Unit(benchmark::kMillisecond);

// One iteration: a whole stage of chapter 5, packed on its own from the source (its stages then
// number 101 to 113), cycling through them (the goal: at least 1,000 simulated seconds per CPU
// second).
void BM_ChapterFiveRun(benchmark::State& state) {
    RunOnChapterFive(state, "board_bench_chapter5_run",
                     [&](const std::string& file) { WholeStageRuns(state, 101, 113, file); });
}
BENCHMARK(BM_ChapterFiveRun)->Unit(benchmark::kMillisecond);

// One frame of an idle board while the HUD's score gauge counts up: a score change every 0.2 s
// keeps the count-up running (and lights the stars on the way), as a chain of clears does.
void BM_HudCountUpFrame(benchmark::State& state) {
    // Stage 101 in play, its opening tutorial skipped (its overlay is no part of the count-up).
    std::unique_ptr<StageRunner> runner = StartStage(101, 1, "", true);
    if (!runner) {
        state.SkipWithError("the stage did not start");
        return;
    }
    StageManager* manager = StageManager::GetInstance();
    const IngameFrontNode* hud = manager->GetIngameFrontNode();
    const IngameFrontScoreNode* score = hud ? hud->scoreNode() : nullptr;
    if (!score) {
        state.SkipWithError("no score gauge");
        return;
    }
    int64_t frame = 0;
    int counting = 0;
    for (auto _ : state) {
        if (frame++ % 10 == 0) manager->GetStageState().AddScore(150);
        runner->world().Step();
        counting += score->isScoreUpdate() ? 1 : 0;
    }
    state.counters["counting_share"] =
        static_cast<double>(counting) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HudCountUpFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
