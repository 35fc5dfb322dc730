/*
 * Runs tween components on game objects in a stepped world and compares values, finish calls and
 * the enabled flag at exact frames. The expected counts follow from a frame of 0.02 s, so 0.5 s is
 * 25 frames at normal speed. A tween that reaches its end disables itself and calls its finish
 * handlers. The component and its handlers stay, so a later play runs them again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TweenTestFixture.h"
#include "engine/scene/World.h"
#include "engine/ui/Tintable.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/Tweener.h"

using namespace engine;
using namespace engine::ui;

namespace {

using TweenComponentTest = TweenTest;

TEST_F(TweenComponentTest, LandsExactlyOnTheEndInTheFrameOfItsScaledTimeAndFinishesOnce) {
    for (const TimeScaleCase& c : kTimeScaleCases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " ignore " << c.ignoreTimeScale);
        GameObject* go = FreshMover(c);
        const Vector3 end = kMoveEnd;
        TweenPosition* tween = TweenPosition::Begin(go, 0.5f, end);
        tween->ignoreTimeScale = c.ignoreTimeScale;
        tween->method = TweenMethod::EaseInOut;
        int finished = 0;
        tween->AddOnFinished([&] { ++finished; });

        // Steps up to the frame before the expected one and checks each time that the end is not
        // reached early. The next step must land on it exactly, with no rounding left over.
        for (int i = 1; i < c.frames; ++i) {
            world->Step();
            ASSERT_NE(go->localPosition(), end) << "frame " << i;
        }
        world->Step();
        EXPECT_EQ(go->localPosition(), end);
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(tween->enabled());
        // Further frames must neither call the handler again nor move the object, as the tween is
        // disabled.
        world->RunFrames(10);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(go->localPosition(), end);
    }
}

TEST_F(TweenComponentTest, GroupPlaysForwardsFromTheStartAndBackwardsFromTheEnd) {
    object->AddComponent<AlphaStub>();
    GameObject* child = GameObject::Create("Child", object);
    // Two tweens of different length share group 1: the scale takes 15 frames and the alpha 10.
    // The child's tween is in group 2 and must stay untouched.
    auto* scale = object->AddComponent<TweenScale>();
    scale->from = Vector3{0.5f, 0.5f, 0.5f};
    scale->to = Vector3::One();
    scale->duration = 0.3f;
    scale->tweenGroup = 1;
    auto* alpha = object->AddComponent<TweenAlpha>();
    alpha->from = 0.0f;
    alpha->to = 1.0f;
    alpha->duration = 0.2f;
    alpha->tweenGroup = 1;
    auto* other = child->AddComponent<TweenPosition>();
    other->from = Vector3{};
    other->to = Vector3{0, 50, 0};
    other->tweenGroup = 2;
    // Switched off first, so that any of them found running later was started by the group call.
    for (Tweener* t :
         {static_cast<Tweener*>(scale), static_cast<Tweener*>(alpha), static_cast<Tweener*>(other)})
        t->SetEnabled(false);
    child->SetActive(false);  // inactive tweens belong to the group too
    auto* tint = object->GetComponent<AlphaStub>();

    // The result is the number of tweens started. The start values are written within the call, so
    // they can be read before any frame has run.
    EXPECT_EQ(PlayTweenGroup(object, 1, true), 2);
    EXPECT_EQ(object->localScale(), (Vector3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(tint->alpha(), 0.0f);
    EXPECT_EQ(FramesUntil([&] { return !scale->enabled(); }), 15);
    EXPECT_FALSE(alpha->enabled());
    EXPECT_EQ(object->localScale(), Vector3::One());
    EXPECT_EQ(tint->alpha(), 1.0f);
    EXPECT_FALSE(other->enabled());

    int scaleDone = 0;
    // Added after the forward run, so the count of one below comes from the backward run alone.
    scale->AddOnFinished([&] { ++scaleDone; });
    EXPECT_EQ(PlayTweenGroup(object, 1, false), 2);
    // Playing backwards starts from factor 1 and runs down to the from values.
    EXPECT_EQ(scale->tweenFactor(), 1.0f);
    EXPECT_EQ(FramesUntil([&] { return !scale->enabled(); }), 15);
    EXPECT_EQ(object->localScale(), (Vector3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(tint->alpha(), 0.0f);
    EXPECT_EQ(scaleDone, 1);
    EXPECT_EQ(PlayTweenGroup(object, 7, true), 0);
}

TEST_F(TweenComponentTest, DelayWaitsBeforeTheRunAndCountsAgainAfterAReset) {
    auto* tween = TweenPosition::Begin(object, 0.5f, {100, 0, 0});
    tween->delay = 0.1f;
    // The delay of 0.1 s takes 5 frames and moves nothing; the 0.5 s run then takes its full 25
    // frames.
    world->RunFrames(5);
    EXPECT_EQ(object->localPosition(), Vector3{}) << "still in the delay";
    EXPECT_EQ(FramesUntil([&] { return !tween->enabled(); }), 25);
    EXPECT_EQ(object->localPosition(), (Vector3{100, 0, 0}));

    tween->duration = 0.2f;  // a new length keeps the factor
    tween->PlayReverse();
    // Again 5 frames of delay, then 0.2 s back to the start in 10 frames.
    world->RunFrames(5);
    EXPECT_EQ(object->localPosition(), (Vector3{100, 0, 0})) << "a new play waits for the delay again";
    EXPECT_EQ(FramesUntil([&] { return !tween->enabled(); }), 10);
    EXPECT_EQ(object->localPosition(), Vector3{});
}

TEST_F(TweenComponentTest, PingPongAndLoopKeepGoingWithoutFinishing) {
    auto* tween = object->AddComponent<TweenPosition>();
    tween->from = Vector3{};
    tween->to = Vector3{10, 0, 0};
    tween->duration = 0.2f;  // 10 frames
    tween->style = TweenStyle::PingPong;
    int finished = 0;
    tween->AddOnFinished([&] { ++finished; });
    // Pairs of frame and expected x. One leg is 10 frames over 10 units, so frame 15 is halfway
    // back at 5 and frame 25 halfway through the next way out.
    const std::vector<std::pair<int, float>> pingPong = {
        {5, 5.0f}, {10, 10.0f}, {15, 5.0f}, {20, 0.0f}, {25, 5.0f}};
    int frame = 0;
    for (auto [at, x] : pingPong) {
        world->RunFrames(at - frame);
        frame = at;
        EXPECT_FLOAT_EQ(object->localPosition().x, x) << "frame " << at;
    }
    tween->style = TweenStyle::Loop;
    // The ping-pong stopped at half, so the factor is set back to zero first. After 13 frames the
    // loop has restarted once and is 3 frames in, giving x = 3.
    tween->SetTweenFactor(0.0f);
    tween->PlayForward();
    world->RunFrames(13);
    EXPECT_FLOAT_EQ(object->localPosition().x, 3.0f);
    EXPECT_TRUE(tween->enabled());
    EXPECT_EQ(finished, 0);
}

TEST_F(TweenComponentTest, FinishHandlersMayChangeTheListWhileTheyRun) {
    auto* tween = TweenScale::Begin(object, 0.1f, {2, 2, 2});
    std::vector<std::string> calls;
    uint64_t second = 0;
    // Reads the second handler's id when it runs, by which time the id has been assigned. Removing
    // that handler ahead of its turn keeps it from being called, and a handler added here waits
    // for the next finish.
    tween->AddOnFinished([&] {
        calls.push_back("first");
        tween->RemoveOnFinished(second);
        tween->AddOnFinished([&] { calls.push_back("added"); });
    });
    second = tween->AddOnFinished([&] { calls.push_back("second"); });
    tween->AddOnFinished([&] { calls.push_back("once"); }, true);
    world->RunFrames(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "once"}));

    calls.clear();
    // In this run the one-time handler is gone and the one added earlier is called. The first
    // handler adds another, which again has to wait.
    tween->ResetToBeginning();
    tween->PlayForward();
    world->RunFrames(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(TweenComponentTest, AFinishHandlerCanPlayTheTweenBackAndADestroyedObjectStopsIt) {
    auto* tween = TweenPosition::Begin(object, 0.1f, {5, 0, 0});
    int ends = 0;
    tween->AddOnFinished([&] {
        // Turns back at the first end and not at the second, so the tween goes out and back once:
        // 5 frames each way.
        if (++ends == 1) tween->PlayReverse();
    });
    EXPECT_EQ(FramesUntil([&] { return ends == 2; }), 10);
    EXPECT_EQ(object->localPosition(), Vector3{});

    tween->PlayForward();
    world->RunFrames(2);
    Destroy(object);
    world->RunFrames(10);  // the object and its tween are gone; nothing runs on freed memory
    EXPECT_EQ(ends, 2);
}

TEST_F(TweenComponentTest, BeginWithoutDurationLandsAtOnceAndACopyKeepsTheSettings) {
    auto* tween = TweenScale::Begin(object, 0.0f, {3, 3, 3});
    // With no duration the end value is written inside Begin, before a single frame runs.
    EXPECT_EQ(object->localScale(), (Vector3{3, 3, 3}));
    EXPECT_FALSE(tween->enabled());

    tween->duration = 0.4f;
    tween->tweenGroup = 1;
    tween->AddOnFinished([] {});
    GameObject* copy = Instantiate(*object);
    auto* cloned = copy->GetComponent<TweenScale>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->duration, 0.4f);
    EXPECT_EQ(cloned->tweenGroup, 1);
    EXPECT_EQ(cloned->to, (Vector3{3, 3, 3}));
    // The copy takes the settings but not the finish handlers, so its end does not call back into
    // code meant for the original.
    EXPECT_EQ(cloned->onFinishedCount(), 0u);
}

}  // namespace
