/*
 * Plays shipped stages frame by frame and checks when the small views around the tutorials appear,
 * what they say and what closes them. Tooltip timing is read from "tooltip.show" events in the
 * trace, so a test empties the trace and notes the frame before it starts to count. The other
 * views are opened through the view manager or by simulated input and looked up in its view stack.
 * 50 frames make a second. The trace and the screen size are shared, and the fixture puts both
 * back after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/SideTooltipInfo.h"
#include "core/Util.h"
#include "devtools/DebugManager.h"
#include "devtools/StageRunner.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Trace.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIRoot.h"
#include "ingame_ui/IngameFrontNode.h"
#include "ingame_ui/IngameNotSlidTouchPopup.h"
#include "ingame_ui/IngameSideTooltipNode.h"
#include "ingame_ui/IngameSkipNode.h"
#include "ingame_ui/IngameTextPopup.h"
#include "ui/TweLabel.h"
#include "ui/UIManager.h"

// The small in-game views around the tutorials: the side tooltip, the skip banner of the bonus
// scoring (view 62), the text bubble (view 39) and the slide hint (view 56), on shipped stages
// played by the single-stage runner.

namespace {

using GameState = StageManager::GameState;

// The same seed gives the same board each time, so taps and drags can name fixed cells. The board
// is idle on return, although play time may already have begun to count a few frames earlier.
std::unique_ptr<StageRunner> PlayShipped(int stage) {
    StageRunner::Options options;
    options.stage = stage;
    options.seed = 1;
    auto runner = std::make_unique<StageRunner>(options);
    EXPECT_TRUE(runner->Start()) << runner->error();
    EXPECT_TRUE(runner->WaitIdle()) << runner->Busy().dump();
    return runner;
}

// Null when the stage has no HUD or the HUD has no tooltip node, so tests assert on it before use.
IngameSideTooltipNode* Tooltip() {
    IngameFrontNode* hud = StageManager::GetInstance()->GetIngameFrontNode();
    return hud ? hud->sideTooltipNode() : nullptr;
}

// The frames of the "tooltip.show" events captured so far.
std::vector<int64_t> ShowFrames() {
    // Empties the trace as it reads, so each call reports the shows since the last one. Other
    // events taken along the way are lost.
    std::vector<int64_t> frames;
    for (const nlohmann::json& event : engine::Trace::TakeCaptured())
        if (event["ev"] == "tooltip.show") frames.push_back(event["f"].get<int64_t>());
    return frames;
}

// Turns the trace on before a test starts its runner and puts the old screen size back afterwards,
// even when an ASSERT has ended the test early.
class TutorialViews : public testing::Test {
protected:
    void SetUp() override { engine::Trace::CaptureForTests(true); }
    void TearDown() override {
        engine::Trace::CaptureForTests(false);
        Util::SetScreenSize(_screen);
    }
    // Steps n frames.
    void Run(StageRunner& runner, int frames) { ASSERT_TRUE(runner.RunUntilFrame(runner.frames() + frames)); }

    // Read while the fixture is being built, before a test can change the size, so it holds the
    // value to go back to.
    engine::Vector2 _screen = Util::GetLocalScreenSize();
};

TEST_F(TutorialViews, ASideTooltipShowsAfterItsIntervalOfPlayForItsTimeAndAtMostItsCount) {
    auto runner = PlayShipped(102);
    IngameSideTooltipNode* tooltip = Tooltip();
    ASSERT_NE(tooltip, nullptr);
    // The times are in milliseconds: 4000 is 200 frames on screen, 10000 is 500 frames of play
    // before each show, and 2 is the highest number of shows.
    tooltip->SetTooltip(SideTooltipInfo{102, "90301", 4000, 10000, 2});
    // Throws away what was captured while the stage started, so that just the shows of this record
    // are counted.
    engine::Trace::TakeCaptured();
    const int64_t start = runner->frames();
    // One frame short of 10 s: 499 frames are 9.98 s. The single frame after it must bring the
    // tooltip up.
    Run(*runner, 499);
    EXPECT_FALSE(tooltip->IsShowing()) << "9.98 s of play";
    Run(*runner, 1);
    ASSERT_TRUE(tooltip->IsShowing()) << "10 s of play";
    EXPECT_TRUE(tooltip->IsBubbleVisible());
    EXPECT_EQ(tooltip->text(), "Look for big groups to earn more points.");
    Run(*runner, 200);
    EXPECT_FALSE(tooltip->IsShowing()) << "4 s up";
    Run(*runner, 30);
    EXPECT_FALSE(tooltip->IsBubbleVisible()) << "the slide out has ended";
    Run(*runner, 1000);
    const std::vector<int64_t> shows = ShowFrames();
    ASSERT_EQ(shows.size(), 2u) << "never a third time";
    EXPECT_EQ(shows[0] - start, 500);
    // The wait starts again when the bubble closes and not when it opens, so the shows lie 200 +
    // 500 = 700 frames apart.
    EXPECT_EQ(shows[1] - shows[0], 700) << "4 s up, then 10 s of play";
    EXPECT_EQ(tooltip->showCount(), 2);
}

TEST_F(TutorialViews, SecondsWithAPopupOpenDoNotCountAndATapClosesTheBubbleNextFrame) {
    auto runner = PlayShipped(102);
    IngameSideTooltipNode* tooltip = Tooltip();
    ASSERT_NE(tooltip, nullptr);
    tooltip->SetTooltip(SideTooltipInfo{102, "90301", 4000, 10000, 2});
    engine::Trace::TakeCaptured();
    const int64_t start = runner->frames();
    // These 200 frames count towards the 500 needed, and the 1000 under the popup do not. The
    // other 300 come after it closes, so the show falls near frame 1500 and the bubble is still up
    // at 1600.
    Run(*runner, 200);
    UIManager* views = UIManager::GetInstance();
    views->ShowPanel(UI_VIEW::IngameTextPopup);
    Run(*runner, 1000);
    EXPECT_TRUE(ShowFrames().empty()) << "20 s under a popup";
    views->HidePanel(UI_VIEW::IngameTextPopup);
    Run(*runner, 400);
    std::vector<int64_t> shows = ShowFrames();
    ASSERT_EQ(shows.size(), 1u);
    // Whatever lies beyond the 500 frames of play is the time that was not counted. Up to 10
    // frames are allowed for the popup to open and close.
    const int64_t hidden = shows[0] - start - 500;
    EXPECT_GE(hidden, 1000) << "the popup's frames did not count";
    EXPECT_LE(hidden, 1010) << "the popup's show and hide frames";
    ASSERT_TRUE(tooltip->IsShowing());
    tooltip->OnClickSkip();
    EXPECT_TRUE(tooltip->IsShowing()) << "it closes on the next frame";
    Run(*runner, 1);
    EXPECT_FALSE(tooltip->IsShowing());
}

TEST_F(TutorialViews, StageOneOhThreeShowsItsTooltipAfterTwentySecondsForThree) {
    auto runner = PlayShipped(103);
    IngameSideTooltipNode* tooltip = Tooltip();
    ASSERT_NE(tooltip, nullptr);
    engine::Trace::TakeCaptured();
    const int64_t start = runner->frames();
    Run(*runner, 1000);
    const std::vector<int64_t> shows = ShowFrames();
    ASSERT_EQ(shows.size(), 1u);
    // The wait counts from the first frame of play, a few frames before the board takes taps.
    EXPECT_LE(shows[0] - start, 1000) << "20 s of play";
    EXPECT_GE(shows[0] - start, 990);
    EXPECT_EQ(tooltip->text(), "Look for big groups to earn more points.");
    // The target is an absolute frame, the last of the 150 (3 s) in which the bubble is up. One
    // more frame closes it.
    ASSERT_TRUE(runner->RunUntilFrame(shows[0] + 149));
    EXPECT_TRUE(tooltip->IsShowing());
    Run(*runner, 1);
    EXPECT_FALSE(tooltip->IsShowing()) << "3 s up";
}

TEST_F(TutorialViews, AStageWithoutARecordHidesTheTooltip) {
    auto runner = PlayShipped(102);
    IngameSideTooltipNode* tooltip = Tooltip();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_FALSE(tooltip->gameObject()->activeSelf());
    // An interval of 0 would be due at once, so it is the count of 0 alone that keeps the bubble
    // away.
    tooltip->SetTooltip(SideTooltipInfo{102, "90301", 4000, 0, 0});
    Run(*runner, 100);
    EXPECT_TRUE(ShowFrames().empty()) << "a count of 0 never shows";
}

TEST_F(TutorialViews, TheSkipBannerGrowsWithTheScreenAndTheBackKeyAsksToQuit) {
    auto runner = PlayShipped(102);
    // The banner takes its height when it is shown, so the screen size has to be set before
    // ShowPanel.
    Util::SetScreenSize({720.0f, 1336.0f});
    UIManager* views = UIManager::GetInstance();
    auto* banner = dynamic_cast<IngameSkipNode*>(views->ShowPanel(UI_VIEW::IngameSkipNode));
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(banner->background(), nullptr);
    EXPECT_EQ(banner->background()->height(), banner->authoredBackgroundHeight() + 100);
    ASSERT_NE(banner->label(), nullptr);
    EXPECT_EQ(banner->label()->text(), "Tap and hold to skip");
    // The plate follows the text: its printed width, cut to whole units, plus a fixed 222.
    EXPECT_EQ(banner->plate()->width(), static_cast<int>(banner->label()->printedSize().x) + 222);
    views->HidePanel(UI_VIEW::IngameSkipNode);
    Run(*runner, 30);
    Util::SetScreenSize({720.0f, 1133.0f});
    views->ShowPanel(UI_VIEW::IngameSkipNode);
    // The expected heights fit half of what the screen has beyond 1136: (1336 - 1136) / 2 = 100,
    // and (1133 - 1136) / 2 = -1.5, which is cut to -1 and not rounded down to -2. The banner
    // pointer is still good because the second show uses the same view.
    EXPECT_EQ(banner->background()->height(), banner->authoredBackgroundHeight() - 1) << "toward zero";
    Run(*runner, 30);

    engine::ui::Input::PressKey(engine::ui::Key::Escape);
    Run(*runner, 2);
    EXPECT_FALSE(views->IsContaineViewStack(UI_VIEW::IngameSkipNode));
    EXPECT_TRUE(views->IsContaineViewStack(UI_VIEW::QuitPopup));
}

TEST_F(TutorialViews, TheTextBubblePlaysItsMoodAndATapHidesIt) {
    auto runner = PlayShipped(102);
    UIManager* views = UIManager::GetInstance();
    auto* bubble = dynamic_cast<IngameTextPopup*>(views->ShowPanel(UI_VIEW::IngameTextPopup));
    ASSERT_NE(bubble, nullptr);
    // A null animation marks the mood that has no character: the text still shows, but the
    // character is hidden and there is no track to check.
    const struct {
        TutoEmotion mood;
        const char* animation;
    } moods[] = {{TutoEmotion::TutoEmotion_Normal, "idle_1"},
                 {TutoEmotion::TutoEmotion_Happy, "idle_2"},
                 {TutoEmotion::TutoEmotion_Impatient, "idle_3"},
                 {TutoEmotion::TutoEmotion_StartOneStage, nullptr}};
    for (const auto& mood : moods) {
        SCOPED_TRACE(static_cast<int>(mood.mood));
        // The open bubble is given each mood in turn, so the last one also proves that a character
        // already on screen is taken away.
        bubble->OpenLocalizedID("90302", mood.mood);
        EXPECT_EQ(bubble->label()->text(), "Blue candies join the board from this stage on.");
        EXPECT_TRUE(bubble->label()->gameObject()->activeSelf());
        ASSERT_NE(bubble->character(), nullptr);
        EXPECT_EQ(bubble->character()->gameObject()->activeSelf(), mood.animation != nullptr);
        if (mood.animation) {
            auto track = bubble->character()->state().GetCurrent(0);
            ASSERT_TRUE(track);
            EXPECT_EQ(track->animationName(), mood.animation);
        }
    }
    Run(*runner, 20);
    // The point is given in UI units and turned into screen units, since the input works on the
    // screen.
    engine::ui::Input::Tap(engine::ui::UIRoot::UiToScreen({300.0f, 500.0f}));
    Run(*runner, 2);
    EXPECT_FALSE(views->IsContaineViewStack(UI_VIEW::IngameTextPopup));
}

// A drag from one piece across to its neighbour, as the mouse makes it.
void DragAcross(int row, int column, int toRow, int toColumn) {
    // The positions come from the live board, so the drag fits wherever the stage places its
    // cells.
    const PhaseState* board = StageManager::GetInstance()->GetCurPhaseState();
    const engine::Vector3 from = board->CandyWorldPosition(row, column);
    const engine::Vector3 to = board->CandyWorldPosition(toRow, toColumn);
    engine::ui::Input::Drag(engine::ui::UIRoot::UiToScreen({from.x, from.y}),
                            engine::ui::UIRoot::UiToScreen({to.x, to.y}));
}

TEST_F(TutorialViews, ADragAcrossCellsOnASettledBoardShowsTheSlideHint) {
    auto runner = PlayShipped(102);
    UIManager* views = UIManager::GetInstance();
    // The drag starts on column 3 of row 3 and ends on column 5, so it leaves the piece it began
    // on.
    DragAcross(3, 3, 3, 5);
    Run(*runner, 8);
    ASSERT_TRUE(views->IsContaineViewStack(UI_VIEW::IngameNotSlidTouchPopup));
    auto* hint = views->GetpnlView<IngameNotSlidTouchPopup>(UI_VIEW::IngameNotSlidTouchPopup);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->label()->text(), "Combo!");
    const UIPnlView::VIEW_OPTIONS& options = hint->options;
    EXPECT_FALSE(options.isShowAnimation || options.isHideAnimation || options.isBackDimmedArea ||
                 options.isPopupStyle || options.isLoading)
        << "all options off";
    ASSERT_NE(hint->tweenScale(), nullptr);
    EXPECT_TRUE(hint->tweenScale()->enabled()) << "the body pops in";
    // No frame is stepped before the check, so the click itself has to take the hint off the
    // stack.
    hint->OnClick();
    EXPECT_FALSE(views->IsContaineViewStack(UI_VIEW::IngameNotSlidTouchPopup));
}

TEST_F(TutorialViews, WhilePiecesFallADragShowsNothingAndAReservedClearHidesTheHint) {
    auto runner = PlayShipped(102);
    UIManager* views = UIManager::GetInstance();
    const nlohmann::json tap = runner->Tap(4, 0);
    ASSERT_TRUE(tap["accepted"].get<bool>()) << tap.dump();
    // A tap, then a drag while its pieces still fall.
    ASSERT_TRUE(runner->PressCell(3, 3));
    Run(*runner, 1);
    DragAcross(2, 2, 2, 4);
    Run(*runner, 8);
    EXPECT_FALSE(views->IsContaineViewStack(UI_VIEW::IngameNotSlidTouchPopup));
    ASSERT_TRUE(runner->WaitIdle());
    // The hint is opened directly, with its own options, because this half is about closing it and
    // not about the drag.
    views->ShowPanel(UI_VIEW::IngameNotSlidTouchPopup, IngameNotSlidTouchPopup::ShowOptions());
    StageManager* manager = StageManager::GetInstance();
    manager->ReserveFinishGame(ReservedFinishType::FinishSuccessed);
    // The reserved clear is carried out inside this call, and the hint must be gone when it
    // returns, with no frame in between.
    manager->CheckReserveFinishStage(true);
    EXPECT_FALSE(views->IsContaineViewStack(UI_VIEW::IngameNotSlidTouchPopup));
}

}  // namespace
