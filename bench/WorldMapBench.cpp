// The lobby frame: the sample world-map layout with three chapters of nodes under the lobby HUD,
// stepped while a 0.7 s move glides across the wheel. The goal is at most 5 % of the 20 ms frame
// (1 ms of CPU); "percent_of_frame" reports the measured share. Run beside build/bench/ui_bench,
// whose draw-list collect and layout pass bound what any screen of this size can cost.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/LobbyBenchSupport.h"
#include "worldmap/WorldMapScroll.h"

// The machine's floor beside this program's bounds.
#include "bench/MachineFloor.h"

namespace {

using lobby_bench::kFrameSeconds;
using lobby_bench::Lobby;

void BM_LobbyFrameDuringMove(benchmark::State& state) {
    Lobby lobby;
    if (!lobby.Build()) {
        state.SkipWithError("the lobby could not be built");
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        lobby.NextMoveIfResting();
        state.ResumeTiming();
        lobby.Frame();
        ++frames;
    }
    state.counters["frames"] = static_cast<double>(frames);
    // Time per frame over the 20 ms frame, in per cent (the goal: at most 5).
    state.counters["percent_of_frame"] =
        benchmark::Counter(static_cast<double>(frames) * kFrameSeconds / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LobbyFrameDuringMove)->Unit(benchmark::kMicrosecond);

// One map picture as the chapter clear takes it (the return sequence's area of the 720 x 1280
// screen, chapter roots and bus hidden for the drawing), as a share of the 20 ms frame.
void BM_MapCapture(benchmark::State& state) {
    Lobby lobby;
    if (!lobby.Build()) {
        state.SkipWithError("the lobby could not be built");
        return;
    }
    const WorldMapScroll::CaptureRect area = WorldMapScroll::ReturnCaptureArea();
    int64_t pictures = 0;
    for (auto _ : state) {
        WorldMapScroll::Picture picture = lobby.map->GetCaptureTest(area);
        if (!picture) {
            state.SkipWithError("no picture");
            return;
        }
        benchmark::DoNotOptimize(picture->rgba.data());
        ++pictures;
    }
    state.counters["percent_of_frame"] =
        benchmark::Counter(static_cast<double>(pictures) * kFrameSeconds / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MapCapture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
