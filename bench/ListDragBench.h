#pragma once

// The drag benchmark of a view with a scrolling list of reused rows: a fixture made with a number
// of entries (`Fixture(int)`, holding `world` and `view` with `scrollView` and `Rows()`) is dragged
// one stroke down and one back up, frame by frame. Past 10 entries it also reports ratio_to_10,
// its CPU per frame against as many frames of a 10-entry fixture measured right after it (one
// fixture at a time).

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>

#include "engine/scene/World.h"
#include "engine/ui/ScrollView.h"

namespace list_drag_bench {

// Frames of one drag stroke each way, and the distance per frame (UI units).
constexpr int kStrokeFrames = 20;
constexpr float kStep = 26.0f;

// CPU seconds of this process so far.
inline double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <class Fixture>
engine::ui::ScrollView* ScrollOf(const Fixture& fixture) {
    engine::ui::ScrollView* scroll = fixture.view ? fixture.view->scrollView.get() : nullptr;
    return scroll && !fixture.view->Rows().empty() ? scroll : nullptr;
}

// CPU seconds per frame over that many drag frames.
template <class Fixture>
double DragSeconds(Fixture& fixture, engine::ui::ScrollView& scroll, int64_t frames) {
    const double start = ProcessCpuSeconds();
    for (int64_t frame = 0; frame < frames; ++frame) {
        const float direction = (frame / kStrokeFrames) % 2 == 0 ? 1.0f : -1.0f;
        scroll.MoveRelative(engine::Vector3(0.0f, direction * kStep, 0.0f));
        fixture.world->Step();
    }
    return (ProcessCpuSeconds() - start) / static_cast<double>(std::max<int64_t>(1, frames));
}

template <class Fixture>
void Run(benchmark::State& state, const char* noRows) {
    const int entries = static_cast<int>(state.range(0));
    double cpuPerFrame = 0.0;
    {
        Fixture fixture(entries);
        engine::ui::ScrollView* scroll = ScrollOf(fixture);
        if (!scroll) {
            state.SkipWithError(noRows);
            return;
        }
        int64_t frame = 0;
        const double start = ProcessCpuSeconds();
        for (auto _ : state) {
            const float direction = (frame / kStrokeFrames) % 2 == 0 ? 1.0f : -1.0f;
            scroll->MoveRelative(engine::Vector3(0.0f, direction * kStep, 0.0f));
            fixture.world->Step();
            ++frame;
        }
        cpuPerFrame = (ProcessCpuSeconds() - start) / static_cast<double>(std::max<int64_t>(1, frame));
        state.counters["rows"] = static_cast<double>(fixture.view->Rows().size());
    }
    state.counters["cpu_us_per_frame"] = cpuPerFrame * 1e6;
    if (entries <= 10) return;
    Fixture reference(10);
    engine::ui::ScrollView* scroll = ScrollOf(reference);
    if (!scroll) return;
    const double referencePerFrame =
        DragSeconds(reference, *scroll, static_cast<int64_t>(state.iterations()));
    state.counters["ref10_cpu_us_per_frame"] = referencePerFrame * 1e6;
    state.counters["ratio_to_10"] = referencePerFrame > 0.0 ? cpuPerFrame / referencePerFrame : 0.0;
}

// The floor: a frame of an empty world.
inline void EmptyWorldFrame(benchmark::State& state) {
    engine::World world;
    for (auto _ : state)
        world.Step();
}

}  // namespace list_drag_bench
