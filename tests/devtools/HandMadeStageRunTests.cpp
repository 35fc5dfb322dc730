#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HandMadeStage.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "devtools/StageRunner.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/UIRoot.h"
#include "pieces/Candy.h"
#include "ui/UIManager.h"

// End-to-end runs of hand-made stages: each stage is drawn cell by cell, packed with the stage
// tool and played through the single-stage runner, and the runner's records are checked against
// what the drawing makes certain.

namespace {

using handmade::Codes;
using handmade::Stage;

// Every case's stage in one file, as stages 101, 102, ...
std::unique_ptr<StageRunner> Play(const handmade::StageFile& file, int place, uint64_t seed = 1) {
    StageRunner::Options options;
    options.stage = 101 + place;
    options.stageFile = file.path();
    options.seed = seed;
    auto runner = std::make_unique<StageRunner>(options);
    EXPECT_TRUE(runner->Start()) << runner->error();
    EXPECT_TRUE(runner->WaitIdle() || runner->IsFinished()) << runner->Busy().dump();
    return runner;
}

// One stage per case, with the case's drawing and nothing else set.
template <class Case>
std::vector<Stage> DrawnStages(const std::vector<Case>& cases) {
    std::vector<Stage> stages;
    for (const Case& c : cases) {
        Stage stage;
        stage.drawing = c.drawing;
        stages.push_back(stage);
    }
    return stages;
}

int KeyCount(const nlohmann::json& counters, int key) {
    const nlohmann::json& removed = counters["stage"]["removedByKey"];
    const std::string name = std::to_string(key);
    return removed.contains(name) ? removed[name].get<int>() : 0;
}

PhaseState& Board() {
    return *StageManager::GetInstance()->GetCurPhaseState();
}

// Whether a settled board (display lines) holds two same-colour plain candies side by side.
bool HasPair(const nlohmann::json& lines) {
    for (size_t line = 0; line < lines.size(); ++line) {
        for (size_t row = 0; row < lines[line].size(); ++row) {
            const int code = lines[line][row].get<int>();
            if (code <= 110 || code > 116) continue;
            if (row + 1 < lines[line].size() && lines[line][row + 1].get<int>() == code) return true;
            if (line + 1 < lines.size() && lines[line + 1][row].get<int>() == code) return true;
        }
    }
    return false;
}

std::multiset<int> CodesOf(const nlohmann::json& lines) {
    std::multiset<int> codes;
    for (const auto& line : lines)
        for (const auto& code : line)
            codes.insert(code.get<int>());
    return codes;
}

}  // namespace

// A tap on a group of two or more same-colour plain candies clears it, scores
// trunc(n x pivot x multiplier(n) x combo) with the twice blocks' combo, and counts every piece
// combo times for the goals. The group lies on the top line, so the refill is all that moves.
TEST(HandMadeStageRun, ATappedGroupIsClearedScoredAndCounted) {
    struct Case {
        const char* what;
        std::vector<std::string> drawing;
        StageRunner::Cell tap;
        int key;
        int score;
        int counted;  // under the colour's key and under 110
        int twice;    // twice blocks removed (key 10)
        std::vector<std::string> after;
    };
    const std::vector<Case> cases{
        {"three green: 3 x 25 x 1.1 = 82.5, truncated",
         {"g g g r", "r b o b"},
         {0, 1},
         111,
         82,
         3,
         0,
         {"y y y r", "r b o b"}},
        {"a red pair beside a twice block: combo 2, each piece counted twice",
         {"r r T g", "o b o b"},
         {1, 1},
         113,
         2 * 30 * 2,
         4,
         1,
         {"y y y g", "o b o b"}},
        {"two twice blocks beside three red: combo 4, k = 12 becomes a red balloon",
         {"T r r r T", "o b o b o"},
         {2, 1},
         113,
         3 * 30 * 11 * 4 / 10,
         12,
         2,
         {"y y Sr y y", "o b o b o"}},
        {"five orange: k = 5 becomes a butterfly at the tapped cell",
         {"o o o o o", "g b g b g"},
         {4, 1},
         114,
         187,
         5,
         0,
         {"y y y y L", "g b g b g"}},
        {"five purple and a twice block: 1 500 000 caps at 999999",
         {"p p p p p T", "g b g b g b"},
         {0, 1},
         112,
         999999,
         10,
         1,
         {"Sp y y y y y", "g b g b g b"}},
    };
    const handmade::StageFile file(DrawnStages(cases));
    ASSERT_TRUE(file.packed());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const auto runner = Play(file, static_cast<int>(i));
        EXPECT_EQ(runner->Board(), Codes(c.drawing));
        const nlohmann::json record = runner->Tap(c.tap.row, c.tap.column);
        EXPECT_TRUE(record["accepted"].get<bool>()) << record.dump();
        EXPECT_EQ(record["turn"], 1);
        EXPECT_EQ(record["score"], c.score);
        EXPECT_EQ(KeyCount(record["counters"], c.key), c.counted);
        EXPECT_EQ(KeyCount(record["counters"], 110), c.counted);
        EXPECT_EQ(KeyCount(record["counters"], 10), c.twice);
        EXPECT_EQ(record["counters"]["stage"]["removedByKey"], record["counters"]["phase"]["removedByKey"]);
        EXPECT_EQ(record["board"], Codes(c.after)) << record.dump();
        EXPECT_EQ(record["state"], "Started");
    }
    EXPECT_EQ(handmade::GroupScore(3, 111), 82);
    EXPECT_EQ(handmade::GroupScore(5, 114), 187);
}

