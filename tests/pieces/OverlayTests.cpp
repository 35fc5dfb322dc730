/*
 * Checks the pictures laid over a piece or a cell: ice, pretzel, life numbers and the bread of a
 * rescue cell. Most tests attach the overlay to the one piece built in the setup, give it a state
 * and read back its animation, sorting order, digits or background. Where timing or drawing
 * matters the world is stepped first, because effects end and draw lists are built from the
 * stepped scene. The last test goes the other way and starts a whole stage, to see that the phase
 * creates its rescue images by itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/IngameMidNode.h"
#include "board/StageManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/RenderList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Panel.h"
#include "fx/EffectControl.h"
#include "pieces/IceSpineComponent.h"
#include "pieces/IngameCandyNumberImage.h"
#include "pieces/PrezelSpineComponent.h"
#include "pieces/SubImage.h"
#include "tests/board/LiveBoardTestSupport.h"
#include "tests/board/TapTestSupport.h"

namespace {

class OverlayTest : public liveboard::LiveBoardTest {
protected:
    void SetUp() override { piece = BuildDrawn({"11"})->GetCandy(0, 0); }
    // An empty track gives an empty string, so a missing animation shows up as a failed comparison
    // and not as a null access.
    std::string Playing(const IceSpineComponent& ice) {
        const auto entry = ice.GetSpine()->state().GetCurrent(0);
        return entry ? entry->animationName() : "";
    }
    Candy* piece = nullptr;
};

// The effect is named after the layer that broke and the idle after the layers that remain: going
// from 2 to 1 plays step 2 over "idle1", and going from 1 to 0 plays step 1 with the ice hidden.
TEST_F(OverlayTest, IceBreaksLayerByLayerAndTellsTheBoardOnceItsEffectEnds) {
    ASSERT_NE(piece, nullptr);
    IceSpineComponent* ice = IceSpineComponent::Create(piece->gameObject());
    // The overlay needs its piece before it breaks, as the end of the effect is reported to the
    // board on that piece's behalf.
    ice->SetParentCandy(piece);
    ice->LoadIceImage(2);
    EXPECT_EQ(Playing(*ice), "idle2");
    ice->DrawIce(1);
    EXPECT_EQ(Playing(*ice), "idle1");
    ASSERT_NE(ice->GetEffect(), nullptr);
    EXPECT_EQ(ice->GetEffect()->gameObject()->name(), "fx_broken_ice_step_2");
    EXPECT_TRUE(ice->IsShown()) << "one layer is left";

    ice->DrawIce(0);
    ASSERT_NE(ice->GetEffect(), nullptr);
    EXPECT_EQ(ice->GetEffect()->gameObject()->name(), "fx_broken_ice_step_1");
    EXPECT_FALSE(ice->IsShown());
    // Both flags are cleared after the last layer is drawn, so finding them set again can only
    // come from the steps that follow.
    manager->SetLastUpdated(false);
    manager->SetLastMoved(false);
    for (int frame = 0; frame < 200 && !manager->IsLastUpdated(); ++frame)
        world.Step();
    EXPECT_TRUE(manager->IsLastUpdated()) << "the board hears of the change once the effect ended";
    EXPECT_TRUE(manager->IsLastMoved());
}

// Given the same order of 10, ice lands on 11 and pretzel on 12, so a piece carrying both shows
// the pretzel in front.
TEST_F(OverlayTest, IceDrawsOneOrderAboveItsPieceAndPretzelTwo) {
    ASSERT_NE(piece, nullptr);
    IceSpineComponent* ice = IceSpineComponent::Create(piece->gameObject());
    ice->LoadIceImage(1);
    PrezelSpineComponent* pretzel = PrezelSpineComponent::Create(piece->gameObject());
    pretzel->LoadIceImage(1);
    ice->SetSortLayer(10);
    pretzel->SetSortLayer(10);
    EXPECT_EQ(ice->GetSortingOrder(), 11);
    EXPECT_EQ(pretzel->GetSortingOrder(), 12);
    ice->SetSortLayer(IngameLayerOrder::IngameLayerOrder_AnimationCandy_Ice);
    EXPECT_EQ(ice->GetSortingOrder(), 63);
}

// The ice and the pretzel draw over their piece's tile (on the sorting layer of its panel), each
// about the size of the piece's cell and centred on it.
TEST_F(OverlayTest, IceAndPretzelDrawOverTheirPieceInItsCell) {
    ASSERT_NE(piece, nullptr);
    // The pieces' panel, on the UI layer as the board's is.
    auto* pieces = piece->gameObject()->parent()->AddComponent<engine::ui::Panel>();
    pieces->sortingLayerName = engine::ui::Panel::kUiLayer;
    world.Step();
    IceSpineComponent* ice = IceSpineComponent::Create(piece->gameObject());
    ice->LoadIceImage(1);
    ice->SetSortLayer(piece->GetSortOrder());
    PrezelSpineComponent* pretzel = PrezelSpineComponent::Create(piece->gameObject());
    pretzel->LoadIceImage(1);
    pretzel->SetSortLayer(piece->GetSortOrder());
    // Steps once more after the overlays are attached, so that the draw list is built from a scene
    // that has them.
    world.Step();
    const std::vector<engine::render::DrawCommand> commands = engine::render::RenderList::Build(world, true);
    const std::string path = piece->gameObject()->Path();
    // Returns the place in the draw list, where a later entry is drawn over an earlier one, or -1
    // if there is none. The path must be the piece's own or continue with a slash, so a sibling
    // whose name merely starts the same does not match.
    const auto find = [&](engine::render::DrawKind kind, const char* skeleton) {
        for (size_t i = 0; i < commands.size(); ++i) {
            const engine::render::DrawCommand& c = commands[i];
            if (c.kind == kind && c.skeleton == skeleton &&
                (c.path == path || c.path.rfind(path + "/", 0) == 0))
                return static_cast<int>(i);
        }
        return -1;
    };
    const int tile = find(engine::render::DrawKind::Tile, "");
    ASSERT_GE(tile, 0);
    const engine::render::PixelRect& under = commands[static_cast<size_t>(tile)].rect;
    for (const char* skeleton : {IceSpineComponent::kSpineName, PrezelSpineComponent::kSpineName}) {
        SCOPED_TRACE(skeleton);
        const int over = find(engine::render::DrawKind::SkeletonBox, skeleton);
        ASSERT_GE(over, 0);
        EXPECT_GT(over, tile);
        const engine::render::PixelRect& box = commands[static_cast<size_t>(over)].rect;
        // The box may be up to a quarter wider than the tile but never narrower, and the middles
        // may differ by one pixel across.
        EXPECT_GE(box.w, under.w);
        EXPECT_LE(box.w, under.w * 1.25f);
        EXPECT_NEAR(box.x + box.w / 2, under.x + under.w / 2, 1.0f);
    }
}

// Values are held between 0 and 99: 120 shows 9 and 9, and -4 shows a single 0. A tens digit of -1
// means none is drawn. The background is red at 2 and below and normal at 7 and above in these
// cases.
TEST_F(OverlayTest, NumbersShowTheirDigitsCentredOnTheirBackground) {
    struct Case {
        int value;
        int ones;
        int tens;
        bool normal;
        bool red;
    };
    for (const Case& c :
         {Case{7, 7, -1, true, false}, Case{2, 2, -1, false, true}, Case{12, 2, 1, true, false},
          Case{120, 9, 9, true, false}, Case{-4, 0, -1, false, true}}) {
        SCOPED_TRACE(c.value);
        IngameCandyNumberImage* number = IngameCandyNumberImage::Create(piece->gameObject());
        number->DisplayLife(c.value);
        EXPECT_EQ(number->GetShownOnes(), c.ones);
        EXPECT_EQ(number->GetShownTens(), c.tens);
        EXPECT_EQ(number->IsNormalBackgroundShown(), c.normal);
        EXPECT_EQ(number->IsRedBackgroundShown(), c.red);
        if (c.tens < 0) {
            EXPECT_FLOAT_EQ(number->GetOnesPosition().x, 0.0f) << "one digit, centred";
        } else {
            // Two digits sit half a digit width to either side of the middle, which keeps the pair
            // centred.
            EXPECT_FLOAT_EQ(number->GetOnesPosition().x, IngameCandyNumberImage::kDigitWidth / 2.0f);
            EXPECT_FLOAT_EQ(number->GetTensPosition().x, -IngameCandyNumberImage::kDigitWidth / 2.0f);
        }
    }
    IngameCandyNumberImage* eater = IngameCandyNumberImage::Create(piece->gameObject());
    // Set before the number is shown: an eater's life has neither background, although 7 gives the
    // normal one elsewhere.
    eater->SetEaterCandy();
    eater->DisplayLife(7);
    EXPECT_FALSE(eater->IsNormalBackgroundShown());
    EXPECT_FALSE(eater->IsRedBackgroundShown());
}

TEST_F(OverlayTest, ARescueCellShowsTheBreadSkinPlayingItsIdle) {
    SubImage* nest = SubImage::Create(piece->gameObject());
    nest->SetSubImage(0, 0, SubImage::SubImageType::RescueInfo, 0);
    engine::anim::SkeletonAnimation* bread = nest->GetSkeletonAnimation();
    ASSERT_NE(bread, nullptr);
    EXPECT_EQ(bread->skeleton().skinName(), "block_12");
    const auto entry = bread->state().GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animationName(), "idle_12");
    EXPECT_TRUE(entry->loop);
}

class RescueNestTest : public mechanics::MechanicsTest {};

// Of the two rescue cells, (2, 1) lies in the grid of 3 by 3 and row 7 does not, so exactly one
// image is expected.
TEST_F(RescueNestTest, EveryRescueCellOfTheGridGetsItsBreadWhenThePhaseIsBuilt) {
    auto generator = liveboard::FullGenerator(1, 3, 3, {111, 112});
    StageInfo info;
    info._stageNum = 101;
    info._isStageLoaded = true;
    info._pFinishInfo = mechanics::ScoreGoal(1000000);
    info._pLimitInfo = mechanics::MoveLimit(30);
    PhaseInfo phase(0);
    phase._fixedRowCount = 3;
    phase._fixedColumnCount = 3;
    // The second cell lies outside the grid (stage data is outside input): no image.
    phase._rescueMatrixVec = {CandyMatrix(2, 1, 0), CandyMatrix(7, 1, 0)};
    // The generator and the stage info are both handed over by move, so everything that needs them
    // has to be done first: the phase index here, and the phase's reset before the stage is set.
    generator->SetParentPhaseIndex(0);
    phase._pCandyGenerator = std::move(generator);
    phase.Reset(info);
    std::vector<PhaseInfo> phases;
    phases.push_back(std::move(phase));
    manager->SetStage(std::move(info), std::move(phases));
    IngameMidNode* node = IngameMidNode::BuildTemplate(nullptr);
    // The stage must be set before the game is started, since the start builds the current phase
    // and with it the images read below.
    manager->InitGame({node}, nullptr);
    const auto& nests = manager->GetCurPhaseState()->GetSubImageVec();
    ASSERT_EQ(nests.size(), 1u);
    const SubImage* nest = nests.front().get();
    ASSERT_NE(nest, nullptr);
    EXPECT_EQ(nest->GetRow(), 2);
    EXPECT_EQ(nest->GetColumn(), 1);
    EXPECT_EQ(nest->gameObject()->parent(), node->GetBlockNestTran());
    // Each row is 66 wide and the image sits in the middle of its cell: 2 * 66 + 33 = 165.
    EXPECT_FLOAT_EQ(nest->gameObject()->localPosition().x, 2 * 66.0f + 33.0f);
    EXPECT_FLOAT_EQ(nest->gameObject()->localPosition().y, 70.0f);
    EXPECT_TRUE(node->GetBlockNestTran()->activeSelf());
}

}  // namespace
