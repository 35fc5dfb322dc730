// One frame with 200 skeletal animations (looping, with events and queued animations) and 500
// particle systems standing in for live effects.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationTable.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/World.h"

namespace {

// The animation table is global, so it is loaded before the skeletons are created and reset at the
// end to keep this data out of later benchmarks.
void BM_FrameWithAnimationsAndEffects(benchmark::State& state) {
    engine::anim::AnimationTable::LoadJson(nlohmann::json::parse(R"({
      "default": 1.0,
      "piece": { "idle": { "duration": 0.8, "events": [ { "name": "blink", "time": 0.3 } ] }, "action": 0.5 }
    })"));
    engine::World world;
    const int skeletons = static_cast<int>(state.range(0));
    const int effects = static_cast<int>(state.range(1));
    int64_t completions = 0;
    for (int i = 0; i < skeletons; ++i) {
        auto* skeleton =
            engine::GameObject::Create("piece")->AddComponent<engine::anim::SkeletonAnimation>("piece");
        skeleton->state().SetAnimation(0, "idle", true);
        skeleton->state().Complete.Add([&completions, skeleton](engine::anim::TrackEntry& entry) {
            ++completions;
            // The count is shared by all skeletons, so the seventh, fourteenth and so on of all
            // completions can trigger a switch, and only when an "idle" has ended. That skeleton
            // plays "action" once and returns to the looping "idle".
            if (entry.animationName() == "idle" && completions % 7 == 0) {
                skeleton->state().SetAnimation(0, "action", false);
                skeleton->state().AddAnimation(0, "idle", true, 0.0f);
            }
        });
    }
    for (int i = 0; i < effects; ++i) {
        auto* root = engine::GameObject::Create("effect");
        auto* ps = root->AddComponent<engine::anim::ParticleSystem>();
        // With 500 systems the durations run from 0.5 to 0.999 seconds, which spreads their ends
        // over many frames. Those with an odd index play only once.
        ps->duration = 0.5f + 0.001f * static_cast<float>(i);
        ps->loop = (i % 2) == 0;
    }
    // One step before the timed loop keeps the work of the first frame out of the measurement.
    world.Step();
    for (auto _ : state) {
        world.Step();
        benchmark::DoNotOptimize(completions);
    }
    state.counters["skeletons"] = skeletons;
    state.counters["particle_systems"] = effects;
    engine::anim::AnimationTable::Reset();
}
BENCHMARK(BM_FrameWithAnimationsAndEffects)->Args({200, 500})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
