// The animation clip loader on an animator with an override table: a clip loaded into its
// "<clip> Empty" slot from the packaged "Animations/" folder, the layers kept at their states and
// times, and the last loaded clip's slot emptied again.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "content/AnimationLoadManager.h"
#include "engine/io/Folders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::anim::Animator;
using engine::anim::AnimatorController;
using engine::anim::AnimatorOverrideController;

// One animator with two layers, so that a load which disturbs the layer states shows up on either.
// Wave has a clip file but no state that plays it, so its slot is watched through the override
// table alone.
class AnimationLoadManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::io::Folders::SetPackaged(packaged.Path());
        // An ofstream creates no folders, so the directory has to exist before the two clips are
        // written.
        std::filesystem::create_directories(packaged / "Animations");
        std::ofstream(packaged / "Animations" / "Dance.json") << R"({"length": 2.5, "loop": true})";
        std::ofstream(packaged / "Animations" / "Wave.json") << R"({"length": 1.0})";
        auto base = std::make_shared<AnimatorController>("Character");
        base->AddState(0, "Idle", true, 2.0f);
        // The state's motion is the slot name, "Dance Empty", which is the key under which the
        // override table holds the loaded clip.
        base->AddState(0, "Dance", true).motion = AnimationLoadManager::SlotName("Dance");
        base->AddState(1, "Blink", true, 1.0f);
        overrides = std::make_shared<AnimatorOverrideController>(base);
        object = engine::GameObject::Create("Character");
        animator = object->AddComponent<Animator>();
        animator->SetOverrideController(overrides);
        loader = object->AddComponent<AnimationLoadManager>();
        // Both components get one frame before a test reads what the loader found on the animator.
        world.RunFrames(1);
        // This name is static and outlives the fixture, so without clearing it a test would start
        // with the last clip of the test before it.
        AnimationLoadManager::prevLoadAnim.clear();
    }
    void TearDown() override { engine::io::Folders::Reset(); }

    testsupport::TempFolder packaged{"animation-clips"};
    // Declared after the folder, so the world is torn down first, while the clip files still
    // exist.
    engine::World world;
    std::shared_ptr<AnimatorOverrideController> overrides;
    engine::GameObject* object = nullptr;
    Animator* animator = nullptr;
    AnimationLoadManager* loader = nullptr;
};

TEST_F(AnimationLoadManagerTest, ALoadedClipFillsItsSlotAndTheLayersStayWhereTheyWere) {
    EXPECT_EQ(loader->overrideController, overrides) << "the animator's override table";
    // The two layers get different times, so a mix-up between them when the times are restored
    // would fail the checks.
    animator->Play("Idle", 0, 0.4f);
    animator->Play("Blink", 1, 0.7f);
    loader->LoadAnimation("Dance", "unused");
    // Checked before a frame has run: the name is recorded by the call itself, while the clip is
    // looked for one frame later.
    EXPECT_EQ(AnimationLoadManager::prevLoadAnim, "Dance");
    world.RunFrames(1);
    const auto clip = overrides->GetClip("Dance Empty");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length, 2.5f);
    EXPECT_TRUE(clip->loop);
    ASSERT_EQ(loader->layerInfo.size(), 2u);
    EXPECT_EQ(loader->layerInfo[0].state, "Idle");
    EXPECT_NEAR(loader->layerInfo[0].normalizedTime, 0.4f, 1e-4f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).name, "Blink");
    // Layer 1 may play on during the frame, hence the wide tolerance; the times saved in layerInfo
    // are compared to 1e-4.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.7f, 0.05f);
}

TEST_F(AnimationLoadManagerTest, AMissingClipEmptiesTheSlotAndUnloadingEmptiesOnlyTheLastOne) {
    // The slot is filled beforehand, so finding null later proves that the failed load emptied it.
    overrides->SetClip("Nothing Empty", std::make_shared<engine::anim::AnimationClip>());
    loader->LoadAnimation("Nothing", "");
    world.RunFrames(1);
    EXPECT_EQ(overrides->GetClip("Nothing Empty"), nullptr) << "no clip under Animations/";

    loader->LoadAnimation("Dance", "");
    // Both loads are requested before a frame runs. The second must not cancel the first, though
    // it takes over as the last loaded clip.
    loader->LoadAnimation("Wave", "");
    world.RunFrames(1);
    EXPECT_EQ(AnimationLoadManager::prevLoadAnim, "Wave");
    ASSERT_NE(overrides->GetClip("Dance Empty"), nullptr);
    ASSERT_NE(overrides->GetClip("Wave Empty"), nullptr);
    animator->Play("Idle", 0, 0.25f);
    // No frame runs between Play and the checks, so the time must come back as 0.25 almost
    // exactly.
    loader->UnloadPreviousLoadAnimation();
    EXPECT_EQ(overrides->GetClip("Wave Empty"), nullptr);
    EXPECT_NE(overrides->GetClip("Dance Empty"), nullptr) << "only the last loaded clip goes";
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-4f);
}

// Without an animator the loader adds one; without an override table it has none to fill.
TEST_F(AnimationLoadManagerTest, AnObjectWithoutAnAnimatorGetsOne) {
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    auto* own = bare->AddComponent<AnimationLoadManager>();
    world.RunFrames(1);
    EXPECT_NE(bare->GetComponent<Animator>(), nullptr);
    EXPECT_EQ(own->overrideController, nullptr);
    // With no table to fill, the call must still get through and record its name; SetUp cleared
    // the name, so "Dance" can only come from here.
    own->LoadAnimation("Dance", "");
    world.RunFrames(1);
    EXPECT_EQ(AnimationLoadManager::prevLoadAnim, "Dance");
}

}  // namespace
