/*
 * Plays short-lived spine shows in a stepped world and checks in which frame each one ends. A show
 * borrows its skeleton object from the shared pool and ends when its animation completes or its
 * duration runs out; it then runs the end callback, hands the skeleton back and destroys its own
 * object. A pause holds the ending back. The pause query, the spine maker and the animation table
 * are global, so TearDown clears them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameObjectPool.h"
#include "engine/anim/AnimationTable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "fx/FxPool.h"
#include "fx/SpineVolatile.h"

using engine::GameObject;
using engine::Ref;
using engine::World;
using engine::anim::AnimationTable;

namespace {

// At 0.02 s a frame "boom" takes 25 frames, "a" 15 and "b" 35; the expected end frames are built
// from these.
constexpr const char* kTable = R"({
  "default": 1.0,
  "fx_boom": { "boom": 0.5, "a": 0.3, "b": 0.7 }
})";

class SpineVolatileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(AnimationTable::LoadJson(nlohmann::json::parse(kTable))); }
    // The pause query set by a test refers to that test's local variable, so it must not outlive
    // the test.
    void TearDown() override {
        SpineVolatile::SetPauseQuery({});
        FxPool::SetSpineMaker({});
        AnimationTable::Reset();
    }

    SpineVolatile* MakeVolatile(const std::string& spine, const std::string& animation) {
        auto* holder = GameObject::Create("volatile");
        auto* show = holder->AddComponent<SpineVolatile>();
        show->Create(spine, animation);
        // Registered without an animation name, so any completion on track 0 counts. The frame
        // number is stored rather than a flag, so tests can check both when the end came and how
        // often.
        show->AddEndAnimationCollback(0, [this] { ended.push_back(world.frameCount()); });
        return show;
    }

    World world;
    std::vector<int64_t> ended;  // frames in which the end callback ran
};

TEST_F(SpineVolatileTest, EndsAndGoesBackInTheFrameTheAnimationCompletes) {
    SpineVolatile* show = MakeVolatile("fx_boom", "boom");
    ASSERT_NE(show->skeletonAnimation(), nullptr);
    ASSERT_NE(show->meshRenderer(), nullptr);
    EXPECT_EQ(show->meshRenderer()->sortingOrder, SpineVolatile::kSortingOrder);
    int shadowReleases = 0;
    show->SetShadow([&] { ++shadowReleases; });
    // These references turn false when their object is destroyed, so they can be asked after the
    // show has ended; the raw show pointer cannot.
    const Ref<GameObject> own(show->gameObject());
    const Ref<GameObject> spine(show->skeletonAnimation()->gameObject());
    EXPECT_TRUE(spine->activeInHierarchy());
    EXPECT_EQ(spine->parent(), own.get());

    for (int i = 0; i < 24; ++i)
        world.Step();
    EXPECT_TRUE(ended.empty());
    world.Step();  // 25 frames of 0.02 s: the 0.5 s of "boom" have passed
    EXPECT_EQ(ended, std::vector<int64_t>{25});
    EXPECT_EQ(shadowReleases, 1);
    EXPECT_FALSE(own);  // destroyed at the end of that frame
    // The skeleton's object was a child of the one just destroyed, yet it lives on, switched off
    // and waiting in the pool.
    ASSERT_TRUE(spine);
    EXPECT_FALSE(spine->activeSelf());
    GameObjectPool* pool = GameObjectPool::GetInstance();
    EXPECT_EQ(pool->GetUserCount("fx_boom"), 0);
    EXPECT_EQ(pool->GetWaitingCount("fx_boom"), 1);

    // The next show reuses the pooled object and ends once more, on its own time.
    SpineVolatile* again = MakeVolatile("fx_boom", "boom");
    EXPECT_EQ(again->skeletonAnimation()->gameObject(), spine.get());
    // 25 frames for the second show and 15 more, in which a leftover callback of the first would
    // show up.
    for (int i = 0; i < 40; ++i)
        world.Step();
    EXPECT_EQ(ended, (std::vector<int64_t>{25, 50}));
    EXPECT_EQ(shadowReleases, 1);
}

TEST_F(SpineVolatileTest, HowTheShowEnds) {
    struct Case {
        const char* name;
        std::function<void(SpineVolatile&)> setUp;
        int64_t endFrame;  // 0: before the first frame
    };
    // The times add up over a queue: "a" then "b" is 0.3 + 0.7 = 1 s, or 50 frames. With "b" at
    // half speed it is 0.3 + 0.7 / 0.5 = 1.7 s, or 85 frames. A duration of 1.2 s passes two
    // completions of "boom" before it ends the show.
    const std::vector<Case> cases = {
        {"a duration above 0 ends on time, not at the completion",
         [](SpineVolatile& s) { s.SetDuration(0.3f); }, 15},
        {"a longer duration outlives several loops", [](SpineVolatile& s) { s.SetDuration(1.2f); }, 60},
        {"a negative duration ends at once", [](SpineVolatile& s) { s.SetDuration(-1.0f); }, 0},
        {"a duration of 0 keeps the completion", [](SpineVolatile& s) { s.SetDuration(0.0f); }, 25},
        {"only the named animation's completion ends it",
         [this](SpineVolatile& s) {
             s.PlayAni("a");
             s.AddAnimation(0, "b", false);
             s.AddEndAnimationCollback(
                 0, [this] { ended.push_back(world.frameCount()); }, "b");
         },
         50},
        {"a queued animation keeps its time scale",
         [this](SpineVolatile& s) {
             s.PlayAni("a");
             s.AddAnimation(0, "b", false, 0.5f);
             // MakeVolatile already registered a callback without a name on this track. The single
             // entry expected below means that it must not run as well, neither after "a" nor
             // after "b".
             s.AddEndAnimationCollback(
                 0, [this] { ended.push_back(world.frameCount()); }, "b");
         },
         85},
    };
    for (const Case& c : cases) {
        ended.clear();
        SpineVolatile* show = MakeVolatile("fx_boom", "boom");
        const int64_t start = world.frameCount();
        c.setUp(*show);
        // The loop is skipped when setUp itself ended the show, as a negative duration does. After
        // the end the show pointer is not used again.
        for (int i = 0; i < 100 && ended.empty(); ++i)
            world.Step();
        ASSERT_EQ(ended.size(), 1u) << c.name;
        EXPECT_EQ(ended[0] - start, c.endFrame) << c.name;
        // 60 frames are longer than two loops of "boom", so a second ending would be caught.
        for (int i = 0; i < 60; ++i)
            world.Step();
        EXPECT_EQ(ended.size(), 1u) << c.name;
        EXPECT_EQ(GameObjectPool::GetInstance()->GetUserCount("fx_boom"), 0) << c.name;
    }
}

TEST_F(SpineVolatileTest, AnEndDuringThePauseWaitsForItToBeOver) {
    bool paused = true;
    SpineVolatile::SetPauseQuery([&] { return paused; });
    // 0 leaves the end to the completion and 0.3 sets a time, so both ways of ending are held by
    // the pause.
    for (float duration : {0.0f, 0.3f}) {
        ended.clear();
        SpineVolatile* show = MakeVolatile("fx_boom", "boom");
        show->SetDuration(duration);
        paused = true;
        for (int i = 0; i < 60; ++i)
            world.Step();
        EXPECT_TRUE(ended.empty()) << duration;
        EXPECT_EQ(GameObjectPool::GetInstance()->GetUserCount("fx_boom"), 1) << duration;
        paused = false;
        const int64_t resumed = world.frameCount();
        for (int i = 0; i < 30 && ended.empty(); ++i)
            world.Step();
        ASSERT_EQ(ended.size(), 1u) << duration;
        // The held end comes in the first frame after the pause. For the completion case that is
        // frame 61 of the show, while "boom" completes at 50 and 75, so the end is remembered and
        // does not wait for another loop.
        EXPECT_EQ(ended[0], resumed + 1) << duration;
        EXPECT_EQ(GameObjectPool::GetInstance()->GetUserCount("fx_boom"), 0) << duration;
    }
}

TEST_F(SpineVolatileTest, AnObjectWithoutSkeletonPlaysNothingAndStillGoesBack) {
    // The maker returns a bare object, so Create finds no skeleton and the calls below have
    // nothing to act on.
    FxPool::SetSpineMaker(
        [](const std::string& asset, GameObject* parent) { return GameObject::Create(asset, parent); });
    SpineVolatile* show = MakeVolatile("plain", "boom");
    EXPECT_EQ(show->skeletonAnimation(), nullptr);
    show->SetSkin("red");
    show->PlayAni("boom");
    for (int i = 0; i < 100; ++i)
        world.Step();
    EXPECT_TRUE(ended.empty());
    // With no animation there is no completion to end the show; a negative duration still does,
    // callback and return to the pool included.
    show->SetDuration(-1.0f);
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_EQ(GameObjectPool::GetInstance()->GetWaitingCount("plain"), 1);
}

}  // namespace
