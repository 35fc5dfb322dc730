/*
 * Checks how the tween manager hands out its presets and plays them on a piece's own tween. A
 * preset is looked up by type and serves as a base: a play call adds the caller's offsets to its
 * values, writes the sums into the target tween and runs the callback at the end. The tests also
 * fix what a refused request does, and how presets placed in a scene are bound instead of the
 * built-in ones.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "ingame_ui/IngameTweenManager.h"

namespace {

using Type = IngameTweenManager::TweenType;

class TweenManagerTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so the world exists before GetInstance is
    // called for the manager below. Keep this order.
    engine::World world{engine::WorldOptions{true, 0.02f, 1}};
    IngameTweenManager* manager = IngameTweenManager::GetInstance();
};

TEST_F(TweenManagerTest, EveryKindButThePushOutHasAPresetOfItsKind) {
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(IngameTweenManager::GetInstance(), manager);
    EXPECT_EQ(manager->GetTween(Type::BOMB_PUSH_OUT), nullptr);
    // 28 and -1 lie outside the range of types, and the lookup must answer null for them instead
    // of reading past its presets.
    EXPECT_EQ(manager->GetTween(static_cast<Type>(28)), nullptr);
    EXPECT_EQ(manager->GetTween(static_cast<Type>(-1)), nullptr);
    for (int i = 0; i < IngameTweenManager::kTweenTypeCount; ++i) {
        const auto type = static_cast<Type>(i);
        if (type == Type::BOMB_PUSH_OUT) continue;
        EXPECT_NE(manager->GetTween(type), nullptr) << i;
    }
    // The component class of a preset decides which play method accepts it: a scale preset is
    // refused by PlayTweenPosition, as a later test shows.
    EXPECT_NE(dynamic_cast<engine::ui::TweenScale*>(manager->GetTween(Type::CANDY_SHAKE_SCALE)), nullptr);
    EXPECT_NE(dynamic_cast<engine::ui::TweenPosition*>(manager->GetTween(Type::CANDY_BOUNCE)), nullptr);
}

TEST_F(TweenManagerTest, APlayAddsItsOffsetsToThePresetAndEndsWithTheCallback) {
    auto* object = engine::GameObject::Create("piece");
    auto* tween = object->AddComponent<engine::ui::TweenPosition>();
    // Disabled so that the tween does not run with its own default values before the play call
    // sets it up.
    tween->SetEnabled(false);
    auto* preset = dynamic_cast<engine::ui::TweenPosition*>(manager->GetTween(Type::CANDY_LEFT_MOVE));
    ASSERT_NE(preset, nullptr);
    int ended = 0;
    // The two vectors are added to the preset's from and to, and the last two numbers to its delay
    // and duration. With x offsets of 10 and 76, the piece travels 66 further along x than the
    // preset alone would move it.
    auto* played = manager->PlayTweenPosition(
        Type::CANDY_LEFT_MOVE, tween, {10, 0, 0}, {76, 0, 0}, [&] { ++ended; }, false, 0.1f, 0.2f);
    ASSERT_EQ(played, tween);
    EXPECT_EQ(tween->from, preset->from + engine::Vector3(10, 0, 0));
    EXPECT_EQ(tween->to, preset->to + engine::Vector3(76, 0, 0));
    EXPECT_FLOAT_EQ(tween->delay, preset->delay + 0.1f);
    EXPECT_FLOAT_EQ(tween->duration, preset->duration + 0.2f);
    EXPECT_FALSE(tween->ignoreTimeScale);
    // The loop stops at the first callback and gives up after 60 steps, so a tween that never ends
    // fails the count below instead of hanging the test.
    for (int frame = 0; frame < 60 && ended == 0; ++frame)
        world.Step();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(object->localPosition(), tween->to);
}

TEST_F(TweenManagerTest, AWrongKindPlaysNothingAndAMissingTargetEndsAtOnce) {
    auto* object = engine::GameObject::Create("piece");
    auto* position = object->AddComponent<engine::ui::TweenPosition>();
    auto* scale = object->AddComponent<engine::ui::TweenScale>();
    position->SetEnabled(false);
    scale->SetEnabled(false);
    int called = 0;
    EXPECT_EQ(manager->PlayTweenPosition(
                  Type::CANDY_SHAKE_SCALE, position, {}, {}, [&] { ++called; }, false, 0, 0),
              nullptr);
    EXPECT_EQ(manager->PlayTweenScale(
                  Type::CANDY_DROP, scale, {}, {}, [&] { ++called; }, 0, 0),
              nullptr);
    EXPECT_EQ(manager->PlayTweenPosition(
                  Type::BOMB_PUSH_OUT, position, {}, {}, [&] { ++called; }, false, 0, 0),
              nullptr);
    // A request refused for its preset, wrong kind or none at all, never runs the callback, so a
    // caller must not wait for it after such a call.
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(position->enabled());

    // The result is null here as well, yet the callback has run. The return value alone therefore
    // does not tell a caller whether the end was reported.
    EXPECT_EQ(manager->PlayTweenPosition(
                  Type::CANDY_DROP, nullptr, {}, {}, [&] { ++called; }, false, 0, 0),
              nullptr);
    EXPECT_EQ(called, 1) << "the copy step ends a request without a target at once";
}

TEST_F(TweenManagerTest, AuthoredPresetsInTheSceneAreBoundByChildName) {
    auto* root = engine::GameObject::Create("SceneTweens");
    auto* own = root->AddComponent<IngameTweenManager>();
    auto* child = engine::GameObject::Create("CandyBounce", root);
    auto* bounce = child->AddComponent<engine::ui::TweenPosition>();
    bounce->SetEnabled(false);
    bounce->duration = 0.7f;
    // The child and its tween must be in place before this call, which matches children to types
    // by name: "CandyBounce" serves CANDY_BOUNCE. The scene's own component is then returned, not
    // a copy.
    own->BindPresets();
    EXPECT_EQ(own->GetTween(Type::CANDY_BOUNCE), bounce);
    EXPECT_EQ(own->GetTween(Type::CANDY_SHAKE), nullptr) << "a preset the scene lacks stays missing";
}

}  // namespace
