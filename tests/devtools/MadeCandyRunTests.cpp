#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HandMadeStage.h"
#include "SpecialRunSupport.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "devtools/StageRunner.h"
#include "engine/scene/Trace.h"
#include "pieces/Candy.h"
#include "pieces/ColorCandy.h"
#include "pieces/SumCandyType.h"

// Hand-made stages played through the single-stage runner for the special pieces: which special
// a group makes and when, the group marks, the timed hits of the specials, the fusions and the
// bonus scoring after a win.

namespace {

using handmade::Stage;
using specialrun::Drawn;
using specialrun::Events;
using specialrun::KeyOf;
using specialrun::Play;
using specialrun::Reds;
using specialrun::SpecialPieceRun;

// n x combo on an n x 1 board of reds: 4 makes nothing, 5 a butterfly, 6 and 7 a line special
// (the seed's coin), 8 and 9 a bomb, 10 and more a balloon of the group's colour; the special
// stands at the tapped cell 0.28 s plus two frames after the tap, and the make counters go with
// the finish report.
TEST_F(SpecialPieceRun, AGroupBecomesTheSpecialOfItsSizeAtTheTappedCell) {
    const std::vector<int> sizes{4, 5, 6, 7, 8, 9, 10, 12};
    std::vector<Stage> stages;
    for (int n : sizes)
        stages.push_back(Drawn({Reds(n)}));
    const handmade::StageFile file(stages);
    ASSERT_TRUE(file.packed());
    for (size_t i = 0; i < sizes.size(); ++i) {
        const int n = sizes[i];
        SCOPED_TRACE("n = " + std::to_string(n));
        const auto runner = Play(file, static_cast<int>(i));
        engine::Trace::TakeCaptured();
        const nlohmann::json record = runner->Tap(n - 1, 0);
        ASSERT_TRUE(record["accepted"].get<bool>()) << record.dump();
        const int code = record["board"][0][static_cast<size_t>(n - 1)].get<int>();
        const std::vector<nlohmann::json> events = engine::Trace::TakeCaptured();
        if (n == 4) {
            EXPECT_TRUE(record["made"].empty());
            EXPECT_EQ(code, 115);
            continue;
        }
        ASSERT_EQ(record["made"].size(), 1u) << record.dump();
        const int kind = record["made"][0]["kind"].get<int>();
        const int expected = n == 5 ? 62 : n <= 7 ? (code == 55 ? 55 : 54) : n <= 9 ? 50 : 143;
        EXPECT_EQ(code, expected);
        EXPECT_EQ(kind + record["made"][0]["colour"].get<int>(), code);
        EXPECT_EQ(record["made"][0]["row"], n - 1);
        EXPECT_EQ(KeyOf(record, 113), n);
        EXPECT_EQ(record["counters"]["stage"]["removed"], n - 1);
        EXPECT_EQ(record["turn"], 1);
        EXPECT_EQ(record["state"], "Started");
        const auto taps = Events(events, "stage.tap");
        const auto made = Events(events, "stage.special");
        ASSERT_FALSE(taps.empty());
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]["f"].get<int>() - taps.back()["f"].get<int>(), 16) << "0.28 s and two frames";
        const auto options = StageManager::GetInstance()->GetIngameFinishOption();
        const char* counter = n == 5       ? "LadybugCount"
                              : n >= 10    ? "SqueezerCount"
                              : n >= 8     ? "LightningballCount"
                              : kind == 54 ? "RowForkCount"
                                           : "ColumnForkCount";
        EXPECT_EQ(options.at(counter), "1");
    }
}

// A piece of the group that leaves the board while the group is pulled together, in the back-off
// or in the pull home, counts as arrived once: the butterfly still stands at the tapped cell
// 0.28 s plus two frames after the tap, made once, and each red is counted off once (no refill
// piece is taken in its place).
TEST_F(SpecialPieceRun, APieceLeavingDuringTheMergeCountsOnce) {
    const handmade::StageFile file({Drawn({Reds(5)})});
    ASSERT_TRUE(file.packed());
    for (const int leaveAfter : {2, 9}) {
        SCOPED_TRACE(leaveAfter == 2 ? "in the back-off" : "in the pull home");
        const auto runner = Play(file, 0);
        engine::Trace::TakeCaptured();
        ASSERT_TRUE(runner->PressCell(4, 0));
        ASSERT_TRUE(runner->RunUntilFrame(runner->frames() + leaveAfter));
        StageManager* manager = StageManager::GetInstance();
        ASSERT_NE(manager->GetCurPhaseState()->GetCandy(0, 0), nullptr);
        manager->RemoveCandy(0, 0, false, true, true);
        ASSERT_TRUE(runner->WaitIdle()) << runner->Busy().dump();
        const std::vector<nlohmann::json> events = engine::Trace::TakeCaptured();
        const auto taps = Events(events, "stage.tap");
        const auto made = Events(events, "stage.special");
        ASSERT_FALSE(taps.empty());
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]["kind"], 62);
        EXPECT_EQ(made[0]["f"].get<int>() - taps.back()["f"].get<int>(), 16) << "0.28 s and two frames";
        const nlohmann::json counters{{"counters", runner->Counters()}};
        EXPECT_EQ(KeyOf(counters, 113), 5) << counters.dump();
        EXPECT_EQ(KeyOf(counters, 115), 0) << counters.dump();
        EXPECT_EQ(manager->GetCurPhaseState()->GetCandy(4, 0)->GetCandyType(),
                  CandyType::CandyType_Butterfly);
    }
}

