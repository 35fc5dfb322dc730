/*
 * Checks how ObjPoolManager sizes, hands out and takes back the pools of the game and the lobby. A
 * test usually sets up a stage, calls InitIngamePool and compares the counts per key, because the
 * game mode, the candy slots and the big-monster cells decide the sizes. The counts are read
 * straight from the GameObjectPool singleton beneath the manager, so they show what was really
 * registered. Pools grow on a later fill but do not shrink, so tests that fill twice call
 * ReleasePool in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/PhaseInfo.h"
#include "board/StageInfo.h"
#include "board/StageManager.h"
#include "core/GameObjectPool.h"
#include "core/LocalData.h"
#include "core/ObjPoolManager.h"
#include "core/UtcDateTime.h"
#include "core/Util.h"
#include "engine/scene/World.h"
#include "events/LadyBugCrownData.h"
#include "fx/EffectManager.h"
#include "missions/MissionFakeCandy.h"
#include "pieces/Candy.h"
#include "pieces/PieceFactory.h"
#include "pieces/ShadowCandy.h"

namespace {

using engine::GameObject;

class ObjPoolManagerTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the world already exists when the manager is created.
    void SetUp() override { pools = ObjPoolManager::Create(nullptr); }

    // The stage controller with a stage of the mode, the phases' big-monster cells and the
    // generator slots per kind.
    StageManager& Stage(GameMode mode, std::vector<int> bigMonsterCells = {},
                        std::vector<std::pair<CandyType, int>> slots = {}) {
        // Each number in bigMonsterCells makes one phase with that many cells: {0, 2} gives an
        // empty phase and one with cells {0, 0} and {1, 0}. An empty list gives a stage without
        // phases.
        StageManager* manager = StageManager::GetInstance();
        StageInfo info;
        info.eGameMode = mode;
        std::vector<PhaseInfo> phases;
        for (size_t i = 0; i < bigMonsterCells.size(); ++i) {
            PhaseInfo phase(static_cast<int>(i));
            for (int cell = 0; cell < bigMonsterCells[i]; ++cell)
                phase._bigMonsterMatrixVec.push_back({cell, 0});
            phases.push_back(std::move(phase));
        }
        manager->SetStage(std::move(info), std::move(phases));
        // Slots are added after SetStage so that they count for the new stage, not the one it
        // replaces.
        for (const auto& [type, count] : slots)
            manager->AddPossibleCandyType(type, count);
        return *manager;
    }

    // A key that was never registered also counts 0, so a 0 here does not prove that an empty pool
    // exists.
    static int Waiting(const std::string& key) { return GameObjectPool::GetInstance()->GetWaitingCount(key); }
    static int InUse(const std::string& key) { return GameObjectPool::GetInstance()->GetUserCount(key); }

    engine::World world;
    ObjPoolManager* pools = nullptr;
};

TEST_F(ObjPoolManagerTest, GameModesFillTheirFlyingCopiesAndClearAnimation) {
    struct Case {
        GameMode mode;
        int mission;
        int bossAttack;
        const char* clear;
    };
    const Case cases[] = {
        {GameMode::GAMEMODE_NORMAL, 60, 0, "Character_clear_normal"},
        {GameMode::GAMEMODE_EARTHQUAKE, 0, 0, "Character_clear_earthquake"},
        {GameMode::GAMEMODE_BALANCE, 0, 0, "Character_clear_balance"},
        {GameMode::GAMEMODE_KILLGUARDIAN, 10, 60, "Character_clear_boss"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The stage has to be in place before InitIngamePool, which picks its sizes by the mode.
        Stage(c.mode);
        // Without the release the 60 mission copies of the first mode would still be waiting in
        // the next, where none are expected.
        pools->ReleasePool();
        pools->InitIngamePool();
        EXPECT_EQ(Waiting("FakeCandyMission"), c.mission);
        EXPECT_EQ(Waiting("FakeCandyBossAttact"), c.bossAttack);
        EXPECT_EQ(Waiting(c.clear), 1);
        // The boss mode swaps the weights of the two flying copies, 10 for the mission and 60 for
        // the attack, and alone stocks the boss bird.
        const bool boss = c.mode == GameMode::GAMEMODE_KILLGUARDIAN;
        EXPECT_EQ(Waiting("Cha_Boss_bird"), boss ? 1 : 0);
        EXPECT_EQ(Waiting("ShadowCandy"), 15) << "a second 15 only tops up";
    }
}

TEST_F(ObjPoolManagerTest, InGameTablesFillEveryPoolToItsSize) {
    Stage(GameMode::GAMEMODE_NORMAL);
    pools->InitIngamePool();
    const std::vector<std::pair<std::string, int>> expected = {
        {"ColorCandy", 1},      {"FixedCandy", 0},      {"WidthDestroyer", 10},
        {"BombCandy", 5},       {"BalloonCandy", 5},    {"ButterflyCandy", 20},
        {"CheeseCandy", 0},     {"ShadowNormal", 15},   {"LineEffect", 10},
        {"CandyScoreLabel", 1}, {"TileMap", 1},         {"FakeCandyButterfly", 10},
        {"Gimmick_block", 10},  {"item_ladybug", 50},   {"Character_clear_03", 1},
        {"Item_squeezer_6", 3}, {"start_popup_back", 1}};
    // Compared before any take, since a take moves an object from waiting to in use.
    for (const auto& [key, size] : expected)
        EXPECT_EQ(Waiting(key), size) << key;
    // Templates with a class of their own fill with it.
    EXPECT_NE(pools->GetObject<MissionFakeCandy>("FakeCandyMission"), nullptr);
    EXPECT_NE(pools->GetObject<ShadowCandy>("ShadowNormal"), nullptr);
    // The table's 0 for CheeseCandy would also hold for an unknown key, so the list of registered
    // keys settles it.
    const std::vector<std::string> types = GameObjectPool::GetInstance()->GetPoolTypes();
    EXPECT_TRUE(std::find(types.begin(), types.end(), "CheeseCandy") != types.end())
        << "a size of 0 registers an empty pool";
    // Waiting objects are switched off under the pool parent or the manager.
    const GameObject* waiting = GameObjectPool::GetInstance()->GetWaitingPool("BombCandy")->back().get();
    ASSERT_NE(waiting, nullptr);
    EXPECT_FALSE(waiting->activeSelf());
    // The back of the pool is the last one made, number 5 of 5.
    EXPECT_EQ(waiting->name(), "BombCandy_5");
}

TEST_F(ObjPoolManagerTest, BlockTypesGrowTheirPoolsBySlots) {
    // Flowers in 10 slots: three butterflies a slot; the butterfly animation stays at 50.
    Stage(GameMode::GAMEMODE_NORMAL, {0, 2}, {{CandyType::CandyType_Flower, 10}});
    pools->InitIngamePool();
    // 10 slots * 3 = 30, which exceeds the fixed sizes of 10, 15 and 20, so all three pools end at
    // the same size.
    for (const char* key : {"FakeCandyButterfly", "ShadowNormal", "ButterflyCandy"})
        EXPECT_EQ(Waiting(key), 30) << key;
    EXPECT_EQ(Waiting("item_ladybug"), 50);
    EXPECT_EQ(Waiting("nest_bird"), 4) << "the phase with big-monster cells";
    EXPECT_EQ(Waiting("ShadowBard"), 2);

    // In 2 slots nothing grows past the fixed sizes.
    pools->ReleasePool();
    // 2 slots * 3 = 6 stays below each fixed size, so the fixed sizes win. The single phase has no
    // big-monster cells, so no nest birds are stocked either.
    Stage(GameMode::GAMEMODE_NORMAL, {0}, {{CandyType::CandyType_Flower, 2}});
    pools->InitIngamePool();
    EXPECT_EQ(Waiting("FakeCandyButterfly"), 10);
    EXPECT_EQ(Waiting("ShadowNormal"), 15);
    EXPECT_EQ(Waiting("ButterflyCandy"), 20);
    EXPECT_EQ(Waiting("item_ladybug"), 50);
    EXPECT_EQ(Waiting("nest_bird"), 0);

    pools->ReleasePool();
    // Other kinds grow other pools: the 4 popcorn boxes set the popcorn candies and their shadows
    // to 4, while the flying copies stay at 10.
    Stage(GameMode::GAMEMODE_NORMAL, {},
          {{CandyType::CandyType_Monster_SnowMan, 30},
           {CandyType::CandyType_PopcornBox, 4},
           {CandyType::CandyType_RescueCandy, 3}});
    pools->InitIngamePool();
    EXPECT_EQ(Waiting("Black_Ice"), 32);
    EXPECT_EQ(Waiting("Gimmick_ice"), 32);
    EXPECT_EQ(Waiting("FakeCandyPopcorn"), 10);
    EXPECT_EQ(Waiting("PopcornCandy"), 4);
    EXPECT_EQ(Waiting("ShadowPopcorn"), 4);
    EXPECT_EQ(Waiting("ShadowBread"), 3);
}

TEST_F(ObjPoolManagerTest, NumberedTakesAndReturns) {
    Stage(GameMode::GAMEMODE_NORMAL);
    pools->InitIngamePool();
    auto* bomb = pools->GetObject<Candy>(CandyType::CandyType_Bomb);
    ASSERT_NE(bomb, nullptr);
    EXPECT_FALSE(bomb->gameObject()->activeSelf()) << "the caller switches it on";
    auto* other = pools->GetObject<Candy>(CandyType::CandyType_Bomb);
    ASSERT_NE(other, nullptr);
    // Numbers are drawn at each take, so two takes in a row get neighbouring ones, for the index
    // and the replay index alike.
    EXPECT_EQ(other->GetIndex(), bomb->GetIndex() + 1);
    EXPECT_EQ(other->GetReplayInde(), bomb->GetReplayInde() + 1);
    EXPECT_EQ(pools->GetCandys().size(), 2u);
    EXPECT_EQ(InUse("BombCandy"), 2);

    pools->ReturnObject(CandyType::CandyType_Bomb, bomb->gameObject());
    // The return drops the candy from the manager's list of candies in use, moves it back under
    // the pool parent and lowers the pool's own count; the three have to stay in step.
    EXPECT_EQ(pools->GetCandys(), std::vector<Candy*>{other});
    EXPECT_EQ(bomb->gameObject()->parent(), pools->GetCandyPoolObj());
    EXPECT_EQ(InUse("BombCandy"), 1);

    // A kind without a template name gives nothing and draws no number.
    const int before = StageManager::GetInstance()->GetAddCandyIndex();
    EXPECT_EQ(pools->GetObject<Candy>(CandyType::CandyType_Ice), nullptr);
    // Relies on GetAddCandyIndex moving on by one at each read: a result of before + 1 then means
    // the failed take in between used up no number.
    EXPECT_EQ(StageManager::GetInstance()->GetAddCandyIndex(), before + 1);

    // A kind with a template but no pool yet gets a pool of one.
    auto* pumpkin = pools->GetObject<Candy>(CandyType::CandyType_Pumpkin);
    ASSERT_NE(pumpkin, nullptr);
    EXPECT_EQ(InUse("PumpkinCandy"), 1);
}

// No stage is set and nothing is filled, so each pool here has to come from the take itself. Takes
// by key also differ from takes by kind: the object arrives switched on and placed under the given
// parent.
TEST_F(ObjPoolManagerTest, KeyedTakesMakeSkeletalPoolsOnlyForKnownSkeletons) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* clear = pools->GetObject("Character_clear_league_unlisted", parent);
    EXPECT_EQ(clear, nullptr) << "no such skeleton in the animation table";
    GameObject* bird = pools->GetObject("nest_bird", parent);
    ASSERT_NE(bird, nullptr);
    EXPECT_TRUE(bird->activeSelf());
    EXPECT_EQ(bird->parent(), parent);
    EXPECT_EQ(InUse("nest_bird"), 1);
    EXPECT_TRUE(pools->ReturnObject("nest_bird", bird));
    EXPECT_FALSE(bird->activeSelf());
    EXPECT_EQ(Waiting("nest_bird"), 1);
    EXPECT_FALSE(pools->ReturnObject("never_registered", GameObject::Create("stray")));
}

TEST_F(ObjPoolManagerTest, ReleaseEmptiesEveryPoolTheEffectPoolsToo) {
    Stage(GameMode::GAMEMODE_KILLGUARDIAN, {}, {{CandyType::CandyType_Flower, 10}});
    pools->InitIngamePool();
    // The effect pools are registered in the same GameObjectPool, so the manager's release has to
    // cover them as well.
    EffectManager::GetInstance()->InitIngamePool();
    // One candy is left in use so that the release is tried on taken objects too; the pool of 1
    // then shows 0 waiting and 1 in use.
    pools->GetObject<Candy>(CandyType::CandyType_Color);
    const nlohmann::ordered_json before = ObjPoolManager::DumpPools()["pools"];
    EXPECT_GT(before.size(), 40u);
    // The comparison is on text, so it depends on the key order, which ordered_json keeps as
    // inserted.
    EXPECT_EQ(before["ColorCandy"].dump(), R"({"waiting":0,"inUse":1})");
    EXPECT_TRUE(before.contains("boss_fire")) << "an effect pool";

    pools->ReleasePool();
    for (const auto& [key, counts] : before.items()) {
        EXPECT_EQ(Waiting(key), 0) << key;
        EXPECT_EQ(InUse(key), 0) << key;
    }
    // Counts of 0 would also fit pools that are empty but still registered; the empty dump shows
    // that the keys are gone.
    EXPECT_TRUE(ObjPoolManager::DumpPools()["pools"].empty());
    EXPECT_TRUE(pools->GetCandys().empty());
}

TEST_F(ObjPoolManagerTest, LobbyPoolsFollowTheCrownEvent) {
    // Newly made crown data has no end time ahead, so the lobby fill treats the event as over.
    LocalData::_ladyBugCrown = std::make_unique<LadyBugCrownData>();
    pools->InitLobbyPool();
    EXPECT_EQ(Waiting("start_popup_front"), 1);
    EXPECT_EQ(Waiting("start_popup_back"), 1);
    EXPECT_EQ(Waiting("Triple_ladybug"), 0) << "no time left";

    pools->ReleasePool();
    // One hour ahead of the current time, so the event is still running when the fill looks at it.
    LocalData::_ladyBugCrown->endTime = UtcDateTime::FromUnixSeconds(Util::GetCurrentUTCTime() + 3600);
    pools->InitLobbyPool();
    EXPECT_EQ(Waiting("Triple_ladybug"), 1);
    // LocalData is static and outlives the test, so the event is removed before another test can
    // see it.
    LocalData::_ladyBugCrown.reset();
}

TEST_F(ObjPoolManagerTest, PieceFactoryTakesThroughThePools) {
    Candy* candy = PieceFactory::TakeCandy(CandyType::CandyType_Color);
    ASSERT_NE(candy, nullptr);
    // The factory switches the candy on, whereas a direct take by kind leaves that to the caller.
    EXPECT_TRUE(candy->gameObject()->activeSelf());
    EXPECT_EQ(pools->GetCandys(), std::vector<Candy*>{candy});
    PieceFactory::ReturnCandy(candy);
    // If the repeat were accepted, the same object would wait twice and two later takes would
    // share one piece.
    PieceFactory::ReturnCandy(candy);
    EXPECT_EQ(Waiting("ColorCandy"), 1) << "a second return is ignored";
    EXPECT_TRUE(pools->GetCandys().empty());
    EXPECT_EQ(candy->gameObject()->parent(), pools->GetCandyPoolObj());
}

}  // namespace
