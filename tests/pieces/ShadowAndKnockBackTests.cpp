/*
 * Checks two kinds of motion laid over a piece: the shadow of a hopping or flying piece, and the
 * knock-back that pushes a piece off its cell and pulls it home. Shadows come from pools keyed by
 * candy kind and are moved by their own routine, by a caller's steps or by a direct hop value. The
 * knock-back runs in a ShortMoveCandy component on the piece, which later pushes reuse. The tests
 * advance the world a frame at a time and count frames of 0.02 s, so a change of step size changes
 * the expected counts.
 */
#include <gtest/gtest.h>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/GameObjectPool.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "pieces/Candy.h"
#include "pieces/ShadowCandy.h"
#include "pieces/ShortMoveCandy.h"
#include "tests/board/LiveBoardTestSupport.h"

namespace {

using engine::Vector3;

class ShadowTest : public ::testing::Test {
protected:
    // Declared ahead of parent because members are initialised in declaration order: the world
    // exists by the time Create builds the object.
    engine::World world{engine::WorldOptions{true, 0.02f, 7}};
    engine::GameObject* parent = engine::GameObject::Create("Flying");
};

TEST_F(ShadowTest, AHopValueBeyondTheHeightStopsAtTheHeight) {
    ShadowCandy* shadow =
        ShadowCandy::CreateShadowButterfly(parent, CandyType::CandyType_Butterfly, 0.3f, 50.0f);
    ASSERT_NE(shadow, nullptr);
    // The height given at creation is 50, so a hop value of 80 is held at 50. Without the limit y
    // would go to -80. The offset is negative because the shadow drops away from the piece as the
    // piece rises.
    shadow->UpdateButterFlyPos(80.0f);
    const Vector3 at = shadow->gameObject()->localPosition();
    EXPECT_FLOAT_EQ(at.x, 40.0f);
    EXPECT_FLOAT_EQ(at.y, -50.0f);
    const Vector3 scale = shadow->gameObject()->localScale();
    EXPECT_FLOAT_EQ(scale.x, 190.0f);
    EXPECT_FLOAT_EQ(scale.y, 190.0f);
}

TEST_F(ShadowTest, PoolKeysFollowTheKindAndReleaseReturnsToTheSamePool) {
    struct Case {
        CandyType kind;
        const char* key;
    };
    // Butterfly and beach volleyball share one pool, so a shadow released by one kind may serve
    // the other. The plain colour kind has a pool of its own.
    for (const Case& c :
         {Case{CandyType::CandyType_RescueCandy, "ShadowBread"},
          Case{CandyType::CandyType_Cat, "ShadowSlush"}, Case{CandyType::CandyType_Butterfly, "ShadowNormal"},
          Case{CandyType::CandyType_BeachVolleyball, "ShadowNormal"},
          Case{CandyType::CandyType_Popcorn, "ShadowPopcorn"},
          Case{CandyType::CandyType_Color, "ShadowCandy"}})
        EXPECT_EQ(ShadowCandy::PoolKeyOf(c.kind), c.key);

    GameObjectPool* pool = GameObjectPool::GetInstance();
    ShadowCandy* butterfly =
        ShadowCandy::CreateShadowButterfly(parent, CandyType::CandyType_Butterfly, 0.3f, 50.0f);
    ASSERT_NE(butterfly, nullptr);
    EXPECT_EQ(butterfly->GetFileName(), "ShadowNormal");
    EXPECT_EQ(pool->GetUserCount("ShadowNormal"), 1);
    butterfly->Release();
    EXPECT_EQ(pool->GetUserCount("ShadowNormal"), 0);
    EXPECT_EQ(pool->GetWaitingCount("ShadowNormal"), 1);
    EXPECT_EQ(pool->GetWaitingCount("ShadowCandy"), 0) << "never into the plain shadows' pool";
    // Were the object pooled twice, two later requests could receive the same shadow and move it
    // against each other.
    butterfly->Release();
    EXPECT_EQ(pool->GetWaitingCount("ShadowNormal"), 1) << "a second release is ignored";
    // CreateShadow is used here on purpose, although the shadow was made by CreateShadowButterfly:
    // the pool is chosen by the kind, not by the function that asks.
    EXPECT_EQ(ShadowCandy::CreateShadow(parent, CandyType::CandyType_Butterfly, 0.3f, 50.0f), butterfly)
        << "the released shadow is handed out again";
}

// A hop stepped by its caller once a frame (after the frame, as a tween carrying it would) places
// the shadow exactly where a hop running its own routine does, frame for frame, time scale
// changes and still frames included.
TEST_F(ShadowTest, ASteppedHopTakesTheRoutinesPlacesFrameForFrame) {
    // 0.4 s is 20 whole frames of 0.02 s, 0.7319 s is about 36.6 and so ends between two frames,
    // and 0 is a hop without length. Rounding differences between the two ways of stepping would
    // show up in the second.
    for (const float time : {0.4f, 0.7319f, 0.0f}) {
        engine::GameObject* other = engine::GameObject::Create("FlyingToo");
        ShadowCandy* routine = ShadowCandy::CreateShadow(parent, CandyType::CandyType_Color, time, 50.0f);
        ShadowCandy* stepped =
            ShadowCandy::CreateSteppedShadow(other, CandyType::CandyType_Color, time, 50.0f);
        ASSERT_NE(routine, nullptr);
        ASSERT_NE(stepped, nullptr);
        // 0 gives a still frame and 3 a step of 0.06 s, which can jump past a turning point of the
        // hop. Both shadows must handle these alike.
        const float scales[] = {1.0f, 1.25f, 0.0f, 3.0f, 1.0f};
        int frames = 0;
        for (; frames < 100 && routine->IsHopping(); ++frames) {
            // Compared before the step, so the first round checks the places taken at creation.
            EXPECT_EQ(stepped->gameObject()->localPosition(), routine->gameObject()->localPosition())
                << "time " << time << ", frame " << frames;
            EXPECT_EQ(stepped->gameObject()->localScale(), routine->gameObject()->localScale());
            EXPECT_TRUE(stepped->IsHopping());
            world.SetTimeScale(scales[frames % 5]);
            world.Step();
            // The order matters: the routine moves inside Step, and the stepped shadow follows
            // after the same frame, so both have used the same frame time when they are compared.
            stepped->HopStep();
        }
        EXPECT_LT(frames, 100);
        EXPECT_FALSE(stepped->IsHopping()) << "both end in the same frame";
        EXPECT_EQ(stepped->gameObject()->localPosition(), routine->gameObject()->localPosition());
        // A further step on a finished hop reports false, so a caller may use the result to stop
        // stepping.
        EXPECT_FALSE(stepped->HopStep());
        // Both shadows go back to the pool before the next duration, so the following round can
        // also run on reused objects.
        routine->Release();
        stepped->Release();
        // The loop may have stopped on any of the five scales. The next pair must be created at
        // normal speed.
        world.SetTimeScale(1.0f);
    }
}

TEST_F(ShadowTest, AHopRisesToTheHeightAndComesBackOverItsTime) {
    ShadowCandy* shadow = ShadowCandy::CreateShadow(parent, CandyType::CandyType_Color, 0.4f, 30.0f);
    ASSERT_NE(shadow, nullptr);
    float highest = 0.0f;
    int frames = 0;
    for (; frames < 100 && shadow->IsHopping(); ++frames) {
        world.Step();
        // Local y is negative during the hop, so the sign is turned to get the height.
        highest = std::max(highest, -shadow->gameObject()->localPosition().y);
    }
    EXPECT_FLOAT_EQ(highest, 30.0f);
    // 0.2 s up, one frame still, 0.2 s down (a frame more each way for the rounding of the steps).
    EXPECT_GE(frames, 21);
    // 10 frames up, 1 still and 10 down make 21. One extra frame each way gives the upper limit of
    // 23.
    EXPECT_LE(frames, 23);
    EXPECT_NEAR(shadow->gameObject()->localPosition().y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(shadow->gameObject()->localScale().x, 150.0f);
}

TEST_F(ShadowTest, APlainCandysOwnShadowStaysOnItsPiece) {
    // Built directly and not through CreateShadow, so the shadow carries no pool key. That empty
    // file name is what makes Release leave it attached and active.
    engine::GameObject* object = ShadowCandy::MakeObject("ShadowCandy");
    object->SetParent(parent, false);
    object->SetActive(true);
    auto* shadow = object->GetComponent<ShadowCandy>();
    shadow->SetColorShadow(20.0f, 0.2f);
    EXPECT_TRUE(shadow->GetFileName().empty());
    shadow->Release();
    EXPECT_EQ(object->parent(), parent);
    EXPECT_TRUE(object->activeSelf());
}

class KnockBackTest : public liveboard::LiveBoardTest {
protected:
    Candy* Pushed() {
        // The piece pushed in these tests is the right one of the upper pair, at (1, 1).
        PhaseState* board = BuildDrawn({"11", "22"});
        board->MakeEnableColumnCount();
        return board->GetCandy(1, 1);
    }
    // The resting place of that cell in its parent's space. A knock-back has to end exactly here,
    // or the piece would be drawn off its cell.
    static Vector3 Home() { return Candy::CellLocalPosition(1, 1); }
};

TEST_F(KnockBackTest, APushFliesOffAndSnapsHomeWithItsCallbackOnce) {
    Candy* piece = Pushed();
    ASSERT_NE(piece, nullptr);
    int calls = 0;
    // The blast centre lies 50 to the left of the piece and the direction points right, so the
    // flight shows as a growing x.
    piece->StartMoveBackAnimation1({1.0f, 0.0f, 0.0f}, Home() - Vector3{50.0f, 0.0f, 0.0f}, 200.0f, 0.0f,
                                   [&calls](Candy* c) {
                                       ++calls;
                                       c->OnFinishMoveBack();
                                   });
    EXPECT_TRUE(piece->IsSubDirectioAniamtion());
    EXPECT_TRUE(piece->IsTween());
    float farthest = 0.0f;
    int frames = 0;
    for (; frames < 60 && calls == 0; ++frames) {
        world.Step();
        farthest = std::max(farthest, piece->gameObject()->localPosition().x - Home().x);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_GT(farthest, 5.0f) << "the piece left its cell along the push";
    // 0.5 s is 25 frames of 0.02 s, with one more allowed for the frame in which the move ends.
    EXPECT_LE(frames, 26) << "no move outlives 0.5 s after its last push";
    EXPECT_FLOAT_EQ(piece->gameObject()->localPosition().x, Home().x);
    EXPECT_FLOAT_EQ(piece->gameObject()->localPosition().y, Home().y);
    EXPECT_FALSE(piece->IsTween());
    EXPECT_FALSE(piece->IsSubDirectioAniamtion());
    // Another 0.6 s of frames, longer than a whole move, would bring out a late second call.
    for (int frame = 0; frame < 30; ++frame)
        world.Step();
    EXPECT_EQ(calls, 1);
}

TEST_F(KnockBackTest, APushAwayFromHomeWithNoPullBackSnapsHomeAfterHalfASecond) {
    Candy* piece = Pushed();
    ASSERT_NE(piece, nullptr);
    int calls = 0;
    // With a strength of 0 the push itself moves nothing, so the end of the move depends on its
    // time limit.
    ShortMoveCandy* move = ShortMoveCandy::BeingShortMove(
        piece->gameObject(), 0.0f, {0.0f, 1.0f, 0.0f}, 1, 1, Home(), [&calls] { ++calls; }, 0.0f);
    ASSERT_NE(move, nullptr);
    // Hold the piece away from home so that the pull never brings it back within reach.
    int frames = 0;
    for (; frames < 60 && calls == 0; ++frames) {
        // Set before the step, not after it: the loop stops as soon as the callback has run, so
        // the snap home in the last step is not overwritten and can be checked below.
        piece->gameObject()->SetLocalPosition(Home() + Vector3{0.0f, 400.0f, 0.0f});
        world.Step();
    }
    EXPECT_EQ(calls, 1);
    // 0.5 s of frame time (the first step runs in the frame of the push), then the end.
    EXPECT_GE(frames, 24);
    EXPECT_LE(frames, 26);
    EXPECT_FLOAT_EQ(piece->gameObject()->localPosition().y, Home().y);
}

TEST_F(KnockBackTest, ADelayedPushWaitsItsDelay) {
    Candy* piece = Pushed();
    ASSERT_NE(piece, nullptr);
    ShortMoveCandy* move = ShortMoveCandy::BeingShortMove(piece->gameObject(), 200.0f, {1.0f, 0.0f, 0.0f}, 1,
                                                          1, Home(), nullptr, 0.1f);
    int frames = 0;
    // Until the delay is over the move exists but is not live. The cap of 20 frames keeps a move
    // that never starts from hanging the test.
    while (!move->IsLive() && frames < 20) {
        world.Step();
        ++frames;
    }
    // The frame of the push counts as well, hence the added 1: at least 4 steps, since 5 times
    // 0.02 s is 0.1 s. The small margin absorbs float rounding.
    EXPECT_GE(static_cast<float>(frames + 1) * 0.02f, 0.1f - 1e-4f);
    EXPECT_TRUE(move->IsLive());
}

TEST_F(KnockBackTest, ASecondPushSteersOnlyNearItsBlastCentre) {
    Candy* piece = Pushed();
    ASSERT_NE(piece, nullptr);
    ShortMoveCandy* move = ShortMoveCandy::BeingShortMove(piece->gameObject(), 200.0f, {1.0f, 0.0f, 0.0f}, 1,
                                                          1, Home(), nullptr, 0.0f);
    // Far from the piece: only keeps the move alive.
    ShortMoveCandy::BeingShortMove(piece->gameObject(), 500.0f, {0.0f, 1.0f, 0.0f}, 1, 1,
                                   Home() + Vector3{300.0f, 0.0f, 0.0f}, nullptr, 0.0f);
    world.Step();
    EXPECT_TRUE(move->IsLive());
    EXPECT_NEAR(move->GetShortMoveData()._direction.y, 0.0f, 0.2f) << "the far blast did not steer";
    // Near the piece: takes its direction, weakened by the distance.
    ShortMoveCandy::BeingShortMove(piece->gameObject(), 500.0f, {0.0f, 1.0f, 0.0f}, 1, 1,
                                   piece->gameObject()->localPosition(), nullptr, 0.0f);
    // The push takes effect on the direction in the next step, so the value is read after it.
    world.Step();
    EXPECT_GT(move->GetShortMoveData()._direction.y, 0.5f);
}

TEST_F(KnockBackTest, ResettingThePieceEndsTheMoveAtHome) {
    Candy* piece = Pushed();
    ASSERT_NE(piece, nullptr);
    int calls = 0;
    piece->StartMoveBackAnimation1({1.0f, 0.0f, 0.0f}, Home(), 200.0f, 0.0f, [&calls](Candy*) { ++calls; });
    world.Step();
    world.Step();
    // Two frames into the flight. Stopping must still run the callback, since whoever started the
    // move may be waiting for it, and must put the piece back on its cell.
    piece->TweenStop();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(piece->IsTween());
    EXPECT_FLOAT_EQ(piece->gameObject()->localPosition().x, Home().x);
    ShortMoveCandy* move = piece->gameObject()->GetComponent<ShortMoveCandy>();
    ASSERT_NE(move, nullptr);
    // The component stays on the piece, ready for another push, but is neither moving nor waiting
    // for a delay.
    EXPECT_FALSE(move->IsLive());
    EXPECT_FALSE(move->IsWaiting());
}

}  // namespace
