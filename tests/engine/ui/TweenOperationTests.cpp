/*
 * Tests tweens and sequences made through Tweens and steered by handles, checking values,
 * callbacks and kills at exact frames. The current world advances them, with 0.02 s a frame at
 * normal speed, so 0.1 s is 5 frames. A sequence takes other tweens onto its own timeline and runs
 * them from there. Tweens leave the active count when they complete or are killed, which several
 * tests use to show that nothing is left running.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TweenTestFixture.h"
#include "engine/scene/World.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Tintable.h"
#include "engine/ui/Tweens.h"

using namespace engine;
using namespace engine::ui;

namespace {

using TweenOperationTest = TweenTest;

TEST_F(TweenOperationTest, LandsExactlyOnTheEndInTheFrameOfItsScaledTimeAndCompletesOnce) {
    for (const TimeScaleCase& c : kTimeScaleCases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " ignore " << c.ignoreTimeScale);
        GameObject* go = FreshMover(c);
        const Vector3 end = kMoveEnd;
        int completed = 0;
        int64_t completedFrame = -1;
        TweenHandle move = Tweens::LocalMoveTo(go, end, 0.5f)
                               .SetEase(Ease::InOutCubic)
                               .SetUpdate(c.ignoreTimeScale)
                               .OnComplete([&] {
                                   ++completed;
                                   completedFrame = world->frameCount();
                               });
        float value = 0.0f;
        // Runs beside the move under the same time rule. Its last value must equal 0.7 exactly,
        // not a sum that is only close to it.
        TweenHandle number =
            Tweens::To(0.1f, 0.7f, 0.5f, [&](float v) { value = v; }).SetUpdate(c.ignoreTimeScale);

        // Read after both tweens are made and before any step, so the completion frame can be
        // checked as start plus the expected count.
        const int64_t start = world->frameCount();
        world->RunFrames(c.frames - 1);
        EXPECT_NE(go->localPosition(), end);
        EXPECT_TRUE(move.IsActive());
        world->Step();
        EXPECT_EQ(go->localPosition(), end);
        EXPECT_EQ(value, 0.7f);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(completedFrame, start + c.frames);
        EXPECT_FALSE(move.IsActive());
        EXPECT_TRUE(move.IsComplete());
        // Extra frames show that completion is reported once and that both tweens have left the
        // active list.
        world->RunFrames(5);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

TEST_F(TweenOperationTest, DelayedStartReadsTheStartValueWhenTheDelayEnds) {
    // The scale is 2 when the tween is made and 3 when its delay ends. The start is read at the
    // later moment: 12 of 25 frames from 3 to 4 give 3.48, where a start read at creation would
    // give 2.96.
    object->SetLocalScale({2, 2, 2});
    int done = 0;
    Tweens::ScaleTo(object, 4.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.1f).OnComplete([&] { ++done; });
    world->RunFrames(3);
    object->SetLocalScale({3, 3, 3});  // changed while the tween waits
    world->RunFrames(2 + 12);          // the delay ends at frame 5, then half of 25 frames... 12 of them
    EXPECT_FLOAT_EQ(object->localScale().x, 3.0f + 1.0f * 12.0f / 25.0f);
    // Brings the run to 24 of its 25 frames, so the single step after it must be the one that
    // completes.
    world->RunFrames(12);
    EXPECT_EQ(done, 0);
    world->Step();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(object->localScale(), (Vector3{4, 4, 4}));

    int called = 0;
    Tweens::DelayedCall(0.5f, [&] { ++called; });
    // A delayed call of 0.5 s follows the same count: silent through frame 24, called in frame 25.
    world->RunFrames(24);
    EXPECT_EQ(called, 0);
    world->Step();
    EXPECT_EQ(called, 1);
}

TEST_F(TweenOperationTest, LoopsReportEachStepAndYoyoEndsWhereItStarted) {
    struct Case {
        LoopType type;
        int loops;
        float endX;
    };
    const Case cases[] = {
        {LoopType::Yoyo, 2, 0.0f}, {LoopType::Restart, 3, 10.0f}, {LoopType::Incremental, 3, 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Each case measures from zero, so the position left by the case before is cleared.
        object->SetLocalPosition({});
        int steps = 0, completed = 0;
        Tweens::LocalMoveTo(object, {10, 0, 0}, 0.2f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completed; });
        // One loop is 10 frames, so this is halfway through the second. Yoyo is on its way back at
        // 5, Restart is at 5 again from zero, and Incremental has added half a loop to the first
        // 10, giving 15.
        world->RunFrames(15);
        EXPECT_FLOAT_EQ(object->localPosition().x,
                        c.type == LoopType::Yoyo ? 5.0f : (c.type == LoopType::Restart ? 5.0f : 15.0f));
        EXPECT_EQ(steps, 1);
        // The rest of the loops: 5 more frames for two loops, 15 for three.
        world->RunFrames(10 * c.loops - 15);
        EXPECT_EQ(object->localPosition().x, c.endX);
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completed, 1);
    }

    int steps = 0;
    TweenHandle endless =
        Tweens::LocalMoveTo(object, {0, 10, 0}, 0.1f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] {
            ++steps;
        });
    // With -1 the loops have no end: 50 frames at 5 a loop report 10 steps, and the tween stays
    // active until it is killed.
    world->RunFrames(50);
    EXPECT_EQ(steps, 10);
    EXPECT_TRUE(endless.IsActive());
    endless.Kill();
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenOperationTest, SequencePlacesAppendJoinInsertAndCallbacksOnItsTimeline) {
    std::vector<std::pair<std::string, int64_t>> events;
    // Makes a callback that records its name with the frame it ran in. The name is copied into it,
    // since the argument is gone by the time the callback runs.
    auto note = [&](std::string name) {
        return [&events, this, name] { events.push_back({name, world->frameCount()}); };
    };
    const int64_t start = world->frameCount();
    GameObject* other = GameObject::Create("Other");

    Sequence seq = Tweens::NewSequence();
    // Append places a tween at the current end and Join beside the last one appended, so "a" and
    // "b" begin together and "c" begins at 0.2 s. The interval moves the end to 0.5 s, but "d",
    // inserted at 0.3 s and lasting 0.5 s, stretches it to 0.8 s. The prepended part then shifts
    // everything by 0.04 s, or 2 frames.
    seq.Append(Tweens::LocalMoveTo(object, {10, 0, 0}, 0.2f).SetEase(Ease::Linear).OnComplete(note("a")))
        .Join(Tweens::ScaleTo(other, 2.0f, 0.1f).OnComplete(note("b")))
        .Append(Tweens::LocalMoveTo(object, {10, 20, 0}, 0.2f).SetEase(Ease::Linear).OnComplete(note("c")))
        .AppendCallback(note("after c"))
        .InsertCallback(0.15f, note("at 0.15"))
        .AppendInterval(0.1f)
        .Insert(0.3f, Tweens::To(0.0f, 1.0f, 0.5f, [](float) {}).OnComplete(note("d")))
        .Prepend(Tweens::DelayedCall(0.0f, note("prepended")).SetDelay(0.04f));
    seq.OnComplete(note("sequence"));

    world->RunFrames(7);
    // The second move starts from where the first ended, at 0.24 s after the prepended 0.04 s.
    world->RunFrames(17);
    EXPECT_EQ(object->localPosition(), (Vector3{10, 20, 0}));
    world->RunFrames(30);
    // The times with the shift, in frames: "b" ends at 0.14 s, frame 7; the callback at 0.19 s
    // falls between frames and runs in frame 10; "a" ends at 0.24 s, frame 12. The order matters
    // too: within one frame, "c" comes before the callback appended after it, and "d" before the
    // whole sequence.
    const std::vector<std::pair<std::string, int64_t>> expected = {
        {"prepended", start + 2}, {"b", start + 7},        {"at 0.15", start + 10}, {"a", start + 12},
        {"c", start + 22},        {"after c", start + 22}, {"d", start + 42},       {"sequence", start + 42},
    };
    EXPECT_EQ(events, expected);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// A scale pulse worked out from a carrying tween's time writes, frame by frame, exactly what the
// sequence of its two scale tweens writes, whatever the time scale does meanwhile (still frames,
// frames that step over a leg's end or the end).
TEST_F(TweenOperationTest, AScaleThroughRidingATweenWritesWhatItsTwoScaleSequenceWrites) {
    struct Case {
        float duration;
        float upShare;
        Vector3 start;
        std::vector<float> timeScales;  // one per frame, the last one kept
    };
    // In the second case the up leg lasts 0.184 s. Its sixth frame goes from 0.065 s to 0.211 s
    // and so jumps over the peak. The fourth case has an up leg of no length, and in the last a
    // single frame outlasts the whole pulse.
    const Case cases[] = {
        {0.7f, 0.3f, {1, 1, 1}, {1.0f}},
        {0.6137f, 0.3f, {0.8f, 0.9f, 1}, {1.0f, 1.25f, 0.0f, 0.0f, 1.0f, 7.3f, 1.0f}},
        {0.7791f, 0.5f, {1, 1, 1}, {2.5f, 0.3f, 11.0f, 1.0f}},
        {0.25f, 0.0f, {1, 1, 1}, {1.0f}},
        {0.05f, 0.3f, {2, 2, 1}, {40.0f}},
    };
    for (const Case& c : cases) {
        // Destroys the old world before the next is built; a plain assignment would have both
        // alive for a moment.
        world.reset();
        world = std::make_unique<World>();
        GameObject* bySequence = GameObject::Create("BySequence");
        GameObject* byRide = GameObject::Create("ByRide");
        bySequence->SetLocalScale(c.start);
        byRide->SetLocalScale(c.start);
        const Vector3 peak{1.2f, 1.2f, 1.0f}, end{1.0f, 1.0f, 1.0f};
        Sequence pulse = Tweens::NewSequence();
        pulse.Append(Tweens::ScaleTo(bySequence, peak, c.upShare * c.duration).SetEase(Ease::InOutSine));
        pulse.Append(
            Tweens::ScaleTo(bySequence, end, (1.0f - c.upShare) * c.duration).SetEase(Ease::InOutSine));
        pulse.SetTarget(bySequence);
        // The leg lengths use the same expressions as the sequence above, so both sides work from
        // identical floats and can be compared exactly.
        ScaleThrough ride(peak, end, c.upShare * c.duration, (1.0f - c.upShare) * c.duration,
                          Ease::InOutSine);
        // The carrying tween writes nothing itself. It supplies the played time, from which the
        // scale is worked out and applied to the second object.
        TweenHandle carrier = Tweens::To(0.0f, 1.0f, c.duration, [](float) {});
        carrier.OnUpdatePlayed([&](int64_t played) { ride.Apply(*byRide, played); });
        // The bound ends the loop even if the carrier does not finish, and the completion check
        // below then fails instead of the test hanging.
        for (int frame = 0; frame < 400 && carrier.IsActive(); ++frame) {
            // Set before the step so that it governs this frame. Past the end of the list, the
            // last entry goes on being used.
            world->SetTimeScale(c.timeScales[std::min<size_t>(frame, c.timeScales.size() - 1)]);
            world->Step();
            ASSERT_EQ(byRide->localScale(), bySequence->localScale())
                << "duration " << c.duration << ", frame " << frame;
        }
        EXPECT_TRUE(carrier.IsComplete()) << c.duration;
        EXPECT_EQ(byRide->localScale(), end) << c.duration;
    }
}

TEST_F(TweenOperationTest, RestartingSequenceRunsItsTweensAgainFromTheirStarts) {
    int a = 0, b = 0, steps = 0, done = 0;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::LocalMoveTo(object, {10, 0, 0}, 0.1f).SetEase(Ease::Linear).OnComplete([&] { ++a; }))
        .Append(Tweens::ScaleTo(object, 2.0f, 0.1f).OnComplete([&] { ++b; }))
        .SetLoops(2)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++done; });
    // One loop is 10 frames, so 3 are spent in the second and the first tween is at 0.06 of its
    // 0.1 s, x = 6. The scale's turn has not come yet, but it is already back at its start value.
    world->RunFrames(13);  // 0.06 s into the second loop
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(steps, 1);
    EXPECT_FLOAT_EQ(object->localPosition().x, 6.0f);
    EXPECT_EQ(object->localScale(), Vector3::One()) << "the scale went back to its start";
    world->RunFrames(7);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(object->localScale(), (Vector3{2, 2, 2}));
}

TEST_F(TweenOperationTest, KillingStopsWithoutCompletionUnlessAskedAndDestroyedTargetsStopSilently) {
    object->AddComponent<AlphaStub>();
    int completed = 0;
    TweenHandle fade = Tweens::FadeTo(object, 0.0f, 0.5f).OnComplete([&] { ++completed; });
    Tweens::LocalMoveTo(object, {5, 0, 0}, 0.5f).OnComplete([&] { ++completed; });
    world->RunFrames(10);
    // The fade is killed at this value and must keep it, neither jumping to the end nor going
    // back.
    const float midAlpha = object->GetComponent<AlphaStub>()->alpha();
    EXPECT_GT(midAlpha, 0.0f);
    EXPECT_TRUE(Tweens::IsTweening(object));
    fade.Kill();
    world->RunFrames(20);
    EXPECT_EQ(object->GetComponent<AlphaStub>()->alpha(), midAlpha);
    EXPECT_EQ(completed, 1);  // only the move

    Tweens::ScaleTo(object, 3.0f, 1.0f).OnComplete([&] { ++completed; });
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::LocalMoveTo(object, {0, 9, 0}, 1.0f));
    world->RunFrames(3);
    // Asked to complete, the kill moves both tweens to their ends: the free scale and the move
    // inside the sequence. The count of completions rises by one because that move has no handler.
    EXPECT_EQ(Tweens::Kill(object, true), 2);
    EXPECT_EQ(object->localScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(object->localPosition(), (Vector3{0, 9, 0}));
    EXPECT_EQ(completed, 2);
    EXPECT_FALSE(Tweens::IsTweening(object));
    EXPECT_TRUE(seq.IsActive()) << "only the tween inside belonged to the object";
    seq.Kill();

    int killed = 0;
    // Destroying the target must call the kill handler and not the completion handler, so one
    // count rises while the other stays at 2.
    Tweens::LocalMoveTo(object, {100, 0, 0}, 0.5f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    Sequence withTarget = Tweens::NewSequence();
    withTarget.Append(Tweens::ScaleTo(object, 1.0f, 0.5f)).AppendCallback([&] { ++completed; });
    // With the object as its target, this sequence stops together with it and its callback is not
    // run. The next sequence has no target and still reaches its callback.
    withTarget.SetTarget(object);
    int sequenceCalls = 0;
    Sequence without = Tweens::NewSequence();
    without.Append(Tweens::LocalMoveTo(object, {0, 0, 0}, 0.5f)).AppendCallback([&] { ++sequenceCalls; });
    world->RunFrames(5);
    Destroy(object);
    world->RunFrames(30);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(sequenceCalls, 1) << "a sequence without a target of its own runs on past its dead tween";
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// A kill by target finds the tweens given it at any time (by SetTarget after they were made, or
// placed in a sequence, however deep) and completes them in the order they were made, as a walk
// of every tween would; a target given by a callback during the kill counts for the tweens made
// after the one whose callback gave it, and tweens made during the kill are left running.
TEST_F(TweenOperationTest, KillByTargetFindsLateTargetsAndKeepsTheOrderTweensWereMadeIn) {
    std::vector<std::string> order;
    const auto note = [&order](std::string name) { return [&order, name] { order.push_back(name); }; };
    GameObject* other = GameObject::Create("Other");

    // Made before the move but given its target after it. The expected order shows that the time
    // of creation counts, not the time the target was set.
    TweenHandle late = Tweens::To(0.0f, 1.0f, 0.5f, [](float) {}).OnComplete(note("late"));
    Tweens::LocalMoveTo(object, {1, 0, 0}, 0.5f).OnComplete(note("move"));
    late.SetTarget(object);
    EXPECT_EQ(Tweens::Kill(object, true), 2);
    EXPECT_EQ(order, (std::vector<std::string>{"late", "move"}));

    Sequence outer = Tweens::NewSequence();
    Sequence inner = Tweens::NewSequence();
    Tweens::LocalMoveTo(other, {1, 0, 0}, 0.5f);
    inner.Append(Tweens::ScaleTo(object, 2.0f, 0.5f));
    outer.Append(inner);
    // The count is one because neither sequence has the object as its own target, and both stay
    // out of the kill.
    EXPECT_EQ(Tweens::Kill(object), 1) << "the scale two sequences deep";
    EXPECT_TRUE(outer.IsActive());
    EXPECT_TRUE(Tweens::IsTweening(other));
    // Clears the remaining sequences and the other object's move, so the cases below start with no
    // tweens running.
    Tweens::KillAll();

    struct Case {
        const char* name;
        bool givenOneMadeLater;  // else a tween made before the one whose callback gives it
        int killed;
    };
    // The kill goes through the tweens in creation order. A tween made after "first" is still
    // ahead when its callback sets the target, so it is completed as well, giving 2. One made
    // before has already been passed, giving 1.
    for (const Case& c : {Case{"later", true, 2}, Case{"earlier", false, 1}}) {
        SCOPED_TRACE(c.name);
        order.clear();
        TweenHandle before = Tweens::To(0.0f, 1.0f, 0.5f, [](float) {}).OnComplete(note("given"));
        TweenHandle first = Tweens::To(0.0f, 1.0f, 0.5f, [](float) {});
        TweenHandle after = Tweens::To(0.0f, 1.0f, 0.5f, [](float) {}).OnComplete(note("given"));
        // A reference to the chosen handle, so that the callback sets the target on that very
        // tween.
        TweenHandle& given = c.givenOneMadeLater ? after : before;
        first.SetTarget(object).OnComplete([&] {
            order.push_back("first");
            given.SetTarget(object);
            // Has the object as target from the start, yet its name must not appear in the order
            // list, since the kill leaves out tweens made while it runs.
            Tweens::LocalMoveTo(object, {2, 0, 0}, 0.5f).OnComplete(note("made during the kill"));
        });
        EXPECT_EQ(Tweens::Kill(object, true), c.killed);
        EXPECT_EQ(order, c.givenOneMadeLater ? (std::vector<std::string>{"first", "given"})
                                             : (std::vector<std::string>{"first"}));
        EXPECT_EQ(given.IsActive(), !c.givenOneMadeLater);
        EXPECT_TRUE(Tweens::IsTweening(object)) << "the move made during the kill runs on";
        Tweens::KillAll();
    }
}

TEST_F(TweenOperationTest, PathsPassThroughTheirPointsAtEvenSpeedAndEndExactly) {
    object->SetPosition({0, 0, 0});
    Tweens::MovePath(object, {{30, 0, 0}, {30, 10, 0}}, 0.4f).SetEase(Ease::Linear);  // length 40, 20 frames
    // Frame 15 of 20 is three quarters of the length, 30 of 40, which is exactly the corner. Equal
    // time per segment would already be halfway up the second one.
    world->RunFrames(15);
    EXPECT_NEAR(object->position().x, 30.0f, 1e-4f);
    EXPECT_NEAR(object->position().y, 0.0f, 1e-4f);
    world->RunFrames(5);
    EXPECT_EQ(object->position(), (Vector3{30, 10, 0}));

    // Both curved kinds must end on the last point given, compared exactly after 15 frames.
    for (PathType type : {PathType::CatmullRom, PathType::CubicBezier}) {
        object->SetPosition({0, 0, 0});
        Tweens::MovePath(object, {{0, 50, 0}, {50, 50, 0}, {50.5f, 0.25f, 0}}, 0.3f, type)
            .SetEase(Ease::InCirc);
        world->RunFrames(15);
        EXPECT_EQ(object->position(), (Vector3{50.5f, 0.25f, 0})) << static_cast<int>(type);
    }
}

TEST_F(TweenOperationTest, RotationTakesTheShortWayAndPunchEndsWhereItStarted) {
    // From 350 to 10 the short way is 20 degrees through zero. Two of ten frames give 354, where
    // the long way down would already be at 282.
    object->SetLocalEulerZ(350.0f);
    Tweens::RotateTo(object, {0, 0, 10}, 0.2f).SetEase(Ease::Linear);
    world->RunFrames(2);
    EXPECT_NEAR(object->localEulerAngles().z, 354.0f, 1e-3f);
    world->RunFrames(8);
    EXPECT_NEAR(object->localEulerAngles().z, 10.0f, 1e-3f);

    object->SetLocalScale({1, 1, 1});
    Tweens::PunchScale(object, {0.3f, 0.3f, 0}, 0.4f, 6);
    // Three of the punch's 20 frames are enough to see the scale away from its start; the other 17
    // must bring it back exactly.
    world->RunFrames(3);
    EXPECT_NE(object->localScale(), Vector3::One());
    world->RunFrames(17);
    EXPECT_EQ(object->localScale(), Vector3::One());
    // The object has not been moved in this test, so the shake has to end at exactly zero.
    Tweens::ShakePosition(object, {5, 5, 0}, 0.2f);
    world->RunFrames(10);
    EXPECT_EQ(object->localPosition(), Vector3{});
}

TEST_F(TweenOperationTest, EachWorldRunsItsOwnTweensAndADestroyedWorldLeavesNothingBehind) {
    int completed = 0;
    Tweens::LocalMoveTo(object, {1, 0, 0}, 0.5f).OnComplete([&] { ++completed; });
    world->RunFrames(5);
    // Takes the object and its unfinished tween with it, without a completion call. The old object
    // pointer must not be used after this, which is why the test goes on with a new object.
    world.reset();  // with the tween mid-way
    EXPECT_EQ(completed, 0);

    world = std::make_unique<World>();
    // The calls name no world, so this count belongs to the one just built.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    GameObject* fresh = GameObject::Create("Fresh");
    Tweens::LocalMoveTo(fresh, {2, 0, 0}, 0.1f).OnComplete([&] { ++completed; });
    world->RunFrames(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(fresh->localPosition(), (Vector3{2, 0, 0}));
}

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndFollowsTheCommonFormulas) {
    // Relies on the curves being numbered without gaps from zero with InOutElastic as the last;
    // one declared after it would not be reached. Inputs below 0 and above 1 must be held to the
    // end values.
    for (int i = 0; i <= static_cast<int>(Ease::InOutElastic); ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << i;
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << i;
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f) << i;
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f) << i;
    }
    struct Case {
        Ease ease;
        float t;
        float value;
    };
    // Worked values include InCirc at 0.6, 1 - sqrt(1 - 0.36) = 0.2, and InOutQuart at 0.25, 8 *
    // 0.25^4 = 0.03125. The In and Out forms mirror each other: OutBounce at 0.5 is 0.765625 and
    // InBounce is 1 minus that. The Back curves leave the range from 0 to 1 on the way.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f}, {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutSine, 0.5f, 0.70710677f},
        {Ease::InCirc, 0.6f, 0.2f},        {Ease::InOutQuart, 0.25f, 0.03125f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.value, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;

    const EaseCurve s = EaseCurve::EaseInOut();
    EXPECT_EQ(s.Evaluate(0.0f), 0.0f);
    EXPECT_EQ(s.Evaluate(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(s.Evaluate(0.5f), 0.5f);
    // Below the straight line at a quarter of the time, which tells the slow start of this curve
    // from a linear one; the ends and the middle alone would not.
    EXPECT_LT(s.Evaluate(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(EaseCurve::Linear().Evaluate(0.3f), 0.3f);
}

}  // namespace