// A refused tap (a single candy, a locked piece, a fixed block, an empty cell, outside the grid)
// costs nothing: no turn, no score, no counter and no layer change, the board as it was.
TEST(HandMadeStageRun, ARefusedTapCostsNothing) {
    Stage stage;
    stage.drawing = {"r . g F", "g r:i1 g b"};
    const handmade::StageFile file({stage});
    ASSERT_TRUE(file.packed());
    const auto runner = Play(file, 0);
    const nlohmann::json before = {{"board", runner->Board()}, {"counters", runner->Counters()}};
    ASSERT_EQ(before["counters"]["stage"]["iceOnView"], 1);

    const std::vector<StageRunner::Cell> refused{{0, 1},  {1, 0}, {3, 1}, {1, 1},
                                                 {-1, 0}, {4, 0}, {0, 2}, {0, -1}};
    for (const StageRunner::Cell& cell : refused) {
        SCOPED_TRACE("tap " + std::to_string(cell.row) + "," + std::to_string(cell.column));
        const nlohmann::json record = runner->Tap(cell.row, cell.column);
        EXPECT_FALSE(record["accepted"].get<bool>()) << record.dump();
        EXPECT_EQ(record["turn"], 0);
        EXPECT_EQ(record["score"], 0);
        EXPECT_EQ(record["board"], before["board"]);
        EXPECT_EQ(record["counters"], before["counters"]);
    }
    // A touch on the screen over the empty cell and beside the board reaches no piece.
    for (const StageRunner::Cell& cell : std::vector<StageRunner::Cell>{{1, 1}, {-1, 0}}) {
        const engine::Vector3 world = Board().CandyWorldPosition(cell.row, cell.column);
        engine::ui::Input::Tap(engine::ui::UIRoot::UiToScreen({world.x, world.y}));
        ASSERT_TRUE(runner->WaitIdle());
        for (int frame = 0; frame < 10; ++frame)
            runner->world().Step();
        EXPECT_EQ(runner->Board(), before["board"]);
        EXPECT_EQ(runner->Counters(), before["counters"]);
        EXPECT_EQ(StageManager::GetInstance()->GetStageState().GetTurn(), 0);
    }
    ASSERT_NE(Board().GetCandy(1, 0), nullptr);
    EXPECT_EQ(Board().GetCandy(1, 0)->GetIceCount(), 1);
    // The stage was live all along: the green pair is taken.
    const nlohmann::json record = runner->Tap(2, 0);
    EXPECT_TRUE(record["accepted"].get<bool>()) << record.dump();
    EXPECT_EQ(record["turn"], 1);
    EXPECT_EQ(KeyCount(record["counters"], 111), 2);
}

