/*
 * Runs the movers that bend a skeletal mesh, and the picker of idle animations, in a world stepped
 * by 0.02 s, and compares the results with positions and times worked out by hand. While a mover
 * works it keeps the skeleton from rebuilding the mesh, which would undo the bend in the next
 * frame. The eat and squash moves hold their end shape until ResetVector gives the mesh back; the
 * stretch gives it back by itself. The animation lengths come from a global table, loaded before
 * each test and reset after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationTable.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "fx/SpineEatVectorMove.h"
#include "fx/SpineMatrixRotMove.h"
#include "fx/SpineRandomIdle.h"
#include "fx/SpineScaleVectorMove.h"

using engine::GameObject;
using engine::Vector3;
using engine::World;
using engine::anim::AnimationTable;
using engine::anim::MeshFilter;
using engine::anim::SkeletonAnimation;

namespace {

// Lengths in seconds. The idle_ names are not listed, so they fall to a default, and every default
// here is 1 s.
constexpr const char* kTable = R"({
  "default": 1.0,
  "piece": { "default": 1.0, "attack": 1.0 }
})";

// Each axis is checked by itself, so a failure tells which coordinate is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The skeleton and filter pointers belong to the piece made last; they dangle once that piece is
// destroyed, until MakePiece sets them again.
class SpineMoverTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(AnimationTable::LoadJson(nlohmann::json::parse(kTable))); }
    void TearDown() override { AnimationTable::Reset(); }

    // A skeletal piece whose skeleton rebuilds its mesh to `pose` every frame while allowed.
    template <class Mover>
    Mover* MakePiece(const std::vector<Vector3>& pose, Vector3 position = {}) {
        // The mover is added last, so the skeleton and a mesh holding the pose are already on the
        // object. No MeshFilter is added here: it comes along with the skeleton.
        GameObject* object = GameObject::Create("piece");
        object->SetPosition(position);
        skeleton = object->AddComponent<SkeletonAnimation>("piece");
        skeleton->meshVertices = pose;
        filter = object->GetComponent<MeshFilter>();
        filter->mesh->vertices = pose;
        return object->AddComponent<Mover>();
    }
    const std::vector<Vector3>& Vertices() const { return filter->mesh->vertices; }

    World world{engine::WorldOptions{true, 0.02f, 11}};
    SkeletonAnimation* skeleton = nullptr;
    MeshFilter* filter = nullptr;
};

TEST_F(SpineMoverTest, EatMoveFliesEveryVertexToItsEndNearerOnesEarlier) {
    struct Case {
        const char* name;
        float time;
        Vector3 position;  // of the piece
        Vector3 target;
        std::vector<Vector3> pose;
        std::vector<float> flight;
        std::vector<Vector3> end;  // where each vertex is once the move is over
    };
    // The far vertex ends at 0.3 * far + 100, so its way is 100 - 0.7 * far. Setting that to 300
    // gives far = -200 / 0.7 = -2000 / 7.
    const float far = -2000.0f / 7.0f;  // 300 units from its end; the origin vertex is 100 away
    // A vertex ends at 0.3 times its own position plus the target relative to the piece, and the
    // target's z is ignored. In the third case (10, 10) becomes (3, 3), plus (100 - 10, 0 - 20),
    // which is (93, -17). The farthest vertex gets the full time and a nearer one 1 s less per 500
    // units: 200 units nearer is 0.4 s, so 0.5 s leaves 0.1 s. A result below zero means the
    // vertex does not move.
    const std::vector<Case> cases = {
        {"near vertex arrives 0.4 s early",
         0.5f,
         {},
         {100, 0, 5},
         {{0, 0, 0}, {far, 0, 0}},
         {0.1f, 0.5f},
         {{100, 0, 0}, {far * 0.3f + 100, 0, 0}}},
        {"near vertex without time stays",
         0.1f,
         {},
         {100, 0, 5},
         {{0, 0, 0}, {far, 0, 0}},
         {-0.3f, 0.1f},
         {{0, 0, 0}, {far * 0.3f + 100, 0, 0}}},
        {"target taken relative to the piece",
         0.2f,
         {10, 20, 0},
         {100, 0, 0},
         {{10, 10, 0}},
         {0.2f},
         {{93, -17, 0}}},
    };
    for (const Case& c : cases) {
        auto* mover = MakePiece<SpineEatVectorMove>(c.pose, c.position);
        int finished = 0;
        int64_t finishedFrame = -1;
        mover->StartMove(
            c.target, c.time, [&] { ++finished, finishedFrame = world.frameCount(); }, 0.0f);
        world.Step();  // the move is set up after this frame's Update
        // Counted from after the set-up frame, because the flight times run from there.
        const int64_t start = world.frameCount();
        ASSERT_EQ(mover->flightTimes().size(), c.flight.size()) << c.name;
        for (size_t i = 0; i < c.flight.size(); ++i)
            EXPECT_NEAR(mover->flightTimes()[i], c.flight[i], 1e-4f) << c.name << " vertex " << i;

        // This part fits the first case alone: the near vertex needs its 0.1 s, or five frames,
        // while the other has 0.4 s still to go. The callback has to wait for the slower one.
        if (c.flight.size() == 2 && c.flight[0] > 0.0f) {
            for (int k = 0; k < 5; ++k)
                world.Step();  // 0.1 s of flight
            ExpectNear(Vertices()[0], c.end[0], 0.05f, std::string(c.name) + ": near vertex arrived");
            EXPECT_GT(Vector3::Distance(Vertices()[1], c.end[1]), 100.0f) << c.name;
            EXPECT_EQ(finished, 0) << c.name;
        }
        for (int k = 0; k < 60 && finished == 0; ++k)
            world.Step();
        ASSERT_EQ(finished, 1) << c.name;
        // The move ends with its longest flight. The tolerance is one frame plus a little for
        // float rounding.
        const float longest = *std::max_element(c.flight.begin(), c.flight.end());
        EXPECT_NEAR((finishedFrame - start) * 0.02f, longest, 0.021f) << c.name;
        for (size_t i = 0; i < c.end.size(); ++i)
            ExpectNear(Vertices()[i], c.end[i], 1e-3f, std::string(c.name) + " vertex " + std::to_string(i));

        // The skeleton keeps off the bent mesh until the move is reset.
        world.Step();
        EXPECT_FALSE(skeleton->generateMesh) << c.name;
        ExpectNear(Vertices()[0], c.end[0], 1e-3f, c.name);
        EXPECT_EQ(finished, 1) << c.name;
        // Until this call the bent mesh stays as it is; the skeleton puts the pose back in the
        // step after it.
        mover->ResetVector();
        world.Step();
        EXPECT_EQ(Vertices(), c.pose) << c.name;
        // Destroyed at once, so the next case does not share the world with this piece.
        engine::DestroyImmediate(mover->gameObject());
    }
}

TEST_F(SpineMoverTest, SquashMovesVerticesDownOntoTheLowestPoint) {
    struct Case {
        const char* name;
        Vector3 scale;
        std::vector<Vector3> end;
    };
    const std::vector<Vector3> pose = {{-10, -5, 0}, {10, -5, 0}, {4, 20, 2}};
    // x and z scale about the origin and y about the lowest vertex, here -5. At half scale the top
    // vertex goes from 20 to -5 + 25 * 0.5 = 7.5, and at a y scale of 0 every vertex lands on -5.
    const std::vector<Case> cases = {
        {"flattened onto the lowest row", {1, 0, 1}, {{-10, -5, 0}, {10, -5, 0}, {4, -5, 2}}},
        {"halved toward the origin and the floor", {0.5f, 0.5f, 2}, {{-5, -5, 0}, {5, -5, 0}, {2, 7.5f, 4}}},
    };
    for (const Case& c : cases) {
        auto* mover = MakePiece<SpineScaleVectorMove>(pose);
        int finished = 0;
        mover->StartDownScale(
            c.scale, 0.2f, [&] { ++finished; }, 0.0f);
        // This frame sets the move up; the 0.2 s count from the five steps after it.
        world.Step();
        for (int k = 0; k < 5; ++k)
            world.Step();  // half the time
        // The motion is linear, so at half time each vertex is at the mean of its start and end.
        for (size_t i = 0; i < pose.size(); ++i)
            ExpectNear(Vertices()[i], (pose[i] + c.end[i]) * 0.5f, 1e-3f, std::string(c.name) + " halfway");
        EXPECT_EQ(finished, 0) << c.name;
        int more = 0;
        while (finished == 0 && more < 10) {
            world.Step();
            ++more;
        }
        EXPECT_EQ(finished, 1) << c.name;
        EXPECT_GE(more, 5) << c.name;
        EXPECT_LE(more, 6) << c.name;  // frame times are float sums of the step
        // Three more frames show that the callback does not run again and that the skeleton leaves
        // the squashed mesh alone.
        for (int k = 0; k < 3; ++k)
            world.Step();
        EXPECT_EQ(finished, 1) << c.name;
        EXPECT_EQ(Vertices(), c.end) << c.name;
        EXPECT_FALSE(skeleton->generateMesh) << c.name;
        mover->ResetVector();
        world.Step();
        EXPECT_EQ(Vertices(), pose) << c.name;
        engine::DestroyImmediate(mover->gameObject());
    }
}

TEST_F(SpineMoverTest, SquashWithoutTimeLandsAtOnce) {
    const std::vector<Vector3> pose = {{0, 0, 0}, {2, 10, 0}};
    auto* mover = MakePiece<SpineScaleVectorMove>(pose);
    int finished = 0;
    mover->StartDownScale(
        {1, 0, 1}, 0.0f, [&] { ++finished; }, 0.0f);
    // One step sets the move up and the next one lands it, so a time of zero still needs two
    // frames.
    world.Step();
    world.Step();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Vertices(), (std::vector<Vector3>{{0, 0, 0}, {2, 0, 0}}));
}

TEST_F(SpineMoverTest, MovesGoOnWithoutVerticesAfterTwoSeconds) {
    auto* eat = MakePiece<SpineEatVectorMove>({});
    // Both movers sit on the same piece and share its empty mesh, so each has to give up waiting
    // for vertices by itself.
    auto* squash = eat->gameObject()->AddComponent<SpineScaleVectorMove>();
    std::vector<int64_t> finished;
    eat->StartMove(
        {50, 0, 0}, 0.3f, [&] { finished.push_back(world.frameCount()); }, 0.0f);
    squash->StartDownScale(
        {1, 0, 1}, 0.3f, [&] { finished.push_back(world.frameCount()); }, 0.0f);
    // The cap is 4 s, so a mover that waits for ever fails the size check instead of hanging the
    // test.
    for (int k = 0; k < 200 && finished.size() < 2; ++k)
        world.Step();
    ASSERT_EQ(finished.size(), 2u);
    for (int64_t frame : finished) {
        // The world is new, so frame * 0.02 is the time since the moves were asked for. The upper
        // limit leaves room for the 0.3 s move after the 2 s wait.
        EXPECT_GE(frame * 0.02f, 2.0f);
        EXPECT_LE(frame * 0.02f, 2.5f);
    }
    EXPECT_TRUE(Vertices().empty());
}

TEST_F(SpineMoverTest, StretchAngleFollowsTheDirection) {
    struct Case {
        Vector3 direction;
        float angle;
    };
    // The angle runs clockwise from straight down, through left at 90 and up at 180, and stays
    // below 360, so right is 270 and not -90. The diagonals show that the direction need not have
    // length 1.
    const std::vector<Case> cases = {{{0, -1, 0}, 0.0f},  {{-1, 0, 0}, 90.0f},  {{0, 1, 0}, 180.0f},
                                     {{1, 0, 0}, 270.0f}, {{-1, -1, 0}, 45.0f}, {{1, -1, 0}, 315.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(SpineMatrixRotMove::ContAngle({0, -1, 0}, c.direction), c.angle, 1e-3f)
            << c.direction.x << "," << c.direction.y;
    // The sign tells the side: -1 for right, whose angle is above 180, and 1 for left. Straight up
    // is on neither side and gives 0, although its angle is 180.
    EXPECT_EQ(SpineMatrixRotMove::AngleDir({0, -1, 0}, {1, 0, 0}, {0, 0, -1}), -1.0f);
    EXPECT_EQ(SpineMatrixRotMove::AngleDir({0, -1, 0}, {-1, 0, 0}, {0, 0, -1}), 1.0f);
    EXPECT_EQ(SpineMatrixRotMove::AngleDir({0, -1, 0}, {0, 1, 0}, {0, 0, -1}), 0.0f);
}

TEST_F(SpineMoverTest, StretchGrowsAlongTheDirectionFromThePointBeyondTheOrigin) {
    // Every vertex, split into its part along the direction (measured from the point _height
    // units out that way) and its part across, should have only the former scaled.
    const std::vector<Vector3> directions = {{0, -1, 0}, {1, 0, 0}, {-1, -1, 0}};
    const std::vector<Vector3> pose = {{3, 2, 0}, {28, 5, 1}, {-20, -30, 0}, {0, 0, 0}};
    for (Vector3 direction : directions) {
        auto* mover = MakePiece<SpineMatrixRotMove>(pose);
        int finished = 0;
        mover->StartMove(direction, 0.5f, 3.0f, [&] { ++finished; });
        // (-1, -1, 0) is not of length 1, and the projections below need a unit vector.
        const Vector3 dir = direction / direction.Magnitude();
        // The point that stays in place while the rest stretches away from it on both sides.
        const Vector3 fixed = dir * mover->height();
        const Vector3 across{-dir.y, dir.x, 0.0f};
        bool checkedMidway = false;
        for (int k = 0; k < 60 && finished == 0; ++k) {
            world.Step();
            // Checked once, in the first frame with a stretch of 1.5 or more. Near 1 the mesh has
            // hardly changed, and a wrong axis could slip through the tolerance.
            if (!mover->isPlaying() || mover->stretch() < 1.5f || checkedMidway) continue;
            checkedMidway = true;
            EXPECT_FALSE(skeleton->generateMesh);
            const float s = mover->stretch();
            for (size_t i = 0; i < pose.size(); ++i) {
                const Vector3 rel = pose[i] - fixed;
                const float along = rel.x * dir.x + rel.y * dir.y;
                const float side = rel.x * across.x + rel.y * across.y;
                // With s = 2 the origin vertex, one height behind the fixed point, ends two
                // heights behind it. Its sideways part and its z do not change.
                const Vector3 expected = fixed + dir * (along * s) + across * side + Vector3{0, 0, rel.z};
                ExpectNear(Vertices()[i], expected, 1e-2f,
                           "direction " + std::to_string(direction.x) + "," + std::to_string(direction.y));
            }
        }
        // Without this, a stretch that never reached 1.5 would skip the vertex check and still
        // pass.
        EXPECT_TRUE(checkedMidway);
        ASSERT_EQ(finished, 1);
        EXPECT_LT(mover->stretch(), 3.0f);
        // No ResetVector call here: by the time the callback has run, the mover has restored the
        // pose and let the skeleton build the mesh again.
        EXPECT_EQ(Vertices(), pose);
        EXPECT_TRUE(skeleton->generateMesh);
        engine::DestroyImmediate(mover->gameObject());
    }
}

TEST_F(SpineMoverTest, RandomIdleWalksAmongVariantsFromTheSeededSource) {
    auto* idle = MakePiece<SpineRandomIdle>({});
    const std::vector<std::string> variants = {"idle_1", "idle_2"};
    idle->Init("idle", variants);
    ASSERT_EQ(idle->skeletonAnimation(), skeleton);

    // A copy of the generator, taken after Init and before the first pick. It gives the same
    // numbers as the world's own without using them up.
    engine::Random replay = world.random();
    // The first draw reaches one past the two variants: a 2 wraps to index 0.
    int expected = replay.Range(0, 3);
    if (expected >= 2) expected = 0;  // a first pick past the list wraps to the start
    EXPECT_EQ(idle->GetIdle(), variants[static_cast<size_t>(expected)]);
    for (int i = 0; i < 8; ++i) {
        expected += replay.Range(0, 2) == 1 ? 1 : -1;
        // Adding 2 keeps the index from going negative: -1 becomes 1. With two variants a step
        // either way lands on the other one, so the names alternate.
        expected = (expected + 2) % 2;
        EXPECT_EQ(idle->GetIdle(), variants[static_cast<size_t>(expected)]) << "step " << i;
    }
}

TEST_F(SpineMoverTest, RandomIdleChangesAtTheFirstLoopAfterThreeToFiveSeconds) {
    auto* idle = MakePiece<SpineRandomIdle>({});
    idle->Init("idle", {"idle_1", "idle_2", "idle_3"});
    // The test connects the completion event itself; the idle changes from within OnEndedIdle.
    skeleton->state().Complete.Add([idle](engine::anim::TrackEntry& entry) { idle->OnEndedIdle(entry); });
    idle->SetIdle();
    const float setAt = world.realtimeSinceStartup();
    const float changeAt = idle->timeChangeIdle();
    EXPECT_GE(changeAt - setAt, 3.0f);
    EXPECT_LE(changeAt - setAt, 5.0f);
    EXPECT_TRUE(idle->IsIdle(skeleton->state(), 0));

    const std::string first = skeleton->state().GetCurrent(0)->animationName();
    float changedAt = -1.0f;
    // 400 frames are 8 s, more than the longest wait of 5 s plus one loop.
    for (int k = 0; k < 400 && changedAt < 0.0f; ++k) {
        world.Step();
        if (skeleton->state().GetCurrent(0)->animationName() != first)
            changedAt = world.realtimeSinceStartup();
    }
    // Each loop lasts 1 s: the change waits for the first completion at or after changeAt.
    EXPECT_NEAR(changedAt - setAt, std::ceil(changeAt - setAt - 1e-4f), 0.03f);
    const std::string second = skeleton->state().GetCurrent(0)->animationName();
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_NE(second.rfind("idle_", 0), std::string::npos);

    // A non-idle animation is left alone; its completion only pushes the next change back.
    skeleton->state().SetAnimation(0, "attack", true);
    EXPECT_FALSE(idle->IsIdle(skeleton->state(), 0));
    const float before = idle->timeChangeIdle();
    // The attack loop lasts 1 s, so running 1 s past the due time lets a completion come after it.
    while (world.realtimeSinceStartup() < before + 1.0f)
        world.Step();
    EXPECT_EQ(skeleton->state().GetCurrent(0)->animationName(), "attack");
    EXPECT_GT(idle->timeChangeIdle(), before);
}

}  // namespace
