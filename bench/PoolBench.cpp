// The game's object pools: the CPU time of filling every pool of a boss stage
// (ObjPoolManager::InitIngamePool after a release), and a take-and-return pair on a filled pool,
// which must allocate nothing ("allocs/pair", counted by AllocationCounter).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "board/StageInfo.h"
#include "board/StageManager.h"
#include "core/GameObjectPool.h"
#include "core/ObjPoolManager.h"
#include "engine/scene/World.h"
#include "pieces/Candy.h"

namespace {

// A boss stage with flowers in 10 generator slots and snowmen in 4.
ObjPoolManager* BossStage() {
    StageManager* manager = StageManager::GetInstance();
    StageInfo info;
    info.eGameMode = GameMode::GAMEMODE_KILLGUARDIAN;
    manager->SetStage(std::move(info), {});
    manager->AddPossibleCandyType(CandyType::CandyType_Flower, 10);
    manager->AddPossibleCandyType(CandyType::CandyType_Monster_SnowMan, 4);
    return ObjPoolManager::Create(nullptr);
}

void BM_InitIngamePoolBoss(benchmark::State& state) {
    engine::World world;
    ObjPoolManager* pools = BossStage();
    int64_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pools->ReleasePool();
        world.Step();  // the released objects go at the end of the frame
        state.ResumeTiming();
        pools->InitIngamePool();
        benchmark::ClobberMemory();
    }
    for (const std::string& key : GameObjectPool::GetInstance()->GetPoolTypes())
        objects += GameObjectPool::GetInstance()->GetWaitingCount(key);
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_InitIngamePoolBoss)->Unit(benchmark::kMillisecond);

// The piece road: a numbered take of a plain piece and its return by kind.
void BM_TakeAndReturnPiece(benchmark::State& state) {
    engine::World world;
    ObjPoolManager* pools = BossStage();
    pools->InitIngamePool();
    pools->SetColorCandyRegisterObjectSize(100);
    // One round first, so every container has grown to what a pair needs.
    pools->ReturnObject(CandyType::CandyType_Color,
                        pools->GetObject<Candy>(CandyType::CandyType_Color)->gameObject());
    const int64_t before = AllocationCount();
    int64_t pairs = 0;
    for (auto _ : state) {
        Candy* candy = pools->GetObject<Candy>(CandyType::CandyType_Color);
        pools->ReturnObject(CandyType::CandyType_Color, candy->gameObject());
        ++pairs;
    }
    state.counters["allocs/pair"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(pairs);
}
BENCHMARK(BM_TakeAndReturnPiece);

// The keyed road of skeletal objects: a take under a parent, switched on, and its return.
void BM_TakeAndReturnSkeleton(benchmark::State& state) {
    engine::World world;
    ObjPoolManager* pools = BossStage();
    pools->InitIngamePool();
    engine::GameObject* parent = engine::GameObject::Create("board");
    const std::string key = "item_ladybug";
    pools->ReturnObject(key, pools->GetObject(key, parent));
    const int64_t before = AllocationCount();
    int64_t pairs = 0;
    for (auto _ : state) {
        engine::GameObject* object = pools->GetObject(key, parent);
        pools->ReturnObject(key, object);
        ++pairs;
    }
    state.counters["allocs/pair"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(pairs);
}
BENCHMARK(BM_TakeAndReturnSkeleton);

}  // namespace

BENCHMARK_MAIN();