// Iced and pretzeled pieces do not join a group; each loses one layer from a neighbouring
// clear (a piece with both loses its pretzel only); a freed piece joins groups again.
TEST(HandMadeStageRun, IcedAndPretzeledPiecesStayOutOfGroupsAndLoseALayer) {
    Stage stage;
    stage.drawing = {"r r r b:z1i1", "r:i2 g:i1 r:z1 r"};
    const handmade::StageFile file({stage});
    ASSERT_TRUE(file.packed());
    const auto runner = Play(file, 0);
    EXPECT_EQ(runner->Counters()["stage"]["iceOnView"], 3);

    nlohmann::json record = runner->Tap(0, 1);
    ASSERT_TRUE(record["accepted"].get<bool>()) << record.dump();
    EXPECT_EQ(KeyCount(record["counters"], 113), 3);
    EXPECT_EQ(record["score"], 99);
    EXPECT_EQ(record["board"], Codes({"y y y b", "r g r r"}));
    struct Layers {
        int row, column, ice, pretzel;
    };
    for (const Layers& want : std::vector<Layers>{{0, 0, 1, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {3, 1, 1, 0}}) {
        const Candy* candy = Board().GetCandy(want.row, want.column);
        ASSERT_NE(candy, nullptr);
        EXPECT_EQ(candy->GetIceCount(), want.ice) << want.row << "," << want.column;
        EXPECT_EQ(candy->GetPrezelCount(), want.pretzel) << want.row << "," << want.column;
    }
    // The counters follow pieces: the green one was freed.
    EXPECT_EQ(record["counters"]["stage"]["iceOnView"], 2);
    EXPECT_EQ(record["counters"]["stage"]["iceRemoved"], 1);
    EXPECT_EQ(record["counters"]["phase"]["iceOnView"], 2);

    // The red one that still has ice cannot be tapped.
    const nlohmann::json refused = runner->Tap(0, 0);
    EXPECT_FALSE(refused["accepted"].get<bool>());
    EXPECT_EQ(refused["counters"], record["counters"]);

    // The red one freed of its pretzel pairs with its neighbour, and the clear takes the last ice
    // layer of the piece above it.
    record = runner->Tap(2, 0);
    ASSERT_TRUE(record["accepted"].get<bool>()) << record.dump();
    EXPECT_EQ(KeyCount(record["counters"], 113), 5);
    EXPECT_EQ(record["counters"]["stage"]["iceOnView"], 1);
    EXPECT_EQ(record["counters"]["stage"]["iceRemoved"], 2);
}

// After a clear at the bottom the pieces above fall bottom first: each settle call starts the
// falls of one column level, and all rows' pieces of one level start together.
TEST(HandMadeStageRun, PiecesFallBottomFirstOneColumnLevelPerSettle) {
    Stage stage;
    stage.drawing = {"o g", "g o", "y b", "b y", "y b", "g y", "o g", "p o", "r r"};
    const handmade::StageFile file({stage});
    ASSERT_TRUE(file.packed());
    const auto runner = Play(file, 0);
    std::map<int, std::pair<int, int>> cellOf;  // piece index to its first cell
    for (int row = 0; row < 2; ++row)
        for (int column = 1; column < 9; ++column)
            cellOf[Board().GetCandy(row, column)->GetIndex()] = {row, column};

    ASSERT_TRUE(runner->PressCell(0, 0));
    std::map<std::pair<int, int>, int64_t> started;  // first cell to the frame its fall started
    for (int frame = 0; frame < 300 && !(frame > 2 && runner->IsIdle()); ++frame) {
        runner->world().Step();
        for (const StageManager::CandyRef& ref : StageManager::GetInstance()->GetLstDropCandy()) {
            const Candy* candy = ref.get();
            if (!candy || !cellOf.contains(candy->GetIndex())) continue;
            started.try_emplace(cellOf[candy->GetIndex()], runner->frames());
        }
    }
    ASSERT_EQ(started.size(), 16u);
    const int64_t first = started[{0, 1}];
    for (const auto& [cell, frame] : started)
        EXPECT_EQ(frame, first + cell.second - 1) << cell.first << "," << cell.second;
    ASSERT_TRUE(runner->WaitIdle());
    // The pieces of columns 1 to 5 end one cell lower (what happens above them is the refill's,
    // see TheGeneratorRefillsTheTopFromAbove).
    const nlohmann::json board = runner->Board();
    for (size_t line = 4; line < 9; ++line)
        EXPECT_EQ(board[line], Codes(stage.drawing)[line - 1]) << "line " << line;
}

TEST(HandMadeStageRun, TheGeneratorRefillsTheTopFromAbove) {
    Stage stage;
    stage.drawing = {"o g", "g o", "y b", "b y", "y b", "g y", "o g", "p o", "r r"};
    const handmade::StageFile file({stage});
    ASSERT_TRUE(file.packed());
    const auto runner = Play(file, 0);
    const nlohmann::json record = runner->Tap(0, 0);
    ASSERT_TRUE(record["accepted"].get<bool>()) << record.dump();
    EXPECT_EQ(record["board"], Codes({"y y", "o g", "g o", "y b", "b y", "y b", "g y", "o g", "p o"}))
        << record.dump();
}

// The window holds the 9 columns that end at the highest column with a free, visible piece; the
// group search's neighbours are left, right, above, and below only inside the window.
TEST(HandMadeStageRun, TheWindowAndTheNeighbourOrderFollowTheLiveBoard) {
    // 5 rows; pairs side by side in every column, no red but three at rows 0 of columns 10 to 12.
    auto tall = [](int columns, const std::string& top) {
        const char* colours[] = {"g", "o", "y", "b"};
        std::vector<std::string> lines;
        for (int column = columns - 1; column >= 0; --column) {
            std::string line;
            for (int row = 0; row < 5; ++row) {
                std::string token = colours[(row / 2 + column) % 4];
                if (row == 0 && column >= 10 && column <= 12) token = "r";
                if (column == columns - 1 && !top.empty()) token = top;
                line += (row ? " " : "") + token;
            }
            lines.push_back(line);
        }
        return lines;
    };
    using Cells = std::vector<std::pair<int, int>>;
    struct Case {
        const char* what;
        std::vector<std::string> drawing;
        int first, end;
        Cells neighbours;  // of (2, 11), in order
        int redCleared;    // by a tap on (0, 11)
    };
    const std::vector<Case> cases{
        {"20 columns, free pieces on top", tall(20, ""), 11, 20, {{1, 11}, {3, 11}, {2, 12}}, 2},
        {"fixed blocks on the top column", tall(20, "F"), 10, 19, {{1, 11}, {3, 11}, {2, 12}, {2, 10}}, 3},
        {"pretzels on the top column", tall(20, "g:z1"), 10, 19, {{1, 11}, {3, 11}, {2, 12}, {2, 10}}, 3},
        {"6 columns", tall(6, ""), 0, 6, {}, 0},
    };
    const handmade::StageFile file(DrawnStages(cases));
    ASSERT_TRUE(file.packed());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const auto runner = Play(file, static_cast<int>(i));
        EXPECT_EQ(Board().GetEnableColumnCount(), c.first);
        EXPECT_EQ(Board().GetEnableColumnMaxCount(), c.end);
        if (c.redCleared == 0) continue;
        Cells neighbours;
        for (const auto& ref : Board().GetNearbyCandyQueue(2, 11))
            if (const Candy* candy = ref.get()) neighbours.emplace_back(candy->GetRow(), candy->GetColumn());
        EXPECT_EQ(neighbours, c.neighbours);
        const nlohmann::json record = runner->Tap(0, 11);
        EXPECT_TRUE(record["accepted"].get<bool>()) << record.dump();
        EXPECT_EQ(KeyCount(record["counters"], 113), c.redCleared);
        EXPECT_EQ(record["score"], handmade::GroupScore(c.redCleared, 113));
    }
}

