/*
 * Exercises GameObjectPool through its singleton: objects are registered under a text key, taken,
 * returned and deregistered, and the waiting and in-use counts are compared after each move. The
 * fixture's Maker supplies the objects and counts its own calls, so a test can tell stocked
 * objects from ones made on a take and can make a chosen call fail. Destruction shows up after
 * world.Step(), so the tests step the world before they look at references to destroyed objects.
 */
#include <gtest/gtest.h>

#include "core/GameObjectPool.h"
#include "engine/scene/World.h"

namespace {

using engine::GameObject;
using engine::World;

struct Piece : engine::Component {};

class PoolTest : public ::testing::Test {
protected:
    // Builds a maker that ignores the key it is handed and names the object itself, so a name
    // shows who set it. failOnCall counts from 1 across every maker of the test, since they share
    // calls; -1 never matches.
    GameObjectPool::Maker Maker(std::string name, int failOnCall = -1) {
        return [this, name, failOnCall](const std::string&) -> GameObject* {
            if (++calls == failOnCall) return nullptr;
            GameObject* o = GameObject::Create(name);
            o->SetActive(false);
            o->AddComponent<Piece>();
            return o;
        };
    }
    World world;
    GameObjectPool* pool = GameObjectPool::GetInstance();
    int calls = 0;
};

TEST_F(PoolTest, RegistrationNamesObjectsAndAnEmptyStackFallsBackToTheMaker) {
    ASSERT_TRUE(pool->RegisterObject("Bomb", Maker("made"), 5));
    EXPECT_EQ(pool->GetWaitingCount("Bomb"), 5);
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i)
        names.push_back(pool->GetObject("Bomb")->name());
    // The waiting objects form a stack: the last one registered, number 5, is taken first.
    EXPECT_EQ(names, (std::vector<std::string>{"Bomb_5", "Bomb_4", "Bomb_3", "Bomb_2", "Bomb_1"}));
    GameObject* sixth = pool->GetObject("Bomb");
    ASSERT_NE(sixth, nullptr);
    EXPECT_EQ(sixth->name(), "made") << "an object made on a take keeps its maker's name";
    EXPECT_EQ(pool->GetUserCount("Bomb"), 6);
    EXPECT_EQ(pool->GetUsedComponents<Piece>().size(), 6u);
}

TEST_F(PoolTest, TopUpMakesOnlyWhatIsMissingWithTheMakerOfThatCall) {
    ASSERT_TRUE(pool->RegisterObject("Bomb", Maker("first"), 2));
    ASSERT_TRUE(pool->RegisterObject("Bomb", Maker("second"), 3));
    EXPECT_EQ(pool->GetWaitingCount("Bomb"), 3);
    // Two calls for the first registration and one for the top-up to 3; the new object continues
    // the numbering as Bomb_3.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(pool->GetObject("Bomb")->name(), "Bomb_3");
    // The stored maker is still the first one.
    while (pool->GetWaitingCount("Bomb") > 0)
        pool->GetObject("Bomb");
    EXPECT_EQ(pool->GetObject("Bomb")->name(), "first");
}

TEST_F(PoolTest, FailingMakerAndEmptyRegistration) {
    // The first object is made and the second call gives null, so the whole registration is
    // undone, including the object already made.
    EXPECT_FALSE(pool->RegisterObject("Bad", Maker("x", 2), 4));
    EXPECT_EQ(pool->GetWaitingCount("Bad"), 0);
    EXPECT_EQ(pool->GetObject("Bad"), nullptr) << "the key stayed unregistered";
    EXPECT_TRUE(pool->GetPoolTypes().empty());

    // A size of 0 still stores the key and its maker, which is why the take below can make an
    // object.
    ASSERT_TRUE(pool->RegisterObject("Empty", Maker("lazy"), 0));
    EXPECT_EQ(pool->GetWaitingCount("Empty"), 0);
    GameObject* first = pool->GetObject("Empty");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "lazy");
}

TEST_F(PoolTest, DestroyedWaitingObjectsAreSkippedAndDropped) {
    ASSERT_TRUE(pool->RegisterObject("Gone", Maker("g"), 3));
    for (const auto& ref : *pool->GetWaitingPool("Gone"))
        engine::Destroy(ref.get());
    world.Step();
    // Three dead references are used up by this one take, which then gives null instead of turning
    // to the maker.
    EXPECT_EQ(pool->GetObject("Gone"), nullptr);
    EXPECT_EQ(pool->GetWaitingCount("Gone"), 0);

    ASSERT_TRUE(pool->RegisterObject("Mixed", Maker("m"), 3));
    // The back of the pool, Mixed_3, would be taken next; with it destroyed the take moves on to
    // Mixed_2.
    engine::Destroy(pool->GetWaitingPool("Mixed")->back().get());
    world.Step();
    GameObject* alive = pool->GetObject("Mixed");
    ASSERT_NE(alive, nullptr);
    EXPECT_EQ(alive->name(), "Mixed_2");
}

TEST_F(PoolTest, ReturnsAndUnregisteredKeys) {
    ASSERT_TRUE(pool->RegisterObject("Bomb", Maker("b"), 1));
    GameObject* taken = pool->GetObject("Bomb");
    taken->SetActive(true);
    EXPECT_TRUE(pool->ReturnObject("Bomb", taken));
    EXPECT_FALSE(taken->activeSelf());
    EXPECT_EQ(pool->GetUserCount("Bomb"), 0);
    EXPECT_EQ(pool->GetWaitingCount("Bomb"), 1);

    GameObject* stray = GameObject::Create("stray");
    EXPECT_FALSE(pool->ReturnObject("Nope", stray));
    EXPECT_FALSE(stray->activeSelf()) << "deactivated even for an unknown key";
    EXPECT_FALSE(pool->ReturnObject("Bomb", nullptr));
    EXPECT_EQ(pool->GetUserCount("Nope"), 0);
    EXPECT_EQ(pool->GetWaitingCount("Nope"), 0);
    EXPECT_EQ(pool->GetWaitingPool("Nope"), nullptr);
    EXPECT_EQ(pool->GetUsedList("Nope"), nullptr);
    EXPECT_FALSE(pool->DeregisterObject("Nope", true));
}

TEST_F(PoolTest, DeregisteringDestroysOrKeepsObjects) {
    ASSERT_TRUE(pool->RegisterObject("A", Maker("a"), 2));
    ASSERT_TRUE(pool->RegisterObject("B", Maker("b"), 2));
    engine::Ref<GameObject> inUse(pool->GetObject("A"));
    engine::Ref<GameObject> waitingB(pool->GetWaitingPool("B")->front());
    EXPECT_EQ(pool->GetPoolTypes(), (std::vector<std::string>{"A", "B"}));

    EXPECT_TRUE(pool->DeregisterObject("B", false));
    EXPECT_TRUE(pool->DeregisterObject("A", true));
    world.Step();
    // Destroying a pool reaches the objects in use too, not just the waiting ones.
    EXPECT_FALSE(inUse);
    EXPECT_TRUE(waitingB) << "kept when not asked to destroy";
    EXPECT_TRUE(pool->GetPoolTypes().empty());

    ASSERT_TRUE(pool->RegisterObject("C", Maker("c"), 2));
    engine::Ref<GameObject> c(pool->GetObject("C"));
    pool->AllDeregisterObject();
    world.Step();
    EXPECT_FALSE(c);
    EXPECT_EQ(pool->GetWaitingCount("C"), 0);
    EXPECT_EQ(pool->GetObject("C"), nullptr);
}

}  // namespace
