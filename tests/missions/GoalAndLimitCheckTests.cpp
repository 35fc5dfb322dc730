/*
 * These tests run goals and limits against a fake board whose counters and busy flags are set by
 * hand. A goal reads the stage or phase counters, then reports its result through a callback that
 * Wire installs; for a stage goal that callback reserves the finish on the board. Limits and the
 * percent goal's failure reserve directly, without the callback. The reserved finish is therefore
 * shared state: what one check reserves changes what the next check on the same board does.
 * Further tests cover waiting for animations, the mission texts and the calls that use the current
 * board.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/PhaseState.h"
#include "board/StageState.h"
#include "fx/EffectSound.h"
#include "missions/DiceFinishInfo.h"
#include "missions/KillBossFinishInfo.h"
#include "missions/MissionBoard.h"
#include "missions/RemoveFinishInfo.h"
#include "missions/RemovePercentFinishInfo.h"
#include "missions/ScoreFinishInfo.h"
#include "missions/TimeLimitInfo.h"
#include "missions/TurnLimitInfo.h"

namespace {

constexpr CandyType kPlain = CandyType::CandyType_Color;
constexpr ColorType kNone = ColorType::ColorType_None;
constexpr ColorType kRed = ColorType::ColorType_Red;

// Lets a case name a piece by its number, such as 1020 or 2001, in the same numbering that the
// targets use.
CandyType Key(int key) {
    return static_cast<CandyType>(key);
}

// A stage in play: counters, one current phase, the reserved finish and the pending work.
class FakeBoard : public MissionBoard {
public:
    // Both counter sets are initialised before a case's setup runs, so each case starts from the
    // same state and records just what it needs.
    FakeBoard() {
        stage.Init();
        phase.Init();
    }

    const StageState* GetStageState() const override { return &stage; }
    // Clearing hasPhase hides the phase without touching its counters, which is how the tests play
    // a stage that has no current phase.
    const PhaseState* GetCurPhaseState() const override { return hasPhase ? &phase : nullptr; }
    bool IsLastPhase() const override { return lastPhase; }
    ReservedFinishType GetReservedFinishGame() const override { return reserved; }
    // Keeps the latest value and the full list. The list tells a limit that reserved nothing apart
    // from a case that set the reserved field itself.
    void ReserveFinishGame(ReservedFinishType type) override {
        reserved = type;
        reservations.push_back(type);
    }
    // The fake knows the count for one face, diceFace. Asking for another face gives 0, so a goal
    // that asked for the wrong face would not be reached.
    int GetArrayDiceCount(int diceNum) const override { return diceNum == diceFace ? diceShowingAll : 0; }
    int GetCurPhaseArrayDiceCount(int diceNum) const override {
        return diceNum == diceFace ? diceShowingPhase : 0;
    }
    int GetCurPhaseDiceCount() const override { return dicePhase; }
    bool IsDropCandyPending() const override { return dropping; }
    bool GetIsPlayingBossStateDieOrAttack() const override { return bossBusy; }
    bool IsBossWaittingCandy() const override { return basketBusy; }
    bool IsPlayingButterfly() const override { return butterfly; }
    bool IsFakeCandyAlive() const override { return copyFlying; }
    bool IsOctopusShotPending() const override { return octopus; }
    int GetChampionsMinusTurn() const override { return minusTurn; }
    void PlayEffectSound(EffectSound sound) override { sounds.push_back(sound); }

    StageState stage;
    PhaseState phase;
    // By default a phase exists and is not the last one. Goals for either level are then decided
    // by their counters, and a test has to change these two flags on purpose.
    bool hasPhase = true;
    bool lastPhase = false;
    ReservedFinishType reserved = ReservedFinishType::FinishNone;
    std::vector<ReservedFinishType> reservations;
    int diceFace = 0;
    int diceShowingAll = 0;
    int diceShowingPhase = 0;
    int dicePhase = 0;
    bool dropping = false;
    bool bossBusy = false;
    bool basketBusy = false;
    bool butterfly = false;
    bool copyFlying = false;
    bool octopus = false;
    int minusTurn = 0;
    std::vector<EffectSound> sounds;
};

// A goal wired as the stage controller wires it: the stage goal reserves, a phase goal reports.
struct Wired {
    std::unique_ptr<FinishInfo> goal;
    std::vector<ReservedFinishType> reports;
};

Wired Wire(std::unique_ptr<FinishInfo> goal, bool phaseGoal, FakeBoard& board) {
    Wired wired{std::move(goal), {}};
    // The flag selects the counters that the goal reads. With it set, a goal of 500 is not reached
    // by 900 stage points while the phase score is still 0.
    wired.goal->SetPhaseMission(phaseGoal);
    std::vector<ReservedFinishType>* reports = &wired.reports;
    // The callback refers to the board, so the board must outlive the checks made on the goal.
    // Reports are recorded for both levels, which lets a test see a phase goal's success although
    // nothing is reserved for it.
    wired.goal->AddFinishMissionCallback([reports, &board, phaseGoal](ReservedFinishType type) {
        reports->push_back(type);
        if (!phaseGoal) board.ReserveFinishGame(type);
    });
    return wired;
}

std::unique_ptr<FinishInfo> Score(int goal) {
    auto info = std::make_unique<ScoreFinishInfo>();
    info->goalScore = goal;
    return info;
}

std::unique_ptr<FinishInfo> Percent(int goal) {
    auto info = std::make_unique<RemovePercentFinishInfo>();
    info->_removePercent = goal;
    return info;
}

std::unique_ptr<FinishInfo> Remove(std::vector<FinishRemoveCollect> targets) {
    auto info = std::make_unique<RemoveFinishInfo>();
    info->_finishRemoveCollectVec = std::move(targets);
    return info;
}

std::unique_ptr<FinishInfo> Dice(int face) {
    auto info = std::make_unique<DiceFinishInfo>();
    info->_diceNum = face;
    return info;
}

TEST(GoalCheckTest, EachGoalKindReachedOrNotOnGivenCounters) {
    struct Case {
        const char* name;
        // Holds a function that makes the goal, not the goal itself: the list that fills the
        // vector copies its elements, and a unique_ptr cannot be copied.
        std::function<std::unique_ptr<FinishInfo>()> goal;
        bool phaseGoal;
        std::function<void(FakeBoard&)> setUp;
        bool reached;
    };
    const std::vector<Case> cases = {
        {"score equal to the goal", [] { return Score(500); }, false,
         [](FakeBoard& b) { b.stage.AddScore(500); }, true},
        {"score below the goal", [] { return Score(500); }, false,
         [](FakeBoard& b) { b.stage.AddScore(499); }, false},
        {"phase score goal reads the phase score", [] { return Score(500); }, true,
         [](FakeBoard& b) { b.stage.AddScore(900); }, false},
        {"phase score reached", [] { return Score(500); }, true, [](FakeBoard& b) { b.phase.AddScore(500); },
         true},
        {"percent reached", [] { return Percent(50); }, false,
         [](FakeBoard& b) {
             // Percent is pieces removed against the stage total: 5 of 10 is 50 and meets the goal
             // exactly, while the 4 of 10 in the next case is 40 and does not.
             b.stage.SetTotalCandyCount(10);
             b.stage.RecordRemovedCandyCount(kPlain, kRed, 5);
         },
         true},
        {"percent not reached", [] { return Percent(50); }, false,
         [](FakeBoard& b) {
             b.stage.SetTotalCandyCount(10);
             b.stage.RecordRemovedCandyCount(kPlain, kRed, 4);
         },
         false},
        {"percent of 0 at the first check", [] { return Percent(0); }, false, [](FakeBoard&) {}, true},
        {"red candies reached",
         [] {
             return Remove({{true, 113, 3}});
         },
         false, [](FakeBoard& b) { b.stage.RecordRemovedCandyCount(kPlain, kRed, 3); }, true},
        {"red candies short by one",
         [] {
             return Remove({{true, 113, 3}});
         },
         false, [](FakeBoard& b) { b.stage.RecordRemovedCandyCount(kPlain, kRed, 2); }, false},
        {"any plain candy counts under 110",
         [] {
             // Red plain candies have key 113, while 110 stands for plain candies of any colour,
             // so two blue ones fill this target.
             return Remove({{true, 110, 2}});
         },
         false, [](FakeBoard& b) { b.stage.RecordRemovedCandyCount(kPlain, ColorType::ColorType_Blue, 2); },
         true},
        {"every target must be reached",
         [] {
             return Remove({{true, 113, 1}, {true, 114, 1}});
         },
         false, [](FakeBoard& b) { b.stage.RecordRemovedCandyCount(kPlain, kRed, 1); }, false},
        {"empty target list", [] { return Remove({}); }, false, [](FakeBoard&) {}, true},
        {"bad blocks: none on view",
         [] {
             // Bad blocks are judged by how many are on view, not by how many were removed. None
             // on view counts as done, 2 of 3 does not, and 3 of 3 does. The count comes from the
             // phase even though this is a stage goal.
             return Remove({{true, 83, 3}});
         },
         false, [](FakeBoard&) {}, true},
        {"bad blocks: 2 of 3 on view",
         [] {
             return Remove({{true, 83, 3}});
         },
         false, [](FakeBoard& b) { b.phase.RecordAddViewBadBlock(2, false); }, false},
        {"bad blocks: 3 on view",
         [] {
             return Remove({{true, 83, 3}});
         },
         false, [](FakeBoard& b) { b.phase.RecordAddViewBadBlock(3, false); }, true},
        {"iced pieces on the stage's view",
         [] {
             return Remove({{true, 5, 2}});
         },
         false, [](FakeBoard& b) { b.stage.RecordAddViewIce(1, false); }, false},
        {"ice layers removed",
         [] {
             return Remove({{true, 4, 2}});
         },
         false, [](FakeBoard& b) { b.stage.RecordRemoveIce(2); }, true},
        {"eater counts 1020 and 2001 together",
         [] {
             // Pieces recorded under 2001 are added to those under 1020, so 1 + 2 = 3 reaches the
             // goal.
             return Remove({{true, 1020, 3}});
         },
         false,
         [](FakeBoard& b) {
             b.stage.RecordRemovedCandyCount(Key(1020), kNone, 1);
             b.stage.RecordRemovedCandyCount(Key(2001), kNone, 2);
         },
         true},
        {"phase remove goal reads the phase",
         [] {
             // The removal is recorded on the stage alone, so the phase goal still sees 0 of 1.
             return Remove({{true, 113, 1}});
         },
         true, [](FakeBoard& b) { b.stage.RecordRemovedCandyCount(kPlain, kRed, 1); }, false},
        {"dice: all on the stage show the face", [] { return Dice(4); }, false,
         [](FakeBoard& b) {
             // A stage dice goal compares the dice showing the face with the stage's total: 3 of 3
             // is reached, 2 of 3 is not. The phase cases take both numbers from the board's phase
             // dice counts and leave the stage total unset.
             b.stage.SetTotalDiceCount(3);
             b.diceFace = 4;
             b.diceShowingAll = 3;
         },
         true},
        {"dice: one still shows another face", [] { return Dice(4); }, false,
         [](FakeBoard& b) {
             b.stage.SetTotalDiceCount(3);
             b.diceFace = 4;
             b.diceShowingAll = 2;
         },
         false},
        {"phase dice: every die of the phase", [] { return Dice(4); }, true,
         [](FakeBoard& b) {
             b.diceFace = 4;
             b.dicePhase = 2;
             b.diceShowingPhase = 2;
         },
         true},
        {"phase dice: not every die of the phase", [] { return Dice(4); }, true,
         [](FakeBoard& b) {
             b.diceFace = 4;
             b.dicePhase = 2;
             b.diceShowingPhase = 0;
         },
         false},
        {"boss at exactly 0 hit points", [] { return std::make_unique<KillBossFinishInfo>(); }, false,
         [](FakeBoard& b) {
             // The second argument is the boss's hit points. Damage of 1000 leaves exactly 0,
             // which already counts as killed; 999 leaves 1 and the goal stays open.
             b.stage.SetStageInfo({}, 1000);
             b.stage.BeDamageBoss(1000.0f);
         },
         true},
        {"boss still alive", [] { return std::make_unique<KillBossFinishInfo>(); }, false,
         [](FakeBoard& b) {
             b.stage.SetStageInfo({}, 1000);
             b.stage.BeDamageBoss(999.0f);
         },
         false},
        {"goal without condition", [] { return std::make_unique<FinishInfo>(); }, false, [](FakeBoard&) {},
         false},
    };
    for (const Case& c : cases) {
        FakeBoard board;
        c.setUp(board);
        Wired wired = Wire(c.goal(), c.phaseGoal, board);
        EXPECT_EQ(wired.goal->CheckFinishInfo(board), c.reached) << c.name;
        // A reached goal reports success exactly once in one check and an open goal reports
        // nothing, so the return value and the callback must agree.
        const std::vector<ReservedFinishType> expected =
            c.reached ? std::vector<ReservedFinishType>{ReservedFinishType::FinishSuccessed}
                      : std::vector<ReservedFinishType>{};
        EXPECT_EQ(wired.reports, expected) << c.name;
    }
}

TEST(GoalCheckTest, LastPhaseAndMissingPhaseLeaveTheDecisionToOthers) {
    for (bool phaseGoal : {true, false}) {
        FakeBoard board;
        // Stage and phase scores both meet the goal, so neither level can be held back by its
        // counter and the phase flags make the difference.
        board.stage.AddScore(100);
        board.phase.AddScore(100);
        board.lastPhase = true;
        Wired wired = Wire(Score(100), phaseGoal, board);
        // In the last phase only the stage goal decides.
        EXPECT_EQ(wired.goal->CheckFinishInfo(board), !phaseGoal);

        board.hasPhase = false;
        board.lastPhase = false;
        EXPECT_FALSE(wired.goal->CheckFinishInfo(board)) << "no current phase";
    }
    // The boss goal is asked in any phase.
    FakeBoard board;
    // The other goals need a current phase before they decide, but the boss goal is reached here
    // without one: 10 hit points minus 10 damage leaves 0.
    board.hasPhase = false;
    board.stage.SetStageInfo({}, 10);
    board.stage.BeDamageBoss(10.0f);
    Wired boss = Wire(std::make_unique<KillBossFinishInfo>(), false, board);
    EXPECT_TRUE(boss.goal->CheckFinishInfo(board));
}

// Shows the order inside the percent goal's check: loss first, success second. The counters meet
// both conditions from the start, and what is already reserved decides the outcome of each call.
TEST(GoalCheckTest, PercentGoalFailsFirstAndOnlyWhileNothingIsReserved) {
    FakeBoard board;
    board.stage.SetTotalCandyCount(100);
    board.stage.RecordRemovedCandyCount(kPlain, kRed, 70);
    // A goal of 70 out of 100 pieces leaves room to lose 30. The 31st lost piece makes the goal
    // fail, although 70 pieces have been removed and the success condition holds as well.
    for (int i = 0; i < 31; ++i)
        board.stage.RecordRemovedCandyUnCount(Key(111));
    Wired wired = Wire(Percent(70), false, board);
    // True means that the check settled something, not that the goal was met: here it comes with a
    // reserved failure. Callers need the reserved type to tell the two apart.
    EXPECT_TRUE(wired.goal->CheckFinishInfo(board));
    EXPECT_EQ(board.reserved, ReservedFinishType::FailedLostCandy)
        << "more than 30 % lost fails the 70 % goal";
    EXPECT_TRUE(wired.reports.empty()) << "the failure is reserved directly";

    // Once something is reserved it no longer fails; it succeeds, once, with its sound.
    EXPECT_TRUE(wired.goal->CheckFinishInfo(board));
    EXPECT_EQ(board.reserved, ReservedFinishType::FinishSuccessed);
    // One sound after two checks: the success played it, and the failure before it played none.
    EXPECT_EQ(board.sounds, std::vector<EffectSound>{EffectSound::sound_ui_block_gain_ok});
    EXPECT_FALSE(wired.goal->CheckFinishInfo(board)) << "no second success while success is reserved";

    // A phase goal's failure also fails the stage directly.
    FakeBoard phaseBoard;
    // One lost piece of 10 is 10 %, more than the 5 % that a goal of 95 leaves. Wire does not
    // reserve for phase goals, so the failure seen on the board comes from the goal itself.
    phaseBoard.phase.SetPhaseCandyCount(10);
    phaseBoard.phase.RecordRemovedCandyUnCount(Key(111));
    Wired phase = Wire(Percent(95), true, phaseBoard);
    EXPECT_TRUE(phase.goal->CheckFinishInfo(phaseBoard));
    EXPECT_EQ(phaseBoard.reserved, ReservedFinishType::FailedLostCandy);
}

// A die can turn away from the wanted face again after the goal was met, so this goal keeps
// checking after its success and withdraws it.
TEST(GoalCheckTest, DiceGoalTakesAReservedSuccessBack) {
    FakeBoard board;
    board.stage.SetTotalDiceCount(2);
    board.diceFace = 6;
    board.diceShowingAll = 2;
    Wired wired = Wire(Dice(6), false, board);
    EXPECT_TRUE(wired.goal->CheckFinishInfo(board));
    EXPECT_EQ(board.reserved, ReservedFinishType::FinishSuccessed);
    board.diceShowingAll = 1;
    // With 1 of 2 dice left on the face, the goal reports FinishNone through the same callback,
    // and that clears the reservation. The next check finds nothing reserved and sends no third
    // report.
    EXPECT_FALSE(wired.goal->CheckFinishInfo(board));
    EXPECT_EQ(board.reserved, ReservedFinishType::FinishNone);
    EXPECT_FALSE(wired.goal->CheckFinishInfo(board));
    EXPECT_EQ(wired.reports.size(), 2u) << "nothing to take back the second time";
}

TEST(GoalCheckTest, FinishWaitsForFlyingCopiesFallingPiecesAndTheBoss) {
    struct Case {
        const char* name;
        std::function<void(FakeBoard&)> setUp;
        bool wait;
    };
    // RecordRemovedCandyCount counts a piece when it is removed, and the ForUI counter when its
    // copy lands on the panel. A met goal waits while the second lags behind the first or pieces
    // are still falling; an open goal has nothing to wait for.
    const std::vector<Case> cases = {
        {"goal not met", [](FakeBoard& b) { b.stage.RecordRemovedCandyCount(kPlain, kRed, 1); }, false},
        {"met, copies still flying to the panel",
         [](FakeBoard& b) { b.stage.RecordRemovedCandyCount(kPlain, kRed, 2); }, true},
        {"met and landed",
         [](FakeBoard& b) {
             b.stage.RecordRemovedCandyCount(kPlain, kRed, 2);
             b.stage.RecordRemovedCandyCountForUI(kPlain, kRed, 2);
         },
         false},
        {"met and landed, pieces still falling",
         [](FakeBoard& b) {
             b.stage.RecordRemovedCandyCount(kPlain, kRed, 2);
             b.stage.RecordRemovedCandyCountForUI(kPlain, kRed, 2);
             b.dropping = true;
         },
         true},
        {"no current phase",
         [](FakeBoard& b) {
             b.stage.RecordRemovedCandyCount(kPlain, kRed, 2);
             b.hasPhase = false;
         },
         false},
    };
    for (const Case& c : cases) {
        FakeBoard board;
        c.setUp(board);
        Wired wired = Wire(Remove({{true, 113, 2}}), false, board);
        // No check runs before this call, so the wait is worked out from the counters and not from
        // an earlier success.
        EXPECT_EQ(wired.goal->IsNeedWaitFinish(board), c.wait) << c.name;
    }

    FakeBoard board;
    KillBossFinishInfo boss;
    EXPECT_FALSE(boss.IsNeedWaitFinish(board));
    board.basketBusy = true;
    EXPECT_TRUE(boss.IsNeedWaitFinish(board));
    // Cleared before the boss flag is set, so that each of the two flags is shown to cause the
    // wait alone.
    board.basketBusy = false;
    board.bossBusy = true;
    EXPECT_TRUE(boss.IsNeedWaitFinish(board));
}

TEST(GoalTextTest, MissionTextsAndGoalSlots) {
    FakeBoard board;
    board.stage.RecordRemovedCandyCount(kPlain, kRed, 5);
    board.stage.RecordAddViewBadBlock(4, false);
    board.stage.RecordRemovedCandyCount(Key(2001), kNone, 1);
    auto goal = Remove({{true, 113, 20}, {true, 83, 3}, {true, 1020, 2}, {true, 114, 1}});
    // Most targets show the number asked for, but bad blocks show how many are on view: 4, not the
    // 3 of the goal. The remaining log subtracts progress from the others, so red gives 20 - 5 =
    // 15 and the eater 2 - 1 = 1, with the piece under 2001 counted for 1020.
    EXPECT_EQ(goal->GetMissionData(&board), "113-20|83-4|1020-2|114-1");
    EXPECT_EQ(goal->GetRemainMissionLog(&board), "113-15|83-4|1020-1|114-1");
    EXPECT_EQ(goal->GetMissionData(nullptr), "113-20|83-0|1020-2|114-1") << "no stage in play reads 0";

    // The result is the target's place in the goal's list, counted from 0, or -1 for a piece that
    // no target asks for.
    EXPECT_EQ(goal->GetMissionIndex(&board, kPlain, kRed), 0);
    EXPECT_EQ(goal->GetMissionIndex(&board, kPlain, ColorType::ColorType_Orenge), 3);
    EXPECT_EQ(goal->GetMissionIndex(&board, kPlain, ColorType::ColorType_Blue), -1);
    board.stage.RecordRemovedCandyCount(Key(1020), kNone, 5);
    EXPECT_EQ(goal->GetMissionIndex(&board, Key(2001), kNone), 2)
        << "the eater target takes 2001 when complete";
    EXPECT_TRUE(goal->IsMissionCandyType(kPlain, kRed));
    // Passing kNone asks for a plain candy without colour, which no target names. Leaving the
    // colour out asks about the base kind instead, and that matches 113 and 114.
    EXPECT_FALSE(goal->IsMissionCandyType(kPlain, kNone));
    EXPECT_TRUE(goal->IsMissionCandyType(kPlain)) << "a base kind matches its coloured keys";
    EXPECT_FALSE(goal->IsMissionCandyType(Key(80)));

    board.stage.SetTotalCandyCount(10);
    board.stage.AddScore(1234);
    EXPECT_EQ(Score(2000)->GetMissionData(&board), "2000|1234");
    EXPECT_EQ(Score(2000)->GetRemainMissionLog(&board), "2000:1234");
    // The percentage is not capped. The stage has recorded 5 red, 1 under 2001 and 5 under 1020,
    // which is 11 removed against a total of 10, or 110.
    EXPECT_EQ(Percent(80)->GetMissionData(&board), "80|110");
    EXPECT_EQ(Percent(80)->GetRemainMissionLog(&board), "80:110");

    board.stage.SetTotalDiceCount(5);
    // Two of five dice show the face, so three are left, which happens to equal the face asked
    // for. Without a current phase the mission text drops to 0-0, while the lobby text does not
    // depend on one.
    board.diceFace = 3;
    board.diceShowingAll = 2;
    EXPECT_EQ(Dice(3)->GetMissionData(&board), "3-3");
    EXPECT_EQ(Dice(3)->GetRemainMissionLog(&board), "3");
    board.hasPhase = false;
    EXPECT_EQ(Dice(3)->GetMissionData(&board), "0-0");
    EXPECT_EQ(Dice(3)->GetLobbyMissionData(&board), "3-3");
}

TEST(GoalTextTest, BossDamageLog) {
    struct Case {
        float damage;
        int maxHp;
        const char* log;
    };
    // 996 of 1000 is 99.6, which would round to 100, yet the log stays at 99 until the damage
    // covers all hit points. Damage beyond that is capped at 100, and a boss with 0 hit points
    // gives 0 instead of a division by zero.
    for (const Case& c : std::vector<Case>{{996.0f, 1000, "99"},
                                           {1000.0f, 1000, "100"},
                                           {1500.0f, 1000, "100"},
                                           {574.0f, 1000, "57"},
                                           {5.0f, 200, "2"},  // 2.5 goes to the even neighbour
                                           {7.0f, 200, "4"},  // 3.5 too
                                           {0.0f, 1000, "0"},
                                           {10.0f, 0, "0"}}) {
        EXPECT_EQ(KillBossFinishInfo::BossDamageLog(c.damage, c.maxHp), c.log) << c.damage << "/" << c.maxHp;
    }
}

TEST(LimitCheckTest, MoveLimitRunsOutOnceTheLastMoveHasLanded) {
    struct Case {
        const char* name;
        std::function<void(FakeBoard&)> pending;
    };
    const std::vector<Case> pending = {
        {"a piece falling", [](FakeBoard& b) { b.dropping = true; }},
        {"the boss busy", [](FakeBoard& b) { b.bossBusy = true; }},
        {"copies flying into the basket", [](FakeBoard& b) { b.basketBusy = true; }},
        {"a butterfly", [](FakeBoard& b) { b.butterfly = true; }},
        {"a flying copy", [](FakeBoard& b) { b.copyFlying = true; }},
        {"an octopus shot", [](FakeBoard& b) { b.octopus = true; }},
        {"a finish reserved", [](FakeBoard& b) { b.reserved = ReservedFinishType::FinishSuccessed; }},
    };
    TurnLimitInfo limit;
    limit._goalTurn = 20;
    // All 20 moves are used up in each case, so the single pending item is the one thing that
    // holds the failure back.
    for (const Case& c : pending) {
        FakeBoard board;
        board.stage.AddTurn(20);
        c.pending(board);
        EXPECT_FALSE(limit.CheckLimitInfo(board)) << c.name;
        // Looks at the list and not at the reserved field, because the last case fills that field
        // itself.
        EXPECT_TRUE(board.reservations.empty()) << c.name;
    }

    FakeBoard board;
    board.stage.AddTurn(19);
    EXPECT_EQ(limit.GetRemain(&board), 1);
    EXPECT_FALSE(limit.CheckLimitInfo(board));
    board.stage.AddTurn(1);
    EXPECT_EQ(limit.GetRemain(&board), 0);
    EXPECT_TRUE(limit.CheckLimitInfo(board));
    EXPECT_EQ(board.reserved, ReservedFinishType::FailedTurnOver);

    // Extra moves from a continue, and the moves the champions-league stage takes off.
    FakeBoard more;
    more.stage.AddTurn(20);
    more.stage.AddExtraTurn(5);
    // Extra moves raise the allowance: 20 + 5 - 20 leaves 5. The champions stage lowers it
    // instead, 20 - 5 - 15 = 0, and the three further moves would make -3, which is raised to 0.
    EXPECT_EQ(limit.GetRemain(&more), 5);
    EXPECT_FALSE(limit.CheckLimitInfo(more));
    FakeBoard champions;
    champions.minusTurn = 5;
    champions.stage.AddTurn(15);
    EXPECT_EQ(limit.GetRemain(&champions), 0);
    EXPECT_TRUE(limit.CheckLimitInfo(champions));
    champions.stage.AddTurn(3);
    EXPECT_EQ(limit.GetRemain(&champions), 0) << "never below 0";
    EXPECT_EQ(limit.GetRemain(nullptr), 20) << "the whole allowance without a stage in play";
}

TEST(LimitCheckTest, TimeLimitRunsOutOnTheSecondsOfPlay) {
    TimeLimitInfo limit;
    limit._goalTime = 2;
    FakeBoard board;
    EXPECT_EQ(limit.GetRemain(&board), 2);
    int frames = 0;
    // The frame cap ends the loop if the limit fails to run out; 100 frames of 0.02 s make the 2
    // seconds.
    while (!limit.CheckLimitInfo(board) && frames < 1000) {
        board.stage.AddTime(0.02f);
        ++frames;
    }
    EXPECT_EQ(frames, 100) << "two seconds of fixed frames";
    EXPECT_EQ(board.reserved, ReservedFinishType::FailedTimeOver);
    EXPECT_EQ(limit.GetRemain(&board), 0);

    FakeBoard extra;
    extra.stage.AddTime(2.5f);
    extra.stage.AddExtraTime(1.0f);
    // The remaining time is 2 + 1 - 2.5 = 0.5 s. The display drops the fraction, but the check
    // keeps it, so a shown 0 does not yet mean that time is over. Another 0.5 s uses it up.
    EXPECT_EQ(limit.GetRemain(&extra), 0) << "0.5 s left is cut to 0";
    EXPECT_FALSE(limit.CheckLimitInfo(extra));
    extra.stage.AddTime(0.5f);
    extra.bossBusy = true;
    EXPECT_FALSE(limit.CheckLimitInfo(extra)) << "waits for the boss";
    extra.bossBusy = false;
    EXPECT_TRUE(limit.CheckLimitInfo(extra));

    TimeLimitInfo none;  // 0 seconds: fails at the first check with nothing reserved
    FakeBoard fresh;
    EXPECT_TRUE(none.CheckLimitInfo(fresh));
}

TEST(CurrentBoardTest, FormsWithoutABoardAskTheCurrentOne) {
    ScoreFinishInfo goal;
    goal.goalScore = 10;
    TurnLimitInfo limit;
    limit._goalTurn = 1;
    EXPECT_FALSE(goal.CheckFinishInfo()) << "no stage in play";
    EXPECT_FALSE(limit.CheckLimitInfo());
    EXPECT_EQ(limit.GetRemain(), 1);
    {
        FakeBoard board;
        // Calls without a board argument use this shared pointer. The inner scope destroys the
        // board before the last check, and FakeBoard has no destructor of its own, so clearing the
        // pointer is up to MissionBoard.
        MissionBoard::SetCurrent(&board);
        board.stage.AddScore(10);
        board.stage.AddTurn(1);
        // This goal has no callback, so its success is returned but not reserved. That matters for
        // the limit below, which would not run out while a finish is reserved.
        EXPECT_TRUE(goal.CheckFinishInfo());
        EXPECT_EQ(goal.GetMissionData(), "10|10");
        EXPECT_TRUE(limit.CheckLimitInfo());
        EXPECT_EQ(board.reserved, ReservedFinishType::FailedTurnOver);
    }
    EXPECT_EQ(MissionBoard::Current(), nullptr) << "a destroyed board is no longer current";
}

}  // namespace