// A settled board without a move shuffles into a pair (by moving, or by recolouring when no
// colour has two pieces); where no plain candy has a plain neighbour the stage fails with -1
// stars. A board that cannot generate fails out of control; a quantity board drains its moves.
TEST(HandMadeStageRun, ABoardWithoutAMoveShufflesIntoAPairOrFails) {
    struct Case {
        const char* what;
        std::vector<std::string> drawing;
        int generateType;
        int moves;
        bool shuffled;  // else the stage fails
        const char* reserved;
        int stars;
        int turns;
    };
    const std::vector<Case> cases{
        {"two colours in a checkerboard", {"r g r", "g r g", "r g r"}, 1, 20, true, "", 0, 0},
        {"no colour twice", {"r g b"}, 1, 20, true, "", 0, 0},
        {"no plain neighbours", {"r F g"}, 1, 20, false, "FailedUserCancel", -1, 0},
        {"no generation", {"r g r", "g r g"}, 2, 20, false, "FailedOutOfControl", 0, 0},
        {"a quantity board without a colour pair drains its moves",
         {"r g b"},
         0,
         3,
         false,
         "FailedTurnOver",
         0,
         3},
        {"a quantity board without a pair and without a move limit",
         {"r g b"},
         0,
         0,
         false,
         "FailedOutOfControl",
         0,
         0},
    };
    std::vector<Stage> stages;
    for (const Case& c : cases) {
        Stage stage;
        stage.drawing = c.drawing;
        stage.generateType = c.generateType;
        stage.moves = c.moves;
        stages.push_back(stage);
    }
    const handmade::StageFile file(stages);
    ASSERT_TRUE(file.packed());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const auto runner = Play(file, static_cast<int>(i), 5);
        if (c.shuffled) {
            ASSERT_FALSE(runner->IsFinished());
            const nlohmann::json board = runner->Board();
            EXPECT_TRUE(HasPair(board)) << board.dump();
            EXPECT_NE(board, Codes(c.drawing));
            if (c.drawing.size() > 1) {
                EXPECT_EQ(CodesOf(board), CodesOf(Codes(c.drawing))) << board.dump();
            }
            continue;
        }
        const nlohmann::json result = runner->Result();
        EXPECT_TRUE(result["finished"].get<bool>()) << result.dump();
        EXPECT_EQ(result["reserved"], c.reserved) << result.dump();
        EXPECT_EQ(result["stars"], c.stars) << result.dump();
        EXPECT_EQ(result["turns"], c.turns) << result.dump();
        ASSERT_TRUE(result.contains("report")) << result.dump();
        EXPECT_FALSE(result["report"]["success"].get<bool>());
        EXPECT_EQ(result["report"]["stars"], c.stars);
    }
}

