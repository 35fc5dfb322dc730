/*
 * Exercises the in-game board at two levels. The first tests call layout arithmetic and single
 * nodes directly, with at most a bare world around them. The SceneTest cases build a one-phase
 * stage through the fixture, start an action on the manager or scene, then step the world until a
 * condition holds. Frame counts stand for game time at 0.02 s a frame, so a changed duration or
 * step size alters them. StepUntil checks before it steps and gives -1 at its bound, which is why
 * waits are asserted to be at least 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/SceneManager.h"
#include "board/IngameMidNode.h"
#include "board/IngameScene.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "board/StageRecord.h"
#include "board/StageResultReport.h"
#include "board/WarpInfo.h"
#include "board/WormholeNode.h"
#include "core/LocalData.h"
#include "devtools/DebugManager.h"
#include "engine/io/Settings.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "ingame_ui/IngameFrontLimitNode.h"
#include "ingame_ui/IngameFrontNode.h"
#include "ingame_ui/IngameMissionItemPopup.h"
#include "tests/ingame_ui/SceneFixture.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

namespace {

using engine::Vector2;
using engine::Vector3;


}  // namespace

TEST(IngameSceneLayout, SlotsStackFromTheLastPhaseAndScrollToTheWindow) {
    // Two phases of 9 x 12 and 9 x 9 cells (rows x columns).
    const std::vector<Vector2> sizes{{594.0f, 840.0f}, {594.0f, 630.0f}};
    // A cell measures 66 along x and 70 along y; rows run along x and columns along y, so 9 x 12
    // cells give 594 x 840.
    const std::vector<Vector3> slots = IngameScene::SlotPositions(sizes);
    ASSERT_EQ(slots.size(), 2u);
    // Containers are centred across a width of 640: (640 - 594) / 2 = 23. The last phase sits at y
    // 0 and earlier phases lie above it.
    EXPECT_FLOAT_EQ(slots[1].x, 23.0f);
    EXPECT_FLOAT_EQ(slots[1].y, 0.0f);
    EXPECT_FLOAT_EQ(slots[0].x, 23.0f);
    EXPECT_FLOAT_EQ(slots[0].y, 824.0f);
    // The offset is the slot's y plus 70 for each column before the window: 824 + 3 * 70 = 1034.
    EXPECT_FLOAT_EQ(IngameScene::ScrollOffset(sizes, 0, 3), 1034.0f);
    EXPECT_FLOAT_EQ(IngameScene::ScrollOffset(sizes, 1, 0), 0.0f);
    // A window not yet computed counts as column 0; a short container is centred in its slot.
    EXPECT_FLOAT_EQ(IngameScene::ScrollOffset(sizes, 1, -1), 0.0f);
    // 7 x 7 cells, smaller than a slot both ways: (640 - 462) / 2 = 89 across and (630 - 490) / 2
    // = 70 up.
    const std::vector<Vector3> small = IngameScene::SlotPositions({{462.0f, 490.0f}});
    EXPECT_FLOAT_EQ(small[0].x, 89.0f);
    EXPECT_FLOAT_EQ(small[0].y, 70.0f);
    EXPECT_TRUE(IngameScene::SlotPositions({}).empty());
}

// Covers the node without any stage set, so its getters have to cope with a phase that cannot be
// found.
TEST(IngameMidNodeTest, BindsItsPanelsAndAnswersWithoutAPhase) {
    engine::World world;
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    IngameMidNode* node = IngameMidNode::BuildTemplate(parent, "IngameMidNode 1");
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->GetAnimationContainerPanel(), nullptr);
    EXPECT_EQ(node->GetAnimationContainerPanel()->sortingOrder, IngameMidNode::kAnimationSortingOrder);
    EXPECT_NE(node->GetBackTilePanel(), nullptr);
    EXPECT_NE(node->GetCandyPanel(), nullptr);
    EXPECT_NE(node->GetWormholePanel(), nullptr);
    ASSERT_NE(node->GetBlockNestTran(), nullptr);
    // The block nest panel starts hidden and appears only on request, so both states are checked
    // around the call.
    EXPECT_FALSE(node->GetBlockNestTran()->activeSelf());
    node->ShowBlockNestPanel();
    EXPECT_TRUE(node->GetBlockNestTran()->activeSelf());
    EXPECT_EQ(node->GetCandyContainer(), node->gameObject()->Find("CandyContainer"));

    node->SetPhaseIndex(7);
    // An unknown phase yields a zero size rather than a failure, so callers can ask before the
    // stage is set.
    EXPECT_EQ(node->GetMidNodeSize(), Vector3::Zero());
    node->DataClear();  // no such phase: nothing happens

    // A node without its candy container finds it once it is there.
    engine::GameObject* bare = engine::GameObject::Create("Bare", parent);
    IngameMidNode* lone = bare->AddComponent<IngameMidNode>();
    // A failed lookup must not be remembered: the same getter has to succeed below, after the
    // child has been created.
    EXPECT_EQ(lone->GetCandyContainer(), nullptr);
    EXPECT_EQ(lone->GetAnimationContainerPanel(), nullptr);
    engine::GameObject* container = engine::GameObject::Create("CandyContainer", bare);
    EXPECT_EQ(lone->GetCandyContainer(), container);
}

TEST(WormholeNodeTest, FindsItsMarksAndPlacesThem) {
    engine::World world;
    engine::GameObject* object = engine::GameObject::Create("Wormhole");
    // The object, the entrance and its clip mark each get a distinct offset, so a level left out
    // of the sum would show in the results below.
    object->SetLocalPosition({100.0f, 0.0f, 0.0f});
    engine::GameObject* enter = engine::GameObject::Create("WormholeEnter", object);
    engine::GameObject::Create("ClipPos", enter)->SetLocalPosition({0.0f, 10.0f, 0.0f});
    engine::GameObject* exit = engine::GameObject::Create("WormholeExit", object);
    engine::GameObject::Create("ClipPos", exit);
    auto* node = object->AddComponent<WormholeNode>();
    // -1 means no linked wormhole, the state before Init.
    EXPECT_EQ(node->linkWormholeIndex(), -1);
    node->Init(1, 2, 3, 4, 5);
    EXPECT_EQ(node->enterRow(), 1);
    EXPECT_EQ(node->exitColumn(), 4);
    EXPECT_EQ(node->index(), 5);
    EXPECT_EQ(node->exitEffectPos(), nullptr);  // the template lacks it: left empty
    node->SetWormholePosition({33.0f, 35.0f, 0.0f}, {99.0f, 105.0f, 0.0f});
    // The clip position adds up three levels: x 100 + 33 + 0 = 133 and y 0 + 35 + 10 = 45. The
    // exit's mark has no offset of its own, so it ends at 100 + 99 = 199 and 105.
    EXPECT_EQ(node->GetEnterClipLocalPosition(), Vector3(133.0f, 45.0f, 0.0f));
    EXPECT_EQ(node->GetExitClipLocalPosition(), Vector3(199.0f, 105.0f, 0.0f));
    // The argument order differs from Init: here the fifth value is the moved column and the
    // wormhole index comes last.
    const WarpInfo warp(1, 2, 3, 4, 6, 5);
    EXPECT_EQ(warp._enterRow, 1);
    EXPECT_EQ(warp._enterColumn, 2);
    EXPECT_EQ(warp._movedColumn, 6);
    EXPECT_EQ(warp._wormholeIndex, 5);
}

TEST_F(SceneTest, ANineColumnPhaseIsPlacedWithoutAScroll) {
    IngameScene* scene = Build(9, 9);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->GetMideNodes().size(), 1u);
    EXPECT_EQ(scene->GetMideNodes()[0]->gameObject()->name(), "IngameMidNode 1");
    EXPECT_EQ(ContainerPosition(scene, 0), Vector3(23.0f, 0.0f, 0.0f));
    bool moved = false;
    // The condition also records whether a scroll ran in any frame on the way, since looking only
    // at the end would miss one that had already finished.
    ASSERT_GE(StepUntil([&] {
                  moved = moved || manager->MoveingMidNode();
                  return Settled();
              }),
              0);
    EXPECT_FALSE(moved);
    EXPECT_FALSE(scene->isChangePositionAfterLoading());
    EXPECT_EQ(ContainerPosition(scene, 0), Vector3(23.0f, 0.0f, 0.0f));
}

TEST_F(SceneTest, AFourteenColumnPhaseScrollsToItsWindowInHalfASecond) {
    IngameScene* scene = Build(9, 14);
    ASSERT_NE(scene, nullptr);
    // The scroll does not start with the build, so the test first waits for it to begin; otherwise
    // the count below would be 0.
    ASSERT_GE(StepUntil([&] { return manager->MoveingMidNode(); }), 0);
    const int frames = StepUntil([&] { return !manager->MoveingMidNode(); });
    // 25 frames of 0.02 s are the half second.
    EXPECT_EQ(frames, 25);
    const PhaseState* phase = manager->GetCurPhaseState();
    ASSERT_NE(phase, nullptr);
    // Mirrors the layout rule that a negative column count is treated as 0. A count of 5, for
    // example, would put the container at -5 * 70 = -350.
    const float expected = -static_cast<float>(std::max(phase->GetEnableColumnCount(), 0)) * 70.0f;
    EXPECT_FLOAT_EQ(ContainerPosition(scene, 0).y, expected);
    // Guards the check above: with a window at column 0 the expected place would equal the
    // unscrolled one and prove nothing.
    EXPECT_LT(expected, 0.0f);
    ASSERT_GE(StepUntil([&] { return Settled(); }), 0);
}

TEST_F(SceneTest, APhaseChangeScrollsAfterASecondForASecond) {
    IngameScene* scene = Build(9, 9);
    ASSERT_NE(scene, nullptr);
    ASSERT_GE(StepUntil([&] { return Settled(); }), 0);
    manager->ChangePositionCandyContainer(CandyContainerMoveType::CandyContainerMoveType_FinishPhase);
    // Both flags are already up during the waiting second, before the container has moved, so code
    // that asks them is held back from the start.
    EXPECT_TRUE(manager->MoveingMidNode());
    EXPECT_TRUE(manager->IsPlayingContainerAnimtion());
    // 50 frames of waiting and 50 of scrolling.
    EXPECT_EQ(StepUntil([&] { return !manager->MoveingMidNode(); }), 100);
    EXPECT_FALSE(manager->IsPlayingContainerAnimtion());
}

TEST_F(SceneTest, TheBoardShakeReturnsToItsPlace) {
    IngameScene* scene = Build(9, 9);
    ASSERT_NE(scene, nullptr);
    ASSERT_GE(StepUntil([&] { return Settled(); }), 0);
    const Vector3 start = scene->GetMidNodesObject()->position();
    scene->Earthquake();
    EXPECT_TRUE(scene->IsEarthquakeing());
    // 15 frames are 0.3 s.
    EXPECT_EQ(StepUntil([&] { return !scene->IsEarthquakeing(); }), 15);
    // The condition never holds, so this simply runs five more frames; the board must stay in
    // place after the shake has ended, not just pass through it.
    StepUntil([] { return false; }, 5);
    const Vector3 end = scene->GetMidNodesObject()->position();
    EXPECT_NEAR(end.x, start.x, 1e-3f);
    EXPECT_NEAR(end.y, start.y, 1e-3f);
}

// The move counter brings a continue's extra moves in one by one, then play goes on.
TEST_F(SceneTest, AContinueAddsItsMovesOneByOneAndResumesPlay) {
    IngameScene* scene = Build(9, 9);
    ASSERT_NE(scene, nullptr);
    ASSERT_GE(StepUntil([&] { return Settled(); }), 0);
    // Ends the game as out of moves without playing any, so the limit of 30 is still untouched
    // when the offer appears.
    manager->ReserveFinishGame(ReservedFinishType::FailedTurnOver);
    UIManager* views = UIManager::GetInstance();
    ASSERT_GE(StepUntil([&] { return views->IsTopView(UI_VIEW::PopupIngameMissionItem); }), 0);
    auto* offer = dynamic_cast<IngameMissionItemPopup*>(views->GetTopViewPanel());
    ASSERT_NE(offer, nullptr);
    // Lets the opening animation finish before the purchase is pressed.
    StepUntil([&] { return !offer->isPlayAnimation(); });

    const int extraBefore = manager->GetStageState().GetExtraTurn();
    EXPECT_TRUE(offer->rubyFree());
    offer->OnClickPurchase();
    // No frame is stepped after the click: the state, the cancelled finish and the continue count
    // must all change within the call itself.
    EXPECT_EQ(manager->GetGameState(), GameState::WaitForMissionItem);
    EXPECT_FALSE(manager->IsReservedFinishGame());
    EXPECT_EQ(manager->continueItemCount(), 1);
    IngameFrontLimitNode* limit = scene->GetFrontNode()->limitNode();
    ASSERT_NE(limit, nullptr);
    EXPECT_TRUE(limit->IsAddingMoves());
    const int frames = StepUntil([&] { return manager->GetGameState() == GameState::Started; });
    // Four gaps of 0.4 s make 1.6 s, or 80 frames; play resumes with the fifth move.
    EXPECT_EQ(frames, 80);  // five moves: one at once, then one every 0.4 s
    EXPECT_EQ(manager->GetStageState().GetExtraTurn(), extraBefore + 5);
    // The 30 moves of the stage plus the five added.
    EXPECT_EQ(limit->shownRemain(), 35);
    // A continued game is not over, so no result may have been reported.
    EXPECT_TRUE(reporter.reports.empty());
}

// On a boss stage the boss's entrance, not the character's intro, starts the play.
TEST_F(SceneTest, ABossStageStartsWhenTheBossHasEntered) {
    IngameScene* scene = Build(9, 9, true);
    ASSERT_NE(scene, nullptr);
    // The play has to be caught in its opening phase, before Started, to see which of the two
    // entrances is in use.
    ASSERT_GE(StepUntil([&] { return manager->GetGameState() == GameState::StartDirection; }), 0);
    IngameFrontNode* hud = scene->GetFrontNode();
    ASSERT_NE(hud->GetBossMissionNode(), nullptr);
    // The character is switched off on a boss stage, so its intro cannot be what starts the play.
    EXPECT_FALSE(hud->catNode()->gameObject()->activeSelf());
    EXPECT_NE(hud->GetBossMouthWorldPos(), nullptr);
    EXPECT_GE(StepUntil([&] { return manager->GetGameState() == GameState::Started; }), 0);
}

// Leaving after a game without stars uses the character fade and resets nothing on the way.
TEST_F(SceneTest, LeavingPicksTheCurtainByTheLastStars) {
    IngameScene* scene = Build(9, 9);
    ASSERT_NE(scene, nullptr);
    scene->setLoadingState(IngameScene::IngameLoadingState::IngameLoadingState_GameStarted);
    // Outside test mode leaving goes to the lobby (in it the stage would go on in place).
    DebugManager::_OnlyOneSceneIngame = false;
    LocalData::Reset();
    // The precondition for the choice of curtain: zero stars select the character fade.
    ASSERT_EQ(LocalData::lastPlayFinishStageStar(), 0);
    scene->ChangeLobbySacene();
    EXPECT_EQ(scene->lastLobbyLoadingType(), IngameScene::LobbyLoadingType::FadeInOutCharacter);
    // No reset ran: the containers are still there, only hidden.
    EXPECT_EQ(scene->GetMideNodes().size(), 1u);
    EXPECT_FALSE(scene->GetMidNodesObject()->activeSelf());
}

// Bundles that do not open: the player gets the restart popup instead of a stuck loading screen,
// and no board is built.
TEST_F(SceneTest, ABundleFailureOpensTheRestartPopup) {
    // Build is not used here because it loads the board directly; the stage is set by hand so that
    // the regular scene switch does the loading.
    const auto record = StageRecord::FromJson(StageJson(9, 9), 6);
    ASSERT_TRUE(record);
    manager = StageManager::GetInstance();
    manager->SetStage(record->subStages[0].stageInfo, record->subStages[0].phases);
    // Answers at once with a failure. The opener is shared by all scenes, and the fixture's
    // TearDown clears it again.
    IngameScene::bundleOpener() = [](std::function<void(bool)> done) { done(false); };
    engine::Trace::CaptureForTests(true);
    IngameScene::RegisterScenes(*world);
    // Through the scene switch, behind the item curtain.
    SceneManager* scenes = SceneManager::GetInstance();
    scenes->LoadScene(SceneManager::SceneName::InGame, SceneManager::SceneChangeEffect::FadeInOutItem);
    ASSERT_NE(scenes->loadingFading(), nullptr);
    // Waits for the switch behind the curtain to make the scene active, at most 200 frames, so a
    // stuck switch cannot hang the test.
    for (int frame = 0; frame < 200 && world->activeScene().name() != IngameScene::kSceneName; ++frame)
        world->Step();
    // One more frame lets the newly active scene run its loading and meet the failure.
    world->Step();
    bool failed = false;
    for (const nlohmann::json& event : engine::Trace::TakeCaptured())
        failed = failed || event["ev"] == "stage.loadFailed";
    engine::Trace::CaptureForTests(false);
    EXPECT_TRUE(failed);
    const std::vector<PopupData> queue = PopupManager::GetInstance()->GetQueue();
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(queue.front().actionType, PopupActionType::RESTART);
    // The stage data was set, yet the game must not have begun.
    EXPECT_EQ(manager->GetGameState(), GameState::None);
    IngameScene* scene = world->FindObjectOfType<IngameScene>();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->GetMideNodes().empty());
    EXPECT_EQ(scenes->loadingFading(), nullptr) << "the curtain does not cover the popup";
    // The loading step stays where the failure stopped it instead of moving on as if the board
    // were ready.
    EXPECT_EQ(scenes->GetLoadingStep(), SceneManager::LoadingStep::LoadScene);
}
