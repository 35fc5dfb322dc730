/*
 * Builds tutorial boards beneath the parent object of a running stage's scene and checks them
 * through the objects and spines they create, the operations sent with Dispatch, and the captured
 * trace. The fixture starts a stage runner for each test, and tests advance it by frames wherever
 * an alpha, a rope size or the timeline needs a frame to take effect. Operation arguments are
 * comma-separated fields, with '/' between the items of a list. Taking the trace empties it, so
 * several tests take it once just to drop older records before they count new ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/IngameScene.h"
#include "devtools/StageRunner.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/Folders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/ui/Sprite.h"
#include "ingame_ui/TutorialBalance.h"
#include "ingame_ui/TutorialIndirectMake.h"
#include "ingame_ui/TutorialMainPanel.h"
#include "ingame_ui/TutorialObject.h"
#include "pieces/IngameCandyNumberImage.h"
#include "tests/support/TempFolder.h"

// Tutorial demo boards played in the in-game scene of the single-stage runner: the grid, the
// event operations the timeline calls, its keyed values, the builders, and the packaged
// line-destroyer demo.

namespace {

using TutorialEditor::EditCandyType;
using TutorialEditor::EditIce;

constexpr int kBase = 100;

class DemoBoard : public testing::Test {
protected:
    // Capture goes on before the runner starts, so start-up records stay in the trace until a test
    // takes them. A failed ASSERT in SetUp keeps gtest from running the test body, so the bodies
    // can use _camera without checking it.
    void SetUp() override {
        engine::Trace::CaptureForTests(true);
        StageRunner::Options options;
        options.stage = 102;
        options.seed = 1;
        _runner = std::make_unique<StageRunner>(options);
        ASSERT_TRUE(_runner->Start()) << _runner->error();
        ASSERT_TRUE(_runner->WaitIdle());
        _camera = _runner->scene() ? _runner->scene()->gameObject()->parent() : nullptr;
        ASSERT_NE(_camera, nullptr);
    }
    void TearDown() override { engine::Trace::CaptureForTests(false); }

    // A 3 x 2 board: plain candies, an empty (1, 0), ice on (0, 0) and (2, 0), no timeline.
    TutorialIndirectMake* MakeBoard() {
        // Cells are indexed as column * rows + row. With three rows, (1, 0) is cell 1, (2, 0) is
        // cell 2, (0, 1) is cell 3 and (2, 1) is cell 5; the tests use both forms.
        TutorialSetting setting;
        setting.CreateCandy(3, 2);
        // This loop writes all six cells, so the empty cell has to be set after it or it would
        // become a red candy again.
        for (TutorialEditor::EditCandy& cell : setting._arrCandy) {
            cell.candyType = EditCandyType::Color;
            cell.color = ColorType::ColorType_Red;
        }
        setting.Cell(1, 0)->candyType = EditCandyType::Empty;
        setting.Cell(0, 0)->iceCount = EditIce::Ice_2;
        setting.Cell(2, 0)->iceCount = EditIce::Ice_1;
        TutorialIndirectMake* board = TutorialIndirectMake::Build(_camera, setting, "");
        board->AllMake(kBase);
        return board;
    }
    // RunUntilFrame takes an absolute frame number, so the current one is added: Run(2) at frame
    // 300 runs to 302. A failed ASSERT returns from this helper only; the calling test carries on.
    void Run(int frames) { ASSERT_TRUE(_runner->RunUntilFrame(_runner->frames() + frames)); }
    // Takes the whole trace, not just the matching records, so a second Count sees only what was
    // recorded after the first. "name" is read with a default because a record may lack it, while
    // "ev" is indexed on a const object and must be present.
    static int Count(const char* ev, const char* name) {
        int count = 0;
        for (const nlohmann::json& event : engine::Trace::TakeCaptured())
            if (event["ev"] == ev && event.value("name", std::string()) == name) ++count;
        return count;
    }

    std::unique_ptr<StageRunner> _runner;
    engine::GameObject* _camera = nullptr;
};

TEST(DemoBoardGrid, CellsAreNumberedRowFirst) {
    TutorialSetting setting;
    setting.CreateCandy(3, 2);
    ASSERT_EQ(setting._arrCandy.size(), 6u);
    // 1 * 3 + 2 = 5, the last of the six cells.
    EXPECT_EQ(setting.Index(2, 1), 5);
    EXPECT_EQ(setting._arrCandy[5].row, 2);
    EXPECT_EQ(setting._arrCandy[5].column, 1);
    EXPECT_EQ(setting._arrCandy[4].num, -1);
    // Row 3 is outside 0 to 2. Without the range check the formula would give 0 * 3 + 3 = 3, which
    // is the valid cell (0, 1).
    EXPECT_EQ(setting.Index(3, 0), -1);
    setting.Clear();
    EXPECT_TRUE(setting._arrCandy.empty());
    EXPECT_FALSE(TutorialSetting::Load(1));
    EXPECT_FALSE(
        TutorialSetting::FromJson({{"rows", 3}, {"columns", 2}, {"cells", {{{"row", 3}, {"column", 0}}}}}))
        << "a cell off the grid";
    // A number given as a string is refused, not converted.
    EXPECT_FALSE(TutorialSetting::FromJson({{"rows", "3"}, {"columns", 2}}));
}

TEST_F(DemoBoard, DepthsAndPieceAnimationsFollowTheirCell) {
    TutorialIndirectMake* board = MakeBoard();
    ASSERT_NE(board->Block(5), nullptr);
    ASSERT_NE(board->Block(5)->render(), nullptr);
    EXPECT_EQ(board->Block(5)->render()->sortingOrder, kBase + 3);
    // "2,1" is row 2, column 1, hence block 5. Its order goes from 103 to 114, and SetDepthNormal
    // must bring back exactly 103.
    EXPECT_TRUE(board->Dispatch("SetDepthTop", "2,1"));
    EXPECT_EQ(board->Block(5)->render()->sortingOrder, kBase + 14);
    board->Dispatch("SetDepthNormal", "2,1");
    EXPECT_EQ(board->Block(5)->render()->sortingOrder, kBase + 3);
    board->Dispatch("PlayCandyAnimation", "2,1,remove,1");
    auto track = board->Piece(5)->state().GetCurrent(0);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->animationName(), "remove");
    // In turn: the fourth field missing, a row that is no number, a fourth field that is no
    // number, a cell off the grid, and the empty cell. The third one names another animation, so
    // playing it by mistake would show in the check that follows.
    for (const char* bad : {"2,1,remove", "x,1,remove,1", "2,1,other,y", "9,9,remove,1", "1,0,remove,1"})
        board->Dispatch("PlayCandyAnimation", bad);
    EXPECT_EQ(board->Piece(5)->state().GetCurrent(0)->animationName(), "remove")
        << "bad arguments do nothing";
    EXPECT_FALSE(board->Dispatch("NoSuchOperation", ""));
    // Nothing has taken the trace since SetUp, so this covers the whole test: two depth
    // operations, one good PlayCandyAnimation and five bad ones make 8. A known operation is
    // recorded even when its arguments are refused; the unknown name is not.
    const std::vector<nlohmann::json> events = engine::Trace::TakeCaptured();
    int traced = 0;
    for (const nlohmann::json& event : events)
        if (event["ev"] == "demo.event") ++traced;
    EXPECT_EQ(traced, 8) << "one record per known operation";
}

TEST_F(DemoBoard, APlayedEffectListStopsAtItsFirstBadItem) {
    TutorialIndirectMake* board = MakeBoard();
    engine::Trace::TakeCaptured();
    // The second item has a cell but no effect name, so only the first one plays.
    board->Dispatch("PlayEffect", "0,0,block_v2_remove_red/2,1");
    EXPECT_EQ(Count("fx", "block_v2_remove_red"), 1);
    // (0, 0) and (2, 1) play, then the empty cell stops the list before (0, 1). Skipping the bad
    // item instead would give 3.
    board->Dispatch(
        "PlayEffect",
        "0,0,block_v2_remove_red/2,1,block_v2_remove_red/1,0,block_v2_remove_red/0,1,block_v2_remove_red");
    EXPECT_EQ(Count("fx", "block_v2_remove_red"), 2) << "the empty (1, 0) ends the list";
}

TEST_F(DemoBoard, IceListsEndAtTheFirstCellWithoutAPiece) {
    TutorialIndirectMake* board = MakeBoard();
    ASSERT_NE(board->Block(0)->iceSpine(), nullptr);
    ASSERT_NE(board->Block(2)->iceSpine(), nullptr);
    // Cell 3 was given no ice, so it has no ice spine at all, unlike a cell whose ice is merely
    // hidden.
    EXPECT_EQ(board->Block(3)->iceSpine(), nullptr);
    // Both ice spines are hidden first, so that whichever one the next list fails to reach can be
    // told by its still being inactive.
    board->Dispatch("SetIceIdle_0", "0,0/2,0");
    EXPECT_FALSE(board->Block(0)->iceSpine()->gameObject()->activeSelf());
    EXPECT_FALSE(board->Block(2)->iceSpine()->gameObject()->activeSelf());
    board->Dispatch("SetIceIdle_1", "0,0/1,0/2,0");
    EXPECT_TRUE(board->Block(0)->iceSpine()->gameObject()->activeSelf());
    EXPECT_EQ(board->Block(0)->iceSpine()->state().GetCurrent(0)->animationName(), "idle1");
    EXPECT_FALSE(board->Block(2)->iceSpine()->gameObject()->activeSelf()) << "the list ended at (1, 0)";
    // Drops the records made so far, so that the count covers the break alone.
    engine::Trace::TakeCaptured();
    board->Dispatch("SetIceBreak_1", "0,0");
    EXPECT_FALSE(board->Block(0)->iceSpine()->gameObject()->activeSelf());
    EXPECT_EQ(Count("fx", "broken_ice"), 1);
}

TEST_F(DemoBoard, TheSnowmansShotFliesOneCellInThreeTenthsOfASecond) {
    TutorialIndirectMake* board = MakeBoard();
    board->Dispatch("PalySnowMan", "0,0,1,0");
    EXPECT_EQ(board->shot(), nullptr) << "the target (1, 0) holds no piece, but its holder exists";
    board->Dispatch("PalySnowMan", "0,0,0,1");
    ASSERT_NE(board->shot(), nullptr);
    // Flight time is 0.3 * sqrt(distance / 66). The neighbour in the next column is 70 units away,
    // which gives about 0.309 s; two rows are 132 units, which gives about 0.424 s, not double the
    // time.
    EXPECT_FLOAT_EQ(board->lastShotTime(), 0.3f * std::sqrt(70.0f / 66.0f));
    board->Dispatch("PalySnowMan", "0,0,2,0");
    EXPECT_FLOAT_EQ(board->lastShotTime(), 0.3f * std::sqrt(2.0f)) << "two cells, 132 units";
    board->Dispatch("PalySnowMan", "2,0,2,1");
    ASSERT_NE(board->shot(), nullptr);
    Run(1);
    // A shot at the empty cell starts nothing and must also leave the one in flight alone. Only
    // two frames pass, far less than that shot's 0.309 s.
    board->Dispatch("PalySnowMan", "0,0,1,0");
    Run(1);
    EXPECT_NE(board->shot(), nullptr);
}

TEST_F(DemoBoard, ABirdStandsMirroredBesideItsCellForOneAndAHalfSeconds) {
    TutorialIndirectMake* board = MakeBoard();
    // The argument is a cell index, and 7 is past the last cell, 5, so no bird is made.
    board->Dispatch("BirdFly", "7");
    EXPECT_EQ(board->gameObject()->Find(TutorialIndirectMake::kBird), nullptr);
    board->Dispatch("BirdFly", "0");
    engine::GameObject* bird = board->gameObject()->Find(TutorialIndirectMake::kBird);
    ASSERT_NE(bird, nullptr);
    // 66 + 33 + 10 = 109 across and 70 + 35 + 10 = 115 up: one and a half cell steps plus 10 each
    // way, using the same 66 and 70 steps as the snowman's shot.
    EXPECT_FLOAT_EQ(bird->localPosition().x, 66.0f + 33.0f + 10.0f);
    EXPECT_FLOAT_EQ(bird->localPosition().y, 70.0f + 35.0f + 10.0f);
    EXPECT_FLOAT_EQ(bird->localScale().x, -1.0f);
    auto* spine = bird->GetComponent<engine::anim::SkeletonAnimation>();
    ASSERT_NE(spine, nullptr);
    EXPECT_EQ(spine->state().GetCurrent(0)->animationName(), "bird_side_1");
    EXPECT_EQ(bird->GetComponent<engine::anim::MeshRenderer>()->sortingOrder, kBase + 13);
    // The two runs bracket the end of the bird's life: still there after 74 frames, gone after 76.
    // That fits 1.5 s at 0.02 s a frame, which is 75 frames.
    Run(74);
    EXPECT_NE(board->gameObject()->Find(TutorialIndirectMake::kBird), nullptr);
    Run(2);
    EXPECT_EQ(board->gameObject()->Find(TutorialIndirectMake::kBird), nullptr);
}

TEST_F(DemoBoard, TheAllCandyAlphaTintsEveryPieceFromTheNextFrame) {
    TutorialIndirectMake* board = MakeBoard();
    Run(1);
    EXPECT_FLOAT_EQ(board->Piece(0)->skeleton().color.a, 0.0f) << "a built board starts invisible";
    // While _allCandyAlpha is still -1 the board must not write alphas each frame, or this 0.8
    // would be lost.
    board->Block(0)->SetAlpha(0.8f);
    Run(1);
    EXPECT_FLOAT_EQ(board->Piece(0)->skeleton().color.a, 0.8f) << "-1: the pieces keep their alpha";
    board->_allCandyAlpha = 0.5f;
    Run(1);
    // Index 1 is left out because that cell is empty and has no piece to tint.
    for (int index : {0, 2, 3, 4, 5}) {
        EXPECT_FLOAT_EQ(board->Piece(index)->skeleton().color.a, 0.5f) << index;
    }
    EXPECT_FLOAT_EQ(board->Block(0)->iceSpine()->skeleton().color.a, 0.5f);
}

TEST_F(DemoBoard, TheBuildersMakeAndDeleteThePiecesAndTheGimmick) {
    TutorialSetting setting;
    setting.CreateCandy(3, 2);
    setting.eventType = HowToPaly::EventType::WidthDestroyer;
    setting.Cell(0, 0)->candyType = EditCandyType::Rock;
    setting.Cell(1, 0)->candyType = EditCandyType::BigMonster;
    setting.Cell(2, 1)->candyType = EditCandyType::RescueKey;
    setting.Cell(0, 1)->candyType = EditCandyType::TimerBomb;
    TutorialIndirectMake* board = TutorialIndirectMake::Build(_camera, setting, "");
    // Taken between Build and AllMake, so that the effect count covers only what AllMake makes.
    engine::Trace::TakeCaptured();
    board->AllMake(kBase);
    EXPECT_NE(board->hand(), nullptr);
    EXPECT_EQ(Count("fx", "broken_acorn"), 1) << "the acorn's removal effect waits in its cell";
    ASSERT_NE(board->Piece(1), nullptr);
    EXPECT_EQ(board->Piece(1)->skeletonDataAsset, "nest_nest");
    EXPECT_EQ(board->Piece(1)->state().GetCurrent(0)->animationName(), "egg_idle");
    EXPECT_FLOAT_EQ(board->Piece(1)->gameObject()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(board->Piece(1)->gameObject()->localScale().y, 1.0f);
    EXPECT_EQ(board->Piece(5)->skeleton().skinName(), "tack_01");
    EXPECT_EQ(board->Piece(3), nullptr) << "a kind without a skeletal asset stays empty";
    engine::GameObject* left = board->gameObject()->Find("Event/Left");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->childCount(), 2u) << "the destroyer and its trail";
    // `left` is used again afterwards: DeleteSpine clears the contents but keeps the holders. No
    // frame runs before the checks, so the children must be gone at once.
    board->DeleteSpine();
    EXPECT_EQ(board->gameObject()->Find("Candys/CandyPos_0_0")->childCount(), 0u);
    EXPECT_EQ(board->hand(), nullptr);
    EXPECT_EQ(left->childCount(), 0u);
    // A cleared board can be filled again, which relies on those holders and on the setting still
    // being there.
    board->AllMake(kBase);
    EXPECT_NE(board->Piece(0), nullptr);
}

TEST_F(DemoBoard, TheBalanceKeepsItsRopesUntilTheTimelineDrivesThem) {
    TutorialSetting setting;
    setting.CreateCandy(2, 1);
    setting.eventType = HowToPaly::EventType::Balance;
    TutorialIndirectMake* board = TutorialIndirectMake::Build(_camera, setting, "");
    board->AllMake(kBase);
    auto* balance = board->gameObject()->Find(TutorialBalance::kObjectName)->GetComponent<TutorialBalance>();
    ASSERT_NE(balance, nullptr);
    const int height = balance->leftRope()->height();
    // A size alone changes nothing; the ropes follow their sizes once _alpha is driven. The 30 set
    // here is kept and shows up after the second Run, together with the right rope's 50.
    balance->_leftSize = 30.0f;
    Run(1);
    EXPECT_EQ(balance->leftRope()->height(), height) << "alpha not driven";
    balance->_rightSize = 50.0f;
    balance->_alpha = 0.5f;
    board->Dispatch("SetBalanceLeftLable", "3");
    Run(1);
    EXPECT_EQ(balance->leftRope()->height(), 30);
    EXPECT_EQ(balance->rightRope()->height(), 50);
    EXPECT_FLOAT_EQ(balance->leftCount()->color().a, 0.5f);
    EXPECT_EQ(balance->leftCount()->text(), "3");
}

// The packaged line-destroyer demo: its timeline fades the board in, calls its operations in
// time order and is drawn in the window's picture.
TEST_F(DemoBoard, ThePackagedLineDestroyerDemoPlaysItsTimeline) {
    const std::filesystem::path file =
        engine::io::Folders::PackagedPath() / "tutorial" / "demo_width_destroyer.json";
    // Unlike Build, this call also makes the pieces, so no AllMake follows.
    TutorialIndirectMake* board = TutorialIndirectMake::BuildPackaged(_camera, file, kBase);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->setting()._candyRow, 3);
    EXPECT_EQ(board->setting()._candyColumn, 2);
    board->gameObject()->SetLocalPosition({-100.0f, -300.0f, 0.0f});
    engine::Trace::TakeCaptured();
    // The fade must be complete by frame 50. The trace is not taken between the two runs, so the
    // list of operations covers all 200 frames.
    Run(50);
    EXPECT_FLOAT_EQ(board->_allCandyAlpha, 1.0f);
    EXPECT_FLOAT_EQ(board->Piece(0)->skeleton().color.a, 1.0f);
    Run(150);
    std::vector<std::string> ops;
    for (const nlohmann::json& event : engine::Trace::TakeCaptured())
        if (event["ev"] == "demo.event") ops.push_back(event["op"]);
    // The whole list is compared, so an operation that is missing, repeated or out of order fails
    // the test.
    const std::vector<std::string> expected{"PlayHandStartIdle",  "PlayHandClick", "SetDepthTop",
                                            "PlayCandyAnimation", "PlayEffect",    "SetIceIdle_0",
                                            "SetDepthNormal",     "SetIceIdle_1",  "PlayHandFadeOut"};
    EXPECT_EQ(ops, expected);
    EXPECT_EQ(board->Block(1)->render()->sortingOrder, kBase + 3);
    EXPECT_EQ(board->hand()->state().GetCurrent(0)->animationName(), "end2");

    const testsupport::TempFolder folder;
    const std::filesystem::path shot = folder / "demo.png";
    ASSERT_TRUE(_runner->SaveScreenshot(shot));
    // A rough check that a real picture was written; its content is not compared.
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    // A missing file gives a null result. The folder is new and holds only the screenshot.
    EXPECT_FALSE(TutorialIndirectMake::BuildPackaged(_camera, folder / "missing.json", kBase));
}

TEST_F(DemoBoard, TheTestPanelOpensTheSingleStageScene) {
    auto* panel = _camera->AddComponent<TutorialMainPanel>();
    EXPECT_TRUE(panel->StageBackGroundEvent());
}

}  // namespace
