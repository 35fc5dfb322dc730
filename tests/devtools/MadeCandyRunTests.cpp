#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HandMadeStage.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "devtools/StageRunner.h"
#include "engine/scene/Trace.h"

// Hand-made stages played through the single-stage runner for the special pieces: which special
// a group makes and when, the group marks, the timed hits of the specials, the fusions and the
// bonus scoring after a win.

namespace {

using handmade::Stage;

std::unique_ptr<StageRunner> Play(const handmade::StageFile& file, int place, uint64_t seed = 1,
                                  int skipScoring = -1) {
    StageRunner::Options options;
    options.stage = 101 + place;
    options.stageFile = file.path();
    options.seed = seed;
    options.skipScoring = skipScoring;
    auto runner = std::make_unique<StageRunner>(options);
    EXPECT_TRUE(runner->Start()) << runner->error();
    EXPECT_TRUE(runner->WaitIdle() || runner->IsFinished()) << runner->Busy().dump();
    return runner;
}

Stage Drawn(std::vector<std::string> drawing, int generateType = 1, std::string drop = "y") {
    Stage stage;
    stage.drawing = std::move(drawing);
    stage.generateType = generateType;
    stage.drop = std::move(drop);
    return stage;
}

std::string Reds(int n) {
    std::string line;
    for (int i = 0; i < n; ++i)
        line += i == 0 ? "r" : " r";
    return line;
}

int KeyOf(const nlohmann::json& record, int key) {
    const nlohmann::json& removed = record["counters"]["stage"]["removedByKey"];
    const std::string name = std::to_string(key);
    return removed.contains(name) ? removed[name].get<int>() : 0;
}

// The trace events of one name captured since the last take.
std::vector<nlohmann::json> Events(const std::vector<nlohmann::json>& events, const std::string& name) {
    std::vector<nlohmann::json> found;
    for (const auto& event : events)
        if (event["ev"] == name) found.push_back(event);
    return found;
}

class SpecialPieceRun : public ::testing::Test {
protected:
    void SetUp() override { engine::Trace::CaptureForTests(true); }
    void TearDown() override { engine::Trace::CaptureForTests(false); }
};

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