// Which line special a group of 6 or 7 makes is one draw of the seeded source: the same seed
// makes the same one, and both come up across seeds; three reds beside a twice block count 6
// and make one too.
TEST_F(SpecialPieceRun, TheLineSpecialsDirectionIsTheSeedsDraw) {
    const handmade::StageFile file({Drawn({Reds(6)}), Drawn({"b g b g", "r r r T"})});
    ASSERT_TRUE(file.packed());
    for (int place = 0; place < 2; ++place) {
        SCOPED_TRACE(place == 0 ? "six reds" : "three reds and a twice block");
        std::vector<int> kinds;
        for (uint64_t seed = 1; seed <= 8; ++seed) {
            std::vector<int> made;
            for (int repeat = 0; repeat < 2; ++repeat) {
                const auto runner = Play(file, place, seed);
                const nlohmann::json record = runner->Tap(0, 0);
                ASSERT_EQ(record["made"].size(), 1u) << record.dump();
                made.push_back(record["made"][0]["kind"].get<int>());
            }
            EXPECT_EQ(made[0], made[1]) << "seed " << seed;
            EXPECT_TRUE(made[0] == 54 || made[0] == 55) << made[0];
            kinds.push_back(made[0]);
        }
        EXPECT_NE(std::count(kinds.begin(), kinds.end(), 54), 0);
        EXPECT_NE(std::count(kinds.begin(), kinds.end(), 55), 0);
    }
}

// The chapter-2 stages open with same-colour bundles: a tap outside the board shows the opening
// board, the same for a seed and another for another seed.
TEST_F(SpecialPieceRun, TheOpeningBundlesRepeatForASeed) {
    const auto opening = [](int stage, uint64_t seed) {
        StageRunner::Options options;
        options.stage = stage;
        options.seed = seed;
        StageRunner runner(options);
        EXPECT_TRUE(runner.Start()) << runner.error();
        const nlohmann::json record = runner.Tap(-1, -1);
        EXPECT_FALSE(record["accepted"].get<bool>());
        return record["board"];
    };
    for (int stage : {201, 202, 203}) {
        SCOPED_TRACE(stage);
        const nlohmann::json board = opening(stage, 5);
        EXPECT_EQ(opening(stage, 5), board);
        EXPECT_NE(opening(stage, 6), board);
    }
}

// The mark of a plain candy shows what its group would become; locked candies and lone ones
// show none, and a group of five that loses a piece shows none at the next refresh.
TEST_F(SpecialPieceRun, MarksShowWhatTheGroupWouldBecome) {
    struct Case {
        std::vector<std::string> drawing;
        std::vector<int> marks;  // the bottom line's marks, rows 0 upward
    };
    const std::vector<Case> cases{
        {{"b g b g b g b g b g", "r r r r r r r r r r"}, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
        {{"b g b g b g b g b", "r r r r r r r r b"}, {3, 3, 3, 3, 3, 3, 3, 3, 5}},
        {{"b g b g b g b", "r r r r r r g"}, {2, 2, 2, 2, 2, 2, 5}},
        {{"b g b g b g", "r r r r r g"}, {1, 1, 1, 1, 1, 5}},
        {{"b g b g b", "r r r r g"}, {5, 5, 5, 5, 5}},
        {{"b g b g b", "r r r T g"}, {2, 2, 2, 0, 5}},
        {{"b g b g b", "r r:i1 r r g"}, {5, 5, 5, 5, 5}},
    };
    std::vector<Stage> stages;
    for (const Case& c : cases)
        stages.push_back(Drawn(c.drawing));
    const handmade::StageFile file(stages);
    ASSERT_TRUE(file.packed());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].drawing.back());
        const auto runner = Play(file, static_cast<int>(i));
        const nlohmann::json record = runner->Tap(-1, -1);
        EXPECT_EQ(record["marks"].back(), nlohmann::json(cases[i].marks)) << record.dump();
    }
}

