/*
 * Plays skeleton animations, animator states and particle effects in a small world, checks
 * renderer settings too, and compares the results with exact frame numbers. The fixture loads one
 * JSON table of durations, events, bones and skins before each test and resets it afterwards. A
 * test builds its objects, steps the world, then looks at frame counts or logged callbacks. The
 * numbers rest on a step of 0.02 s at normal time scale, so 0.5 s is 25 frames; changing the step
 * or a table value moves them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationTable.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/World.h"

using namespace engine;
using namespace engine::anim;

namespace {

// A duration is looked up by animation, then the asset's default, then the top-level default:
// hero/attack gives 0.5, hero/unlisted 0.3, villain/attack 0.8. The attack events are listed out
// of time order, yet hit (0.1) is expected before end (0.5).
const char* kTable = R"({
  "default": 0.8,
  "hero": {
    "default": 0.3,
    "attack": { "duration": 0.5, "events": [ { "name": "end", "time": 0.5 }, { "name": "hit", "time": 0.1, "int": 7 } ] },
    "idle": 0.4,
    "bones": { "fx_01": [10, 20] },
    "skins": [ "red" ]
  },
  "Popup": { "start": 0.3, "end": { "duration": 0.2, "events": [ { "name": "OnFinished", "time": 0.1 } ] } },
  "fx_burst": { "Sparks": 0.6 }
})";

// The table is reached through static calls, while the world belongs to the fixture. Members are
// destroyed after TearDown, so the world still exists when the table is reset.
class AnimTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(AnimationTable::LoadJson(nlohmann::json::parse(kTable))); }
    void TearDown() override { AnimationTable::Reset(); }

    SkeletonAnimation* MakeSkeleton(const std::string& asset) {
        auto* object = GameObject::Create("skeleton");
        auto* skeleton = object->AddComponent<SkeletonAnimation>(asset);
        return skeleton;
    }
    // Steps frames until the predicate holds; the frame it first held, or -1 within the limit.
    template <class F>
    int64_t FrameWhen(F&& held, int limit = 200) {
        // Stepping comes before the check, so a condition that already holds is reported one frame
        // later. The result is the absolute frame count; for elapsed frames the caller subtracts
        // its own start.
        for (int i = 0; i < limit; ++i) {
            world.Step();
            if (held()) return world.frameCount();
        }
        return -1;
    }

    World world;
};

TEST_F(AnimTest, CompletionFiresInTheFrameTheTableDurationPasses) {
    struct Case {
        const char* asset;
        const char* animation;
        float stateScale;
        float entryScale;
        int64_t frame;
    };
    // Each frame adds 0.02 s times both scales. At state scale 2 that is 0.04 s: 12 frames give
    // 0.48 s, short of 0.5, so the 13th completes. At entry scale 0.5 it is 0.01 s, hence 50
    // frames.
    const Case cases[] = {
        {"hero", "attack", 1.0f, 1.0f, 25},     // listed: 0.5 s
        {"hero", "unlisted", 1.0f, 1.0f, 15},   // the asset's default: 0.3 s
        {"villain", "attack", 1.0f, 1.0f, 40},  // the table's default: 0.8 s
        {"hero", "attack", 2.0f, 1.0f, 13},     // twice as fast: 0.52 s of animation in 13 frames
        {"hero", "attack", 1.0f, 0.5f, 50},     // the entry's own scale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.asset) + "/" + c.animation);
        SkeletonAnimation* skeleton = MakeSkeleton(c.asset);
        skeleton->timeScale = c.stateScale;
        int64_t completedAt = -1;
        int completions = 0;
        auto entry = skeleton->state().SetAnimation(0, c.animation, false);
        entry->timeScale = c.entryScale;
        // The listener holds this iteration's locals by reference, so the skeleton is destroyed
        // before the next case begins.
        entry->Complete.Add([&](TrackEntry&) {
            completedAt = world.frameCount();
            ++completions;
        });
        // The frame count runs on across cases, so each is measured from its own start. Ten extra
        // frames give a finished entry the chance to complete again.
        const int64_t start = world.frameCount();
        world.RunFrames(static_cast<int>(c.frame + 10));
        EXPECT_EQ(completedAt - start, c.frame);
        EXPECT_EQ(completions, 1);  // a finished entry stays at its end and completes once
        Destroy(skeleton->gameObject());
        world.Step();
    }
}

TEST_F(AnimTest, TimeScaleZeroHoldsAndTheWorldTimeScaleCounts) {
    SkeletonAnimation* skeleton = MakeSkeleton("hero");
    auto entry = skeleton->state().SetAnimation(0, "attack", false);
    skeleton->timeScale = 0.0f;
    // 100 frames are 2 s, four times the length of attack, so only a stopped clock leaves it
    // incomplete.
    world.RunFrames(100);
    EXPECT_FALSE(entry->isComplete());
    skeleton->timeScale = 1.0f;
    world.SetTimeScale(0.5f);
    const int64_t start = world.frameCount();
    EXPECT_EQ(FrameWhen([&] { return entry->isComplete(); }) - start, 50);
}

TEST_F(AnimTest, QueuedAnimationsTakeOverOnTime) {
    SkeletonAnimation* skeleton = MakeSkeleton("hero");
    AnimationState& state = skeleton->state();
    std::vector<std::string> log;
    // Listeners on the state hear the entries of both tracks, so the log mixes tracks in the order
    // the callbacks run.
    state.Start.Add([&](TrackEntry& e) {
        log.push_back("start " + e.animationName() + "@" + std::to_string(world.frameCount()));
    });
    state.End.Add([&](TrackEntry& e) {
        log.push_back("end " + e.animationName() + "@" + std::to_string(world.frameCount()));
    });
    state.Complete.Add([&](TrackEntry& e) {
        log.push_back("complete " + e.animationName() + "@" + std::to_string(world.frameCount()));
    });

    state.SetAnimation(0, "attack", false);                 // 0.5 s
    auto idle = state.AddAnimation(0, "idle", true, 0.0f);  // after attack, looping 0.4 s
    // Idle takes 20 frames a cycle from frame 25, so cycles end at 45 and 65. At the handover
    // complete, end and start come in that order within one frame.
    world.RunFrames(66);
    EXPECT_EQ(log, (std::vector<std::string>{"start attack@1", "complete attack@25", "end attack@25",
                                             "start idle@25", "complete idle@45", "complete idle@65"}));
    EXPECT_EQ(state.GetCurrent(0), idle);

    // A positive delay counts from the previous entry's start; a looping entry hands over at the
    // end of the cycle it is in.
    log.clear();
    state.SetAnimation(1, "attack", false);
    // The count starts at frame 66 and 0.2 s is 10 frames, so idle cuts in at 76, before attack
    // could complete at 91.
    state.AddAnimation(1, "idle", false, 0.2f);
    world.RunFrames(10);
    EXPECT_EQ(log.back(), "start idle@76");
    log.clear();
    world.RunFrames(5);  // idle on track 0 is 0.3 s into its third cycle
    // The new attack waits for the cycle ending at 85. The completion at 96 belongs to track 1,
    // where idle began at 76 and lasts 20 frames.
    state.AddAnimation(0, "attack", false, 0.0f);
    world.RunFrames(15);
    EXPECT_EQ(log, (std::vector<std::string>{"complete idle@85", "end idle@85", "start attack@85",
                                             "complete idle@96"}));
}

TEST_F(AnimTest, EventsFireInTheFrameTheirTimePassesEachCycle) {
    SkeletonAnimation* skeleton = MakeSkeleton("hero");
    std::vector<std::string> fired;
    skeleton->state().EventFired.Add([&](TrackEntry&, const AnimationEventData& e) {
        fired.push_back(e.name + "@" + std::to_string(world.frameCount()) + "/" + std::to_string(e.intValue));
    });
    // Hit is due 5 frames into each 25-frame cycle and end on its last frame. The event with no
    // int in the table arrives with 0.
    skeleton->state().SetAnimation(0, "attack", true);
    world.RunFrames(55);
    EXPECT_EQ(fired, (std::vector<std::string>{"hit@5/7", "end@25/0", "hit@30/7", "end@50/0", "hit@55/7"}));

    // A listener may replace the animation from inside a callback.
    fired.clear();
    const int64_t start = world.frameCount();
    auto entry = skeleton->state().SetAnimation(0, "attack", false);
    // Replacing the entry in its own Complete must not swallow the end event due in the same
    // frame. Idle has no events, so the count stays at two.
    entry->Complete.Add([&](TrackEntry&) { skeleton->state().SetAnimation(0, "idle", false); });
    world.RunFrames(30);
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired.back(), "end@" + std::to_string(start + 25) + "/0");
    ASSERT_NE(skeleton->state().GetCurrent(0), nullptr);
    EXPECT_EQ(skeleton->state().GetCurrent(0)->animationName(), "idle");
    EXPECT_TRUE(entry->hasEnded());

    // An animation replaced before an event's time never fires it.
    fired.clear();
    skeleton->state().SetAnimation(0, "attack", false);
    // Two frames are 0.04 s, short of hit at 0.1 s. The 30 frames that follow pass both event
    // times, so a leftover event would show.
    world.RunFrames(2);
    skeleton->state().SetAnimation(0, "idle", false);
    world.RunFrames(30);
    EXPECT_TRUE(fired.empty());
}

TEST_F(AnimTest, SkeletonBonesAndSkinsComeFromTheTable) {
    SkeletonAnimation* skeleton = MakeSkeleton("hero");
    skeleton->gameObject()->SetLocalPosition({100.0f, 0.0f, 0.0f});
    skeleton->gameObject()->SetLocalScale({2.0f, 2.0f, 1.0f});
    Bone* bone = skeleton->skeleton().FindBone("fx_01");
    ASSERT_NE(bone, nullptr);
    // The bone's table position is scaled and then offset by the object: 10 * 2 + 100 = 120 and 20
    // * 2 + 0 = 40.
    EXPECT_EQ(bone->GetWorldPosition(*skeleton->gameObject()), (Vector3{120.0f, 40.0f, 0.0f}));
    EXPECT_EQ(skeleton->skeleton().FindBone("missing"), nullptr);
    EXPECT_EQ(skeleton->skeleton().skinName(), "red");
    EXPECT_FALSE(skeleton->skeleton().SetSkin(""));
    EXPECT_EQ(skeleton->skeleton().skinName(), "red");
    // The test adds neither component; both come with SkeletonAnimation.
    EXPECT_NE(skeleton->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_NE(skeleton->GetComponent<MeshFilter>(), nullptr);
}

// Builds a separate controller on each call. Start and end are given no length here and take 0.3 s
// and 0.2 s from the table under Popup. Both are entered by trigger, while start goes back to idle
// once its exit time is reached.
std::shared_ptr<AnimatorController> PopupController() {
    auto controller = std::make_shared<AnimatorController>("Popup");
    controller->AddState(0, "idle", true, 1.0f);
    controller->AddState(0, "start");
    controller->AddState(0, "end");
    controller->AddTransition(0, "", "start", "start");
    controller->AddTransition(0, "", "end", "end").duration = 0.1f;
    controller->AddTransition(0, "start", "idle").exitTime = 1.0f;
    return controller;
}

TEST_F(AnimTest, AnimatorTriggersStatesAndNormalisedTime) {
    auto* animator = GameObject::Create("popup")->AddComponent<Animator>();
    animator->SetController(PopupController());
    world.Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));

    animator->SetTrigger("start");
    world.Step();  // taken in this frame's animation step
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("start"));
    EXPECT_FALSE(animator->IsTriggerSet("start"));
    // The frame that entered start left it at time 0, so these 6 frames give 0.12 / 0.3 = 0.4.
    world.RunFrames(6);  // 0.12 s of 0.3 s
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-4f);
    world.RunFrames(9);  // 0.3 s: the exit time is reached, back to idle
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));

    // A transition with a duration holds the old state while it runs; events fire by name.
    std::vector<std::string> events;
    animator->animationEvent.Add([&](const std::string& name) { events.push_back(name); });
    animator->SetTrigger("end");
    world.Step();
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("end"));
    // Five frames cover the 0.1 s transition. Time in it counts for the new state too: with the
    // next 10 frames, end reaches 0.3 / 0.2 = 1.5.
    world.RunFrames(5);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("end"));
    world.RunFrames(10);
    EXPECT_EQ(events, (std::vector<std::string>{"OnFinished"}));
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime,
              1.0f);  // a finished state stays past 1

    // Play jumps to a state at a normalized time; the override table changes a slot's length.
    EXPECT_TRUE(animator->Play("start", 0, 0.5f));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    EXPECT_FALSE(animator->Play("missing"));
    auto overrides = std::make_shared<AnimatorOverrideController>(PopupController());
    overrides->SetClip("start", std::make_shared<AnimationClip>(AnimationClip{"long_start", 2.0f, false}));
    animator->SetOverrideController(overrides);
    EXPECT_EQ(animator->controllerName(), "Popup");
    ASSERT_TRUE(animator->Play("start", 0, 0.25f));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 2.0f);
    // Removing the clip while start is current brings back the table's 0.3 s without another Play,
    // so the length is not fixed when the state is entered.
    overrides->SetClip("start", nullptr);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 0.3f);
}

TEST_F(AnimTest, ParticleSystemsLiveForTheirDurationAndLifetime) {
    auto* root = GameObject::Create("fx_burst");
    auto* parent = root->AddComponent<ParticleSystem>();
    parent->duration = 1.0f;
    parent->startLifetime = 0.5f;
    world.Step();
    ASSERT_TRUE(parent->IsAlive());
    // The effect began at frame 0, so no start is subtracted: 1.5 s is 75 frames.
    EXPECT_EQ(FrameWhen([&] { return !parent->IsAlive(); }), 75);  // 1 s of emission + 0.5 s lifetime

    // A child keeps the effect alive; its duration comes from the table by object name.
    auto* child = GameObject::Create("Sparks", root)->AddComponent<ParticleSystem>();
    child->ApplyTable("fx_burst");
    EXPECT_FLOAT_EQ(child->duration, 0.6f);
    // With no lifetime the child is finished when its 0.6 s of emission ends, 30 frames after the
    // start.
    child->startLifetime = 0.0f;
    parent->Play();
    const int64_t start = world.frameCount();
    world.RunFrames(10);
    parent->Stop(false);  // only the parent: its particles run out 0.5 s later
    EXPECT_EQ(FrameWhen([&] { return !child->IsAlive(false); }) - start, 30);
    EXPECT_TRUE(parent->IsAlive(true));
    // The parent stopped at frame 10 and its particles last 25 more, to 35. That is later than the
    // child's 30, so the whole effect ends with the parent.
    EXPECT_EQ(FrameWhen([&] { return !parent->IsAlive(true); }) - start, 35);

    // Looping never ends by itself; stop and clear ends it at once; enabling replays.
    parent->loop = true;
    parent->Play();
    world.RunFrames(200);
    EXPECT_TRUE(parent->IsAlive(false));
    parent->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(parent->IsAlive());
    root->SetActive(false);
    // Reactivating the object restarts the cleared effect with no call to Play.
    root->SetActive(true);
    EXPECT_TRUE(parent->IsAlive());
}

TEST_F(AnimTest, RendererMaterialCopiesAreTheirOwn) {
    auto shared = std::make_shared<Material>("glow");
    auto* a = GameObject::Create("a")->AddComponent<SpriteRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<SpriteRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // material() gives this renderer its own copy, so neither the shared material nor b sees the
    // change.
    a->material()->renderQueue = 3100;
    EXPECT_EQ(shared->renderQueue, -1);
    EXPECT_EQ(b->sharedMaterial()->renderQueue, -1);
    EXPECT_EQ(a->sortingLayerName, "Default");
    a->sortingLayerName = "UiLayer";
    a->sortingOrder = 62;
    GameObject* copy = Instantiate(*a->gameObject());
    auto* c = copy->GetComponent<SpriteRenderer>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->sortingLayerName, "UiLayer");
    EXPECT_EQ(c->sortingOrder, 62);
    // The clone took over the sorting values, but its material is separate: setting 5 here leaves
    // the original at 3100.
    c->material()->renderQueue = 5;
    EXPECT_EQ(a->material()->renderQueue, 3100);
}

}  // namespace
