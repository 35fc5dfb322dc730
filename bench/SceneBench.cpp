// Frame loop costs: many idle components, and many routines waiting on timers.
#include <benchmark/benchmark.h>

#include "engine/scene/World.h"

namespace {

struct Idle : engine::Component {
    void Update() override {}
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    // Objects are made in tens, so the count rounds down to a multiple of 10: 10000 gives 1000
    // objects with 10 components each, while 10005 would give the same.
    for (int i = 0; i < count / 10; ++i) {
        engine::GameObject* object = engine::GameObject::Create("idle");
        for (int j = 0; j < 10; ++j)
            object->AddComponent<Idle>();
    }
    // One step runs before timing, so whatever the first frame does for new components stays out
    // of the measured loop.
    world.Step();
    for (auto _ : state)
        world.Step();
    state.counters["components"] = static_cast<double>(world.liveComponentCount());
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct Waiter : engine::Component {
    engine::Routine Wait() {
        // The loop has no exit, so a routine never finishes by itself and the number waiting does
        // not shrink while frames are measured.
        while (true)
            co_await engine::WaitSeconds(3600.0f);
    }
};

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    auto* host = engine::GameObject::Create("host")->AddComponent<Waiter>();
    // All routines share one host, so the scene stays at one object however large the count is,
    // and the routines dominate the frame.
    for (int i = 0; i < count; ++i)
        host->StartCoroutine(host->Wait());
    world.Step();
    for (auto _ : state)
        world.Step();
    state.counters["routines"] = static_cast<double>(world.routineCount());
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

struct Ticker : engine::Component {
    engine::Routine Tick() {
        while (true)
            co_await engine::WaitFrame();
    }
};

// Routines that resume every frame: the cost of a resume itself.
void BM_FrameWithResumingRoutines(benchmark::State& state) {
    engine::World world;
    auto* host = engine::GameObject::Create("host")->AddComponent<Ticker>();
    for (int i = 0; i < state.range(0); ++i)
        host->StartCoroutine(host->Tick());
    // Takes the first frame after the routines start out of the timing.
    world.Step();
    for (auto _ : state)
        world.Step();
}
BENCHMARK(BM_FrameWithResumingRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
