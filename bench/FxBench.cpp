// One frame of the game's effects: 500 live pooled effects played by name through the effect
// manager (each ends on its table time, goes back to its pool and is replaced at once, so 500
// stay live), 50 of them following moving objects, and 200 looping skeletal animations.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <vector>

#include "core/GameObjectPool.h"
#include "engine/anim/AnimationTable.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/World.h"
#include "fx/EffectManager.h"

namespace {

// The library may call this function several times while it looks for an iteration count, so the
// table, world, pools and counters are all built again on each call, outside the timed loop.
void BM_FrameWithLiveEffectsAndSkeletons(benchmark::State& state) {
    engine::anim::AnimationTable::LoadJson(nlohmann::json::parse(R"({
      "default": 1.0,
      "piece": { "idle": 0.8 },
      "block_v2_remove_red": { "default": 0.4 },
      "block_v3_remove_red": { "default": 0.7 },
      "fx_combine_light_001": { "default": 1.1 },
      "fx_mark_bomb_glow": { "default": 1.6 }
    })"));
    const int effects = static_cast<int>(state.range(0));
    const int skeletons = static_cast<int>(state.range(1));
    int64_t plays = 0;
    {
        engine::World world;
        EffectManager* manager = EffectManager::GetInstance();
        engine::GameObject* board = engine::GameObject::Create("board");
        const EffectType kinds[] = {EffectType::block_v2_remove_red, EffectType::block_v3_remove_red,
                                    EffectType::fx_combine_light_001, EffectType::fx_mark_bomb_glow};
        // Each of the four kinds is given half the effect count, 250 for 500.
        for (EffectType kind : kinds)
            manager->AssignEffectPool(kind, effects / 2);

        for (int i = 0; i < skeletons; ++i) {
            auto* skeleton = engine::GameObject::Create("piece", board)
                                 ->AddComponent<engine::anim::SkeletonAnimation>("piece");
            skeleton->state().SetAnimation(0, "idle", true);
        }
        std::vector<engine::GameObject*> followed;
        for (int i = 0; i < 50; ++i)
            followed.push_back(engine::GameObject::Create("mover", board));

        // The finish callbacks hold a reference to this counter, so it must stay in scope for
        // every step that can end an effect.
        int live = 0;
        auto playOne = [&] {
            // The play number picks both kind and place: play 601 takes kinds[1] at x = 1. The 4
            // must match the length of kinds.
            EffectControl* control = manager->PlayPoolEffect(kinds[plays % 4], board,
                                                             {static_cast<float>(plays % 600), 0.0f, 0.0f});
            ++plays;
            // Without a control nothing counts as live, and since plays has already moved on, the
            // next try uses the next kind.
            if (!control) return;
            ++live;
            control->SetFinishFunc([&live] { --live; });
        };
        for (int i = 0; i < effects; ++i)
            playOne();
        // These 50 are started on top of the counted effects: they get no finish callback here and
        // never change live.
        for (int i = 0; i < 50; ++i) {
            EffectControl* control =
                manager->PlayPoolEffect(EffectType::fx_mark_bomb_glow, board, {}, "", 0, false, false);
            manager->SetTraceEffect(control, followed[static_cast<size_t>(i)]);
        }
        world.Step();
        // Taken after the first fill and the untimed step, so plays_per_frame counts just the
        // replacements made inside the loop.
        const int64_t playsBefore = plays;
        int64_t frame = 0;
        for (auto _ : state) {
            // Every mover gets a new x each frame, one unit further, wrapping from 639 to 0.
            for (size_t i = 0; i < followed.size(); ++i)
                followed[i]->SetLocalPosition(
                    {static_cast<float>((frame + static_cast<int64_t>(i)) % 640), 0.0f, 0.0f});
            // Effects that ended in the last step are replaced here, inside the timed part, so
            // each step starts with the full number live.
            while (live < effects)
                playOne();
            world.Step();
            ++frame;
            benchmark::DoNotOptimize(live);
        }
        state.counters["effects"] = effects;
        state.counters["skeletons"] = skeletons;
        state.counters["plays_per_frame"] =
            frame > 0 ? static_cast<double>(plays - playsBefore) / static_cast<double>(frame) : 0.0;
    }
    // The table is shared state, so it is reset only after the block above has destroyed the world
    // that plays from it.
    engine::anim::AnimationTable::Reset();
}
BENCHMARK(BM_FrameWithLiveEffectsAndSkeletons)->Args({500, 200})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