// A group of five that loses a piece to a hit shows no mark 0.03 s later (the first frame at or
// past it: two), and a reserved success clears every mark.
TEST_F(SpecialPieceRun, MarksFollowALostPieceAndGoAtAReservedSuccess) {
    Stage blues = Drawn({"b b b p", "b y p y", "b g g y"});
    blues.goal = {{111, 2}};
    blues.moves = 1;
    const handmade::StageFile file(
        {Drawn({"g b g b g", "b g b g b", "r r r g b", "r g b g b", "r L b g b"}), blues});
    ASSERT_TRUE(file.packed());
    {
        const auto runner = Play(file, 0);
        const auto* watched =
            dynamic_cast<const ColorCandy*>(StageManager::GetInstance()->GetCurPhaseState()->GetCandy(0, 2));
        ASSERT_NE(watched, nullptr);
        ASSERT_EQ(watched->GetSumCandyType(), SumCandyType::Butter);
        // The butterfly's spot shot takes the red at (0, 0).
        ASSERT_TRUE(runner->PressCell(1, 0));
        int lostAt = -1;
        int noneAt = -1;
        for (int frame = 0; frame < 40 && noneAt < 0; ++frame) {
            runner->RunUntilFrame(runner->frames() + 1);
            if (lostAt < 0 && KeyOf({{"counters", runner->Counters()}}, 113) > 0)
                lostAt = static_cast<int>(runner->frames());
            if (watched->GetSumCandyType() == SumCandyType::Max) noneAt = static_cast<int>(runner->frames());
        }
        ASSERT_GT(lostAt, 0);
        EXPECT_EQ(noneAt - lostAt, 2);
    }
    const auto runner = Play(file, 1);
    ASSERT_EQ(runner->Tap(-1, -1)["marks"][0][0], 1) << "five blues show the butterfly";
    const nlohmann::json record = runner->Tap(1, 0);
    EXPECT_EQ(record["reserved"], "FinishSuccessed") << record.dump();
    for (const auto& line : record["marks"])
        for (const auto& mark : line)
            EXPECT_TRUE(mark == 0 || mark == 5) << record["marks"].dump();
}

// The line specials queue their hits along their line with the board engine's delayed removal:
// the horizontal one from its row down to 0 and from the next row to one past the last, the
// vertical one up to two cells past the window's end and down to the window's first column.
TEST_F(SpecialPieceRun, LineSpecialsHitTheirLineInTime) {
    const std::string top = "g b g b g";
    const handmade::StageFile file(
        {Drawn({top, top, top, top, "g b H b g"}), Drawn({top, top, top, top, "g b V b g"})});
    ASSERT_TRUE(file.packed());
    for (int place = 0; place < 2; ++place) {
        SCOPED_TRACE(place == 0 ? "horizontal" : "vertical");
        const auto runner = Play(file, place);
        engine::Trace::TakeCaptured();
        const nlohmann::json record = runner->Tap(2, 0);
        ASSERT_TRUE(record["accepted"].get<bool>()) << record.dump();
        ASSERT_EQ(record["activated"].size(), 1u);
        std::vector<std::pair<int, int>> cells;
        std::vector<float> delays;
        for (const auto& event : Events(engine::Trace::TakeCaptured(), "stage.delayRemove")) {
            cells.emplace_back(event["row"].get<int>(), event["column"].get<int>());
            delays.push_back(event["delay"].get<float>());
        }
        if (place == 0) {
            EXPECT_EQ(cells,
                      (std::vector<std::pair<int, int>>{{2, 0}, {1, 0}, {0, 0}, {3, 0}, {4, 0}, {5, 0}}));
            ASSERT_EQ(delays.size(), 6u);
            EXPECT_FLOAT_EQ(delays[0], 0.046157025f);
            EXPECT_FLOAT_EQ(delays[1], 0.046157025f + 0.036157023f);
            EXPECT_FLOAT_EQ(delays[3], 0.046157025f);
        } else {
            // A window of 5 columns: the upward run ends max(2, 9 - 5) / 2 = 2 past its end.
            EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{
                                 {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}}));
            ASSERT_EQ(delays.size(), 7u);
            EXPECT_FLOAT_EQ(delays[0], 0.01f);
            EXPECT_FLOAT_EQ(delays[1], 0.01f + 0.036157023f);
        }
        EXPECT_EQ(KeyOf(record, place == 0 ? 54 : 55), 1);
    }
}

