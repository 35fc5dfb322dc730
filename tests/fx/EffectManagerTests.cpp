/*
 * Plays effects through EffectManager and checks, frame by frame, whether each object is in use,
 * waiting in GameObjectPool or destroyed. The fixture sets the play times in the animation table,
 * then creates a world of 0.02 s frames and fetches the manager and the pool from it. A pooled
 * play takes an object out under a parent and brings it back under the manager's object, either by
 * itself at the end or through ReturnObject, while an instance play makes an object that is
 * destroyed instead. Pool sizes come from direct requests or from stage records supplied through
 * queries. The last test covers the mapping between effect types and their names without a world.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/PhaseInfo.h"
#include "board/StageInfo.h"
#include "core/GameObjectPool.h"
#include "engine/anim/AnimationTable.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Renderer.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "fx/EffectManager.h"
#include "fx/EffectTemplates.h"
#include "fx/SpineVolatile.h"
#include "pieces/MissionKey.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using engine::World;
using engine::anim::AnimationTable;

namespace {

// The pool and the templates are keyed by the effect's type name, so counts, registrations and
// returns in these tests go through this string.
std::string Key(EffectType type) {
    return std::string(EffectTypeName(type));
}

class EffectManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One effect of 0.5 s, one of 10 s; everything else plays the table's 0.8 s.
        AnimationTable::LoadJson(nlohmann::json::parse(R"({
            "default": 0.8,
            "score_bubble_01": {"default": 0.5},
            "fx_Bird_fly_trail_001": {"default": 10.0}
        })"));
        // Templates and stage queries are static and are not tied to a world, so both are cleared
        // before the manager is fetched and again in TearDown.
        EffectTemplates::Reset();
        EffectManager::SetStageQueries({});
        world = std::make_unique<World>(engine::WorldOptions{true, 0.02f, 3});
        manager = EffectManager::GetInstance();
        pool = GameObjectPool::GetInstance();
        board = GameObject::Create("board");
        // Away from the origin, so that mixing up local and world positions shows in tests that
        // play effects under the board.
        board->SetPosition({100.0f, 0.0f, 0.0f});
    }
    void TearDown() override {
        world.reset();
        EffectTemplates::Reset();
        // Queries set by a test can hold references to its locals, which are gone by now, so they
        // must not stay installed.
        EffectManager::SetStageQueries({});
        AnimationTable::Reset();
    }

    int Waiting(EffectType type) const { return pool->GetWaitingCount(Key(type)); }
    int Used(EffectType type) const { return pool->GetUserCount(Key(type)); }

    std::unique_ptr<World> world;
    EffectManager* manager = nullptr;
    GameObjectPool* pool = nullptr;
    GameObject* board = nullptr;
};

TEST_F(EffectManagerTest, PooledEffectGoesBackAfterItsTableTime) {
    struct Case {
        EffectType type;
        int frames;  // table time / 0.02 s
    };
    // The first effect has its own table entry, 0.5 / 0.02 = 25 frames; hammer_shot has none and
    // falls back to the default, 0.8 / 0.02 = 40.
    for (const Case& c : {Case{EffectType::score_bubble_01, 25}, Case{EffectType::hammer_shot, 40}}) {
        SCOPED_TRACE(Key(c.type));
        int finished = 0;
        EffectControl* control = manager->PlayPoolEffect(c.type, board, {1.0f, 2.0f, 0.0f});
        ASSERT_NE(control, nullptr);
        control->SetFinishFunc([&finished] { ++finished; });
        GameObject* obj = control->gameObject();
        EXPECT_EQ(obj->parent(), board);
        EXPECT_EQ(obj->localPosition(), (Vector3{1.0f, 2.0f, 0.0f}));
        EXPECT_TRUE(obj->activeInHierarchy());
        EXPECT_EQ(control->keyName(), Key(c.type));

        // One frame short of the end the effect must still be out. The single step after that
        // returns it, hides it, moves it under the manager's object and runs the callback.
        world->RunFrames(c.frames - 1);
        EXPECT_EQ(Used(c.type), 1);
        EXPECT_TRUE(obj->activeSelf());
        EXPECT_EQ(finished, 0);

        world->Step();
        EXPECT_EQ(Used(c.type), 0);
        EXPECT_EQ(Waiting(c.type), 1);
        EXPECT_FALSE(obj->activeSelf());
        EXPECT_EQ(obj->parent(), manager->gameObject());
        EXPECT_EQ(finished, 1);

        // The next play takes the same object again.
        EXPECT_EQ(manager->PlayPoolEffect(c.type, board, {})->gameObject(), obj);
        // The second play ends here too but set no callback, so a count above 1 would mean that
        // the reused control had kept the old one.
        world->RunFrames(c.frames);
        EXPECT_EQ(finished, 1) << "the finish callback belongs to the play that set it";
    }
}

TEST_F(EffectManagerTest, WithoutSelfRemovalTheEffectStaysUntilItsOwnerReturnsIt) {
    // The final false switches self-removal off. It is the seventh argument here and the sixth in
    // PlayEffect; the sixth one here is a different flag.
    EffectControl* pooled =
        manager->PlayPoolEffect(EffectType::score_bubble_01, board, {}, "", 0, false, false);
    Ref<EffectControl> instance =
        manager->PlayEffect(EffectType::hammer_shot, board, {5.0f, 5.0f, 0.0f}, "Default", 3, false);
    ASSERT_NE(pooled, nullptr);
    ASSERT_TRUE(instance);
    // 100 frames are 2 s, past both the 0.5 s and the 0.8 s play. IsAlive then reports the pooled
    // effect as over, yet its object stays active under the board.
    world->RunFrames(100);
    EXPECT_TRUE(pooled->gameObject()->activeSelf());
    EXPECT_EQ(pooled->gameObject()->parent(), board);
    EXPECT_FALSE(pooled->IsAlive());
    EXPECT_TRUE(instance);

    GameObject* obj = pooled->gameObject();
    manager->ReturnObject(Key(EffectType::score_bubble_01), obj);
    // If the object were queued twice, two later plays could be handed the same one.
    manager->ReturnObject(Key(EffectType::score_bubble_01), obj);  // a second return is ignored
    EXPECT_EQ(Waiting(EffectType::score_bubble_01), 1);
    EXPECT_EQ(obj->parent(), manager->gameObject());

    // A self-removing instance play is destroyed at its end, and never runs a finish callback.
    int finished = 0;
    Ref<EffectControl> once = manager->PlayEffect(EffectType::hammer_shot, board, {}, "", 0);
    once->SetFinishFunc([&finished] { ++finished; });
    // The 0.8 s play takes 40 frames; one more is run before the Ref is expected to be empty.
    world->RunFrames(41);
    EXPECT_FALSE(once);
    EXPECT_EQ(finished, 0);
}

TEST_F(EffectManagerTest, DelayHoldsTheStartBack) {
    EffectControl* control =
        manager->PlayPoolEffect(EffectType::score_bubble_01, board, {}, "", 0, false, true, 0.2f);
    GameObject* obj = control->gameObject();
    EXPECT_FALSE(obj->activeSelf());
    // A delay of 0.2 s is 10 frames: the object is inactive after 9 and active on the tenth.
    world->RunFrames(9);
    EXPECT_FALSE(obj->activeSelf());
    world->Step();
    EXPECT_TRUE(obj->activeSelf());
    // It plays its whole 0.5 s from the delayed start (whose frame advances it too).
    world->RunFrames(23);
    // The tenth frame already counts as the first of the 25, so after 1 + 23 = 24 the effect is
    // still out and the next step returns it.
    EXPECT_EQ(Used(EffectType::score_bubble_01), 1);
    world->Step();
    EXPECT_EQ(Used(EffectType::score_bubble_01), 0);

    // Returned by its owner before the delay is over: the late start does not wake the idle object.
    EffectControl* early =
        manager->PlayPoolEffect(EffectType::score_bubble_01, board, {}, "", 0, false, false, 0.2f);
    // The return comes after 0.04 s, and the 20 frames that follow carry the world well past the
    // 0.2 s at which the start was due.
    world->RunFrames(2);
    manager->ReturnObject(Key(EffectType::score_bubble_01), early->gameObject());
    world->RunFrames(20);
    EXPECT_FALSE(early->gameObject()->activeSelf());
    EXPECT_EQ(Waiting(EffectType::score_bubble_01), 1);
}

TEST_F(EffectManagerTest, EffectFollowsATransformUntilItsRecordIsDeleted) {
    GameObject* target = GameObject::Create("target");
    EffectControl* control =
        manager->PlayPoolEffect(EffectType::fx_Bird_fly_trail_001, board, {}, "", 0, false, false);
    const int id = manager->SetTraceEffect(control, target);
    // One effect can hold several records at once, and ids are handed out in sequence.
    EXPECT_EQ(manager->SetTraceEffect(control, board), id + 1);
    // Dropping the second record leaves the first in force, which the loop below shows: the effect
    // keeps to target and not to board.
    manager->DeleteTraceEffect(id + 1, 5.0f);

    for (float x : {10.0f, 20.0f, 35.0f}) {
        target->SetPosition({x, -x, 0.0f});
        world->Step();
        // World positions are compared, although the effect's parent lies at x = 100, and they
        // must match in the same frame as the target's move.
        EXPECT_EQ(control->gameObject()->position(), (Vector3{x, -x, 0.0f}));
    }
    manager->DeleteTraceEffect(12345);  // not registered: nothing changes
    EXPECT_EQ(manager->traceEffects().size(), 1u);

    // With its last record gone, the effect ignores the target's move to x = 99 and stays at (35,
    // -35). It goes back on the second step, although its table time is 10 s and the play had
    // self-removal off.
    manager->DeleteTraceEffect(id, 0.0f);
    EXPECT_TRUE(manager->traceEffects().empty());
    target->SetPosition({99.0f, 0.0f, 0.0f});
    world->Step();  // emission stops
    EXPECT_EQ(control->gameObject()->position(), (Vector3{35.0f, -35.0f, 0.0f}));
    EXPECT_EQ(Used(EffectType::fx_Bird_fly_trail_001), 1);
    world->Step();  // nothing left: it removes itself
    EXPECT_EQ(Used(EffectType::fx_Bird_fly_trail_001), 0);
}

TEST_F(EffectManagerTest, AssignEffectPoolOnlyTopsUpWaitingObjects) {
    // initial fills the pool, taken objects are played and left out, then size is requested. With
    // 3, 2 and 3 one object is still waiting, so two more are made: 3 waiting and 2 in use, five
    // in all.
    struct Case {
        const char* what;
        int initial;  // -1: no pool yet
        int taken;
        int size;
        int waiting;
    };
    const EffectType type = EffectType::fx_honey_01;
    for (const Case& c : {Case{"size 0 makes nothing", -1, 0, 0, 0}, Case{"new pool", -1, 0, 3, 3},
                          Case{"top-up", 1, 0, 3, 3}, Case{"never shrinks", 3, 0, 2, 3},
                          Case{"objects in use are not counted", 3, 2, 3, 3}}) {
        SCOPED_TRACE(c.what);
        // Each case starts without a pool, since objects left waiting by the case before would
        // count towards the requested size.
        pool->AllDeregisterObject();
        if (c.initial >= 0) manager->AssignEffectPool(type, c.initial);
        for (int i = 0; i < c.taken; ++i)
            manager->PlayPoolEffect(type, board, {}, "", 0, false, false);
        manager->AssignEffectPool(type, c.size);
        EXPECT_EQ(Waiting(type), c.waiting);
        EXPECT_EQ(Used(type), c.taken);
        // An empty pool and a missing pool both give a count of 0, so the pointer is checked to
        // tell them apart.
        if (c.initial < 0 && c.size == 0) {
            EXPECT_EQ(pool->GetWaitingPool(Key(type)), nullptr);
        }
    }

    // The size-0 preset makes no pool; its first play registers a pool of 1 and plays it.
    pool->AllDeregisterObject();
    manager->LoadIngameEffectPool();
    EXPECT_EQ(pool->GetWaitingPool(Key(EffectType::ingame_item_fork_idle)), nullptr);
    EXPECT_EQ(Waiting(EffectType::ingame_item_fork_trail), 20);
    EXPECT_NE(manager->PlayPoolEffect(EffectType::ingame_item_fork_idle, board, {}), nullptr);
    EXPECT_EQ(Used(EffectType::ingame_item_fork_idle), 1);

    // A missing effect makes nothing and registers no pool; names are keys, never paths.
    EffectTemplates::Register(Key(EffectType::boss_fire), {});
    EXPECT_EQ(manager->PlayPoolEffect(EffectType::boss_fire, board, {}), nullptr);
    EXPECT_EQ(pool->GetWaitingPool(Key(EffectType::boss_fire)), nullptr);
    EXPECT_EQ(manager->PlayEffect(std::string("../../etc/passwd"), board, {}, "", 0), nullptr);
    EXPECT_EQ(manager->PlayEffect(EffectType::None, board, {}, "", 0), nullptr);
}

TEST_F(EffectManagerTest, StagePoolsFollowTheStageRecords) {
    StageInfo normal;
    StageInfo boss;
    boss.eGameMode = GameMode::GAMEMODE_KILLGUARDIAN;
    PhaseInfo phase0;
    phase0._canBoxMatrixVec.push_back(CandyMatrix{});
    phase0._pCandyGenerator = std::make_unique<CandyGenerator>();
    GenerateInfo preset;
    GenerateWeight orange;
    orange.candyType = MissionKey::Make(CandyType::CandyType_Color, ColorType::ColorType_Orenge);
    preset._generateWeightVec.push_back(orange);
    phase0._pCandyGenerator->_generatePresetVec.push_back(preset);
    PhaseInfo phase1;
    phase1._bigMonsterMatrixVec.push_back(CandyMatrix{});

    const StageInfo* stage = &normal;
    // The first two lambdas capture locals by reference, so pointing stage at another record later
    // changes the answer without installing the queries again. Past index 1 the phase query
    // answers nullptr.
    EffectManager::SetStageQueries({[&] { return stage; },
                                    [&](int index) -> const PhaseInfo* {
                                        return index == 0 ? &phase0 : index == 1 ? &phase1 : nullptr;
                                    },
                                    [] {
                                        // These counts turn up below as pool sizes: 40 for both
                                        // honey effects and 2 for fx_JuiceCup_001.
                                        return std::map<CandyType, int>{{CandyType::CandyType_Honey, 40},
                                                                        {CandyType::CandyType_GlassCup, 2}};
                                    }});

    manager->InitIngamePool();
    for (EffectType type :
         {EffectType::normal_clear_shine, EffectType::clear_normal, EffectType::normal_fail_03})
        EXPECT_EQ(Waiting(type), 2) << Key(type);
    EXPECT_EQ(Waiting(EffectType::boss_eat_01), 0);
    EXPECT_EQ(Waiting(EffectType::fx_lemon_shot_glow_01), 10);
    EXPECT_EQ(Waiting(EffectType::nest_egg_effect_02), 3);
    EXPECT_EQ(Waiting(EffectType::fx_honey_01), 40);
    EXPECT_EQ(Waiting(EffectType::fx_honey_02), 40);
    EXPECT_EQ(Waiting(EffectType::fx_JuiceCup_001), 2);
    EXPECT_EQ(Waiting(EffectType::fx_JuiceCup_002_red), 5);
    // The preset generates ColorType_Orenge alone; with it the pink removal pools are filled and
    // the red one stays empty.
    EXPECT_EQ(Waiting(EffectType::block_v2_remove_pink), 5);
    EXPECT_EQ(Waiting(EffectType::block_v3_remove_pink), 15);
    EXPECT_EQ(Waiting(EffectType::block_v2_remove_red), 0);
    EXPECT_EQ(Waiting(EffectType::score_bubble_01), 2);

    // Topping up never shrinks a pool, so without this the normal stage's objects would still be
    // waiting and the zero check on normal_clear_shine below would fail.
    pool->AllDeregisterObject();
    stage = &boss;
    manager->InitIngamePool();
    EXPECT_EQ(Waiting(EffectType::boss_eat_01), 3);
    EXPECT_EQ(Waiting(EffectType::boss_eat_02), 3);
    EXPECT_EQ(Waiting(EffectType::boss_fire), 1);
    EXPECT_EQ(Waiting(EffectType::normal_clear_shine), 0);
}

TEST_F(EffectManagerTest, EndCheckSortingAndTrace) {
    // Two renderers with their own orders; two animators, the first short.
    auto controller = std::make_shared<engine::anim::AnimatorController>("fx_lamp_change_001");
    controller->AddState(0, "play", false, 0.1f);
    auto longController = std::make_shared<engine::anim::AnimatorController>("long");
    longController->AddState(0, "play", false, 5.0f);
    EffectTemplates::Register(Key(EffectType::fx_lamp_change_001),
                              [&](const std::string& name, GameObject* parent) {
                                  // This maker captures both controllers by reference, so it may
                                  // run only while the test's locals exist; TearDown resets the
                                  // templates afterwards.
                                  GameObject* root = GameObject::Create(name, parent);
                                  GameObject* a = GameObject::Create("a", root);
                                  a->AddComponent<engine::anim::SpriteRenderer>()->sortingOrder = 5;
                                  a->AddComponent<engine::anim::Animator>()->SetController(controller);
                                  GameObject* b = GameObject::Create("b", root);
                                  b->AddComponent<engine::anim::SpriteRenderer>()->sortingOrder = 7;
                                  b->AddComponent<engine::anim::Animator>()->SetController(longController);
                                  return root;
                              });

    engine::Trace::CaptureForTests(true);
    // Discards what was captured before this point, so the list compared at the end holds only the
    // plays made below.
    engine::Trace::TakeCaptured();
    // An order of -1 leaves the renderers their own 5 and 7, while the layer name is applied to
    // both. SetSortLayer(0) later overwrites both orders, so 0 is a real value and not a request
    // to keep them.
    EffectControl* kept = manager->PlayPoolEffect(EffectType::fx_lamp_change_001, board, {}, "UiLayer", -1);
    std::vector<int> orders;
    for (const auto& r : kept->renderers()) {
        orders.push_back(r->sortingOrder);
        EXPECT_EQ(r->sortingLayerName, "UiLayer");
    }
    EXPECT_EQ(orders, (std::vector<int>{5, 7}));
    kept->SetSortLayer(0);
    for (const auto& r : kept->renderers())
        EXPECT_EQ(r->sortingOrder, 0);

    // The long animator holds the effect; once the first animator's object is inactive the look
    // stops there and the effect ends.
    world->RunFrames(10);
    EXPECT_EQ(Used(EffectType::fx_lamp_change_001), 1);
    EXPECT_TRUE(kept->IsAlive());
    // After 0.2 s the 0.1 s state is over and the 5 s one is not. The effect ending on the very
    // next step is therefore due to this deactivation, with the animator on b far from done.
    kept->gameObject()->Find("a")->SetActive(false);
    world->Step();
    EXPECT_EQ(Used(EffectType::fx_lamp_change_001), 0);

    // Played by name, with no parent and outside the pool, so its trace event must carry a false
    // pool flag.
    manager->PlayEffect(std::string("fx_star_in"), nullptr, {}, "", 0);
    std::vector<std::pair<std::string, bool>> plays;
    for (const auto& event : engine::Trace::TakeCaptured())
        if (event["ev"] == "fx") plays.emplace_back(event["name"], event["pool"]);
    // Capture is a static switch, so it is turned off again before other tests run.
    engine::Trace::CaptureForTests(false);
    EXPECT_EQ(plays, (std::vector<std::pair<std::string, bool>>{{"fx_lamp_change_001", true},
                                                                {"fx_star_in", false}}));
}

// With a parent, the given position is local to it. With nullptr the spine goes under the
// manager's object and the position is checked in world coordinates.
TEST_F(EffectManagerTest, VolatileSpineSitsUnderItsParentOrTheManager) {
    SpineVolatile* under =
        manager->StartVolatileSpine("popup_01", "idle", "", {3.0f, 4.0f, 0.0f}, board, 0.5f);
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->gameObject()->parent(), board);
    EXPECT_EQ(under->gameObject()->localPosition(), (Vector3{3.0f, 4.0f, 0.0f}));
    EXPECT_EQ(under->gameObject()->localScale(), Vector3::One());
    EXPECT_EQ(under->duration(), 0.5f);
    SpineVolatile* free =
        manager->StartVolatileSpine("popup_01", "idle", "", {7.0f, 0.0f, 0.0f}, nullptr, 0.0f, true);
    EXPECT_EQ(free->gameObject()->parent(), manager->gameObject());
    EXPECT_EQ(free->gameObject()->position(), (Vector3{7.0f, 0.0f, 0.0f}));
}

TEST(EffectTypeTest, NamesAreTheAssetNamesBothWays) {
    EXPECT_EQ(EffectTypeName(EffectType::None), "None");
    EXPECT_EQ(EffectTypeName(EffectType::score_bubble_01), "score_bubble_01");
    // The last type sits at kEffectTypeCount - 1, which lets the loop below reach the types by
    // casting plain numbers; the first value past the end has an empty name.
    EXPECT_EQ(static_cast<int>(EffectType::fx_Pumpkin_p), kEffectTypeCount - 1);
    EXPECT_EQ(EffectTypeName(static_cast<EffectType>(kEffectTypeCount)), "");
    for (int i = 0; i < kEffectTypeCount; ++i) {
        const auto type = static_cast<EffectType>(i);
        // The round trip also proves the names distinct: if two types shared one, it could map
        // back to only one of them and the check for the other would fail.
        EXPECT_EQ(EffectTypeFromName(EffectTypeName(type)), type);
    }
    EXPECT_EQ(EffectTypeFromName("score_bubble_1"), std::nullopt);
    EffectTypeEnumComparer comparer;
    // hammer_shot is pinned to the number 258, which the comparer's one-argument form also
    // returns, so a change that renumbers the enum fails here.
    EXPECT_TRUE(comparer(EffectType::hammer_shot, static_cast<EffectType>(258)));
    EXPECT_EQ(comparer(EffectType::hammer_shot), 258u);
}

}  // namespace
