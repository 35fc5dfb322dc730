/*
 * Steps small effect components through a world of 0.02 s frames and checks what each has done
 * after an exact number of them. The fixture loads an animation table and builds a fresh world for
 * each test; a test creates its objects there, sets up a component and calls world->Step or
 * RunFrames. Results are read from the object, its renderer, a landing callback or the effect
 * pool. Expected frame counts are durations divided by 0.02, so they stop fitting if the step
 * length changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameObjectPool.h"
#include "engine/anim/AnimationTable.h"
#include "engine/anim/Renderer.h"
#include "engine/scene/World.h"
#include "fx/ColorEffectMaterial.h"
#include "fx/DepthControlSpine.h"
#include "fx/EffectManager.h"
#include "fx/EffectTemplates.h"
#include "fx/LineEffect.h"
#include "fx/ObjectMoveComponent.h"
#include "fx/ObjectUVAnimation.h"
#include "fx/PaintMove.h"
#include "fx/Rotate.h"

using engine::GameObject;
using engine::Vector3;
using engine::World;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class EffectComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The table holds nothing but a default of 10 s, far longer than the flights tested here,
        // so an effect that goes back earlier has not simply run out of its table time.
        engine::anim::AnimationTable::LoadJson(nlohmann::json::parse(R"({"default": 10.0})"));
        EffectTemplates::Reset();
        world = std::make_unique<World>(engine::WorldOptions{true, 0.02f, 11});
    }
    void TearDown() override {
        // The world goes first, so its objects are torn down while the animation table is still
        // loaded.
        world.reset();
        engine::anim::AnimationTable::Reset();
    }
    std::unique_ptr<World> world;
};

// Where each mover ends and after how many frames its landing callback has run once.
TEST_F(EffectComponentsTest, MoversLandOnTheirEndPoints) {
    // A case is checked twice: the callback must not have run after framesBefore frames and must
    // have run exactly once after framesToLand. The gap between the two is the timing slack: seven
    // frames for the throw, a single one for the line.
    struct Case {
        const char* what;
        // Sets the mover up on obj; returns the end point. done is to be called on landing.
        std::function<Vector3(GameObject* obj, std::function<void()> done)> start;
        int framesBefore;  // still flying after these
        int framesToLand;  // landed after these (in total)
        // Something that moves every frame (the homing target), or nothing.
        std::function<void(int frame)> perFrame;
    };
    GameObject* target = nullptr;
    const std::vector<Case> cases = {
        {"a throw rises to 5 in 0.5 s and lands on (10, 0) after 1 s",
         [](GameObject* obj, std::function<void()> done) {
             auto* paint = obj->AddComponent<PaintMove>();
             paint->SetInit({0, 0, 0}, {10, 0, 0}, 5.0f, 0.5f, std::move(done));
             // Reaching height 5 in 0.5 s needs g = 2 * 5 / 0.5^2 = 40 and vy = 40 * 0.5 = 20. The
             // end is level with the start, so the fall takes another 0.5 s, the flight time dat
             // is 1 s and vx is 10 / 1 = 10.
             EXPECT_FLOAT_EQ(paint->g, 40.0f);
             EXPECT_FLOAT_EQ(paint->vy, 20.0f);
             EXPECT_FLOAT_EQ(paint->dat, 1.0f);
             EXPECT_FLOAT_EQ(paint->vx, 10.0f);
             return Vector3{10, 0, 0};
         },
         45, 52, nullptr},
        {"a homing move lands on a moving target at its duration",
         [&target](GameObject* obj, std::function<void()> done) {
             target = GameObject::Create("target");
             target->SetPosition({200, 0, 0});
             ObjectMoveComponent::MoveRandomCurve(obj, target, 0.5f, -1.0f, 1.0f, std::move(done));
             return Vector3{200, 40, 0};  // where the target stopped
         },
         20, 25,
         [&target](int frame) {
             // Frames 0 to 19 each raise the target by 2, so it stops at y = 40, five frames
             // before the 25-frame move (0.5 s) ends. A mover aiming at the target's first
             // position would miss by 40.
             if (frame < 20) target->SetPosition(target->position() + Vector3{0, 2, 0});
         }},
        {"a line flies 100 units at 200 a second in 0.5 s",
         [](GameObject* obj, std::function<void()> done) {
             auto* line = obj->AddComponent<LineEffect>();
             line->PlayEffect(7, {0, 0, 0}, {100, 0, 0}, 200.0f, [done](int id) {
                 EXPECT_EQ(id, 7);
                 done();
             });
             // The bend may lie 30 or 70 units along the line and 20 to either side, so each
             // combination is accepted rather than one fixed point.
             const Vector3 bend = line->bendPoint();
             EXPECT_TRUE(bend.x == 30.0f || bend.x == 70.0f) << bend.x;
             EXPECT_EQ(std::fabs(bend.y), 20.0f);
             return Vector3{100, 0, 0};
         },
         24, 25, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* obj = GameObject::Create("mover");
        int landed = 0;
        const Vector3 end = c.start(obj, [&landed] { ++landed; });
        int frame = 0;
        auto step = [&] {
            // The target moves before the step, so the step already runs with this frame's
            // position.
            if (c.perFrame) c.perFrame(frame);
            ++frame;
            world->Step();
        };
        while (frame < c.framesBefore)
            step();
        EXPECT_EQ(landed, 0);
        while (frame < c.framesToLand)
            step();
        EXPECT_EQ(landed, 1);
        ExpectNear(obj->position(), end);
        engine::Destroy(obj);
        // Only the homing case sets target; clearing it afterwards keeps the next case from
        // destroying the same object again.
        if (target) engine::Destroy(target);
        target = nullptr;
        world->Step();
    }
}

TEST_F(EffectComponentsTest, LineTrailIsTakenOnceAndGoesBackAfterArrival) {
    GameObject* obj = GameObject::Create("LineEffect");
    auto* line = obj->AddComponent<LineEffect>();
    line->Init();
    line->Init();
    const std::string key(EffectTypeName(line->_effectType));
    GameObjectPool* pool = GameObjectPool::GetInstance();
    EXPECT_EQ(pool->GetUserCount(key), 1);
    line->PlayEffect(1, {0, 0, 0}, {100, 0, 0}, 200.0f, nullptr);
    // The flight takes 100 / 200 = 0.5 s, or 25 frames, and 19 more make 0.38 s since landing, one
    // frame short of the 0.4 s for which the trail is held.
    world->RunFrames(25 + 19);
    EXPECT_NE(line->effect(), nullptr);
    world->Step();  // 0.4 s after arrival
    EXPECT_EQ(line->effect(), nullptr);
    EXPECT_EQ(pool->GetUserCount(key), 0);
    EXPECT_EQ(pool->GetWaitingCount(key), 1);
}

TEST_F(EffectComponentsTest, ThrowWithoutARealFlightLandsAtOnce) {
    GameObject* obj = GameObject::Create("paint");
    auto* paint = obj->AddComponent<PaintMove>();
    int landed = 0;
    // The apex lies below the start: no flight.
    paint->SetInit({0, 6, 0}, {132, -210, 0}, 1.0f, 0.275f, [&landed] { ++landed; });
    // No frame has run yet, so SetInit itself must place the object at the end point and run the
    // callback before it returns.
    EXPECT_FALSE(paint->play);
    EXPECT_EQ(landed, 1);
    ExpectNear(obj->localPosition(), {132, -210, 0});
}

TEST_F(EffectComponentsTest, RotateTurnsAFullCircleIn3_6Seconds) {
    GameObject* obj = GameObject::Create("rotate");
    auto* rotate = obj->AddComponent<Rotate>();
    world->RunFrames(1 + 180);                           // Start, then 3.6 s
    // A full circle in 3.6 s is 100 degrees a second, or 2 a frame, so 181 frames give 362.
    EXPECT_NEAR(rotate->angle.y, 360.0f + 2.0f, 1e-2f);  // the first frame turns too
}

// The sheet has four columns (scale 0.25), yet the cycle is 0, 1, 2, so offset 0.75 never appears.
// Image n is shown at offset n * 0.25, for example 2 at 0.5, and each step moves on by one image.
TEST_F(EffectComponentsTest, UvAnimationNeverShowsTheLastImage) {
    GameObject* obj = GameObject::Create("sheet");
    auto* renderer = obj->AddComponent<engine::anim::SpriteRenderer>();
    renderer->SetSharedMaterial(std::make_shared<engine::anim::Material>());
    auto* uv = obj->AddComponent<ObjectUVAnimation>();
    uv->ImageNum = -1.0f;  // the first frame advances to image number 0
    std::vector<int> shown;
    std::vector<float> offsets;
    for (int i = 0; i < 7; ++i) {
        world->Step();
        shown.push_back(uv->ImageCurNum);
        offsets.push_back(renderer->sharedMaterial()->mainTextureOffset.x);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    EXPECT_EQ(offsets, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.0f, 0.25f, 0.5f, 0.0f}));
    EXPECT_EQ(renderer->sharedMaterial()->mainTextureScale, (engine::Vector2{0.25f, 1.0f}));

    uv->vSpriteImageSize = {0.0f, 3.0f};  // no whole column: nothing to show, no fault
    world->Step();
}

TEST_F(EffectComponentsTest, DepthControlAppliesOnlyPositiveQueues) {
    GameObject* obj = GameObject::Create("spine");
    auto* mesh = obj->AddComponent<engine::anim::MeshRenderer>();
    mesh->material()->renderQueue = 3000;
    auto* depth = obj->AddComponent<DepthControlSpine>();
    // A queue of 0 leaves the material's own 3000 in place even after a step has given the
    // component its chance to apply it.
    depth->SetRenderQueue(0);
    world->Step();
    EXPECT_EQ(mesh->material()->renderQueue, 3000);
    depth->SetRenderQueue(3100);
    world->Step();
    EXPECT_EQ(mesh->material()->renderQueue, 3100);
}

TEST_F(EffectComponentsTest, ColourWithoutAnEntryKeepsTheMaterial) {
    GameObject* obj = GameObject::Create("colour");
    // Inactive while it is assembled, so the start material and the colour list are in place
    // before activation.
    obj->SetActive(false);
    auto* renderer = obj->AddComponent<engine::anim::ParticleSystemRenderer>();
    auto start = std::make_shared<engine::anim::Material>("start");
    auto red = std::make_shared<engine::anim::Material>("red");
    renderer->SetSharedMaterial(start);
    auto* colour = obj->AddComponent<ColorEffectMaterial>();
    colour->_lst = {{ColorType::ColorType_Red, red}};
    obj->SetActive(true);
    colour->FindParticle();

    colour->SetColor(ColorType::ColorType_Blue);
    EXPECT_EQ(renderer->sharedMaterial(), start);
    colour->SetColor(ColorType::ColorType_Red);
    EXPECT_EQ(renderer->sharedMaterial(), red);
    // Asking for blue after red tells keeping the current material apart from going back to the
    // first one: red must stay.
    colour->SetColor(ColorType::ColorType_Blue);
    EXPECT_EQ(renderer->sharedMaterial(), red);
}

}  // namespace
