#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/IngameScene.h"
#include "board/StageManager.h"
#include "devtools/AutoPlayControl.h"
#include "devtools/DebugManager.h"
#include "devtools/StageRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "missions/LimitInfo.h"
#include "popups/StartPopup.h"
#include "tests/devtools/HandMadeStage.h"
#include "ui/UIManager.h"

// The developer single-stage mode end to end: a won or lost stage sends nothing and its popup
// shows the switch holder's stars and the stand-in record; the continue offer is free; and the
// auto-play bot's fixed pauses.

namespace {

// A red pair at the top left (rows 0 and 1 of column 4); the goal of 2 reds is met by its tap.
handmade::Stage RedPairs(int moves, int reds) {
    handmade::Stage stage;
    stage.drawing = {"r r g b y", "g b y o g", "b y o g b", "y o g b y", "o g b y o"};
    stage.goal = {{113, reds}};
    stage.moves = moves;
    stage.drop = "p";
    return stage;
}

class TestModeRun : public ::testing::Test {
protected:
    void SetUp() override {
        DebugManager::Reset();
        engine::Trace::CaptureForTests(true);
        engine::Trace::TakeCaptured();
    }
    void TearDown() override {
        runner.reset();
        file.reset();
        engine::Trace::CaptureForTests(false);
        DebugManager::Reset();
    }
    StageRunner& Open(const handmade::Stage& stage,
                      StageRunner::ContinueAnswer answer = StageRunner::ContinueAnswer::Decline) {
        file = std::make_unique<handmade::StageFile>(std::vector<handmade::Stage>{stage, stage});
        StageRunner::Options options;
        options.stage = 101;
        options.stageFile = file->path();
        options.continueAnswer = answer;
        runner = std::make_unique<StageRunner>(options);
        EXPECT_TRUE(runner->Start()) << runner->error();
        EXPECT_TRUE(runner->WaitIdle()) << runner->Busy().dump();
        return *runner;
    }
    StartPopup* Popup() const {
        return UIManager::GetInstance()->GetpnlView<StartPopup>(UI_VIEW::StartPopup);
    }
    static int Requests() {
        int count = 0;
        for (const nlohmann::json& event : engine::Trace::TakeCaptured())
            count += event.value("ev", "") == "net.request" ? 1 : 0;
        return count;
    }
    std::unique_ptr<handmade::StageFile> file;
    std::unique_ptr<StageRunner> runner;
};

// Without a reporter of the runner's the game's own road is taken: in test mode it sends no
// finish report; the success popup shows clearStart stars and the record {999, 10000, clearStart},
// a failure the record's stars -1.
TEST_F(TestModeRun, AFinishSendsNothingAndShowsTheStandInRecord) {
    struct Case {
        int moves;
        int reds;
        int clearStart;
        bool success;
    };
    for (const Case c : {Case{5, 2, 3, true}, Case{5, 2, 1, true}, Case{1, 9, 3, false}}) {
        DebugManager::_clearStart = c.clearStart;
        StageRunner& run = Open(RedPairs(c.moves, c.reds));
        StageManager::GetInstance()->SetResultReporter(nullptr);
        run.Tap(0, 4);
        const nlohmann::json result = run.Result();
        ASSERT_TRUE(result["finished"].get<bool>()) << result.dump();
        StartPopup* popup = Popup();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(UIManager::GetInstance()->IsContaineViewStack(UI_VIEW::StartPopup));
        EXPECT_EQ(popup->subType(), c.success ? StartPopup::SubType::Success : StartPopup::SubType::Fail);
        ASSERT_TRUE(popup->_stageProcess.has_value());
        EXPECT_EQ(popup->_stageProcess->stageNum, 999);
        EXPECT_EQ(popup->_stageProcess->score, 10000);
        EXPECT_EQ(popup->_stageProcess->star, c.success ? c.clearStart : -1);
        EXPECT_EQ(Requests(), 0) << "test mode sends nothing";
    }
}

// Out of moves, the offer's purchase is free in test mode: no ruby shop, no request, and the
// stage goes on with 5 more moves.
TEST_F(TestModeRun, TheContinueIsFreeWithFiveMoves) {
    StageRunner& run = Open(RedPairs(1, 9), StageRunner::ContinueAnswer::Buy);
    run.Tap(0, 4);
    ASSERT_TRUE(run.WaitIdle()) << run.Busy().dump();
    StageManager* manager = StageManager::GetInstance();
    EXPECT_EQ(manager->GetGameState(), StageManager::GameState::Started);
    EXPECT_EQ(manager->GetStageInfo().GetRemainLimitCount(), 5);
    EXPECT_EQ(manager->continueItemCount(), 1);
    EXPECT_FALSE(UIManager::GetInstance()->IsContaineViewStack(UI_VIEW::RubyShopPopup));
    EXPECT_EQ(Requests(), 0);
}

// The result names the sub-stage played: a forced one past the stage's count falls back to 0.
TEST_F(TestModeRun, TheResultNamesTheSubStagePlayed) {
    file = std::make_unique<handmade::StageFile>(std::vector<handmade::Stage>{RedPairs(5, 2)});
    for (const int sub : {-1, 0, 3}) {
        StageRunner::Options options;
        options.stage = 101;
        options.stageFile = file->path();
        options.sub = sub;
        StageRunner run(options);
        ASSERT_TRUE(run.Start()) << run.error();
        EXPECT_EQ(run.Result()["subStage"], 0) << sub;
    }
}

// Frames until the bot's next decision or answer (its pause counter starts over), from a pause
// drawn as 0.1 s.
int64_t FramesToNextAct(StageRunner& run, AutoPlayControl& bot) {
    bot._setInterval = true;
    bot._intervalMax = 0.1f;
    bot._interval = 0.0f;
    const int64_t start = run.frames();
    float last = 0.0f;
    while (run.frames() < start + 1000) {
        run.RunUntilFrame(run.frames() + 1);
        if (bot._interval < last) break;
        last = bot._interval;
    }
    return run.frames() - start;
}

// The bot's pause is 2 s while a tutorial runs and 3 s while the stage popup is in the view
// stack, whatever pause it drew.
TEST_F(TestModeRun, TheBotWaitsLongerInTutorialsAndUnderTheStagePopup) {
    DebugManager::autoPlayRun = true;
    StageRunner& run = Open(RedPairs(20, 50));
    auto* bot = run.scene()->gameObject()->AddComponent<AutoPlayControl>();
    run.RunUntilFrame(run.frames() + 1);
    const int64_t plain = FramesToNextAct(run, *bot);
    EXPECT_LE(plain, 7) << "the drawn 0.1 s";
    ASSERT_TRUE(run.WaitIdle());

    StageManager* manager = StageManager::GetInstance();
    manager->SetGameState(StageManager::GameState::TutorialStarted);
    const int64_t tutorial = FramesToNextAct(run, *bot);
    EXPECT_GE(tutorial, 100);
    EXPECT_LE(tutorial, 102);
    manager->SetGameState(StageManager::GameState::Started);

    StartPopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    popup->SetDatas(StartPopup::SubType::Start, 101, false);
    UIManager::GetInstance()->ShowPanel(UI_VIEW::StartPopup);
    const int64_t underPopup = FramesToNextAct(run, *bot);
    EXPECT_GE(underPopup, 150);
    EXPECT_LE(underPopup, 152);
    DebugManager::autoPlayRun = false;
}

}  // namespace
