/*
 * Drives the StageManager through whole games without a HUD and checks its states, score, phases
 * and the reports it sends. Build hands it a stage definition and empty boards, the test then
 * starts the game or reserves an ending, and RunUntil feeds it frames until a given state is
 * reached. Results arrive in a recording reporter that can also script the server's reply, and
 * entered states are read back from the captured trace. The manager comes from GetInstance and the
 * tests share LocalData, so what a test sets there it also resets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "board/StageResultReport.h"
#include "core/LocalData.h"
#include "core/StageArrData.h"
#include "core/StageDataManager.h"
#include "core/StageProcessData.h"
#include "engine/io/Settings.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "missions/ScoreFinishInfo.h"
#include "missions/TimeLimitInfo.h"
#include "missions/TurnLimitInfo.h"
#include "social/ChampionsLeagueData.h"

namespace {

using GameState = StageManager::GameState;

// The same step as the world's own, so the frames given by hand match its clock.
constexpr float kFrame = 0.02f;

std::unique_ptr<FinishInfo> ScoreGoal(int goalScore) {
    auto goal = std::make_unique<ScoreFinishInfo>();
    goal->goalScore = goalScore;
    return goal;
}

std::unique_ptr<LimitInfo> MoveLimit(int moves) {
    auto limit = std::make_unique<TurnLimitInfo>();
    limit->_goalTurn = moves;
    return limit;
}

// A stage definition of the given mode, goal and limit, with three grade scores.
StageInfo MakeStage(std::unique_ptr<FinishInfo> goal, std::unique_ptr<LimitInfo> limit,
                    GameMode mode = GameMode::GAMEMODE_NORMAL) {
    // The definition is put together by hand, not read from a block, so the loaded flag has to be
    // set here.
    StageInfo info;
    info._stageNum = 101;
    info._isStageLoaded = true;
    info.eGameMode = mode;
    info._pFinishInfo = std::move(goal);
    info._pLimitInfo = std::move(limit);
    info.gradeScoreVec = {3000, 2000, 1000};
    return info;
}

// Phase definitions of an empty 9 x 9 board (no generator), each with the stage's goal.
std::vector<PhaseInfo> EmptyPhases(const StageInfo& info, int count) {
    std::vector<PhaseInfo> phases;
    for (int index = 0; index < count; ++index) {
        PhaseInfo phase(index);
        phase._fixedRowCount = 9;
        phase._fixedColumnCount = 9;
        // Passes the stage definition on to the phase; this comes after the board size is set and
        // before the phase is moved into the list.
        phase.Reset(info);
        phases.push_back(std::move(phase));
    }
    return phases;
}

// The states the trace saw entered, in order.
std::vector<std::string> EnteredStates(const std::vector<nlohmann::json>& events) {
    // Keeps the order of the events and skips other kinds, so a test can compare the whole path or
    // just its end.
    std::vector<std::string> names;
    for (const nlohmann::json& event : events)
        if (event["ev"] == "stage.state") names.push_back(event["name"].get<std::string>());
    return names;
}

class StageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Capture begins before the manager is touched, so the first state entered by Build is
        // recorded as well.
        engine::Trace::CaptureForTests(true);
        manager = StageManager::GetInstance();
        manager->SetResultReporter(&reporter);
    }
    void TearDown() override {
        // The manager only holds a pointer to the reporter, which is a member of this fixture, so
        // the pointer is cleared before the fixture goes away.
        manager->SetResultReporter(nullptr);
        engine::Trace::CaptureForTests(false);
    }

    // Sets the stage up as the in-game scene does: one container per phase (none here).
    void Build(StageInfo info, int phases = 1, int containers = 1) {
        // Made before the next line moves info away, because the phases take the stage's goal from
        // it.
        std::vector<PhaseInfo> definitions = EmptyPhases(info, phases);
        manager->SetStage(std::move(info), std::move(definitions));
        manager->InitGame(std::vector<IngameMidNode*>(static_cast<size_t>(containers), nullptr), nullptr);
    }

    // Frames of the in-game scene until the state is reached (at most `bound` frames).
    bool RunUntil(GameState state, int bound = 200) {
        // The state is checked before each frame, so a state already reached costs no frame, and
        // the bound keeps a stuck game from looping forever.
        for (int frame = 0; frame < bound && manager->GetGameState() != state; ++frame)
            manager->UpdateCandyPool(kFrame);
        return manager->GetGameState() == state;
    }

    // Declared first, so it is built before the other members and destroyed after them. The fixed
    // seed makes random choices repeat from run to run.
    engine::World world{engine::WorldOptions{true, kFrame, 7}};
    RecordingStageResultReporter reporter;
    StageManager* manager = nullptr;
};

TEST_F(StageManagerTest, LifeCycleFromSetUpToPlayAndResume) {
    Build(MakeStage(ScoreGoal(100000), MoveLimit(20)), 3, 2);
    EXPECT_EQ(manager->GetGameState(), GameState::Nope);
    // Three phase definitions and two containers: two phases are played.
    ASSERT_NE(manager->GetPhaseState(1), nullptr);
    EXPECT_EQ(manager->GetPhaseState(2), nullptr);
    EXPECT_EQ(manager->GetCurPhaseState(), manager->GetPhaseState(0));
    EXPECT_EQ(MissionBoard::Current(), manager);
    // The phase goal of the second board ends the phases there: there is no third board.
    manager->FinishPhase(ReservedFinishType::FinishSuccessed);
    EXPECT_TRUE(manager->IsLastPhase());
    // The index already stands at the last phase, so this second success leaves it at 1.
    manager->FinishPhase(ReservedFinishType::FinishSuccessed);
    EXPECT_EQ(manager->GetPhaseIndex(), 1);
    EXPECT_EQ(manager->GetCurPhaseState(), manager->GetPhaseState(1));

    manager->StartGame();
    EXPECT_EQ(manager->GetGameState(), GameState::StartDirection);
    // Without a HUD there is no character intro to wait for.
    manager->UpdateCandyPool(kFrame);
    EXPECT_EQ(manager->GetGameState(), GameState::Started);

    // Stands in for a tutorial that interrupts play. Resuming goes back to Started and marks the
    // board as updated.
    manager->SetGameState(GameState::TutorialStarted);
    manager->ResumeGame();
    EXPECT_EQ(manager->GetGameState(), GameState::Started);
    EXPECT_TRUE(manager->IsLastUpdated());

    const std::vector<nlohmann::json> events = engine::Trace::TakeCaptured();
    EXPECT_EQ(EnteredStates(events),
              (std::vector<std::string>{"Nope", "StartDirection", "Started", "TutorialStarted", "Started"}));
    const auto first = std::find_if(events.begin(), events.end(),
                                    [](const nlohmann::json& e) { return e["ev"] == "stage.state"; });
    // The first captured change is the one into Nope, traced with its numbers, from 0 to 1.
    EXPECT_EQ((*first)["from"], 0);
    EXPECT_EQ((*first)["to"], 1);
}

TEST_F(StageManagerTest, EveryGameModeLeavesTheStartDirection) {
    for (GameMode mode : {GameMode::GAMEMODE_NORMAL, GameMode::GAMEMODE_EARTHQUAKE,
                          GameMode::GAMEMODE_BALANCE, GameMode::GAMEMODE_KILLGUARDIAN}) {
        // The same manager is set up again for each mode, so this also checks that a new stage
        // replaces the last one.
        Build(MakeStage(ScoreGoal(100000), MoveLimit(20), mode));
        manager->StartGame();
        EXPECT_TRUE(RunUntil(GameState::Started, 5)) << "mode " << static_cast<int>(mode);
    }
}

TEST_F(StageManagerTest, StartItemsAreQueuedFromCodesAndCrownLevel) {
    // Without a saved stage nothing happens.
    manager->AfterSendStartGame(true, {"S_01_LADYBUG"}, 0, 0);
    EXPECT_TRUE(manager->GetStartItemVec().empty());

    manager->SaveStageNum(9999, 0);  // a stage without data: the record is not found
    // The squeezer code gives the first item. The hammer code gives none, and the crown level of 3
    // adds the other five: two lightning balls, two random forks and a ladybug.
    manager->AfterSendStartGame(true, {"S_04_SQUEEZER", "B_01_HAMMER"}, 3, 0);
    using enum StartItemType;
    const std::vector<int> expected{
        static_cast<int>(StartItemType_Squeezer),      static_cast<int>(StartItemType_LightningBall),
        static_cast<int>(StartItemType_LightningBall), static_cast<int>(StartItemType_RandomFork),
        static_cast<int>(StartItemType_RandomFork),    static_cast<int>(StartItemType_LadyBug)};
    EXPECT_EQ(manager->GetStartItemVec(), expected);
    EXPECT_EQ(manager->GetAddCandyIndex(), 1);
    // Reading this index also moves it on: the first call gives 0, the second gives 1.
    EXPECT_EQ(manager->GetFakeCandyIndex(), 0);
    EXPECT_EQ(manager->GetFakeCandyIndex(), 1);
}

TEST_F(StageManagerTest, ReservationMarksTheBoardOnlyWhenItChanges) {
    Build(MakeStage(ScoreGoal(100000), MoveLimit(20)));
    // The mark is cleared before each step, so the check that follows shows what that one
    // reservation did. Repeating the same type leaves the board unmarked; going back to FinishNone
    // marks it again.
    manager->SetLastUpdated(false);
    manager->ReserveFinishGame(ReservedFinishType::FailedTurnOver);
    EXPECT_TRUE(manager->IsLastUpdated());
    manager->SetLastUpdated(false);
    manager->ReserveFinishGame(ReservedFinishType::FailedTurnOver);
    EXPECT_FALSE(manager->IsLastUpdated());
    manager->ReserveFinishGame(ReservedFinishType::FinishNone);
    EXPECT_FALSE(manager->IsReservedFinishGame());
    EXPECT_TRUE(manager->IsLastUpdated());
}

TEST_F(StageManagerTest, ReachedGoalPlaysOnToFinishedAndReportsOnce) {
    Build(MakeStage(ScoreGoal(500), MoveLimit(20)));
    manager->StartGame();
    // 600 points pass the goal of 500 with no move made, so all 20 moves are left for the bonus.
    manager->AddScore2(600);
    // The board is empty: the bonus scoring pays each of the 20 moves left as 1000 points.
    ASSERT_TRUE(RunUntil(GameState::Finished, 1000));

    EXPECT_EQ(manager->GetReservedFinishGame(), ReservedFinishType::FinishSuccessed);
    EXPECT_TRUE(manager->GetStageState().IsSuccess());
    ASSERT_EQ(reporter.reports.size(), 1u);
    const StageFinishReport& report = reporter.reports[0];
    EXPECT_TRUE(report.success);
    EXPECT_EQ(report.stageNumber, 101);
    // 600 points plus 20 moves at 1000 each.
    EXPECT_EQ(report.score, 20600);
    EXPECT_GE(report.stars, 1);
    EXPECT_EQ(report.options.at("TotalMoveCount"), "0");
    EXPECT_EQ(report.options.at("RemainMoveCount"), "20");
    ASSERT_EQ(reporter.shows.size(), 1u);
    EXPECT_TRUE(reporter.shows[0].success);

    const std::vector<nlohmann::json> events = engine::Trace::TakeCaptured();
    const std::vector<std::string> states = EnteredStates(events);
    // Only the last six states are compared, so what happens between the start and the reserved
    // success is left open.
    EXPECT_EQ(std::vector<std::string>(states.end() - 6, states.end()),
              (std::vector<std::string>{"ScoringStartPopup", "ScoringConvert", "ScoringActivate",
                                        "ScoringSurplusConvert", "GameEnding", "Finished"}));
    const auto finish = std::find_if(events.begin(), events.end(),
                                     [](const nlohmann::json& e) { return e["ev"] == "stage.finish"; });
    // Stops the test if no finish event was captured, as the next lines dereference the iterator.
    ASSERT_NE(finish, events.end());
    EXPECT_EQ((*finish)["type"], 1);
    EXPECT_EQ((*finish)["stars"], report.stars);
    EXPECT_EQ((*finish)["score"], 20600);
    EXPECT_EQ((*finish)["turns"], 20);

    // An exit popup after the end changes nothing and sends nothing again.
    manager->FinishStageWithResult(false);
    EXPECT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(reporter.shows.size(), 1u);
}

TEST_F(StageManagerTest, SuccessInTheTurnTheMovesRunOutWins) {
    Build(MakeStage(ScoreGoal(500), MoveLimit(3)));
    manager->StartGame();
    // Uses up the 3 moves before a frame runs, so the first check finds goal and limit reached
    // together. With no moves left there is no bonus, and the score stays at 2500.
    manager->GetStageState().AddTurn(3);
    manager->AddScore2(2500);
    ASSERT_TRUE(RunUntil(GameState::Finished));
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_TRUE(reporter.reports[0].success);
    // 2500 reaches the grade scores 1000 and 2000 but not 3000.
    EXPECT_EQ(reporter.reports[0].stars, 2);
}

TEST_F(StageManagerTest, MovesRunningOutFailThroughTheFailActing) {
    Build(MakeStage(ScoreGoal(500), MoveLimit(3)));
    manager->StartGame();
    // The moves are gone and no score was made, so the limit decides.
    manager->GetStageState().AddTurn(3);
    ASSERT_TRUE(RunUntil(GameState::Finished));
    EXPECT_EQ(manager->GetReservedFinishGame(), ReservedFinishType::FailedTurnOver);
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_FALSE(reporter.reports[0].success);
    EXPECT_EQ(reporter.reports[0].stars, 0);
    ASSERT_EQ(reporter.shows.size(), 1u);
    EXPECT_FALSE(reporter.shows[0].success);
    EXPECT_EQ(reporter.shows[0].failedGoal, Clear1Tag::COMPLETE1_SCORE);

    const std::vector<std::string> states = EnteredStates(engine::Trace::TakeCaptured());
    // The end of the path of a failed game: first the offer of a mission item, then the fail
    // acting, then the ending.
    EXPECT_EQ(std::vector<std::string>(states.end() - 4, states.end()),
              (std::vector<std::string>{"SelectMissionItem", "MissionFailActing", "GameEnding", "Finished"}));
}

TEST_F(StageManagerTest, FailActingEndsAndReportsStarsByResult) {
    struct Case {
        ReservedFinishType reserved;
        int stars;
    };
    // Only a cancel by the player reports -1 stars; the other failures listed here report 0.
    for (const Case& c :
         {Case{ReservedFinishType::FailedUserCancel, -1}, Case{ReservedFinishType::FailedTurnOver, 0},
          Case{ReservedFinishType::FailedOutOfControl, 0}, Case{ReservedFinishType::FailedJackOver, 0},
          Case{ReservedFinishType::FailedFullCandy, 0}, Case{ReservedFinishType::FailedLostCandy, 0}}) {
        reporter.reports.clear();
        Build(MakeStage(ScoreGoal(500), MoveLimit(3)));
        // Reserves the failure and starts the acting by hand, so the states that normally come
        // before it are skipped.
        manager->ReserveFinishGame(c.reserved);
        manager->DoMissionFailActing();
        // Without a HUD to play a fail animation the acting ends at once.
        EXPECT_EQ(manager->GetGameState(), GameState::GameEnding) << static_cast<int>(c.reserved);
        // One frame is enough to go from GameEnding to Finished, where the report is checked.
        manager->UpdateCandyPool(kFrame);
        EXPECT_EQ(manager->GetGameState(), GameState::Finished);
        ASSERT_EQ(reporter.reports.size(), 1u);
        EXPECT_EQ(reporter.reports[0].stars, c.stars) << static_cast<int>(c.reserved);
    }
}

TEST_F(StageManagerTest, ReplyOfAnyNameLeavesTheWayOut) {
    struct Case {
        const char* reply;
        bool success;
        size_t firstClears;
    };
    // A first clear needs both a won game and the finish reply; the three other combinations
    // report none.
    for (const Case& c : {Case{"ToC_FINISH_GAME", true, 1}, Case{"ToC_ERROR", true, 0},
                          Case{"ToC_FINISH_GAME", false, 0}, Case{"ToC_ERROR", false, 0}}) {
        reporter.reports.clear();
        reporter.shows.clear();
        reporter.firstClears.clear();
        // Set for each case before the finish, so the reporter has the reply at hand when the
        // result is sent.
        reporter.scriptedReply = std::make_pair(std::string(c.reply), std::string("{}"));
        Build(MakeStage(ScoreGoal(500), MoveLimit(3)));
        manager->SaveStageNum(101, 0);  // no progress record: a first clear when it succeeds
        manager->AddScore2(1200);
        manager->FinishStageWithResult(c.success);
        // An error reply still shows the result popup, once.
        ASSERT_EQ(reporter.shows.size(), 1u) << c.reply;
        EXPECT_EQ(reporter.shows[0].success, c.success);
        EXPECT_EQ(reporter.firstClears.size(), c.firstClears) << c.reply << " " << c.success;
        // Asking for the popup once more must not open a second one.
        manager->OnResultFinishGameToShowPopup();
        EXPECT_EQ(reporter.shows.size(), 1u);
    }
}

TEST_F(StageManagerTest, OnlyAFirstClearIsReportedAndALeagueStageIsMarked) {
    LocalData::Init();
    // Gives stage 102 a saved result, so winning it again is no first clear. Stage 101 has none.
    LocalData::stageProcessData->ServerUpdateStageInfo({{"s102", P_StageInfo{900, 2}}});
    struct Case {
        int stage;
        bool league;
        size_t firstClears;
    };
    for (const Case& c : {Case{101, false, 1}, Case{102, false, 0}, Case{101, true, 1}}) {
        reporter.firstClears.clear();
        reporter.scriptedReply = std::make_pair(std::string("ToC_FINISH_GAME"), std::string("{}"));
        // Takes the case's flag and sets the league mode before the stage is built and finished.
        LocalData::championsData->GetChampionsIngameMode(c.league);
        Build(MakeStage(ScoreGoal(500), MoveLimit(3)));
        manager->SaveStageNum(c.stage, 5);
        manager->AddScore2(1200);
        manager->FinishStageWithResult(true);
        ASSERT_EQ(reporter.firstClears.size(), c.firstClears) << c.stage << " " << c.league;
        ASSERT_FALSE(reporter.shows.empty());
        EXPECT_EQ(reporter.shows.back().championsMode, c.league) << "a league win shows as the league's";
        // Without a first clear the list is empty, and reading its first element below would be
        // out of range.
        if (c.firstClears == 0) continue;
        EXPECT_EQ(reporter.firstClears[0].stageSequence, 5);
        EXPECT_EQ(reporter.firstClears[0].championsLeague, c.league);
    }
    LocalData::Reset();
}

// The league's stage takes the league's moves off the limit; a regular play keeps them all.
TEST_F(StageManagerTest, TheLeaguesStageLosesTheLeaguesMoves) {
    LocalData::Init();
    // In the league 20 - 5 - 12 leaves 3 moves; in a regular play 20 - 12 leaves 8.
    LocalData::championsData->m_minus_turn = 5;
    for (const bool league : {true, false}) {
        SCOPED_TRACE(league);
        // Set before Build, so the limit is already cut, or left whole, when the moves are
        // counted.
        LocalData::championsData->GetChampionsIngameMode(league);
        Build(MakeStage(ScoreGoal(500), MoveLimit(20)));
        manager->StartGame();
        manager->GetStageState().AddTurn(12);
        LimitInfo* limit = manager->GetStageInfo().GetLimitInfo();
        ASSERT_NE(limit, nullptr);
        EXPECT_EQ(limit->GetRemain(manager), league ? 3 : 8);
    }
    LocalData::Reset();
}

// Sends, and keeps the reply for later, as the request layer does.
class LaterReplyReporter : public RecordingStageResultReporter {
public:
    // Returns true to say that the report went out, but runs no callback; the test decides when
    // the reply arrives.
    bool SendFinishGame(const StageFinishReport& report, ReplyCallback reply) override {
        reports.push_back(report);
        pending = std::move(reply);
        return true;
    }
    // Holds the callback of the latest send; a later send replaces it.
    ReplyCallback pending;
};

TEST_F(StageManagerTest, LateReplyOfAnEarlierGameIsIgnored) {
    LaterReplyReporter later;
    manager->SetResultReporter(&later);
    Build(MakeStage(ScoreGoal(500), MoveLimit(3)));
    manager->FinishStageWithResult(false);
    EXPECT_TRUE(later.shows.empty());  // waits for the reply
    // Taken out of the reporter, so the callback survives the second Build and still belongs to
    // the first game.
    StageResultReporter::ReplyCallback reply = std::move(later.pending);

    // The player leaves and plays again before the reply comes.
    Build(MakeStage(ScoreGoal(500), MoveLimit(3)));
    // The reply reaches a manager that already plays another game. If it were accepted, that game
    // would show a result popup it never earned.
    reply("ToC_FINISH_GAME", "{}");
    EXPECT_TRUE(later.shows.empty());
    // The local reporter ends with this test, before TearDown runs, so the manager has to be
    // pointed back at the fixture's reporter here.
    manager->SetResultReporter(&reporter);
}

TEST_F(StageManagerTest, StageClockRunsOutATimeLimit) {
    auto limit = std::make_unique<TimeLimitInfo>();
    // One second, which is 50 frames of 0.02.
    limit->_goalTime = 1;
    Build(MakeStage(ScoreGoal(100000), std::move(limit)));
    manager->StartGame();
    ASSERT_TRUE(RunUntil(GameState::Started, 5));
    EXPECT_EQ(manager->GetTime(), 0.0f);
    // Frames of play on a settled board (the settle step has nothing to do).
    auto idleFrame = [this] {
        // Cleared before each frame, because a marked board would go through the settle step
        // instead of plain play.
        manager->SetLastUpdated(false);
        manager->UpdateCandyPool(kFrame);
    };
    for (int frame = 0; frame < 50; ++frame)
        idleFrame();
    // The 50 frames make one second. The game has not ended, since the limit is checked when the
    // board settles.
    EXPECT_FLOAT_EQ(manager->GetTime(), 1.0f);

    // Not while the pause popup or the continue offer is open.
    manager->setShowOptionPopup(true);
    // This frame and the one under the continue offer must add no time, so the clock still reads
    // one second afterwards.
    idleFrame();
    manager->setShowOptionPopup(false);
    manager->SetShowMissionFailItem(true);
    idleFrame();
    manager->SetShowMissionFailItem(false);
    EXPECT_FLOAT_EQ(manager->GetTime(), 1.0f);

    // The next settling finds the time used up.
    manager->SetLastUpdated(true);
    ASSERT_TRUE(RunUntil(GameState::Finished));
    EXPECT_EQ(manager->GetReservedFinishGame(), ReservedFinishType::FailedTimeOver);
}

TEST_F(StageManagerTest, PhaseGoalMovesToTheNextPhaseOnly) {
    std::vector<CandyContainerMoveType> moves;
    // Registered before Build, so the Clear move sent during the set-up is recorded too.
    manager->AddChangePositionCandyContainer(
        [&moves](CandyContainerMoveType type) { moves.push_back(type); });
    Build(MakeStage(ScoreGoal(100000), MoveLimit(20)), 2, 2);
    ASSERT_EQ(moves,
              std::vector<CandyContainerMoveType>{CandyContainerMoveType::CandyContainerMoveType_Clear});

    // Only a success moves on; FinishNone leaves the phase as it is.
    manager->FinishPhase(ReservedFinishType::FinishNone);
    EXPECT_EQ(manager->GetPhaseIndex(), 0);
    manager->FinishPhase(ReservedFinishType::FinishSuccessed);
    EXPECT_EQ(manager->GetPhaseIndex(), 1);
    EXPECT_EQ(manager->GetCurPhaseState(), manager->GetPhaseState(1));
    // The change of board counts as a running animation as soon as the phase changes, with no
    // frame in between.
    EXPECT_TRUE(manager->IsPlayingContainerAnimtion());
    EXPECT_EQ(moves.back(), CandyContainerMoveType::CandyContainerMoveType_FinishPhase);
    EXPECT_TRUE(manager->IsLastPhase());

    // In the last phase a phase goal changes nothing.
    manager->FinishPhase(ReservedFinishType::FinishSuccessed);
    EXPECT_EQ(manager->GetPhaseIndex(), 1);
    // Just the Clear from the set-up and the one FinishPhase; the refused call told the listeners
    // nothing.
    EXPECT_EQ(moves.size(), 2u);
}

TEST_F(StageManagerTest, ScoreOperations) {
    Build(MakeStage(ScoreGoal(100000), MoveLimit(20)));
    manager->SetScoreMultiplier(1.5f);
    manager->AddScore(7, engine::Vector3{}, 0, true);
    EXPECT_EQ(manager->GetStageState().GetScore(), 10);  // 10.5 truncated
    // AddScore applies the multiplier and pays both the stage and the current phase.
    EXPECT_EQ(manager->GetCurPhaseState()->GetScore(), 10);

    manager->AddScore2(0);
    manager->AddScore2(5);
    // AddScore2 adds the plain 5 without the multiplier, 10 + 5 = 15, and leaves the phase's score
    // at 10.
    EXPECT_EQ(manager->GetStageState().GetScore(), 15);
    EXPECT_EQ(manager->GetCurPhaseState()->GetScore(), 10);
    manager->AddScore2(2'000'000);
    EXPECT_EQ(manager->GetStageState().GetScore(), 999999);
}

TEST_F(StageManagerTest, StartOfAGameReadsTheSavedStageRecord) {
    engine::io::Settings& settings = engine::io::Settings::Global();
    // The settings are global, so they are loaded only when nothing has loaded them before.
    if (!settings.Loaded()) settings.LoadPackaged();
    // Binary mode keeps the bytes as they are; a text mode that converts line ends would damage
    // the records.
    std::ifstream in(StageDataManager::PackagedStageFilePath(), std::ios::binary);
    ASSERT_TRUE(in);
    const StageArrData bytes{
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
    StageDataManager* stages = StageDataManager::GetInstance();
    ASSERT_TRUE(stages->LoadStageData(bytes));

    // The saved stage number and index are what AfterSendStartGame uses to find the record, so the
    // stage data must be loaded before it.
    manager->SaveStageNum(101, stages->GetStageIndexBySequenceNum(101));
    manager->AfterSendStartGame(true, {}, 0, 0);
    EXPECT_EQ(manager->GetStageInfo().GetStageNum(), 101);
    EXPECT_EQ(manager->subStageIndex(), 0);
    ASSERT_EQ(manager->GetPhaseCount(), 1);
    EXPECT_TRUE(manager->IsPossibleCandyType(CandyType::CandyType_Color));
    // The goal's callback reserves on this controller.
    ASSERT_NE(manager->GetStageInfo().GetFinishInfo(), nullptr);
    // Calls the goal directly, as if its target were met, to show that its callback is connected
    // to this manager after a start from a saved record.
    manager->GetStageInfo().GetFinishInfo()->OnFinishMission(ReservedFinishType::FinishSuccessed);
    EXPECT_EQ(manager->GetReservedFinishGame(), ReservedFinishType::FinishSuccessed);
    EXPECT_EQ(manager->GetAddCandyIndex(), 1);
}

TEST(StageManagerMissionData, ParsesKeysAndCounts) {
    EXPECT_TRUE(StageManager::ParseMissionData("").empty());
    // Entries are split at the bar, key and count at the dash. A third part is ignored, an entry
    // without a dash is skipped, a key that is no number becomes 0, and for a repeated key the
    // first count stays: 113 keeps 12, not 9.
    EXPECT_EQ(StageManager::ParseMissionData("113-12|1020-3-x|bad|x-4|113-9"),
              (std::map<int, int>{{113, 12}, {1020, 3}, {0, 4}}));
}

}  // namespace
