// The shared reward cell: the icon at its picture's size, the amount or the unlimited lives'
// duration, and the glow behind the icon.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/scene/World.h"
#include "engine/ui/SpriteAtlas.h"
#include "fx/EffectManager.h"
#include "popups/UIReward.h"
#include "tests/support/TempFolder.h"
#include "ui/ImageNameData.h"
#include "ui/RenderQueueModifier.h"

namespace {

// Each test gets a fresh world and an art folder that holds one picture, RUBY's, so any other item
// has no picture to take a size from.
class UIRewardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A PNG header is all the atlas reads of a picture's size.
        std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        // Width and height are four bytes each, high byte first: 0x50 is 80 and 0x40 is 64. The
        // explicit length 8 keeps the zero bytes, at the first of which a plain C string would
        // end.
        png += std::string("\0\0\0\x50\0\0\0\x40", 8);  // 80 x 64
        std::ofstream(art / ("Popup_" + ImageNameData::GetIconName("RUBY") + ".png"), std::ios::binary)
            << png;
        // The art folder is set statically and outlives the fixture, so TearDown resets it for the
        // next test.
        engine::ui::SpriteAtlas::SetArtFolder(art.Path());
        EffectManager::GetInstance();
        world.RunFrames(1);
    }
    void TearDown() override { engine::ui::SpriteAtlas::ResetForTests(); }

    UIReward* Cell(const RewardData& reward, int order = 12) {
        auto* cell = UIReward::Build(nullptr)->GetComponent<UIReward>();
        cell->SetReward(reward, order);
        return cell;
    }

    // Declared before the world, so it is destroyed after it.
    testsupport::TempFolder art{"reward-cell-art"};
    engine::World world;
};

TEST_F(UIRewardTest, TheCellShowsTheAmountOrTheDuration) {
    struct Case {
        RewardData reward;
        bool shown;
        const char* text;
    };
    const Case cases[] = {
        {{"RUBY", 30}, true, "x30"},       {{"B_01_HAMMER", 2}, true, "x2"},
        {{"LIFE_FREE_60", 1}, true, "1h"},  // unlimited lives show their duration
        {{"LIFE_01_FULL", 1}, true, "x5"},  // a full refill is five hearts
        {{"B_05_SHUFFLE", 0}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward.itemCode);
        UIReward* cell = Cell(c.reward);
        ASSERT_TRUE(cell->imgReward && cell->lblAmount);
        EXPECT_EQ(cell->imgReward->spriteName, ImageNameData::GetIconName(c.reward.itemCode));
        EXPECT_EQ(cell->lblAmount->gameObject()->activeSelf(), c.shown);
        // A hidden label's text is not compared, so the empty text in the zero-amount row is only
        // a filler.
        if (c.shown) {
            EXPECT_EQ(cell->lblAmount->text(), c.text);
        }
    }
}

TEST_F(UIRewardTest, TheIconTakesItsPicturesSizeAndTheGlowDrawsBehindIt) {
    // 21 differs from Cell's default of 12, so the panel check below shows that the passed order
    // arrives.
    UIReward* ruby = Cell({"RUBY", 5}, 21);
    EXPECT_EQ(ruby->imgReward->width(), 80);
    EXPECT_EQ(ruby->imgReward->height(), 64);
    EXPECT_EQ(ruby->panel->sortingOrder, 21);
    UIReward* hammer = Cell({"B_01_HAMMER", 1});
    EXPECT_EQ(hammer->imgReward->width(), 96) << "no picture: the template's size";
    engine::GameObject* glow = ruby->_effect.get();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->parent(), ruby->imgReward->gameObject());
    auto* modifier = glow->GetComponent<RenderQueueModifier>();
    ASSERT_NE(modifier, nullptr);
    EXPECT_EQ(modifier->type, RenderQueueModifier::RenderType::BACK);
    EXPECT_EQ(modifier->target.get(), ruby->imgReward.get());
    // Filled again: one glow.
    ruby->SetReward({"RUBY", 6}, 21);
    world.RunFrames(1);
    int glows = 0;
    // A replaced glow may still be listed while it is being destroyed, so it counts 0. Every other
    // child of the icon counts 1, whatever it is.
    for (const auto& child : ruby->imgReward->gameObject()->children())
        glows += child->isDestroying() ? 0 : 1;
    EXPECT_EQ(glows, 1);
}

}  // namespace