// Goals and move limits reserve the finish; the next settle applies it; the finish report carries
// the score, the stars (from the three grade scores; at least 1 on success, 0 on failure) and
// the options.
TEST(HandMadeStageRun, GoalsAndMoveLimitsReserveTheFinishAndTheReportCarriesTheResult) {
    // A red pair scores 60, a green pair 50.
    const std::vector<std::string> drawing{"r r g g", "o b o b"};
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> goal;
        int moves;
        std::array<int, 3> grades;
        std::vector<StageRunner::Cell> taps;
        bool success;
        int score;
        int stars;
        const char* remainMoves;
        const char* mission;
    };
    const std::vector<Case> cases{
        {"goal reached, 3 stars", {{113, 2}}, 5, {60, 50, 40}, {{0, 1}}, true, 60, 3, "4", "0"},
        {"goal reached, 2 stars", {{113, 2}}, 5, {61, 60, 10}, {{0, 1}}, true, 60, 2, "4", "0"},
        {"goal reached, 1 star", {{113, 2}}, 5, {100, 90, 60}, {{0, 1}}, true, 60, 1, "4", "0"},
        {"goal reached below every grade: 1 star",
         {{113, 2}},
         5,
         {100, 90, 61},
         {{0, 1}},
         true,
         60,
         1,
         "4",
         "0"},
        {"moves used up", {{113, 3}}, 1, {60, 50, 40}, {{0, 1}}, false, 60, 0, "0", "1"},
        {"the last move meets the goal",
         {{113, 2}, {111, 2}},
         2,
         {200, 110, 100},
         {{0, 1}, {2, 1}},
         true,
         110,
         2,
         "0",
         "0,0"},
    };
    std::vector<Stage> stages;
    for (const Case& c : cases) {
        Stage stage;
        stage.drawing = drawing;
        stage.goal = c.goal;
        stage.moves = c.moves;
        stage.grades = c.grades;
        stages.push_back(stage);
    }
    const handmade::StageFile file(stages);
    ASSERT_TRUE(file.packed());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const auto runner = Play(file, static_cast<int>(i));
        for (size_t t = 0; t + 1 < c.taps.size(); ++t)
            EXPECT_TRUE(runner->Tap(c.taps[t].row, c.taps[t].column)["accepted"].get<bool>());
        // The last tap frame by frame: the finish is reserved while the game is still in play and
        // applied by a later settle.
        StageManager* manager = StageManager::GetInstance();
        ASSERT_TRUE(runner->PressCell(c.taps.back().row, c.taps.back().column));
        int64_t reservedAt = -1;
        int64_t leftAt = -1;
        for (int frame = 0; frame < 600 && leftAt < 0; ++frame) {
            runner->world().Step();
            if (reservedAt < 0 && manager->IsReservedFinishGame()) {
                reservedAt = runner->frames();
                EXPECT_EQ(manager->GetGameState(), StageManager::GameState::Started);
            }
            if (manager->GetGameState() != StageManager::GameState::Started) leftAt = runner->frames();
        }
        EXPECT_GE(reservedAt, 0);
        EXPECT_GT(leftAt, reservedAt);

        const nlohmann::json result = runner->Result();
        EXPECT_TRUE(result["finished"].get<bool>()) << result.dump();
        EXPECT_EQ(result["reserved"], c.success ? "FinishSuccessed" : "FailedTurnOver");
        ASSERT_TRUE(result.contains("report")) << result.dump();
        const nlohmann::json& report = result["report"];
        EXPECT_EQ(report["success"], c.success);
        EXPECT_EQ(report["stage"], 101 + static_cast<int>(i));
        // The moves left are played out by the bonus scoring, which adds its points.
        const int bonus = result["bonus"]["points"].get<int>();
        EXPECT_EQ(bonus > 0, c.success && std::string(c.remainMoves) != "0") << result.dump();
        EXPECT_EQ(report["score"], c.score + bonus);
        EXPECT_EQ(handmade::Stars(c.grades, c.score, c.success), c.stars);
        EXPECT_EQ(report["stars"], handmade::Stars(c.grades, c.score + bonus, c.success));
        EXPECT_EQ(result["turns"], c.moves);
        EXPECT_EQ(report["options"]["TotalMoveCount"], std::to_string(c.taps.size()));
        EXPECT_EQ(report["options"]["RemainMoveCount"], c.remainMoves);
        EXPECT_EQ(report["options"]["StageMission"], c.mission);
        EXPECT_EQ(report["options"]["ShuffleCount"], "0");
        EXPECT_EQ(report["options"]["ContinueCount"], "0");
    }
}

