#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "deco/DecoNotiData.h"
#include "deco/DecorationTutorialPopup.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "tests/deco/DecorationWorldSupport.h"
#include "ui/LocalizedString.h"

namespace {

using deco_world::DecorationWorldTest;
using engine::GameObject;
using nlohmann::json;

class DecorationSceneTest : public DecorationWorldTest {
protected:
    using DecorationWorldTest::Row;
    UIDecoShopItem* Row(size_t index) const {
        return index < scene->shopItems().size() ? scene->shopItems()[index].get() : nullptr;
    }
    static bool Shown(const UIDecoShopItem* row, const std::string& part) {
        const GameObject* object = row ? row->gameObject()->Find(part) : nullptr;
        return object && object->activeSelf();
    }
    static std::string Text(const UIDecoShopItem* row, const std::string& part) {
        const GameObject* object = row ? row->gameObject()->Find(part) : nullptr;
        const auto* label = object ? object->GetComponent<engine::ui::Label>() : nullptr;
        return label ? label->text() : std::string("(none)");
    }
    std::string Counter() const {
        const GameObject* object = scene->gameObject()->Find("Shop/itemNum");
        const auto* label = object ? object->GetComponent<engine::ui::Label>() : nullptr;
        return label ? label->text() : std::string();
    }
    bool EquipShown() const {
        const GameObject* object = scene->gameObject()->Find("Shop/btnEquip");
        return object && object->activeSelf();
    }
};

// Each row shows what the player can do with its entry: held "6809", a stage lock with its stage
// and the still "off" pose, a price with its currency, a package mark "6810".
TEST_F(DecorationSceneTest, RowsShowHeldLockedPricedAndPackageEntries) {
    scene->SetShopData(0, false, true);
    ASSERT_EQ(scene->entries().size(), 4u);
    const UIDecoShopItem* held = Row(0);
    EXPECT_TRUE(Shown(held, "Hold"));
    EXPECT_EQ(Text(held, "Hold/lblText"), LocalizedString::GetString("6809"));
    EXPECT_FALSE(Shown(held, "Buy"));
    EXPECT_FALSE(Shown(held, "Lock"));
    EXPECT_EQ(Animation(held->spineObject()), "on") << "the bus plays on in its row";

    const UIDecoShopItem* locked = Row(1);  // a fence from stage 2, the head stage's index is 0
    EXPECT_TRUE(Shown(locked, "Bg/bgLock"));
    EXPECT_FALSE(Shown(locked, "Bg/bgEquip"));
    EXPECT_TRUE(Shown(locked, "Lock"));
    EXPECT_EQ(Text(locked, "Lock/lblNum"), "2");
    EXPECT_EQ(Text(locked, "Lock/lblStage"), LocalizedString::GetString("1323"));
    EXPECT_EQ(Animation(locked->spineObject()), "off");
    EXPECT_FALSE(locked->IsEquipButton());

    const UIDecoShopItem* priced = Row(3);
    EXPECT_TRUE(Shown(priced, "Buy"));
    EXPECT_EQ(Text(priced, "Buy/lblCount"), "300");
    EXPECT_TRUE(Shown(priced, "Buy/orange"));
    EXPECT_FALSE(Shown(priced, "Buy/coin"));
    EXPECT_TRUE(priced->IsEquipButton());

    scene->SetShopData(4, true, false);
    ASSERT_EQ(scene->entries().size(), 1u);
    const UIDecoShopItem* package = Row(0);
    EXPECT_TRUE(Shown(package, "lblPackage"));
    EXPECT_EQ(Text(package, "lblPackage"), LocalizedString::GetString("6810"));
    EXPECT_FALSE(Shown(package, "Buy"));
    EXPECT_FALSE(package->IsEquipButton());
    EXPECT_FALSE(EquipShown());

    // Layer 3's only entry is the first type-3 row, which is left out: a layer without entries
    // opens no shop and the open one stays.
    scene->SetShopData(3, true, false);
    EXPECT_EQ(scene->ShopLayerNum(), 4);
    EXPECT_EQ(scene->entries().size(), 1u);
}

// The list opens on the equipped entry (or the first of an empty layer), previewed and counted;
// a layer of one entry does not drag; tapping the open layer again changes nothing; switching
// slides the new list up with the counter hidden until it is in.
TEST_F(DecorationSceneTest, TheListOpensOnTheEquippedEntryAndSwitchesLayersInPlace) {
    LocalData::decorationData->SetEqupDecoByPlate("g0", 0, "deco_bus_02");
    scene->SetShopData(0, false, true);
    EXPECT_EQ(Counter(), "4/4");
    ASSERT_TRUE(plate->previewData());
    EXPECT_EQ(plate->previewData()->decoId, "deco_bus_02");
    Events("deco.shop");
    scene->SetShopData(0, false, false);
    EXPECT_TRUE(Events("deco.shop").empty()) << "the open layer again: nothing";
    RunSeconds(0.5f);

    scene->SetShopData(4, true, false);
    EXPECT_EQ(Counter(), "1/1");
    EXPECT_EQ(plate->previewData()->decoId, "deco_pond_01");
    GameObject* grid = scene->gameObject()->Find("Shop/scrollView/Grid");
    ASSERT_TRUE(grid);
    const float h = Util::GetLocalScreenSize().y;
    EXPECT_NEAR(grid->localPosition().y, -(0.5f * h + 300.0f), 0.01f) << "the new list starts below";
    EXPECT_FALSE(scene->gameObject()->Find("Shop/itemNum")->activeSelf());
    auto* scroll = scene->gameObject()->Find("Shop/scrollView")->GetComponent<engine::ui::ScrollView>();
    ASSERT_TRUE(scroll);
    EXPECT_TRUE(scroll->disableDragIfFits) << "one entry does not drag";
    RunSeconds(0.4f);
    EXPECT_NEAR(grid->localPosition().y, 0.0f, 0.01f);
    EXPECT_TRUE(scene->gameObject()->Find("Shop/itemNum")->activeSelf());
}

// The wallet on top: the oranges are unknown (-1) until a server reply brings them, and their
// label stays empty until then; known balances show with thousands separators.
TEST_F(DecorationSceneTest, TheOrangeCounterIsEmptyUntilTheBalanceIsKnown) {
    const auto counter = [this] {
        const GameObject* object = scene->gameObject()->Find("TopInfo/orange/count");
        const auto* label = object ? object->GetComponent<engine::ui::Label>() : nullptr;
        return label ? label->text() : std::string("(none)");
    };
    ASSERT_EQ(LocalData::playerData->orange(), -1) << "no reply yet";
    EXPECT_EQ(counter(), "");
    LocalData::playerData->orange(0);
    EXPECT_EQ(counter(), "0");
    LocalData::playerData->orange(25000);
    EXPECT_EQ(counter(), "25,000");
}

// Closing the shop clears the open layer's new-decoration notices (and saves them).
TEST_F(DecorationSceneTest, ClosingALayersShopClearsItsNotices) {
    std::vector<DecorationTableData> unlocked = {Row("deco_0001"), Row("deco_lamp_01")};
    LocalData::_decoNotiData->SetDecoNotiData(&unlocked);
    scene->SetShopData(0, false, true);
    EXPECT_TRUE(Shown(Row(1), "Noti")) << "the new fence";
    EXPECT_FALSE(Shown(Row(2), "Noti"));
    scene->HideDecoShop();
    EXPECT_EQ(LocalData::_decoNotiData->GetDecoNotiList("0"), nullptr);
    ASSERT_TRUE(LocalData::_decoNotiData->GetDecoNotiList("2"));
    EXPECT_EQ(scene->ShopLayerNum(), -1);
    EXPECT_FALSE(map->IsShopOpen());
}

// On a wide screen the spacing is the widened one less 60.
class WideDecorationSceneTest : public DecorationSceneTest {
protected:
    WideDecorationSceneTest() { screenWidth = 1080; }
};

TEST_F(WideDecorationSceneTest, AWideScreenSpacesTheRowsBySixtyLessThanItsScale) {
    const float a = views->GetScaleWidth();
    ASSERT_GT(a, 1.0f);
    EXPECT_FLOAT_EQ(scene->spacing(), std::floor(a * DecorationMapScene::kSpacing) - 60.0f);
    scene->SetShopData(0, false, true);
    EXPECT_FLOAT_EQ(Row(2)->gameObject()->localPosition().x, 2.0f * scene->spacing());
}

}  // namespace

namespace {

// The tutorial shown again (a replay) walks its pages from the first: a showing that kept the
// step the last one ended on would wait for a step that never comes and keep the scene locked.
TEST_F(DecorationSceneTest, TheTutorialShownAgainStartsAtItsFirstStep) {
    UIPnlView::VIEW_OPTIONS none;
    none.isShowAnimation = false;
    none.isHideAnimation = false;
    none.isBackDimmedArea = false;
    views->ShowPanel(UI_VIEW::DecorationTutorialPopup, none);
    auto* tutorial = views->GetpnlView<DecorationTutorialPopup>(UI_VIEW::DecorationTutorialPopup);
    ASSERT_NE(tutorial, nullptr);
    world.RunFrames(2);
    for (int step = 0; step < 3; ++step)
        tutorial->NextStepTutorial();
    ASSERT_GT(tutorial->curTutoIndex(), 0);
    views->HidePanel(UI_VIEW::DecorationTutorialPopup);
    world.RunFrames(2);
    views->ShowPanel(UI_VIEW::DecorationTutorialPopup, none);
    world.RunFrames(2);
    EXPECT_EQ(tutorial->curTutoIndex(), 0);
}

}  // namespace