// A tapped special fuses with the specials joined to it: the highest fusion kind of any pair
// wins, its colour comes from a balloon, and a special reached only through an iced one is not
// joined.
TEST_F(SpecialPieceRun, TouchingSpecialsFuseByTheTable) {
    struct Case {
        const char* what;
        std::string bottom;
        int kind;
        int colour;
        int pieces;
    };
    const std::vector<Case> cases{
        {"two line specials", "H V y g", 304, 0, 2},
        {"bomb and width destroyer", "B H y g", 306, 0, 2},
        {"two bombs", "B B y g", 309, 0, 2},
        {"butterfly, bomb and red balloon in a row", "L B Sr g", 312, 3, 3},
        {"red balloon tapped beside a green one", "Sr Sg y g", 313, 3, 2},
        {"two butterflies", "L L y g", 301, 0, 2},
        {"butterfly and width destroyer", "L H y g", 302, 0, 2},
        {"butterfly and bomb", "L B y g", 305, 0, 2},
        {"balloon and butterfly", "Sr L y g", 310, 3, 2},
        {"balloon and line special", "Sr V y g", 311, 3, 2},
        {"only through an iced special", "H V:i1 B g", 0, 0, 0},
    };
    std::vector<Stage> stages;
    for (const Case& c : cases)
        stages.push_back(Drawn({"g b g b", "b g b g", c.bottom}));
    const handmade::StageFile file(stages);
    ASSERT_TRUE(file.packed());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const auto runner = Play(file, static_cast<int>(i));
        const nlohmann::json record = runner->Tap(0, 0);
        ASSERT_TRUE(record["accepted"].get<bool>()) << record.dump();
        if (c.kind == 0) {
            EXPECT_TRUE(record["fusion"].is_null()) << record.dump();
            continue;
        }
        ASSERT_FALSE(record["fusion"].is_null()) << record.dump();
        EXPECT_EQ(record["fusion"]["kind"], c.kind);
        EXPECT_EQ(record["fusion"]["colour"], c.colour);
        EXPECT_EQ(record["fusion"]["pieces"], c.pieces);
        EXPECT_EQ(record["state"], "Started");
    }
}

// A tapped special that is itself still busy has no qualifying pair: the fusion is declined, no
// lock is set, and once it is idle the same pair fuses.
TEST_F(SpecialPieceRun, ABusyTappedSpecialDeclinesTheFusion) {
    const handmade::StageFile file({Drawn({"g b g b", "b g b g", "H V y g"})});
    ASSERT_TRUE(file.packed());
    const auto runner = Play(file, 0);
    SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance();
    Candy* tapped = StageManager::GetInstance()->GetCurPhaseState()->GetCandy(0, 0);
    tapped->SetPlayingAnimation(true);
    EXPECT_FALSE(rules->CreateFusionBlock(tapped));
    EXPECT_FALSE(rules->IsFusion());
    tapped->SetPlayingAnimation(false);
    EXPECT_TRUE(rules->CreateFusionBlock(tapped));
    EXPECT_TRUE(rules->IsFusion());
    EXPECT_TRUE(runner->WaitIdle()) << runner->Busy().dump();
    EXPECT_FALSE(rules->IsFusion()) << "the fusion ran and took its lock off";
}

// The window of a 12-column board is its top 9 columns: a special below it is not joined to a
// tapped one in the window's first column, which goes off alone.
TEST_F(SpecialPieceRun, ASpecialBelowTheWindowIsNotJoined) {
    std::vector<std::string> drawing;
    for (int column = 11; column >= 0; --column)
        drawing.push_back(column == 3   ? "H g b g"
                          : column == 2 ? "V b g b"
                          : column % 2  ? "g b g b"
                                        : "b g b g");
    const handmade::StageFile file({Drawn(drawing)});
    ASSERT_TRUE(file.packed());
    const auto runner = Play(file, 0);
    ASSERT_EQ(StageManager::GetInstance()->GetCurPhaseState()->GetEnableColumnCount(), 3);
    const nlohmann::json record = runner->Tap(0, 3);
    ASSERT_TRUE(record["accepted"].get<bool>()) << record.dump();
    EXPECT_TRUE(record["fusion"].is_null()) << record.dump();
    ASSERT_FALSE(record["activated"].empty());
    EXPECT_EQ(record["activated"][0]["kind"], 54);
}