// The back key in a stage: with the stage alone on screen it presses the pause button, which
// opens the option popup; with the popup above the stage it closes the popup.
TEST(HandMadeStageRun, TheBackKeyPausesTheStageAndClosesThePopupAbove) {
    Stage stage;
    stage.drawing = {"g r g b", "r g b r", "g r g b"};
    const handmade::StageFile file({stage});
    ASSERT_TRUE(file.packed());
    const auto runner = Play(file, 0);
    UIManager* views = UIManager::GetInstance();
    ASSERT_FALSE(views->IsContaineViewStack(UI_VIEW::IngameOptionPopup));
    engine::ui::Input::PressKey(engine::ui::Key::Escape);
    runner->RunUntilFrame(runner->frames() + 2);
    EXPECT_TRUE(views->IsContaineViewStack(UI_VIEW::IngameOptionPopup));
    engine::ui::Input::PressKey(engine::ui::Key::Escape);
    runner->RunUntilFrame(runner->frames() + 60);
    EXPECT_FALSE(views->IsContaineViewStack(UI_VIEW::IngameOptionPopup));
}

// The moves run out with a jack on the window's top row and the continue is declined: the jack
// swirls through the board for 2.5 s swallowing the plain candies it passes, leaves in 0.45 s,
// and only then does the stage end.
TEST(HandMadeStageRun, AJackThatGotAwaySwallowsTheBoardBeforeTheStageEnds) {
    Stage stage;
    stage.drawing = {"Jr g b", "o p o", "o r r"};
    stage.generateType = 2;
    stage.moves = 1;
    const handmade::StageFile file({stage});
    ASSERT_TRUE(file.packed());
    const auto runner = Play(file, 0);
    engine::Trace::CaptureForTests(true);
    EXPECT_TRUE(runner->Tap(1, 0)["accepted"].get<bool>());
    const nlohmann::json result = runner->Result();
    std::vector<nlohmann::json> events = engine::Trace::TakeCaptured();
    engine::Trace::CaptureForTests(false);
    EXPECT_EQ(result["reserved"], "FailedJackOver") << result.dump();
    double start = -1.0, exit = -1.0, end = -1.0, ending = -1.0, bee = -1.0;
    int swallowed = 0;
    for (const nlohmann::json& event : events) {
        const std::string name = event.value("ev", "");
        const double t = event.value("t", 0.0);
        if (name == "jack.fail.start") start = t;
        if (name == "jack.fail.swallow") ++swallowed;
        if (name == "jack.fail.exit") exit = t;
        if (name == "jack.fail.end") end = t;
        if (name == "fx" && event.value("name", "") == "in_bee_effect_00") {
            bee = t;
            EXPECT_EQ(event["order"], 79);
        }
        if (name == "stage.state" && event.value("name", "") == "GameEnding" && ending < 0) ending = t;
    }
    ASSERT_GE(start, 0.0);
    EXPECT_NEAR(bee, start, 0.021) << "the bee comes with the jack";
    EXPECT_NEAR(exit - start, 2.5, 0.05) << "the swirl lasts 2.5 s";
    EXPECT_NEAR(end - exit, 0.45, 0.05) << "the way out lasts 0.45 s";
    EXPECT_GE(ending, end) << "the stage ends after the acting";
    EXPECT_EQ(swallowed, 6) << "every plain candy left on the board, none twice";
}
