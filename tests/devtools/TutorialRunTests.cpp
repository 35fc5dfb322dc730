/*
 * Plays tutorials on a real stage, frame by frame, and judges them by tap results, captured trace
 * events, the draw list and the popup's own state. The first tests run the tutorials that stages
 * bring with them. The later ones build a TutorialData step by step, open it on an idle board and
 * wait for step 0 before they act. Time is counted in frames of 0.02 s, so 50 frames make a
 * second. The stage, view, trace, debug and player-data objects are shared by the whole process,
 * so what a test changes there has to be put back before the next one starts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/TutorialData.h"
#include "devtools/DebugManager.h"
#include "devtools/StageRunner.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Trace.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Input.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Tile.h"
#include "engine/ui/TweenAlpha.h"
#include "fx/EffectControl.h"
#include "ingame_ui/IngameFrontNode.h"
#include "ingame_ui/IngameTutorialPopup.h"
#include "missions/BrushStageItem.h"
#include "missions/UseStageItem.h"
#include "pieces/Candy.h"
#include "ui/UIManager.h"

// The tutorial player: stage 101's tutorial through the single-stage runner, and made-up
// tutorials opened on stage 102 (which has none of its own).

namespace {

using GameState = StageManager::GameState;

// The fixed seed gives each call for a stage the same board, which is why tests can name cells
// such as (4, 0) outright. The checks are EXPECT and not ASSERT because gtest's ASSERT macros
// return without a value and so cannot stand in a function that returns one. The caller owns the
// runner and keeps it for as long as it plays.
std::unique_ptr<StageRunner> PlayShipped(int stage, bool skip = false) {
    StageRunner::Options options;
    options.stage = stage;
    options.seed = 1;
    options.skipTutorial = skip;
    auto runner = std::make_unique<StageRunner>(options);
    EXPECT_TRUE(runner->Start()) << runner->error();
    EXPECT_TRUE(runner->WaitIdle()) << runner->Busy().dump();
    return runner;
}

// Takes the captured events out of the trace, so a second call sees just what came after the
// first. An empty name keeps every event, for tests that need several kinds from one capture.
std::vector<nlohmann::json> Events(const char* name) {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& event : engine::Trace::TakeCaptured())
        if (event["ev"] == name || std::string(name).empty()) found.push_back(event);
    return found;
}

// A tap off the step's cell must cost nothing, and the tap on it must count as a normal turn and
// bring up the closing sleep step in the same frame.
TEST(TutorialRun, StageOneOhOneLetsOnlyItsCellEndTheFirstStep) {
    // Capture goes on before the runner starts, because the tutorial's first events are written
    // while the stage opens.
    engine::Trace::CaptureForTests(true);
    auto runner = PlayShipped(101);
    // The refused result still carries the step that blocked the tap, here index 0 of type 0, and
    // the turn stays at 0.
    const nlohmann::json refused = runner->Tap(0, 0);
    EXPECT_FALSE(refused["accepted"].get<bool>());
    EXPECT_EQ(refused["turn"], 0);
    EXPECT_EQ(refused["tutorial"], (nlohmann::json{{"step", 0}, {"type", 0}}));
    // The result is read after the sleep step has run out, so the state is already back to Started
    // when it is checked.
    const nlohmann::json played = runner->Tap(4, 0);
    EXPECT_TRUE(played["accepted"].get<bool>()) << played.dump();
    EXPECT_EQ(played["turn"], 1);
    EXPECT_GT(played["score"].get<int>(), 0);
    EXPECT_EQ(played["state"], "Started");

    // The -1 start values make missing events fail the test: with neither a second step nor an end
    // in the trace, end - secondStep is 0 and not 75.
    int64_t tapFrame = -1;
    int64_t secondStep = -1;
    int64_t end = -1;
    std::string reason;
    for (const nlohmann::json& event : engine::Trace::TakeCaptured()) {
        // An event without an "accepted" field counts as refused, so the frame kept is that of the
        // tap that was played.
        if (event["ev"] == "stage.tap" && event.value("accepted", false)) tapFrame = event["f"];
        if (event["ev"] == "tutorial.step" && event["index"] == 1) {
            secondStep = event["f"];
            EXPECT_EQ(event["type"], 5);
        }
        if (event["ev"] == "tutorial.end") {
            end = event["f"];
            reason = event["reason"];
        }
    }
    EXPECT_EQ(secondStep, tapFrame) << "the next step shows in the tap's frame";
    // At 50 frames a second, 75 frames are 1.5 s, counted from the frame in which the sleep step
    // showed.
    EXPECT_EQ(end - secondStep, 75) << "1.5 s of sleep";
    EXPECT_EQ(reason, "done");
    EXPECT_FALSE(UIManager::GetInstance()->IsContaineViewStack(UI_VIEW::PopupIngameTutorial));
    // The tutorial switches touch off for pieces outside its step, so after the end each piece
    // must have it back and none may keep the tutorial mark. Cells without a piece give null and
    // are passed over.
    const PhaseState* board = StageManager::GetInstance()->GetCurPhaseState();
    for (int row = 0; row < board->GetCandyRowCount(); ++row)
        for (int column = 0; column < board->GetCandyColumnCount(); ++column)
            if (const Candy* candy = board->GetCandy(row, column)) {
                EXPECT_TRUE(candy->IsTouchEnabled()) << row << "," << column;
                EXPECT_FALSE(candy->TutorialTouch()) << row << "," << column;
            }
    engine::Trace::CaptureForTests(false);
}

// What the first step draws: the cover over the board and the HUD, the three lifted candies and
// the hand over the cover, and the speech band behind its text (not over the board's middle).
TEST(TutorialRun, StageOneOhOneDrawsItsLiftedCandiesAndHandOverTheCover) {
    auto runner = PlayShipped(101);
    for (int frame = 0; frame < 30; ++frame)
        runner->world().Step();  // the speech has faded in
    // The index in this list is the draw order: an item with a higher index is drawn later and so
    // lies over the earlier ones.
    const std::vector<engine::ui::DrawItem> items = engine::ui::DrawList::Collect(runner->world(), true);
    // Finds the topmost item whose path contains the text, or -1 if there is none. Its partner
    // below finds the lowest one.
    const auto last = [&items](const std::string& part) {
        int found = -1;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].path.find(part) != std::string::npos) found = static_cast<int>(i);
        return found;
    };
    // The index is cast to int because a lambda without a stated return type needs the same type
    // from both returns, and the other one is the int -1.
    const auto first = [&items](const std::string& part) {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].path.find(part) != std::string::npos) return static_cast<int>(i);
        return -1;
    };
    // Comparing the last item of the lower layer with the first of the upper one covers the whole
    // layer: if the topmost board item is under the cover, so are the rest.
    const int board = last("CandyContainer/");
    const int hud = last("IngameFrontNode/");
    const int cover = first("PopupIngameTutorial/Pos/Shade");
    const int lifted = first("PopupIngameTutorial/ColorCandy");
    const int hand = first("PopupIngameTutorial/Pos/Hand/");
    const int text = first("PopupIngameTutorial/Pos/TextPopup/lblText");
    const int band = first("PopupIngameTutorial/Pos/TextPopup/background");
    // These must stop the test on failure. A -1 would pass a "lies under" check such as board <
    // cover, and further down it would be cast to a huge index into items.
    ASSERT_GE(board, 0);
    ASSERT_GE(cover, 0);
    ASSERT_GE(lifted, 0);
    ASSERT_GE(hand, 0);
    ASSERT_GE(text, 0);
    ASSERT_GE(band, 0);
    EXPECT_LT(board, cover) << "the cover dims the board";
    EXPECT_LT(hud, cover) << "and the HUD";
    int liftedCount = 0;
    // Each lifted candy is checked by itself, since first() gives just the lowest one and says
    // nothing about where the others lie between cover and hand.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].path.find("PopupIngameTutorial/ColorCandy") != std::string::npos) {
            ++liftedCount;
            EXPECT_GT(static_cast<int>(i), cover) << "a lifted candy shows over the cover";
            EXPECT_LT(static_cast<int>(i), hand) << "under the hand";
        }
    EXPECT_EQ(liftedCount, 3);
    EXPECT_LT(cover, text);
    EXPECT_LT(band, text);
    const engine::ui::Rect& bandRect = items[static_cast<size_t>(band)].worldRect;
    const engine::ui::Rect& textRect = items[static_cast<size_t>(text)].worldRect;
    EXPECT_TRUE(bandRect.Contains(textRect.center())) << "the band lies behind the text";
}

// With the skip option the tutorial is already over when PlayShipped returns, so the board is in
// normal play with no turn spent.
TEST(TutorialRun, SkipEndsItBeforeAnyTurn) {
    engine::Trace::CaptureForTests(true);
    auto runner = PlayShipped(101, true);
    // Exactly one end event is wanted: a skip that closed the popup twice would show up here as a
    // second one.
    const std::vector<nlohmann::json> ends = Events("tutorial.end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["reason"], "skip");
    EXPECT_EQ(runner->Result()["turns"], 0);
    EXPECT_EQ(StageManager::GetInstance()->GetGameState(), GameState::Started);
    engine::Trace::CaptureForTests(false);
}

// The steps of the chapter-1 sample tutorials, as the trace shows them.
std::vector<int> StepTypes(const std::vector<nlohmann::json>& events) {
    // The order of the trace is kept, so comparing with a list checks which steps were shown and
    // in what order. The events come in as an argument because reading them empties the trace, and
    // a caller may need the same ones again.
    std::vector<int> types;
    for (const nlohmann::json& event : events)
        if (event["ev"] == "tutorial.step") types.push_back(event["type"].get<int>());
    return types;
}

// Stage 105: the character's greeting ends on a tap anywhere, then only the lifted green group
// takes the tap (a turn), and the settle step ends the tutorial once the board has refilled.
TEST(TutorialRun, StageOneOhFiveGreetsLiftsAGroupAndWaitsForTheSettle) {
    engine::Trace::CaptureForTests(true);
    auto runner = PlayShipped(105);
    // This tap is used up by the greeting. The turn stays at 0 and the tutorial moves to step 1.
    EXPECT_EQ(runner->Tap(0, 0)["turn"], 0) << "the greeting's tap anywhere";
    // The same cell is pressed again, now outside the lifted group. The refusal names step 1,
    // which also proves that the first tap ended the greeting.
    const nlohmann::json refused = runner->Tap(0, 0);
    EXPECT_FALSE(refused["accepted"].get<bool>()) << refused.dump();
    EXPECT_EQ(refused["tutorial"], (nlohmann::json{{"step", 1}, {"type", 0}}));
    // The hand comes a second after the step; only then does the group take its tap.
    ASSERT_TRUE(runner->RunUntilFrame(runner->frames() + 51));
    // The result comes back after the board has refilled, so the settle step has had its chance to
    // end the tutorial and the state reads Started.
    const nlohmann::json played = runner->Tap(4, 2);
    EXPECT_TRUE(played["accepted"].get<bool>()) << played.dump();
    EXPECT_EQ(played["turn"], 1);
    EXPECT_EQ(played["state"], "Started") << "the settle step ended it";
    // Everything is taken in one go, since a second call for the end event would find the trace
    // empty.
    const std::vector<nlohmann::json> events = Events("");
    // Type 10 is the greeting, 0 the tap on the lifted group and 1 the wait for the board to
    // settle.
    EXPECT_EQ(StepTypes(events), (std::vector<int>{10, 0, 1}));
    for (const nlohmann::json& event : events)
        if (event["ev"] == "tutorial.end") {
            EXPECT_EQ(event["reason"], "done");
        }
    engine::Trace::CaptureForTests(false);
}

// Stage 107: a hole over the moves that a tap anywhere ends after a second, then a circular hole
// over the goals whose small click area at its centre ends the tutorial.
TEST(TutorialRun, StageOneOhSevenPointsAtTheMovesAndTheGoals) {
    // Cell (4, 4) serves as the "anywhere" point in both steps: it ends the first one after its
    // delay, and must do nothing in the second.
    engine::Trace::CaptureForTests(true);
    auto runner = PlayShipped(107);
    IngameTutorialPopup* popup = IngameTutorialPopup::GetShowing();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsRectCoverShown());
    // One second is 50 frames. The extra frame puts the tap clearly past the delay.
    ASSERT_TRUE(runner->RunUntilFrame(runner->frames() + 51));
    runner->Tap(4, 4);
    ASSERT_EQ(popup->tutorialIndex(), 1);
    EXPECT_TRUE(popup->IsCircleCoverShown());
    // The popup keeps one click area and resizes it for each step, so its collider has to be read
    // after the index has moved to 1.
    EXPECT_EQ(popup->clickArea()->GetComponent<engine::ui::BoxCollider>()->size,
              engine::Vector2(30.0f, 30.0f));
    EXPECT_FALSE(runner->Tap(4, 4)["accepted"].get<bool>());
    EXPECT_EQ(popup->tutorialIndex(), 1) << "only the click area ends it";
    ASSERT_TRUE(runner->RunUntilFrame(runner->frames() + 51));
    // The tap goes through the screen input at the click area's own position, because a tap by
    // cell cannot be aimed at something over the goals.
    engine::ui::Input::Tap(engine::ui::Input::ScreenPositionOf(popup->clickArea()));
    ASSERT_TRUE(runner->RunUntilFrame(runner->frames() + 3));
    EXPECT_EQ(StageManager::GetInstance()->GetGameState(), GameState::Started);
    EXPECT_EQ(StepTypes(Events("")), (std::vector<int>{0, 0}));
    engine::Trace::CaptureForTests(false);
}

// Made-up tutorials on stage 102, opened as the engine's check opens them.
class TutorialPlayer : public testing::Test {
protected:
    // Each test gets a fresh runner on an idle board, so nothing from another test's tutorial is
    // in the way when Open is called.
    void SetUp() override {
        _runner = PlayShipped(102);
        _manager = StageManager::GetInstance();
    }
    // Tests may switch the test-scene flag or set a head stage. Both decide whether skip and the
    // back key work, so a leftover value would change the outcome of later tests.
    void TearDown() override {
        DebugManager::Reset();
        LocalData::Reset();
    }

    // The state is set to TutorialStarted before the popup opens, as the tests and the popup both
    // take it to mean that a tutorial is running. The data goes in by address, so the caller keeps
    // it alive while the tutorial plays. No step shows yet on return: step 0 comes 15 frames (0.3
    // s) later.
    IngameTutorialPopup* Open(const TutorialData& data) {
        _manager->SetGameState(GameState::TutorialStarted);
        EXPECT_TRUE(_manager->GetIngameFrontNode()->OpenTutorialPopup(&data));
        auto* popup = UIManager::GetInstance()->GetpnlView<IngameTutorialPopup>(UI_VIEW::PopupIngameTutorial);
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    // Steps until the popup shows the step (or the frames run out); the frames it took.
    int StepUntilIndex(IngameTutorialPopup* popup, int index, int limit = 200) {
        // The index is tested before each step of the world. A result of 0 therefore means that
        // the step was already showing, and the largest count possible is limit - 1. If the index
        // never matches, the result is -1, so callers check for 0 or more.
        for (int frame = 0; frame < limit; ++frame) {
            if (popup->tutorialIndex() == index) return frame;
            _runner->world().Step();
        }
        return -1;
    }
    // Builds a step with a text and a normal mood and leaves the other fields at their defaults.
    // Tests then set just what they are about.
    static TutoSequence Step(TutoType type, TutoEmphasis emphasis = TutoEmphasis::TutoEmphasis_None) {
        TutoSequence step;
        step._tutoType = type;
        step._tutoEmphasis = emphasis;
        step._textId = "90001";
        step._tutoEmotion = TutoEmotion::TutoEmotion_Normal;
        return step;
    }
    // Tests often put a long sleep last, so that the tutorial stays open while they look at the
    // state after the step before it.
    static TutoSequence Sleep(float seconds) {
        TutoSequence step = Step(TutoType::TutoType_Sleep);
        step._sleepTime = seconds;
        return step;
    }

    std::unique_ptr<StageRunner> _runner;
    // Points to the shared stage manager and does not own it.
    StageManager* _manager = nullptr;
};

TEST_F(TutorialPlayer, ASleepStepResumesPlayAfterTheOpeningDelayAndTheSleep) {
    TutorialData data;
    data.AddSequence(Sleep(1.5f));
    Open(data);
    int frames = 0;
    // The limit of 300 frames keeps a tutorial that never ends from hanging the test. It then
    // fails on the count.
    while (_manager->GetGameState() == GameState::TutorialStarted && frames < 300) {
        _runner->world().Step();
        ++frames;
    }
    // The opening delay takes 15 frames and the sleep 75, which makes 90.
    EXPECT_EQ(frames, 90) << "0.3 s + 1.5 s";
    EXPECT_EQ(_manager->GetGameState(), GameState::Started);
}

TEST_F(TutorialPlayer, OnTheHeadStageOutsideTheTestSceneSkipAndBackAreOff) {
    // Three things are needed for this case: the flag for the test scene is off, player data
    // exists, and its head stage is the stage being played.
    DebugManager::_OnlyOneSceneIngame = false;
    // Init runs just when there is no player data yet, so data that is already loaded is kept.
    if (!LocalData::playerData) LocalData::Init();
    LocalData::playerData->headStage(102);
    TutorialData data;
    data.AddSequence(Step(TutoType::TutoType_Normal, TutoEmphasis::TutoEmphasis_HandTextPos));
    IngameTutorialPopup* popup = Open(data);
    ASSERT_EQ(StepUntilIndex(popup, 0), 15);
    EXPECT_FALSE(popup->IsPossibilitySkip());
    engine::ui::Input::PressKey(engine::ui::Key::Escape);
    // The key press is handled in the next frame, so one step is needed before the checks mean
    // anything.
    _runner->world().Step();
    EXPECT_EQ(popup->tutorialIndex(), 0) << "the back key does nothing";
    EXPECT_EQ(_manager->GetGameState(), GameState::TutorialStarted);
}

TEST_F(TutorialPlayer, TheHudReportsTheTextBubbleOfTheOpenTutorial) {
    IngameFrontNode* hud = _manager->GetIngameFrontNode();
    EXPECT_FALSE(hud->IsTutorialShowTextPopup()) << "no tutorial open";
    TutorialData data;
    data.AddSequence(Step(TutoType::TutoType_Normal, TutoEmphasis::TutoEmphasis_HandTextPos));
    data.AddSequence(Sleep(1.0f));
    IngameTutorialPopup* popup = Open(data);
    ASSERT_EQ(StepUntilIndex(popup, 0), 15);
    ASSERT_TRUE(popup->IsShowTextPopup());
    EXPECT_TRUE(hud->IsTutorialShowTextPopup());
    popup->OnClickActivate();
    ASSERT_EQ(popup->tutorialIndex(), 1);
    // Compared with the popup and not with a fixed value, so the test holds whether or not a sleep
    // step shows its bubble.
    EXPECT_EQ(hud->IsTutorialShowTextPopup(), popup->IsShowTextPopup()) << "it follows the popup";
}

TEST_F(TutorialPlayer, EmphasesEndTheirStepAsTheySay) {
    TutorialData data;
    data.AddSequence(Step(TutoType::TutoType_Normal, TutoEmphasis::TutoEmphasis_HandTextPos));
    data.AddSequence(Step(TutoType::TutoType_Normal, TutoEmphasis::TutoEmphasis_DelayHandTextPos));
    TutoSequence cell = Step(TutoType::TutoType_Normal, TutoEmphasis::TutoEmphasis_HandWithCircle);
    // TutoMatrix takes the column first, while the board's calls take the row first. TutoMatrix(0,
    // 2) is therefore the piece that GetCandy(2, 0) and PressCell(2, 0) reach below.
    cell._emphasisMatrix = TutoMatrix(0, 2);  // column 0, row 2
    data.AddSequence(cell);
    // Keeps the tutorial open after the cell's step, so that index 3 can still be read at the end.
    data.AddSequence(Sleep(5.0f));
    IngameTutorialPopup* popup = Open(data);
    ASSERT_GE(StepUntilIndex(popup, 0), 0);
    // 1: a tap anywhere ends it at once.
    ASSERT_TRUE(popup->canNextable());
    ASSERT_TRUE(popup->clickArea()->activeSelf());
    popup->OnClickActivate();
    EXPECT_EQ(popup->tutorialIndex(), 1);
    // 3: taps in the first second do nothing.
    popup->OnClickActivate();
    EXPECT_EQ(popup->tutorialIndex(), 1);
    ASSERT_TRUE(_runner->RunUntilFrame(_runner->frames() + 51));
    popup->OnClickActivate();
    EXPECT_EQ(popup->tutorialIndex(), 2);
    // 2: only the cell's piece takes the tap, which costs a turn and shows the next step at once.
    const PhaseState* board = _manager->GetCurPhaseState();
    EXPECT_TRUE(board->GetCandy(2, 0)->TutorialTouch());
    EXPECT_FALSE(board->GetCandy(3, 3)->IsTouchEnabled());
    // The turn is read just before the press, so the check is on the one turn that the press costs
    // and not on a total.
    const int turn = _manager->GetStageState().GetTurn();
    ASSERT_TRUE(_runner->PressCell(2, 0));
    // The press may need a frame or so to be handled. Three are allowed, far fewer than a wait for
    // the falling pieces would take.
    for (int frame = 0; frame < 3 && popup->tutorialIndex() == 2; ++frame)
        _runner->world().Step();
    EXPECT_EQ(_manager->GetStageState().GetTurn(), turn + 1);
    EXPECT_EQ(popup->tutorialIndex(), 3);
}

// Emphasis 2 on a cell without a piece lets a tap anywhere end it; emphasis 4 makes exactly the
// highlight cells' pieces tappable.
TEST_F(TutorialPlayer, AnEmptyEmphasisCellTakesATapAnywhereAndHighlightsAreExactlyTheTappablePieces) {
    TutorialData data;
    TutoSequence empty = Step(TutoType::TutoType_Normal, TutoEmphasis::TutoEmphasis_HandWithCircle);
    // Cell (20, 20) lies outside the board, so there is no piece to point at. Without the way out
    // by a tap anywhere, the step could never end.
    empty._emphasisMatrix = TutoMatrix(20, 20);
    data.AddSequence(empty);
    TutoSequence highlights = Step(TutoType::TutoType_Normal, TutoEmphasis::TutoEmphasis_DelayHand);
    highlights._emphasisMatrix = TutoMatrix(1, 2);
    // Column first again: these are the cells at row 2, column 1 and at row 0, column 3, which the
    // loop below looks for.
    highlights._highlightCandyVec = {TutoMatrix(1, 2), TutoMatrix(3, 0)};
    data.AddSequence(highlights);
    data.AddSequence(Sleep(5.0f));
    IngameTutorialPopup* popup = Open(data);
    ASSERT_GE(StepUntilIndex(popup, 0), 0);
    ASSERT_TRUE(popup->clickArea()->activeSelf()) << "the whole screen takes the tap";
    popup->OnClickActivate();
    ASSERT_EQ(popup->tutorialIndex(), 1);
    const PhaseState* board = _manager->GetCurPhaseState();
    for (int row = 0; row < board->GetCandyRowCount(); ++row)
        for (int column = 0; column < board->GetCandyColumnCount(); ++column)
            if (const Candy* candy = board->GetCandy(row, column)) {
                const bool listed = (row == 2 && column == 1) || (row == 0 && column == 3);
                // Comparing with listed checks both directions: the two highlighted pieces must be
                // marked and touchable, and all the others must be neither.
                EXPECT_EQ(candy->TutorialTouch(), listed) << row << "," << column;
                EXPECT_EQ(candy->IsTouchEnabled(), listed) << row << "," << column;
            }
}

// A circular hole of (w, h) makes a w x w click area; a rectangular one half its size (whole
// units), shown only with emphasis 8.
TEST_F(TutorialPlayer, HolesSizeTheClickArea) {
    TutorialData data;
    TutoSequence circle = Step(TutoType::TutoType_Normal, TutoEmphasis::TutoEmphasis_ClippingPos);
    circle._tutoCover = TutoCover::TutoCover_Clipping;
    circle._clippingTypeVec = {TotuClipping::TotuClipping_Circle};
    // The width alone counts for a circle: a hole of 80 by 40 gives a click area of 80 by 80.
    circle._lstPortraitClippingSize = {{80.0f, 40.0f}};
    circle._lstPortraitClippingPos = {{0.0f, -100.0f}};
    data.AddSequence(circle);
    TutoSequence rect = Step(TutoType::TutoType_Normal, TutoEmphasis::TutoEmphasis_DelayHand);
    rect._highlightCandyVec = {TutoMatrix(0, 0)};
    rect._tutoCover = TutoCover::TutoCover_Clipping;
    rect._clippingTypeVec = {TotuClipping::TutoClipping_Rect};
    // Odd sizes show the rounding: half of 101 by 61 is 50.5 by 30.5, and the fractions are
    // dropped to give 50 by 30.
    rect._lstPortraitClippingSize = {{101.0f, 61.0f}};
    data.AddSequence(rect);
    // A copy that differs in its emphasis alone, so a change in whether the click area shows can
    // come from nothing else.
    TutoSequence shown = rect;
    shown._tutoEmphasis = TutoEmphasis::TutoEmphasis_ClippingPos;
    data.AddSequence(shown);
    data.AddSequence(Sleep(5.0f));
    IngameTutorialPopup* popup = Open(data);
    ASSERT_GE(StepUntilIndex(popup, 0), 0);
    // Fetched once and read again at each step, since the same collider is resized as the tutorial
    // moves on.
    const auto* box = popup->clickArea()->GetComponent<engine::ui::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(popup->clickArea()->activeSelf());
    EXPECT_EQ(box->size, engine::Vector2(80.0f, 80.0f));
    ASSERT_TRUE(_runner->RunUntilFrame(_runner->frames() + 51));
    popup->OnClickActivate();
    ASSERT_EQ(popup->tutorialIndex(), 1);
    EXPECT_FALSE(popup->clickArea()->activeSelf()) << "hidden but for emphasis 8";
    EXPECT_EQ(box->size, engine::Vector2(50.0f, 30.0f));
    // Moves on directly: the click area is hidden in this step, so there is nothing on it to tap.
    popup->StartDisplay();
    ASSERT_EQ(popup->tutorialIndex(), 2);
    EXPECT_TRUE(popup->clickArea()->activeSelf());
    EXPECT_EQ(box->size, engine::Vector2(50.0f, 30.0f));
}

TEST_F(TutorialPlayer, CoversClickAreasAndArrows) {
    TutorialData data;
    TutoSequence rect = Step(TutoType::TutoType_Normal, TutoEmphasis::TutoEmphasis_HandTextPos);
    rect._tutoCover = TutoCover::TutoCover_Clipping;
    // The lists of types, sizes and positions run side by side. The first entry has no shape, so
    // the rectangle must come from index 1 of each list: 210 by 81 at (100, 40).
    rect._clippingTypeVec = {TotuClipping::TutoClipping_None, TotuClipping::TutoClipping_Rect};
    rect._lstPortraitClippingSize = {{50.0f, 50.0f}, {210.0f, 81.0f}};
    rect._lstPortraitClippingPos = {{0.0f, 0.0f}, {100.0f, 40.0f}};
    rect._arrowEmphasisVec = {TutoArrow::TutoArrow_MiddleUp};
    rect._arrowEmphasisPosVec = {{-140.0f, 520.0f}};
    data.AddSequence(rect);
    TutoSequence circle = Step(TutoType::TutoType_Normal, TutoEmphasis::TutoEmphasis_HandTextPos);
    circle._tutoCover = TutoCover::TutoCover_Clipping;
    circle._clippingTypeVec = {TotuClipping::TotuClipping_Circle};
    circle._lstPortraitClippingSize = {{120.0f, 60.0f}};
    circle._arrowEmphasisVec = {TutoArrow::TutoArrow_Middle};
    circle._arrowEmphasisPosVec = {{0.0f, 0.0f}};
    data.AddSequence(circle);
    TutoSequence full = Step(TutoType::TutoType_Normal, TutoEmphasis::TutoEmphasis_HandTextPos);
    full._tutoCover = TutoCover::TutoCover_Clipping;
    full._clippingTypeVec = {TotuClipping::TotuClipping_Circle};
    data.AddSequence(full);
    data.AddSequence(Sleep(5.0f));
    IngameTutorialPopup* popup = Open(data);
    ASSERT_GE(StepUntilIndex(popup, 0), 0);
    EXPECT_TRUE(popup->IsRectCoverShown());
    // The rectangle is packed into a colour: r is the left edge, b the width and a the height.
    // With the centre at x = 100 and a width of 210, the left edge is 100 - 105 = -5.
    const engine::Color clip = popup->ClipRect();
    EXPECT_FLOAT_EQ(clip.b, 210.0f) << "the second entry's rectangle";
    EXPECT_FLOAT_EQ(clip.a, 81.0f);
    EXPECT_FLOAT_EQ(clip.r, 100.0f - 105.0f);
    EXPECT_FLOAT_EQ(popup->arrowSpine()->gameObject()->localEulerZ(), 180.0f);

    popup->OnClickActivate();
    ASSERT_EQ(popup->tutorialIndex(), 1);
    EXPECT_TRUE(popup->IsCircleCoverShown());
    EXPECT_FLOAT_EQ(popup->CircleValue("_Fade"), 60.0f);
    // This arrow kind sets no turn of its own, so the 180 degrees left by the step before are
    // still there.
    EXPECT_FLOAT_EQ(popup->arrowSpine()->gameObject()->localEulerZ(), 180.0f) << "kind 1 keeps the turn";

    popup->OnClickActivate();
    ASSERT_EQ(popup->tutorialIndex(), 2);
    EXPECT_TRUE(popup->IsCircleCoverShown());
    EXPECT_FLOAT_EQ(popup->CircleValue("_Fade"), 0.0f) << "no size: the full cover";
}

TEST_F(TutorialPlayer, StepsThatCannotEndGoOnAtOnce) {
    TutorialData data;
    data.AddSequence(Step(TutoType::TutoType_OpenPopup));
    data.AddSequence(Step(TutoType::TutoType_Indirect));
    data.AddSequence(Step(static_cast<TutoType>(12)));
    TutoSequence noBooster = Step(TutoType::TutoType_StageItem);
    noBooster._stageItemType = StageItemType::StageItemType_None;
    data.AddSequence(noBooster);
    data.AddSequence(Sleep(5.0f));
    IngameTutorialPopup* popup = Open(data);
    // Four steps are passed over in the frame in which step 0 would have shown: 15 frames are the
    // opening delay and nothing more.
    EXPECT_EQ(StepUntilIndex(popup, 4), 15);
}

TEST_F(TutorialPlayer, ABrushStepOpensTheBrushPanelInItsColour) {
    TutorialData data;
    TutoSequence brush = Step(TutoType::TutoType_StageItem);
    // The step's value 9 stands for a brush with its colour. The panel splits it, saving the plain
    // brush type and handing red to the brush item, as the checks below show.
    brush._stageItemType = static_cast<StageItemType>(9);
    brush._stageItemMatrix = TutoMatrix(1, 1);
    data.AddSequence(brush);
    data.AddSequence(Sleep(5.0f));
    IngameTutorialPopup* popup = Open(data);
    ASSERT_GE(StepUntilIndex(popup, 0), 0);
    auto* panel = UIManager::GetInstance()->GetpnlView<UseStageItem>(UI_VIEW::PopupUseStageItem);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(UIManager::GetInstance()->IsContaineViewStack(UI_VIEW::PopupUseStageItem));
    EXPECT_EQ(panel->savedItemType(), StageItemType::StageItemType_Brush);
    EXPECT_EQ(panel->tutorialTargetRow(), 1);
    // The cast gives null if the panel holds another kind of item under the brush type, and the
    // ASSERT stops the test before the pointer is used.
    auto* item = dynamic_cast<BrushStageItem*>(panel->StageItem(StageItemType::StageItemType_Brush));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->selectColorType(), ColorType::ColorType_Red);
    // The tap on the target cell moves the tutorial on; closing the panel moves it again.
    panel->OnClickPos(1, 1);
    EXPECT_EQ(popup->tutorialIndex(), 1);
}

// The speech fades in each time a step shows it; on a booster step the ring sits just under the
// pointing hand.
TEST_F(TutorialPlayer, TheSpeechFadesInAtEachStepAndTheRingSitsUnderTheHand) {
    TutorialData data;
    data.AddSequence(Step(TutoType::TutoType_Normal, TutoEmphasis::TutoEmphasis_HandTextPos));
    data.AddSequence(Step(TutoType::TutoType_Normal, TutoEmphasis::TutoEmphasis_HandTextPos));
    TutoSequence booster = Step(TutoType::TutoType_StageItem);
    booster._stageItemType = StageItemType::StageItemType_DestroyOneCandy;
    booster._stageItemMatrix = TutoMatrix(1, 1);
    data.AddSequence(booster);
    data.AddSequence(Sleep(5.0f));
    IngameTutorialPopup* popup = Open(data);
    ASSERT_GE(StepUntilIndex(popup, 0), 0);
    auto* fade = popup->gameObject()->Find("Pos/TextPopup")->GetComponent<engine::ui::TweenAlpha>();
    ASSERT_NE(fade, nullptr);
    // The second pass is the one that matters: the fade ended at 1 in the first step, so a value
    // under 0.5 proves that the next step started it afresh.
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        EXPECT_LT(fade->value(), 0.5f) << "the speech starts faint";
        for (int frame = 0; frame < 30; ++frame)
            _runner->world().Step();
        EXPECT_FLOAT_EQ(fade->value(), 1.0f) << "and fades in";
        popup->OnClickActivate();
        ASSERT_EQ(popup->tutorialIndex(), index + 1);
    }
    // The booster step: the panel is up and the hand above its button.
    auto* handPanel = popup->hand()->GetComponent<engine::ui::Panel>();
    ASSERT_NE(handPanel, nullptr);
    auto* boosterPanel = UIManager::GetInstance()->GetpnlView<UseStageItem>(UI_VIEW::PopupUseStageItem);
    ASSERT_NE(boosterPanel, nullptr);
    // The hand must be drawn over the panel's button, or the panel would hide what the player is
    // meant to follow.
    EXPECT_GT(handPanel->sortingOrder, boosterPanel->GetButtonSortingOrder());
    engine::GameObject* ring = nullptr;
    for (EffectControl* effect : popup->hand()->GetComponentsInChildren<EffectControl>(true))
        if (effect->gameObject()->name() == "Icon_finger_02") ring = effect->gameObject();
    ASSERT_NE(ring, nullptr);
    // Every renderer of the ring is checked, since one left at another order would show over the
    // hand or drop further below it.
    for (engine::anim::Renderer* renderer : ring->GetComponentsInChildren<engine::anim::Renderer>(true))
        EXPECT_EQ(renderer->sortingOrder, handPanel->sortingOrder - 1);
}

// Random steps (every type, emphasis, cover, clipping, arrow and booster kind, cells on and off
// the board) with random presses: nothing crashes, and off the head stage the skip button always
// ends the tutorial and gives the board back.
TEST_F(TutorialPlayer, RandomStepsNeverCrashAndSkipAlwaysEnds) {
    // The fixed seed lets a failing run be repeated with the same build. All 40 runs share one
    // stage, so each has to leave the board idle and the views closed for the next.
    std::mt19937 random(20261228);
    // Both ends are included: pick(-1, 10) spans 12 values, from -1 to 10. The range must not be
    // empty, as high - low + 1 is the divisor.
    const auto pick = [&random](int low, int high) {
        return low + static_cast<int>(random() % static_cast<uint32_t>(high - low + 1));
    };
    for (int run = 0; run < 40; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        TutorialData data;
        const int steps = pick(1, 5);
        for (int i = 0; i < steps; ++i) {
            TutoSequence step =
                Step(static_cast<TutoType>(pick(0, 12)), static_cast<TutoEmphasis>(pick(0, 12)));
            step._tutoCover = static_cast<TutoCover>(pick(0, 2));
            step._tutoEmotion = static_cast<TutoEmotion>(pick(0, 5));
            step._sleepTime = static_cast<float>(pick(0, 3)) * 0.5f;
            // From -1 to 10 reaches past the board's edges, so steps may point at cells that do
            // not exist.
            step._emphasisMatrix = TutoMatrix(pick(-1, 10), pick(-1, 10));
            step._stageItemType = static_cast<StageItemType>(pick(0, 13));
            step._stageItemMatrix = TutoMatrix(pick(-1, 10), pick(-1, 10));
            // The count is drawn once, in the loop's start, and each pass adds to all three lists,
            // so type, size and position stay matched by index.
            for (int c = pick(0, 2); c > 0; --c) {
                step._clippingTypeVec.push_back(static_cast<TotuClipping>(pick(0, 2)));
                step._lstPortraitClippingSize.push_back(
                    {static_cast<float>(pick(0, 300)), static_cast<float>(pick(0, 300))});
                step._lstPortraitClippingPos.push_back(
                    {static_cast<float>(pick(-400, 400)), static_cast<float>(pick(-600, 600))});
            }
            for (int h = pick(0, 3); h > 0; --h)
                step._highlightCandyVec.push_back(TutoMatrix(pick(-1, 10), pick(-1, 10)));
            step._touchCandyVec = step._highlightCandyVec;
            // Kind and position are added together for the same reason as above: an arrow is
            // looked up by one index in both lists.
            if (pick(0, 1) == 1) {
                step._arrowEmphasisVec.push_back(static_cast<TutoArrow>(pick(0, 11)));
                step._arrowEmphasisPosVec.push_back({0.0f, static_cast<float>(pick(-300, 300))});
            }
            data.AddSequence(step);
        }
        IngameTutorialPopup* popup = Open(data);
        ASSERT_NE(popup, nullptr);
        // The presses stop early if the steps run out by themselves, since the tutorial may have
        // ended by then.
        for (int press = 0; press < 6 && _manager->GetGameState() == GameState::TutorialStarted; ++press) {
            // Waits of 1 to 60 frames let presses land before the first step shows (15 frames),
            // inside the one-second delay (50 frames) and after it.
            ASSERT_TRUE(_runner->RunUntilFrame(_runner->frames() + pick(1, 60)));
            if (pick(0, 1) == 0)
                popup->OnClickActivate();
            else
                _runner->PressCell(pick(0, 8), pick(0, 8));
        }
        UIManager* views = UIManager::GetInstance();
        // Skip is pressed just when the tutorial is still open. A run that ended by itself goes
        // straight to the same final checks.
        if (_manager->GetGameState() == GameState::TutorialStarted) {
            ASSERT_NE(IngameTutorialPopup::GetShowing(), nullptr);
            popup->OnClickSkip();
        }
        ASSERT_TRUE(_runner->RunUntilFrame(_runner->frames() + 2));
        EXPECT_EQ(_manager->GetGameState(), GameState::Started);
        EXPECT_FALSE(views->IsContaineViewStack(UI_VIEW::PopupIngameTutorial));
        // A booster panel the player opened for itself, or the picker, goes away before the next run.
        if (auto* panel = views->GetpnlView<UseStageItem>(UI_VIEW::PopupUseStageItem);
            panel && views->IsContaineViewStack(UI_VIEW::PopupUseStageItem))
            panel->Close();
        views->HidePanel(UI_VIEW::IngamePaintPopup);
        // The random presses may have set pieces falling. The next tutorial must open on a settled
        // board, so the run waits for it here.
        ASSERT_TRUE(_runner->WaitIdle()) << _runner->Busy().dump();
    }
}

}  // namespace
