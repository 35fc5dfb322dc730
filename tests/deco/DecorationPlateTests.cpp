#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/deco/DecorationWorldSupport.h"

namespace {

using deco_world::DecorationWorldTest;
using engine::GameObject;
using nlohmann::json;

using DecorationPlateTest = DecorationWorldTest;

// The bus stands at (0.65, 0.65, 1) playing "stand", the other layers at scale 1 with "idle";
// an equipped layer hides its empty-layer icon.
TEST_F(DecorationPlateTest, EquippedDecorationsTakeTheirLayersPose) {
    GameObject* bus = plate->EquippedObject("0");
    GameObject* bench = plate->EquippedObject("1");
    ASSERT_TRUE(bus && bench);
    EXPECT_EQ(bus->name(), "deco_bus_01");
    EXPECT_EQ(bus->localScale(), engine::Vector3(0.65f, 0.65f, 1.0f));
    EXPECT_EQ(Animation(bus), "stand");
    EXPECT_EQ(bench->localScale(), engine::Vector3::One());
    EXPECT_EQ(Animation(bench), "idle");
    EXPECT_FALSE(plate->Layer("0")->emptyVisible());
    EXPECT_TRUE(plate->Layer("2")->emptyVisible());
    EXPECT_FALSE(plate->GetEquipByLayerNum("2"));
}

// A mirrored row's object is named "_L" and turned 180 degrees; given back to the map's pool it
// loses the turn, and taken again it gets it back: the same object, loaded once.
TEST_F(DecorationPlateTest, AMirroredPreviewKeepsItsMirrorThroughThePool) {
    const DecorationTableData mirrored = Row("deco_bench_02");
    ASSERT_TRUE(mirrored.flipX);
    plate->SetDecoSpinePreview(mirrored);
    GameObject* preview = plate->previewObject();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->name(), "deco_bench_01_L");
    EXPECT_NEAR(preview->localEulerAngles().y, 180.0f, 0.01f);
    EXPECT_FALSE(plate->EquippedObject("1")->activeSelf()) << "the layer's own bench hides";

    plate->ResetPreview();
    EXPECT_EQ(map->GetDecoSpine("deco_bench_01_L"), preview);
    EXPECT_NEAR(preview->localEulerAngles().y, 0.0f, 0.01f);
    EXPECT_TRUE(plate->EquippedObject("1")->activeSelf());

    plate->SetDecoSpinePreview(mirrored);
    EXPECT_EQ(plate->previewObject(), preview) << "taken from the pool, not loaded again";
    EXPECT_NEAR(preview->localEulerAngles().y, 180.0f, 0.01f);
    EXPECT_EQ(map->pooledCount(), 0u);
}

// Previewing A then B on a layer pools A and keeps the equipped decoration hidden; previewing the
// equipped one shows that very object, and ending it leaves it in place, not pooled.
TEST_F(DecorationPlateTest, PreviewsSwapThroughThePoolAndTheEquippedOneStays) {
    GameObject* bus = plate->EquippedObject("0");
    plate->SetDecoSpinePreview(Row("deco_0001"));
    GameObject* fence = plate->previewObject();
    ASSERT_TRUE(fence);
    plate->SetDecoSpinePreview(Row("deco_bus_02"));
    EXPECT_EQ(map->GetDecoSpine("deco_fence_white"), fence);
    EXPECT_FALSE(bus->activeSelf());
    EXPECT_EQ(plate->previewObject()->name(), "deco_bus_02");
    EXPECT_EQ(plate->previewObject()->localScale(), engine::Vector3(0.65f, 0.65f, 1.0f));

    plate->SetDecoSpinePreview(Row("deco_bus_01"));
    EXPECT_EQ(plate->previewObject(), bus);
    EXPECT_TRUE(bus->activeSelf());
    EXPECT_TRUE(map->GetDecoSpine("deco_bus_02"));
    plate->ResetPreview();
    EXPECT_EQ(plate->EquippedObject("0"), bus);
    EXPECT_TRUE(bus->activeSelf());
    EXPECT_EQ(bus->parent(), plate->Layer("0")->gameObject());
    EXPECT_FALSE(map->GetDecoSpine("deco_bus_01"));
}

// The preview's fill starts at 0.15, fades to 0 in 0.6 s and back to 0.15 in the next 0.6 s; the
// end of the preview clears it.
TEST_F(DecorationPlateTest, ThePreviewPulsesItsFillEveryOnePointTwoSeconds) {
    plate->SetDecoSpinePreview(Row("deco_bus_02"));
    GameObject* preview = plate->previewObject();
    EXPECT_FLOAT_EQ(PlusColor(preview), 0.15f);
    RunSeconds(0.3f);
    EXPECT_NEAR(PlusColor(preview), 0.075f, 0.006f);
    RunSeconds(0.3f);
    EXPECT_NEAR(PlusColor(preview), 0.0f, 0.006f);
    RunSeconds(0.6f);
    EXPECT_NEAR(PlusColor(preview), 0.15f, 0.006f);
    plate->ResetPreview();
    EXPECT_FLOAT_EQ(PlusColor(preview), 0.0f);
}

