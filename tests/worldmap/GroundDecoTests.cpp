/*
 * Fills decoration rings with randomly spaced sprites and checks how they turn with the wheel,
 * change art between grounds, and shrink and fade with height. Most tests build a standalone ring
 * through the fixture, fill it with StartSpawnObjects, then call the scroll, overlap or fade step
 * directly and read the sprite items and their materials. Spacing and sprite choice vary from run
 * to run, so those checks use ranges rather than fixed values. The last test goes through a whole
 * map instead, where the set-up fills the rings and the wheel's turn drives them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "WorldMapTestSupport.h"
#include "worldmap/GroundDeco.h"
#include "worldmap/GroundScroll.h"
#include "worldmap/WorldMapBackground.h"

using worldmap_test::WheelTest;

namespace {

class GroundTest : public WheelTest {
protected:
    // The atlas check belongs to the GroundDeco class, not to one ring, so a check left behind
    // would go on refusing sprites in later tests.
    void TearDown() override {
        GroundDeco::SetAtlasCheck(nullptr);
        WheelTest::TearDown();
    }
    // A ring of its own under a fresh object.
    GroundDeco* Ring(GroundDecoType type, float startAngle, float endAngle, float radius = 500.0f) {
        // Every setting is in place before the caller spawns anything; the ring is returned empty,
        // so a test can still install an atlas check before filling it.
        engine::GameObject* object = engine::GameObject::Create("ring");
        GroundDeco* ring = object->AddComponent<GroundDeco>();
        ring->type = type;
        ring->radius = radius;
        ring->startAngle = startAngle;
        ring->endAngle = endAngle;
        ring->matGround = std::make_shared<engine::anim::Material>("mix");
        ring->SetPosition();
        return ring;
    }
    static std::string Texture(const GroundDeco::decoItem& item, const char* name) {
        return item.material->material()->GetTexture(name);
    }
    // The fallback of -1 lies outside the 0 to 1 range the tests expect, so a property that was
    // never set can't pass for a real 0.
    static float Float(const GroundDeco::decoItem& item, const char* name) {
        return item.material->material()->GetFloat(name, -1.0f);
    }
};

TEST_F(GroundTest, ARingOfThirtyDegreesHoldsTwoSpritesInItsWindow) {
    // Spacing is random, so several fills are tried. The count is still fixed: the second sprite
    // stands at 310 to 320, and a third, at least 20 degrees further on, would reach 330 or more,
    // where the window has ended.
    for (int run = 0; run < 5; ++run) {
        GroundDeco* ring = Ring(GroundDecoType::Load, 10.0f, 40.0f);
        ring->StartSpawnObjects(1);
        ASSERT_EQ(ring->_itemList.size(), 2u) << "spacings of 20 to 30 degrees from 290";
        EXPECT_EQ(ring->_itemList[0].angle, 290.0f);
        EXPECT_GE(ring->_itemList[1].angle, 310.0f);
        EXPECT_LE(ring->_itemList[1].angle, 320.0f);
        for (const GroundDeco::decoItem& item : ring->_itemList) {
            EXPECT_GE(item.randomX, -20.0f);
            EXPECT_LE(item.randomX, 19.0f);
            // The names are compared as text, which matches their numeric order because the suffix
            // has two digits.
            const std::string sprite = item.sprRenderer->spriteName;
            EXPECT_GE(sprite, "lobby_img_deco00");
            EXPECT_LE(sprite, "lobby_img_deco05");
            EXPECT_EQ(item.sprRenderer->atlas, "lobby_bg_common");
            EXPECT_EQ(item.sprRenderer->depth, GroundDeco::kOrder);
            EXPECT_EQ(item.transform->layer(), WorldMapScroll::kStageScrollLayer);
        }
        engine::DestroyImmediate(ring->gameObject());
    }
    // Equal angles would never leave the fill loop: one sprite.
    GroundDeco* flat = Ring(GroundDecoType::Sideway, 20.0f, 20.0f);
    flat->StartSpawnObjects(1);
    EXPECT_EQ(flat->_itemList.size(), 1u);
}

TEST_F(GroundTest, ATurnOfTheWheelMovesDecorationsByThreeTenthsAndWrapsThem) {
    GroundDeco* ring = Ring(GroundDecoType::Load, 0.0f, 15.0f);
    ring->StartSpawnObjects(1);
    ASSERT_GE(ring->_itemList.size(), 3u);
    // One degree short of the window's end at 330, so the three-degree turn below must carry this
    // sprite across it. It is set before the angles are saved, and the loop after the turn leaves
    // it out because it alone is expected to wrap.
    ring->_itemList.back().angle = 329.0f;
    std::vector<float> before;
    for (const GroundDeco::decoItem& item : ring->_itemList)
        before.push_back(item.angle);
    ring->MoveScroll(0.0f, -10.0f, 1);
    for (size_t i = 0; i + 1 < ring->_itemList.size(); ++i)
        EXPECT_NEAR(ring->_itemList[i].angle, before[i] + 3.0f, 1e-4);
    EXPECT_NEAR(ring->_itemList.back().angle, 292.0f, 1e-4) << "329 -> 332 wraps to 292";
    const engine::Vector3 p = ring->_itemList.back().transform->localPosition();
    // The position must follow the wrapped angle, not the 332 before it: sin(292 + 90 = 382
    // degrees) is about 0.375, which at radius 500 gives a height of about 187.
    EXPECT_NEAR(p.y, std::sin((292.0f + 90.0f) * 0.017453292f) * 500.0f, 1e-2);

    // A ground ring of speed 2 turns by +2 degrees for the same turn.
    engine::GameObject* object = engine::GameObject::Create("Ground_0");
    GroundScroll* ground = object->AddComponent<GroundScroll>();
    ground->Init(1550.0f, 1160.0f);
    ground->LoadData({0, 2.0f, {{"lobby_bg_common", "grass_01"}, {"lobby_bg_common", "rock_01"}}});
    EXPECT_EQ(ground->sprRendererList.size(), 4u) << "each item once in each of the two top sectors";
    ground->MoveScroll(0.0f, -10.0f);
    // A ground ring turns by a tenth of the wheel's turn times its speed, in the opposite
    // direction: 10 * 0.1 * 2 = 2.
    EXPECT_NEAR(ground->angle(), 2.0f, 1e-5);
}

TEST_F(GroundTest, TheMixingRingTakesTheNewGroundsArtAndTheLeagueHidesEverything) {
    GroundDeco* ring = Ring(GroundDecoType::SidewayA, 0.0f, 15.0f);
    ring->StartSpawnObjects(1);
    ASSERT_FALSE(ring->_itemList.empty());
    // Held by reference, so each check below reads the current state of the same sprite as the
    // overlap calls change it.
    const GroundDeco::decoItem& first = ring->_itemList.front();
    EXPECT_EQ(first.sprRenderer->atlas, "lobby_bg01_ground");
    EXPECT_EQ(first.sprRenderer->depth, GroundDeco::kSidewayAOrder);
    EXPECT_EQ(Texture(first, GroundDeco::kMainTex), "lobby_bg01_ground");
    // Mix and alpha are written to a sprite's material, and alpha depends on that sprite's own
    // height, so a shared material would make the sprites overwrite each other.
    EXPECT_NE(first.material->material(), ring->matGround) << "each sprite its own material";

    // Same grounds: the mix runs, no texture changes.
    ring->ChangeingChapterOverlap(0.5f, 1, 1);
    EXPECT_EQ(Float(first, GroundDeco::kMixValue), 0.5f);
    EXPECT_EQ(Texture(first, GroundDeco::kMainTex), "lobby_bg01_ground");
    // Closes the first overlap before the next begins, so the change to ground 2 starts with a
    // first step of its own, the one that swaps the textures.
    ring->EndChangeChapterOverlap(1, 1);
    // Different grounds: the new art on the first step, the old one mixed out.
    ring->ChangeingChapterOverlap(0.1f, 1, 2);
    EXPECT_EQ(Texture(first, GroundDeco::kMainTex), "lobby_bg02_ground");
    EXPECT_EQ(Texture(first, GroundDeco::kMainTex2), "lobby_bg01_ground");
    EXPECT_EQ(first.sprRenderer->atlas, "lobby_bg02_ground");
    // Later steps only move the mix value; the art was already swapped at 0.1.
    ring->ChangeingChapterOverlap(0.7f, 1, 2);
    EXPECT_EQ(Float(first, GroundDeco::kMixValue), 0.7f);
    ring->EndChangeChapterOverlap(1, 2);
    // Ending the overlap completes the mix itself: the last step stopped at 0.7, yet the value
    // must be 1.
    EXPECT_EQ(Float(first, GroundDeco::kMixValue), 1.0f);
    EXPECT_EQ(Texture(first, GroundDeco::kAlphaTex), "lobby_bg01_ground");

    // Into the league: hidden, and still hidden on the way back.
    ring->ChangeingChapterOverlap(0.3f, 2, 100);
    for (const GroundDeco::decoItem& item : ring->_itemList)
        EXPECT_FALSE(item.transform->activeSelf());
    ring->EndChangeChapterOverlap(100, 2);
    // Turning the wheel repositions the sprites but must not switch them back on.
    ring->MoveScroll(0.0f, -1.0f, 2);
    for (const GroundDeco::decoItem& item : ring->_itemList)
        EXPECT_FALSE(item.transform->activeSelf()) << "until the ring is filled again";
}

TEST_F(GroundTest, MixingSpritesShrinkAndFadeAsTheyRise) {
    GroundDeco* ring = Ring(GroundDecoType::SidewayA, 0.0f, 15.0f);
    ring->StartSpawnObjects(1);
    ASSERT_FALSE(ring->_itemList.empty());
    GroundDeco::decoItem& item = ring->_itemList.front();
    // Heights in the cases are fractions of half the screen height, so the expected values hold
    // for any UI size.
    const float half = engine::ui::UIRoot::FullHeight() * 0.5f;
    struct Case {
        float worldY, scale, alpha;
    };
    // Scale falls from 1.1 to 0.5 between -1.0 and -0.65, a span of 0.35, while alpha stays at 1
    // up to -0.8 and then drops to 0 over the last 0.15. At -0.725 the sprite is 0.275 into the
    // span, so its scale is about 0.63, and halfway through the fade, so its alpha is 0.5.
    for (const Case& c : {Case{-1.0f, 1.1f, 1.0f}, Case{-0.8f, 1.1f - 0.6f * (0.2f / 0.35f), 1.0f},
                          Case{-0.725f, 1.1f - 0.6f * (0.275f / 0.35f), 0.5f}, Case{-0.65f, 0.5f, 0.0f}}) {
        SCOPED_TRACE(c.worldY);
        item.transform->SetPosition({0.0f, c.worldY * half, 0.0f});
        ring->SideWayAScaleAndAlpha(0);
        EXPECT_NEAR(item.transform->localScale().x, c.scale, 1e-4);
        EXPECT_NEAR(Float(item, GroundDeco::kAlpha), c.alpha, 1e-4);
        // At alpha 0 the renderer is switched off as well, not merely drawn transparent.
        EXPECT_EQ(item.sprRenderer->enabled(), c.alpha > 0.0f);
    }
}

TEST_F(GroundTest, AnAtlasWithoutTheRingsNamesDoesNotStopTheMap) {
    std::set<std::string> asked;
    // An empty sprite name asks about the atlas alone and must be answered with true here;
    // otherwise the whole atlas would count as absent instead of one name in it.
    GroundDeco::SetAtlasCheck([&asked](const std::string&, const std::string& sprite) {
        if (!sprite.empty()) asked.insert(sprite);
        return sprite.empty() || sprite != "lobby_img_deco00";
    });
    GroundDeco* ring = Ring(GroundDecoType::Load, 0.0f, 6.0f);
    ring->StartSpawnObjects(1);
    EXPECT_FALSE(ring->_itemList.empty());
    for (const GroundDeco::decoItem& item : ring->_itemList)
        EXPECT_NE(item.sprRenderer->spriteName, "lobby_img_deco00") << "a missing name is drawn again";
    // The atlas is present but every sprite name is refused, so drawing again can never succeed;
    // the fill has to give up rather than loop forever.
    GroundDeco::SetAtlasCheck([](const std::string&, const std::string& sprite) { return sprite.empty(); });
    GroundDeco* empty = Ring(GroundDecoType::Load, 0.0f, 6.0f);
    empty->StartSpawnObjects(1);
    EXPECT_TRUE(empty->_itemList.empty()) << "no name at all: the ring stays empty";
}

// The map's template carries one ring of each type; the set-up fills them, the first turn makes
// the ground rings and later turns move both kinds.
TEST_F(GroundTest, TheMapFillsItsRingsAndTurnsThemWithTheWheel) {
    // The settings must be in place before MakeWheel, because the map is set up and makes its
    // first turn in there. The ids 0 and 5 differ from the list positions on purpose: the second
    // ring is expected to be named Ground_1, after its position.
    setting->_groundScrollDataList = {{0, 1.0f, {{"lobby_bg_common", "grass_01"}}},
                                      {5, 2.5f, {{"lobby_bg_common", "rock_01"}}}};
    for (const auto& chapter : setting->_chapterDataList)
        chapter->groundId = 1;
    WorldMapScroll* map = MakeWheel();
    ASSERT_EQ(map->groundDecoList().size(), 3u);
    std::set<GroundDecoType> types;
    for (const auto& ring : map->groundDecoList()) {
        types.insert(ring->type);
        EXPECT_FALSE(ring->_itemList.empty());
        EXPECT_TRUE(ring->gameObject()->activeInHierarchy());
    }
    // Three distinct types among three rings means that no type is repeated.
    EXPECT_EQ(types.size(), 3u);
    ASSERT_EQ(map->groundScrollList().size(), 2u) << "made by the first turn";
    EXPECT_EQ(map->groundScrollList()[1]->gameObject()->name(), "Ground_1");
    const float ground = map->groundScrollList()[1]->angle();
    const float deco = map->groundDecoList()[0]->_itemList[0].angle;
    map->UpdateAngleZ(map->angleZ() - 1.0f);
    // One degree of wheel turn at speed 2.5 gives 1 * 0.1 * 2.5 = 0.25.
    EXPECT_NEAR(map->groundScrollList()[1]->angle(), ground + 0.25f, 1e-4);
    const float moved = map->groundDecoList()[0]->_itemList[0].angle;
    // The sprite's starting angle isn't fixed, so the turn may take it past the window's end.
    // Wrapping subtracts the window's width of 40: from 329.9 it would go to 330.2 and land at
    // 290.2.
    EXPECT_TRUE(std::fabs(moved - (deco + 0.3f)) < 1e-4 || std::fabs(moved - (deco + 0.3f - 40.0f)) < 1e-4);
}

}  // namespace
