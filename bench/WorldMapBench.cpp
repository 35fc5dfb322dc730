// The lobby frame: the sample world-map layout with three chapters of nodes under the lobby HUD,
// stepped while a 0.7 s move glides across the wheel. The goal is at most 5 % of the 20 ms frame
// (1 ms of CPU); "percent_of_frame" reports the measured share. Run beside build/bench/ui_bench,
// whose draw-list collect and layout pass bound what any screen of this size can cost.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/LobbyBenchSupport.h"
#include "engine/render/SdlWindow.h"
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

// The same lobby frame drawn in the game window by SDL's software renderer (as under Xvfb, where
// there is no GPU): one world step and the window's draw of it, with the game's art (Arg 1, goal
// at most 8 ms) and beside it the same frame with the art folder left out, every name a plain
// box (Arg 0, the floor of the draw itself). Needs a display: run under `xvfb-run -a`.
void BM_LobbyWindowFrameDuringMove(benchmark::State& state) {
    const bool art = state.range(0) != 0;
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    Lobby lobby;
    if (!lobby.Build()) {
        state.SkipWithError("the lobby could not be built");
        return;
    }
    engine::render::SdlWindow window;
    engine::render::SdlWindow::Options options;
    options.scale = 1.0f;
    options.paced = false;
    if (art) options.artFolder = std::filesystem::path(WORLDMAP_BENCH_ART_DIR);
    if (!window.Open(options)) {
        state.SkipWithError(("no window (run under xvfb-run -a): " + window.error()).c_str());
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        lobby.NextMoveIfResting();
        window.PumpEvents();
        state.ResumeTiming();
        lobby.world->RunFrames(1);
        window.Draw(*lobby.world);
        window.Present();
        ++frames;
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["art"] = art ? 1.0 : 0.0;
}
BENCHMARK(BM_LobbyWindowFrameDuringMove)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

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
