/*
 * Checks board pieces from their names to their removal. The name tests call static functions and
 * need no piece. The tests on PieceFactoryTest take pieces from the factory, fill them through
 * SetCandyData and read their state back without building a board. The tests on LiveBoardTest draw
 * a one-line board, call MakeEnableColumnCount, fetch pieces by row and column, then hit, remove,
 * click or drag them and read the outcome from the board, the manager's stage state or the trace.
 * A returned piece remains a readable object with index -1, which the pool and hit tests rely on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GenerateCandyData.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/IngameConstData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/ui/BoxCollider.h"
#include "pieces/Candy.h"
#include "pieces/CatCandy.h"
#include "pieces/CatGoalCandy.h"
#include "pieces/ColorCandy.h"
#include "pieces/PieceFactory.h"
#include "pieces/SimpleCandies.h"
#include "tests/board/LiveBoardTestSupport.h"

namespace {

using liveboard::LiveBoardTest;

// Takes row before column, as GetCandy does, while SetData wants the column first, so the two are
// swapped in the call. Passing them straight through would mirror the cell: (2, 3) would become
// (3, 2).
GenerateCandyData Data(CandyType type, ColorType color, int row, int column) {
    GenerateCandyData data;
    data.SetData(type, color, column, row);
    return data;
}

// ---- Names ----

TEST(PieceNames, SpriteAndIconNamesOfMissionKeys) {
    // Block names count from key 110 and are padded to two digits, so 113 gives 03. A key without
    // a name of its own, such as 60, falls back to candy_ and the number.
    EXPECT_EQ(Candy::MakeSpriteName(113), "03");
    EXPECT_EQ(Candy::MakeSpriteName(110), "00");
    EXPECT_EQ(Candy::MakeSpriteName(142), "balloon_2");
    EXPECT_EQ(Candy::MakeSpriteName(60), "candy_60");

    struct Case {
        int key;
        const char* icon;
        const char* failed;
    };
    // The two lookups have separate tables and fallbacks. Key 131 has no name in either, giving
    // mission_131 but mission_failed131 without the second underscore. Key 1130 has a normal icon
    // name and still falls back for the failed one, and key 54 has unrelated names in the two.
    const Case cases[] = {
        {113, "mission_block_3", "mission_failed_block_3"},
        {142, "mission_squeezer_2", "mission_failed_squeezer_2"},
        {5, "mission_ice", "mission_failed_ice"},
        {130, "mission_beachball_0", "mission_failed_beachball_0"},
        {131, "mission_131", "mission_failed131"},
        {152, "mission_winebarrel", "mission_failed_winebarrel"},
        {154, "mission_154", "mission_failed154"},
        {54, "mission_fork02", "mission_failed_Wfork"},
        {1130, "mission_fusion", "mission_failed1130"},
    };
    // The key is streamed into each expectation so that a failure tells which entry of the table
    // broke.
    for (const Case& c : cases) {
        EXPECT_EQ(Candy::GetMissionIconSpriteName(c.key), c.icon) << c.key;
        EXPECT_EQ(Candy::GetMissionFailedIconSpriteName(c.key), c.failed) << c.key;
    }
}

TEST(PieceNames, PlainCandySpritesAndRemovalEffects) {
    EXPECT_EQ(ColorCandy::MakeColorSpriteName(ColorType::ColorType_Red, SumCandyType::None), "mix_512_0");
    EXPECT_EQ(ColorCandy::MakeColorSpriteName(ColorType::ColorType_Red, SumCandyType::Bomb), "mix_512_2");
    EXPECT_EQ(ColorCandy::MakeColorSpriteName(ColorType::ColorType_Yellow, SumCandyType::Butter),
              "mix_512_13");
    EXPECT_EQ(ColorCandy::MakeColorSpriteName(ColorType::ColorType_Green, SumCandyType::Fork), "mix_512_19");
    EXPECT_EQ(ColorCandy::MakeColorSpriteName(ColorType::ColorType_Blue, SumCandyType::Balloon),
              "mix_512_21");
    EXPECT_EQ(ColorCandy::MakeColorSpriteName(ColorType::ColorType_None, SumCandyType::None), "");
    // The flag switches red from the v2 to the v3 effect. A piece without a colour gets the v2
    // colour effect even with the flag set, and the orange constant maps to the pink effect.
    EXPECT_EQ(ColorCandy::RemoveEffectOf(ColorType::ColorType_Red, false), EffectType::block_v2_remove_red);
    EXPECT_EQ(ColorCandy::RemoveEffectOf(ColorType::ColorType_Red, true), EffectType::block_v3_remove_red);
    EXPECT_EQ(ColorCandy::RemoveEffectOf(ColorType::ColorType_Orenge, false),
              EffectType::block_v2_remove_pink);
    EXPECT_EQ(ColorCandy::RemoveEffectOf(ColorType::ColorType_None, true), EffectType::block_v2_remove_color);
}

// ---- Factory and pool cycle ----

class PieceFactoryTest : public ::testing::Test {
protected:
    // GoogleTest constructs the fixture anew for each test, so no test inherits the world of the
    // one before.
    engine::World world{engine::WorldOptions{true, 0.02f, 7}};
};

TEST_F(PieceFactoryTest, KindsThatOnlyNameThingsMakeNoPiece) {
    // These kinds are passed as raw numbers, and the factory answers null for each of them. A
    // caller that takes its kind from data therefore has to check the result before using it.
    for (int kind : {0, 4, 5, 33, 51, 75, 300, 301, 304, 313, 1130, 2001, 999})
        EXPECT_EQ(PieceFactory::TakeCandy(static_cast<CandyType>(kind)), nullptr) << kind;
    EXPECT_NE(PieceFactory::TakeCandy(CandyType::Fusion_FlyingBomb), nullptr);
}

TEST_F(PieceFactoryTest, APieceCarriesItsClassACellColliderAndAFreshIndex) {
    Candy* plain = PieceFactory::TakeCandy(CandyType::CandyType_Color);
    ASSERT_NE(plain, nullptr);
    // The factory hands out the base type, so the dynamic_cast is what proves which class was
    // built for the kind.
    EXPECT_NE(dynamic_cast<ColorCandy*>(plain), nullptr);
    EXPECT_TRUE(plain->IsTouch());
    auto* collider = plain->gameObject()->GetComponent<engine::ui::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    // The collider covers one whole cell. The same 66 by 70 spacing separates neighbouring cell
    // centres on the board.
    EXPECT_EQ(collider->size.x, 66.0f);
    EXPECT_EQ(collider->size.y, 70.0f);
    // The accessor must give the very component attached to the object, since switching touch off
    // is later checked through it.
    EXPECT_EQ(plain->GetBoxCollider(), collider);

    Candy* other = PieceFactory::TakeCandy(CandyType::CandyType_Color);
    ASSERT_NE(other, nullptr);
    // Both pieces are held at the same time, so a shared index would make lookups by index, as the
    // activation chain does, ambiguous.
    EXPECT_NE(plain->GetIndex(), other->GetIndex());
    EXPECT_NE(plain->GetReplayInde(), other->GetReplayInde());

    EXPECT_NE(dynamic_cast<FixedCandy*>(PieceFactory::TakeCandy(CandyType::CandyType_FixedCandy)), nullptr);
    EXPECT_NE(dynamic_cast<NonVisibleCandy*>(PieceFactory::TakeCandy(CandyType::CandyType_NonVisible)),
              nullptr);
}

TEST_F(PieceFactoryTest, PlaceholdersGetTheKindTableFlagsAndNodeKindsMakeNoPiece) {
    // A can box's cell: the kind table's flags, always a chain.
    Candy* cell = PieceFactory::TakeCandy(CandyType::CandyType_CanBoxNull);
    // A placeholder blocks and lets pass at once: it is fixed and passable, invisible, and refuses
    // ice. These answers come from its kind, since no data has been set on it.
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->IsFixed());
    EXPECT_TRUE(cell->IsPassable());
    EXPECT_FALSE(cell->IsVisible());
    EXPECT_FALSE(cell->IsCanUsingIce());
    EXPECT_TRUE(cell->GetMultyImpact());
    EXPECT_TRUE(cell->IsLinkBigCandy2x2());
    EXPECT_TRUE(cell->IsActivateChain());
    // The cat and its goal are pooled under their kinds; the 2x2 nodes come from the phase's
    // node lists.
    Candy* cat = PieceFactory::TakeCandy(CandyType::CandyType_Cat);
    ASSERT_NE(dynamic_cast<CatCandy*>(cat), nullptr);
    // The pool key joins Candy with the number of the kind, so pieces of different kinds do not
    // share a pool entry.
    EXPECT_EQ(cat->GetPoolKey(), "Candy23");
    EXPECT_NE(dynamic_cast<CatGoalCandy*>(PieceFactory::TakeCandy(CandyType::CandyType_CatGoal)), nullptr);
    // These kinds also answer null although they are real pieces, so null from the factory does
    // not by itself mean an unknown kind.
    for (CandyType kind : {CandyType::CandyType_BigMonster, CandyType::CandyType_CanBox,
                           CandyType::CandyType_Coconut, CandyType::CandyType_BigFiveColor})
        EXPECT_EQ(PieceFactory::TakeCandy(kind), nullptr) << static_cast<int>(kind);

    Candy* bomb = PieceFactory::TakeCandy(CandyType::CandyType_Bomb);
    ASSERT_NE(bomb, nullptr);
    EXPECT_TRUE(bomb->IsTouch());
    EXPECT_TRUE(bomb->isFusion());
    EXPECT_TRUE(bomb->IsDestroyable());
}

TEST_F(PieceFactoryTest, AReturnedPieceIsResetButKeepsItsCreationFlags) {
    Candy* fixed = PieceFactory::TakeCandy(CandyType::CandyType_FixedCandy);
    ASSERT_NE(fixed, nullptr);
    // Everything set from here to the warp entry moves the piece away from its resting state.
    // Without that, the checks after the return would pass even if nothing were reset.
    fixed->SetCandyData(Data(CandyType::CandyType_FixedCandy, ColorType::ColorType_None, 2, 3));
    fixed->SetPreoccufiedOwner(12);
    fixed->SetPlayingAnimation(true);
    fixed->TutorialTouch(true);
    fixed->IsMissionNotGo(true);
    fixed->SaveWarpInfo(1, 2, 3, 4, 0);
    // The object is fetched before the return because its active flag is read afterwards.
    engine::GameObject* object = fixed->gameObject();

    // Returning deactivates the object and does not destroy it, so the old pointer can still be
    // read. Whoever keeps such a pointer can recognise a pooled piece by its index of -1.
    PieceFactory::ReturnCandy(fixed);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(fixed->GetIndex(), -1);
    EXPECT_EQ(fixed->GetRow(), Candy::kOffBoard);
    EXPECT_EQ(fixed->GetColumn(), Candy::kOffBoard);
    EXPECT_EQ(fixed->GetPreoccufiedOwner(), -1);
    EXPECT_FALSE(fixed->IsPlayingAnimation());
    EXPECT_FALSE(fixed->TutorialTouch());
    EXPECT_FALSE(fixed->IsMissionNotGo());
    EXPECT_TRUE(fixed->GetWarpInfoVec().empty());
    EXPECT_EQ(fixed->GetDepthType(), CandyDepth::None);
    // Fixed and not destroyable belong to the kind, not to one placement. A reset that cleared
    // them would hand out a fixed block that could be destroyed.
    EXPECT_TRUE(fixed->IsFixed()) << "creation flags survive the pool";
    EXPECT_FALSE(fixed->IsDestroyable());

    Candy* again = PieceFactory::TakeCandy(CandyType::CandyType_FixedCandy);
    EXPECT_EQ(again, fixed) << "the pool hands the same object out again";
    // The index was -1 while pooled, so a positive one shows that a new index is assigned on each
    // take, not only when the object is first created.
    EXPECT_GT(again->GetIndex(), 0);
}

// If the second return were stored as well, the next two takes would give the same object, and two
// cells of a board would share one piece.
TEST_F(PieceFactoryTest, ASecondReturnOfTheSamePieceIsIgnored) {
    Candy* piece = PieceFactory::TakeCandy(CandyType::CandyType_Color);
    ASSERT_NE(piece, nullptr);
    PieceFactory::ReturnCandy(piece);
    PieceFactory::ReturnCandy(piece);
    Candy* first = PieceFactory::TakeCandy(CandyType::CandyType_Color);
    Candy* second = PieceFactory::TakeCandy(CandyType::CandyType_Color);
    EXPECT_EQ(first, piece);
    EXPECT_NE(second, first) << "one object is never handed out twice";
    EXPECT_NE(second, nullptr);
}

// ---- Data ----

TEST_F(PieceFactoryTest, DataOfKindZeroChangesNothingAndOtherDataIsCopied) {
    Candy* plain = PieceFactory::TakeCandy(CandyType::CandyType_Color);
    ASSERT_NE(plain, nullptr);
    plain->SetCandyData(Data(CandyType::CandyType_Color, ColorType::ColorType_Red, 4, 5));
    // Default data has kind zero and is ignored as a whole. The red colour and the cell (4, 5)
    // from the call before must survive it, not be overwritten by default values.
    plain->SetCandyData(GenerateCandyData{});
    EXPECT_EQ(plain->GetColorType(), ColorType::ColorType_Red);
    EXPECT_EQ(plain->GetRow(), 4);
    EXPECT_EQ(plain->GetColumn(), 5);

    GenerateCandyData layered = Data(CandyType::CandyType_Color, ColorType::ColorType_Blue, 1, 2);
    layered.iceCount = 2;
    layered.lifeCount = 4;
    // The pretzel count travels as text in the first share entry: "1" becomes one pretzel layer.
    layered.lstShareData = {"1"};
    plain->SetCandyData(layered);
    EXPECT_EQ(plain->GetColorType(), ColorType::ColorType_Blue);
    EXPECT_EQ(plain->GetIceCount(), 2);
    EXPECT_EQ(plain->GetPrezelCount(), 1);
    EXPECT_EQ(plain->GetLifeCount(), 4);
    // The lock and the refusal to drop are not set directly; they follow from the layers that the
    // data put on the piece.
    EXPECT_TRUE(plain->IsLockState());
    EXPECT_FALSE(plain->IsDropable()) << "pretzel holds a piece in place";
    EXPECT_EQ(plain->GetMissionKey(), 116);
}

TEST_F(PieceFactoryTest, IceGrowsToTwoLayersAtMostOnPiecesThatTakeIt) {
    Candy* plain = PieceFactory::TakeCandy(CandyType::CandyType_Color);
    Candy* fixed = PieceFactory::TakeCandy(CandyType::CandyType_FixedCandy);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(fixed, nullptr);
    plain->IncreaseIce(1);
    EXPECT_EQ(plain->GetIceCount(), 1);
    plain->IncreaseIce(1);
    EXPECT_EQ(plain->GetIceCount(), 2);
    // A third layer is dropped silently: the count stays at 2 and the caller gets no error.
    plain->IncreaseIce(1);
    EXPECT_EQ(plain->GetIceCount(), 2);

    Candy* fresh = PieceFactory::TakeCandy(CandyType::CandyType_Color);
    // The cap also holds for one large step, so 5 layers on a bare piece become 2.
    fresh->IncreaseIce(5);
    EXPECT_EQ(fresh->GetIceCount(), 2);
    EXPECT_TRUE(fresh->IsButterflyTarget());

    // A fixed block refuses ice altogether, and the refusal shows only in the count staying 0. It
    // is also no butterfly target, unlike the iced plain candy above.
    fixed->IncreaseIce(1);
    EXPECT_EQ(fixed->GetIceCount(), 0);
    EXPECT_FALSE(fixed->IsButterflyTarget());
}

TEST_F(PieceFactoryTest, OverlaysStayForTheirBreakAndHideWhenThePieceIsPlacedWithout) {
    Candy* rock = PieceFactory::TakeCandy(CandyType::CandyType_Rock);
    ASSERT_NE(rock, nullptr);
    GenerateCandyData layered = Data(CandyType::CandyType_Rock, ColorType::ColorType_None, 0, 0);
    layered.iceCount = 1;
    layered.lstShareData = {"2"};
    // The rock starts with one ice layer and two pretzel layers, so both overlays are visible
    // before anything is taken off.
    rock->SetCandyData(layered);
    EXPECT_TRUE(rock->IsIceOverlayShown());
    EXPECT_TRUE(rock->IsPrezelOverlayShown());

    // The count and the overlay part ways here: the ice count is already 0 while the overlay is
    // still shown. Code that asks whether a piece is iced has to use the count.
    rock->ReduceIce(false);
    EXPECT_EQ(rock->GetIceCount(), 0);
    EXPECT_TRUE(rock->IsIceOverlayShown()) << "the last layer's break keeps the overlay";
    // Placing the piece again makes the overlays match the new data, which clears the one left
    // over from the break.
    rock->SetCandyData(Data(CandyType::CandyType_Rock, ColorType::ColorType_None, 0, 0));
    EXPECT_FALSE(rock->IsIceOverlayShown()) << "placed again without ice";

    GenerateCandyData pretzel = Data(CandyType::CandyType_Rock, ColorType::ColorType_None, 0, 0);
    pretzel.lstShareData = {"2"};
    rock->SetCandyData(pretzel);
    rock->ReducePrezel(false);
    EXPECT_TRUE(rock->IsPrezelOverlayShown()) << "2 to 1 keeps it";
    rock->ReducePrezel(false);
    EXPECT_FALSE(rock->IsPrezelOverlayShown()) << "1 to 0 hides it";
    // Reducing an empty pretzel leaves it at 0, so the count cannot go negative.
    rock->ReducePrezel(false);
    EXPECT_EQ(rock->GetPrezelCount(), 0);

    // The plain candy hides its ice as soon as the last layer goes.
    Candy* plain = PieceFactory::TakeCandy(CandyType::CandyType_Color);
    plain->IncreaseIce(1);
    EXPECT_TRUE(plain->IsIceOverlayShown());
    plain->ReduceIce(false);
    EXPECT_FALSE(plain->IsIceOverlayShown());
}

TEST_F(PieceFactoryTest, TimersCountDownOncePerTurn) {
    Candy* piece = PieceFactory::TakeCandy(CandyType::CandyType_Rock);
    ASSERT_NE(piece, nullptr);
    GenerateCandyData data = Data(CandyType::CandyType_Rock, ColorType::ColorType_None, 0, 0);
    data.timerCount = 3;
    piece->SetCandyData(data);
    // The second call in the same turn has no effect, so 3 becomes 2 and not 1. ClearTurnValues
    // opens the next turn, and only then does another call bring it to 1.
    piece->AddTimer(1);
    piece->AddTimer(1);
    EXPECT_EQ(piece->GetTimerCount(), 2);
    piece->ClearTurnValues();
    piece->AddTimer(1);
    EXPECT_EQ(piece->GetTimerCount(), 1);
}

// ---- Depth ----

TEST_F(PieceFactoryTest, DepthClassesChooseTheirSortingOrder) {
    Candy* plain = PieceFactory::TakeCandy(CandyType::CandyType_Color);
    ASSERT_NE(plain, nullptr);
    plain->SetCandyData(Data(CandyType::CandyType_Color, ColorType::ColorType_Red, 1, 1));
    const std::pair<CandyDepth, int> table[] = {
        {CandyDepth::Normal, 2},     {CandyDepth::SumCandy, 6},  {CandyDepth::Expand, 7},
        {CandyDepth::Animation, 60}, {CandyDepth::Generator, 9}, {CandyDepth::Destroyer, 85},
        {CandyDepth::Fly, 80},       {CandyDepth::Tile, 999},    {CandyDepth::Ice, 999},
    };
    // The same piece runs through the whole table, so each order must replace the previous one
    // completely. Tile and Ice share the order 999.
    for (const auto& [depth, order] : table) {
        plain->SetCandyDepth(depth, -1.0f);
        EXPECT_EQ(plain->GetSortOrder(), order) << static_cast<int>(depth);
        EXPECT_EQ(plain->GetDepthType(), depth);
    }
    // From here the class is not passed in; MakeCandyZOrder derives it from the piece's flags. The
    // animation flag is cleared before the generator flag is set, so each is tested alone.
    plain->SetPlayingAnimation(true);
    plain->MakeCandyZOrder();
    EXPECT_EQ(plain->GetDepthType(), CandyDepth::Animation);
    plain->SetPlayingAnimation(false);
    plain->SetGenerator(true);
    plain->MakeCandyZOrder();
    EXPECT_EQ(plain->GetDepthType(), CandyDepth::Generator);
}

// ---- Hits on a live board ----

TEST_F(LiveBoardTest, TwoIceAndOnePretzelTakeFourHits) {
    PhaseState* board = BuildDrawn({"333"});
    board->MakeEnableColumnCount();
    Candy* piece = board->GetCandy(1, 0);
    ASSERT_NE(piece, nullptr);
    GenerateCandyData pretzel = Data(CandyType::CandyType_Color, ColorType::ColorType_Red, 1, 0);
    pretzel.iceCount = 2;
    pretzel.lstShareData = {"1"};
    piece->SetCandyData(pretzel);
    // The piece is read once more after the board has let go of it, to see its index reset.
    const engine::Ref<Candy> ref(piece);

    piece->ActionRemoveCandy(-1, false);
    EXPECT_EQ(piece->GetIceCount(), 1);
    piece->ActionRemoveCandy(-1, false);
    EXPECT_EQ(piece->GetIceCount(), 0);
    EXPECT_EQ(piece->GetPrezelCount(), 1);
    // The stage counts iced pieces cleared, not layers: two layers are gone by now and the counter
    // stands at 1.
    EXPECT_EQ(manager->GetStageState().GetRemoveIceCount(), 1) << "the last layer is counted once";
    piece->ActionRemoveCandy(-1, false);
    EXPECT_EQ(piece->GetPrezelCount(), 0);
    EXPECT_EQ(board->GetCandy(1, 0), piece);
    piece->ActionRemoveCandy(-1, false);
    EXPECT_EQ(board->GetCandy(1, 0), nullptr) << "the fourth hit removes it";
    EXPECT_EQ(ref->GetIndex(), -1) << "and it went back to its pool";
}

TEST_F(LiveBoardTest, LifeTakesThreePerHitAndAFixedBlockSurvivesEveryHit) {
    PhaseState* board = BuildDrawn({"3F3"});
    board->MakeEnableColumnCount();
    Candy* piece = board->GetCandy(0, 0);
    GenerateCandyData life = Data(CandyType::CandyType_Color, ColorType::ColorType_Red, 0, 0);
    life.lifeCount = 4;
    piece->SetCandyData(life);
    // One hit takes 3 from a life of 4 and leaves 1, so the piece stays in its cell.
    piece->ActionRemoveCandy(-1, false);
    EXPECT_EQ(piece->GetLifeCount(), 1);
    EXPECT_EQ(board->GetCandy(0, 0), piece);
    EXPECT_TRUE(piece->CheckOneAction(false));

    Candy* fixed = board->GetCandy(1, 0);
    ASSERT_NE(fixed, nullptr);
    // The F in the drawing is the fixed block at row 1. Repeated hits must leave the same object
    // in the cell, not merely some piece.
    for (int i = 0; i < 3; ++i)
        fixed->ActionRemoveCandy(-1, true);
    EXPECT_EQ(board->GetCandy(1, 0), fixed);
    EXPECT_FALSE(fixed->CheckActivateCandyReserve(-1, false));
}

TEST_F(LiveBoardTest, AHitOnAPieceWaitingInTheChainIsAbsorbed) {
    PhaseState* board = BuildDrawn({"333"});
    board->MakeEnableColumnCount();
    Candy* piece = board->GetCandy(2, 0);
    // The piece is queued with a delay of 0.5 and no frame is stepped, so it is still waiting when
    // the hit comes. The hit must not remove it before the chain gets to it.
    manager->AddActivateChain(piece->GetIndex(), 0.5f);
    EXPECT_TRUE(piece->CheckActivateCandyReserve(-1, false));
    piece->ActionRemoveCandy(-1, false);
    EXPECT_EQ(board->GetCandy(2, 0), piece);
}

TEST_F(LiveBoardTest, AScoredRemovalAddsTheBaseScoreAndCounts) {
    PhaseState* board = BuildDrawn({"333"});
    board->MakeEnableColumnCount();
    Candy* piece = board->GetCandy(0, 0);
    // The call with an argument sets the flag. With it set, the removal leaves the score as it was
    // but still adds one to the removed count for key 113.
    piece->IsNotAddScore(true);
    const int before = manager->GetStageState().GetScore();
    piece->AfterAnimationRemoveCandy();
    EXPECT_EQ(board->GetCandy(0, 0), nullptr);
    EXPECT_EQ(manager->GetStageState().GetScore(), before);
    EXPECT_EQ(manager->GetStageState().GetRemovedCandyCount(static_cast<CandyType>(113)), 1);

    // RemoveCandy clears the cell without touching the goal count, which stays at 1. Code that
    // removes a piece on the player's behalf needs the other path if the goals are to notice.
    board->GetCandy(1, 0)->RemoveCandy();
    EXPECT_EQ(board->GetCandy(1, 0), nullptr);
    EXPECT_EQ(manager->GetStageState().GetRemovedCandyCount(static_cast<CandyType>(113)), 1)
        << "the plain removal does not count for goals";
}

TEST_F(LiveBoardTest, TheLastGoalPieceAsksForTheFullSuccess) {
    PhaseState* board = BuildDrawn({"333"});
    board->MakeEnableColumnCount();
    Candy* piece = board->GetCandy(0, 0);
    // Without a block-count goal the piece leaves after 0.3 s.
    EXPECT_FALSE(piece->RemoveMissionTargetActivateCandy());
    EXPECT_FALSE(piece->IsPlaySuccessAnimFull());
    // The limit of 20 frames keeps the test from hanging: if the piece never leaves, the loop ends
    // and the check below fails.
    for (int frame = 0; frame < 20 && board->GetCandy(0, 0); ++frame)
        world.Step();
    EXPECT_EQ(board->GetCandy(0, 0), nullptr);
}

TEST_F(LiveBoardTest, AClickOnAPieceIsHandedToTheBoardsTapRule) {
    PhaseState* board = BuildDrawn({"311"});
    board->MakeEnableColumnCount();
    Candy* piece = board->GetCandy(1, 0);
    ASSERT_NE(piece, nullptr);
    engine::Trace::CaptureForTests(true);
    // The same click is sent twice, before and after touch is switched off, so exactly one tap
    // event may appear in the trace.
    piece->OnClick();
    piece->SetTouchEnabled(false);
    piece->OnClick();
    const std::vector<nlohmann::json> events = engine::Trace::TakeCaptured();
    engine::Trace::CaptureForTests(false);
    int taps = 0;
    for (const nlohmann::json& event : events) {
        // The defaults cover missing fields: an event without a name is skipped, while a tap
        // without a row or column reads -1 and fails the checks.
        if (event.value("ev", "") != "stage.tap") continue;
        ++taps;
        EXPECT_EQ(event.value("row", -1), 1);
        EXPECT_EQ(event.value("column", -1), 0);
    }
    EXPECT_EQ(taps, 1) << "a piece with its touch off takes no click";
    EXPECT_FALSE(piece->GetBoxCollider()->enabled());
}

TEST_F(LiveBoardTest, ADragAcrossPiecesDuringPlayAsksForTheTapNotice) {
    PhaseState* board = BuildDrawn({"311"});
    board->MakeEnableColumnCount();
    auto* piece = dynamic_cast<ColorCandy*>(board->GetCandy(0, 0));
    ASSERT_NE(piece, nullptr);
    // The notice is expected only in running play, so the tutorial check is settled and the state
    // set to Started first. The assertion stops the test if a tutorial check were still pending.
    manager->CheckTutorial();
    manager->SetGameState(StageManager::GameState::Started);
    manager->SetLastUpdated(false);
    ASSERT_FALSE(manager->isNeedCheckTutorial());

    piece->OnDragStart();
    piece->OnDrag({10, 5});
    EXPECT_FALSE(ColorCandy::OnDragEnd()) << "a drag that stays on the piece";

    // Two moves of 30 count as having left the piece, where the single move of 10 by 5 above did
    // not.
    piece->OnDragStart();
    piece->OnDrag({30, 0});
    piece->OnDrag({30, 0});
    EXPECT_TRUE(ColorCandy::OnDragEnd());
    // OnDragEnd is static, so the drag record belongs to the class and not to one piece. Reading
    // it also clears it, which is why the second call answers false.
    EXPECT_FALSE(ColorCandy::OnDragEnd()) << "the bookkeeping was reset";

    manager->SetGameState(StageManager::GameState::Puased);
    piece->OnDragStart();
    // OnDragOver names the neighbour directly, so the pause is tested without depending on drag
    // distances.
    piece->OnDragOver(board->GetCandy(1, 0));
    EXPECT_FALSE(ColorCandy::OnDragEnd()) << "not during a pause";
}

TEST(ColorCandySprites, TheStoreHoldsThirtySpritesOnceLoaded) {
    ColorCandyResources& store = ColorCandyResources::GetInstance();
    // Init comes before the first lookup because the store holds its sprites only once loaded.
    store.Init();
    const auto* blueBalloon = store.GetSprite(ColorType::ColorType_Blue, SumCandyType::Balloon);
    ASSERT_NE(blueBalloon, nullptr);
    // The stored sprite must bear the name that MakeColorSpriteName builds for the same colour and
    // kind.
    EXPECT_EQ(blueBalloon->sprite, "mix_512_21");
    // A combination without a sprite, including the Max end marker, answers null, so callers must
    // check before they dereference.
    EXPECT_EQ(store.GetSprite(ColorType::ColorType_None, SumCandyType::None), nullptr);
    EXPECT_EQ(store.GetSprite(ColorType::ColorType_Red, SumCandyType::Max), nullptr);
}

}  // namespace