// The equip road of a previewed decoration, by what the player holds and can pay.
TEST_F(DecorationPlateTest, EquipSendsForHeldRowsAndOpensThePopupThatFitsTheBalance) {
    const struct {
        const char* what;
        const char* decoId;
        int rubies, oranges;
        const char* trace;  // the "deco.equip" step, "" for none
        UI_VIEW opened;     // UI_VIEW::None for no view
    } cases[] = {
        {"held, another layer's", "deco_bench_01", 0, 0, "same", UI_VIEW::None},
        {"oranges short", "deco_bus_02", 0, 299, "short", UI_VIEW::DecorationNoOrangePopup},
        {"oranges enough", "deco_bus_02", 0, 300, "purchase", UI_VIEW::DecorationPurchasePopup},
        {"rubies short", "deco_windmill", 19, 0, "short", UI_VIEW::RubyShopPopup},
        {"rubies enough", "deco_windmill", 20, 0, "purchase", UI_VIEW::DecorationPurchasePopup},
        {"package row", "deco_pond_01", 999, 999, "", UI_VIEW::None},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        LocalData::playerData->rubyAmount(test.rubies);
        LocalData::playerData->orange(test.oranges);
        plate->SetDecoSpinePreview(Row(test.decoId));
        Events("deco.equip");
        plate->DecoEquipNetwork();
        const std::vector<json> steps = Events("deco.equip");
        if (*test.trace) {
            ASSERT_FALSE(steps.empty());
            EXPECT_EQ(steps[0]["what"], test.trace);
        } else {
            EXPECT_TRUE(steps.empty()) << steps.size();
        }
        if (test.opened != UI_VIEW::None) {
            UIPnlView* view = views->GetpnlView(test.opened);
            ASSERT_TRUE(view);
            EXPECT_TRUE(view->gameObject()->activeSelf());
            views->HidePanel(test.opened);
            world.RunFrames(30);
        }
        plate->ResetPreview();
    }
}

// A held decoration equipped on the server: "1" makes it the layer's and records it after the
// 0.1 s flash without a price tip; "2" ends the preview; a reply that does not read changes
// nothing.
TEST_F(DecorationPlateTest, TheServersAnswerEquipsOrEndsThePreview) {
    LocalData::decorationData->AddHoldDecoItem("deco_bench_02");
    plate->SetDecoSpinePreview(Row("deco_bench_02"));
    GameObject* preview = plate->previewObject();
    plate->DecoEquipCallback("ToC_EQUIP_DECO", "not json");
    EXPECT_EQ(plate->previewObject(), preview);
    plate->DecoEquipCallback("ToC_EQUIP_DECO", R"({"result":"2","options":{}})");
    EXPECT_FALSE(plate->previewObject());
    EXPECT_EQ(plate->EquippedObject("1")->name(), "deco_bench_01");
    EXPECT_TRUE(plate->EquippedObject("1")->activeSelf());

    plate->SetDecoSpinePreview(Row("deco_bench_02"));
    preview = plate->previewObject();
    Events("deco.equip");
    plate->DecoEquipCallback("ToC_EQUIP_DECO", R"({"result":"1","options":{}})");
    EXPECT_EQ(plate->EquippedObject("1"), preview);
    EXPECT_FLOAT_EQ(PlusColor(preview), 1.0f) << "the white flash";
    EXPECT_TRUE(map->GetDecoSpine("deco_bench_01")) << "the bench it replaced goes to the pool";
    RunSeconds(0.1f);
    EXPECT_FLOAT_EQ(PlusColor(preview), 0.0f);
    EXPECT_EQ(LocalData::decorationData->GetEquipByPlateNameAndLayer("g0", 1), "deco_bench_02");
    const std::vector<json> effects = Events("deco.equip", "effect");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]["size"], "big");
    EXPECT_TRUE(Events("deco.shop", "tip").empty()) << "held before: no price";
}

// While the tutorial plays an equip is local: no request, and the tutorial is told 0.5 s after
// the flash began.
TEST_F(DecorationPlateTest, TheTutorialEquipsLocally) {
    LocalData::decorationData->IsPlayTutorial(true);
    plate->SetDecoSpinePreview(Row("deco_bus_02"));
    plate->DecoEquipNetwork();
    const std::vector<json> steps = Events("deco.equip");
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[0]["what"], "local");
    EXPECT_EQ(steps[1]["what"], "equipped");
    EXPECT_EQ(plate->EquippedObject("0")->name(), "deco_bus_02");
    EXPECT_FALSE(LocalData::decorationData->IsHoldDecoItem("deco_bus_02")) << "recorded after the flash";
    RunSeconds(0.12f);
    EXPECT_TRUE(LocalData::decorationData->IsHoldDecoItem("deco_bus_02"));
}

// The build effect by layer: 6 small, 1 to 3 big, the others middle.
TEST(DecorationPlateEffect, TheBuildEffectFollowsTheLayer) {
    const int sizes[DecorationPlate::MAX_BONE_COUNT] = {1, 2, 2, 2, 1, 1, 0, 1, 1};
    for (int layer = 0; layer < DecorationPlate::MAX_BONE_COUNT; ++layer)
        EXPECT_EQ(DecorationPlate::BuildEffectSize(layer), sizes[layer]) << layer;
}

}  // namespace