// The fusion goal counts every fusion once, whatever its kind: a bomb and a width destroyer
// (counted at the fusion's start) meet a goal of one; a red balloon and a butterfly leave a goal
// of two at one, not also counted as a balloon fusion.
TEST_F(SpecialPieceRun, TheFusionGoalCountsEachFusionOnce) {
    Stage cross = Drawn({"g b g b", "b g b g", "B H y g"});
    cross.goal = {{1130, 1}};
    Stage balloon = Drawn({"g b g b", "b g b g", "Sr L y g"});
    balloon.goal = {{1130, 2}};
    const handmade::StageFile file({cross, balloon});
    ASSERT_TRUE(file.packed());

    {
        const auto first = Play(file, 0);
        const nlohmann::json won = first->Tap(0, 0);
        ASSERT_FALSE(won["fusion"].is_null()) << won.dump();
        EXPECT_EQ(won["fusion"]["kind"], 306);
        EXPECT_EQ(won["reserved"], "FinishSuccessed") << won.dump();
        EXPECT_TRUE(first->Result()["finished"].get<bool>());
    }
    const auto second = Play(file, 1);
    const nlohmann::json record = second->Tap(0, 0);
    ASSERT_FALSE(record["fusion"].is_null()) << record.dump();
    EXPECT_EQ(record["fusion"]["kind"], 310);
    EXPECT_EQ(record["reserved"], "FinishNone") << record.dump();
    ASSERT_EQ(record["goals"].size(), 1u);
    EXPECT_EQ(record["goals"][0]["label"], "1") << record.dump();
}

// After a win the moves left are played out: with no plain candy left to convert, each move is
// paid as 1000 points to the stage and phase score, through the states 12, 13, 14, 15, 18, 19.
TEST_F(SpecialPieceRun, MovesLeftWithoutCandiesArePaidOut) {
    Stage stage = Drawn({"r r"}, 2, "");
    stage.goal = {{113, 2}};
    stage.moves = 5;
    stage.grades = {90000, 80000, 70000};
    const handmade::StageFile file({stage});
    ASSERT_TRUE(file.packed());
    const auto runner = Play(file, 0);
    runner->Tap(0, 0);
    const nlohmann::json result = runner->Result();
    EXPECT_TRUE(result["finished"].get<bool>()) << result.dump();
    EXPECT_EQ(result["bonus"]["states"], nlohmann::json({12, 13, 14, 15, 18, 19}));
    EXPECT_EQ(result["bonus"]["points"], 4000);
    EXPECT_EQ(result["bonus"]["paidMoves"], 4);
    EXPECT_EQ(result["bonus"]["converted"], 0);
    EXPECT_EQ(result["turns"], 5);
    EXPECT_EQ(StageManager::GetInstance()->GetCurPhaseState()->GetScore(), 4000);
}

// Moves left on a board with candies fly there as specials one interval apart (0.25 s, then
// 0.01 s less each time down to 0.1 s), each worth 1000 on the stage score; a held touch during
// the conversion pays the rest at once and ends the scoring.
TEST_F(SpecialPieceRun, MovesLeftConvertAndAHeldTouchSkipsTheRest) {
    const std::string line = "g b g b g b g b g";
    Stage stage = Drawn({line, "b g b g b g b g b", line, "b g b g b g b g b", "r r g b g b g b g"});
    stage.goal = {{113, 2}};
    stage.moves = 20;
    const handmade::StageFile file({stage});
    ASSERT_TRUE(file.packed());
    {
        const auto runner = Play(file, 0);
        engine::Trace::TakeCaptured();
        runner->Tap(0, 0);
        const nlohmann::json result = runner->Result();
        EXPECT_TRUE(result["finished"].get<bool>()) << result.dump();
        EXPECT_EQ(result["bonus"]["converted"], 19);
        const auto trails = Events(engine::Trace::TakeCaptured(), "fx");
        std::vector<int> frames;
        for (const auto& event : trails)
            if (event["name"] == "substitution_trail") frames.push_back(event["f"].get<int>());
        ASSERT_EQ(frames.size(), 19u);
        EXPECT_EQ(frames[1] - frames[0], 12);   // 0.24 s
        EXPECT_EQ(frames[2] - frames[1], 12);   // 0.23 s, counted in whole frames from the last
        EXPECT_EQ(frames[18] - frames[17], 5);  // 0.1 s from the 16th on
    }
    {
        const auto runner = Play(file, 0, 1, 30);
        runner->Tap(0, 0);
        const nlohmann::json result = runner->Result();
        EXPECT_TRUE(result["finished"].get<bool>()) << result.dump();
        EXPECT_TRUE(result["bonus"]["skipped"].get<bool>());
        EXPECT_EQ(result["turns"], 20);
        EXPECT_LT(result["bonus"]["converted"].get<int>(), 19);
    }
}

}  // namespace
