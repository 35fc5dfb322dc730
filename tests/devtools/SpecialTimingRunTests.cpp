#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "HandMadeStage.h"
#include "SpecialRunSupport.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "core/ConfigManager.h"
#include "devtools/StageRunner.h"
#include "engine/scene/Trace.h"
#include "pieces/Candy.h"

// Hand-made stages played frame by frame for the timing of the specials and the fusions: when
// their hits are queued and fall due, when chained specials go off, and when the fusion lock
// comes off.

namespace {

using handmade::Stage;
using specialrun::Drawn;
using specialrun::Events;
using specialrun::Play;
using specialrun::SpecialPieceRun;
using Cell = std::pair<int, int>;

StageManager& Manager() {
    return *StageManager::GetInstance();
}

int RemovedOf(int key) {
    const auto& removed = Manager().GetStageState().GetRemovedCandyCountMap();
    const auto found = removed.find(key);
    return found == removed.end() ? 0 : found->second;
}

// Counted and uncounted removals of one mission key.
int RemovedAny(int key) {
    const auto& uncounted = Manager().GetStageState().GetRemovedCandyUnCountMap();
    const auto found = uncounted.find(key);
    return RemovedOf(key) + (found == uncounted.end() ? 0 : found->second);
}

int RemovedAll() {
    const StageState& state = Manager().GetStageState();
    return state.GetRemovedCandyCount() + state.GetRemovedCandyUnCount();
}

// Presses the cell, then steps `frames` frames and calls probe(frame) after each with the world
// frame just run; the trace events of the whole span are returned (their "f" is that frame).
std::vector<nlohmann::json> PressAndStep(StageRunner& runner, int row, int column, int frames,
                                         const std::function<void(int)>& probe = nullptr) {
    engine::Trace::TakeCaptured();
    EXPECT_TRUE(runner.PressCell(row, column));
    const int64_t start = runner.frames();
    for (int k = 1; k <= frames; ++k) {
        runner.RunUntilFrame(start + k);
        if (probe) probe(static_cast<int>(runner.frames()));
    }
    return engine::Trace::TakeCaptured();
}

// The world frame of the first event of that name (and kind, when given); -1 without one.
int FrameOf(const std::vector<nlohmann::json>& events, const std::string& name, int kind = -1) {
    for (const auto& event : events)
        if (event["ev"] == name && (kind < 0 || event.value("kind", -1) == kind))
            return event["f"].get<int>();
    return -1;
}

// The world frame at which the fusion lock came off (the last "off" of the span); -1 without one.
int LockOffFrame(const std::vector<nlohmann::json>& events) {
    int frame = -1;
    for (const auto& event : Events(events, "stage.fusionLock"))
        if (!event["on"].get<bool>()) frame = event["f"].get<int>();
    return frame;
}

struct Hit {
    int row;
    int column;
    float delay;
    int frame;
};

std::vector<Hit> Hits(const std::vector<nlohmann::json>& events, int link = -2) {
    std::vector<Hit> hits;
    for (const auto& event : Events(events, "stage.delayRemove"))
        if (link == -2 || event["link"].get<int>() == link)
            hits.push_back({event["row"].get<int>(), event["column"].get<int>(), event["delay"].get<float>(),
                            event["f"].get<int>()});
    return hits;
}

std::vector<Cell> CellsOf(const std::vector<Hit>& hits) {
    std::vector<Cell> cells;
    for (const Hit& hit : hits)
        cells.emplace_back(hit.row, hit.column);
    return cells;
}

// A 5 x 5 board of alternating green and blue whose bottom line (column 0) is `bottom` and
// whose next line (column 1) is `second`.
Stage Board5(const std::string& second, const std::string& bottom) {
    const std::string a = "g b g b g";
    const std::string b = "b g b g b";
    return Drawn({a, b, a, second, bottom});
}

// A bomb in the window's first column: its block loses the column below the window; plain
// candies and an iced special are hit 0.3 s after it went off, an unlocked special in the block
// is set off 0.3 s later instead, and the bomb's own removal falls due at 0.3 s too.
TEST_F(SpecialPieceRun, ABombHitsItsBlockAndSetsSpecialsOffAfterThreeTenths) {
    const handmade::StageFile file({Board5("b V:i1 b H b", "g b B b g")});
    ASSERT_TRUE(file.packed());
    const auto runner = Play(file, 0);
    const int bomb = Manager().GetCurPhaseState()->GetCandy(2, 0)->GetIndex();
    int removedAt = -1;
    const int before = RemovedAll();
    const auto events = PressAndStep(*runner, 2, 0, 30, [&](int frame) {
        if (removedAt < 0 && RemovedAll() != before) removedAt = frame;
    });
    const int start = FrameOf(events, "stage.activate", 50);
    ASSERT_GE(start, 0);
    const std::vector<Hit> hits = Hits(events, bomb);
    // The block in the bomb's list order: (+1 column) rows 1, 2, 3; the bomb's column rows 1, 3;
    // the special at (3, 1) is chained, not hit; the bomb itself is busy; last its own removal.
    EXPECT_EQ(CellsOf(hits), (std::vector<Cell>{{1, 1}, {2, 1}, {1, 0}, {3, 0}, {-1, -1}}));
    for (const Hit& hit : hits) {
        EXPECT_FLOAT_EQ(hit.delay, 0.3f);
        EXPECT_EQ(hit.frame, start);
    }
    // Nothing goes before 0.3 s; then the hits fall due and the line special goes off.
    const int chained = FrameOf(events, "stage.activate", 54);
    EXPECT_EQ(chained - start, 15) << "set off 0.3 s after the bomb";
    EXPECT_EQ(removedAt - start, 15) << "hit 0.3 s after the bomb went off";
}

// A butterfly hits its neighbours in the window 0.2 s after it went off and its own cell goes
// at 0.4 s.
TEST_F(SpecialPieceRun, AButterflyHitsItsNeighboursAtTwoTenthsAndGoesAtFourTenths) {
    const handmade::StageFile file({Board5("b g b g b", "g b L b g")});
    ASSERT_TRUE(file.packed());
    const auto runner = Play(file, 0);
    PhaseState* board = Manager().GetCurPhaseState();
    const Candy* butterfly = board->GetCandy(2, 0);
    const int index = butterfly->GetIndex();
    const int before = RemovedAll();
    int hitAt = -1;
    int goneAt = -1;
    const auto events = PressAndStep(*runner, 2, 0, 30, [&](int frame) {
        if (hitAt < 0 && RemovedAll() != before) hitAt = frame;
        if (goneAt < 0 && board->GetCandy(2, 0) != butterfly) goneAt = frame;
    });
    const int start = FrameOf(events, "stage.activate", 62);
    ASSERT_GE(start, 0);
    const std::vector<Hit> hits = Hits(events, index);
    EXPECT_EQ(CellsOf(hits), (std::vector<Cell>{{1, 0}, {3, 0}, {2, 1}, {2, 0}}));
    ASSERT_EQ(hits.size(), 4u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(hits[i].delay, 0.2f);
    EXPECT_FLOAT_EQ(hits[3].delay, 0.4f);
    EXPECT_EQ(hitAt - start, 10) << "the spot shot hits at 0.2 s";
    EXPECT_EQ(goneAt - start, 20) << "the butterfly's cell goes at 0.4 s";
    // The spot shots: a side shot for each side neighbour, a vertical one for the one above, and
    // the butterfly's own, all as it goes off.
    std::map<std::string, int> shots;
    for (const auto& event : Events(events, "fx"))
        if (event["f"].get<int>() == start &&
            event["name"].get<std::string>().find("shot") != std::string::npos)
            ++shots[event["name"].get<std::string>()];
    EXPECT_EQ(shots, (std::map<std::string, int>{{"fx_Ladybug_startshot_LR", 2},
                                                 {"fx_Ladybug_startshot_vertical", 1},
                                                 {"fx_ladybug_spotshot_001", 1}}));
}

// A balloon sends a line to every plain candy of its colour, one every 0.1 s from 0.3 s in a
// random order, and removes the caught candies only after the last line arrived and its ending
// has played; a balloon with no candy of its colour scores nothing.
TEST_F(SpecialPieceRun, BalloonLinesLeaveATenthApartAndTheCatchGoesAfterTheLast) {
    const std::string a = "g b g b g";
    const std::string b = "b g b g b";
    const handmade::StageFile file(
        {Drawn({"r b g b r", b, a, b, "g b Sr b r"}), Drawn({a, b, a, b, "y b Sr b y"})});
    ASSERT_TRUE(file.packed());
    {
        const auto runner = Play(file, 0);
        std::vector<int> redsAt;
        // The caught reds rock between -5 and +5 degrees until the ending takes them.
        float widest = 0.0f;
        const auto events = PressAndStep(*runner, 2, 0, 120, [&](int frame) {
            if (RemovedOf(113) > static_cast<int>(redsAt.size())) redsAt.push_back(frame);
            for (const Cell& cell : std::vector<Cell>{{0, 4}, {4, 0}, {4, 4}})
                if (const Candy* red = Manager().GetCurPhaseState()->GetCandy(cell.first, cell.second);
                    red && red->GetCandyType() == CandyType::CandyType_Color) {
                    float angle = red->gameObject()->localEulerZ();
                    if (angle > 180.0f) angle -= 360.0f;
                    EXPECT_LE(std::abs(angle), 5.01f);
                    widest = std::max(widest, std::abs(angle));
                }
        });
        EXPECT_GT(widest, 4.0f);
        const int start = FrameOf(events, "stage.activate", 140);
        ASSERT_GE(start, 0);
        const auto lines = Events(events, "stage.balloonLine");
        ASSERT_EQ(lines.size(), 3u);
        std::vector<Cell> targets;
        std::vector<std::pair<float, int>> leave;  // delay, frames after the balloon went off
        for (const auto& line : lines) {
            targets.emplace_back(line["row"].get<int>(), line["column"].get<int>());
            leave.emplace_back(line["delay"].get<float>(), line["f"].get<int>() - start);
        }
        std::sort(targets.begin(), targets.end());
        EXPECT_EQ(targets, (std::vector<Cell>{{0, 4}, {4, 0}, {4, 4}}));
        std::sort(leave.begin(), leave.end());
        for (size_t i = 0; i < leave.size(); ++i) {
            EXPECT_FLOAT_EQ(leave[i].first, 0.3f + 0.1f * static_cast<float>(i));
            // On the frame its delay is reached, give or take the frame time's rounding.
            EXPECT_NEAR(leave[i].second, leave[i].first / 0.02f, 1.0f);
        }
        const auto catches = Events(events, "stage.balloonCatch");
        ASSERT_EQ(catches.size(), 3u);
        ASSERT_EQ(redsAt.size(), 3u);
        EXPECT_GT(redsAt.front(), catches.back()["f"].get<int>());
        EXPECT_EQ(redsAt.front() - catches.back()["f"].get<int>(), 15)
            << "the ending waits 0.6 of the squeezer's 0.5 s \"idle_fast_end\"";
        // Its looks: the fast action at speed 3 with the chain set (order 101) as it goes off, a
        // mark at each caught candy (order 100), the chain set off 0.2 s into the ending, and the
        // red burst with the loop sound's stop when the removals begin.
        const int ending = catches.back()["f"].get<int>();
        using Look = std::tuple<std::string, int, int, float>;  // name, frame, order, delay
        std::vector<Look> looks;
        for (const auto& event : Events(events, "fx"))
            if (const std::string name = event["name"];
                name.rfind("fx_squeezer_", 0) == 0 && name != "fx_squeezer_chainset_02")  // the lines' own
                looks.emplace_back(event["name"], event["f"].get<int>(), event["order"].get<int>(),
                                   event.value("delay", 0.0f));
        std::vector<Look> expected{{"fx_squeezer_chainset_01_on", start, 101, 0.0f},
                                   {"fx_squeezer_chainset_01_on_front", start, 101, 0.0f}};
        for (const auto& caught : catches)
            expected.emplace_back("fx_squeezer_chainset_04", caught["f"].get<int>(), 100, 0.0f);
        expected.emplace_back("fx_squeezer_chainset_01_off", ending, 100, 0.2f);
        expected.emplace_back("fx_squeezer_piece_03", ending + 15, 100, 0.0f);
        EXPECT_EQ(looks, expected);
        std::vector<std::pair<std::string, int>> anims;
        for (const auto& event : Events(events, "piece.anim"))
            if (event["kind"] == 140) {
                anims.emplace_back(event["name"], event["f"].get<int>());
                if (event["name"] == "idle_fast_start") {
                    EXPECT_EQ(event["next"], "idle_fast_idle");
                    EXPECT_FLOAT_EQ(event["timeScale"].get<float>(), 3.0f);
                }
            }
        EXPECT_EQ(anims, (std::vector<std::pair<std::string, int>>{{"idle_fast_start", start},
                                                                   {"idle_fast_end", ending}}));
        EXPECT_EQ(FrameOf(events, "sound.stop"), ending + 15) << "the loop sound stops with the burst";
        int loopStart = -1;
        for (const auto& event : Events(events, "sound"))
            if (event["name"] == "sound_block_squeezer_use" && loopStart < 0)
                loopStart = event["f"].get<int>();
        EXPECT_EQ(loopStart, start);
    }
    const auto runner = Play(file, 1);
    const nlohmann::json record = runner->Tap(2, 0);
    ASSERT_EQ(record["activated"].size(), 1u) << record.dump();
    EXPECT_EQ(record["score"], 0) << record.dump();
}

// The vertical line special's upward run ends by the window's end E: two columns past it for
// E = 9, max(2, 9 - E) / 2 below 9, none above 9; its downward run reaches the window's first
// column. The upward hits start at 0.01 s, the downward at 0.05772727 s, both every 0.036157023 s.
TEST_F(SpecialPieceRun, TheVerticalSpecialsReachFollowsTheWindowsEnd) {
    struct Case {
        int columns;
        int first;   // the window's first column
        int column;  // of the special
        int upTo;
    };
    const std::vector<Case> cases{{5, 0, 2, 6}, {7, 0, 3, 7}, {9, 0, 4, 10}, {12, 3, 5, 11}};
    std::vector<Stage> stages;
    for (const Case& c : cases) {
        std::vector<std::string> drawing;
        for (int column = c.columns - 1; column >= 0; --column)
            drawing.push_back(column == c.column ? "g b V b g" : column % 2 ? "g b g b g" : "b g b g b");
        stages.push_back(Drawn(drawing));
    }
    const handmade::StageFile file(stages);
    ASSERT_TRUE(file.packed());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::to_string(c.columns) + " columns");
        const auto runner = Play(file, static_cast<int>(i));
        ASSERT_EQ(Manager().GetCurPhaseState()->GetEnableColumnCount(), c.first);
        engine::Trace::TakeCaptured();
        const nlohmann::json record = runner->Tap(2, c.column);
        ASSERT_EQ(record["activated"].size(), 1u) << record.dump();
        std::vector<Hit> hits;
        for (const Hit& hit : Hits(engine::Trace::TakeCaptured()))
            if (hit.row == 2) hits.push_back(hit);
        std::vector<Cell> cells;
        std::vector<float> delays;
        for (int column = c.column; column <= c.upTo; ++column) {
            cells.emplace_back(2, column);
            delays.push_back(0.01f + 0.036157023f * static_cast<float>(column - c.column));
        }
        for (int column = c.column - 1; column >= c.first; --column) {
            cells.emplace_back(2, column);
            delays.push_back(0.05772727f + 0.036157023f * static_cast<float>(c.column - 1 - column));
        }
        ASSERT_EQ(CellsOf(hits), cells);
        for (size_t h = 0; h < hits.size(); ++h)
            EXPECT_NEAR(hits[h].delay, delays[h], 1e-6f) << h;
    }
}

// A 9 x 9 board of alternating green and blue with the cells given replaced.
Stage Board9(const std::vector<std::pair<Cell, std::string>>& pieces) {
    std::vector<std::vector<std::string>> cells(9, std::vector<std::string>(9));
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 9; ++column)
            cells[static_cast<size_t>(row)][static_cast<size_t>(column)] =
                (row + column) % 2 == 0 ? "g" : "b";
    for (const auto& [cell, token] : pieces)
        cells[static_cast<size_t>(cell.first)][static_cast<size_t>(cell.second)] = token;
    std::vector<std::string> drawing;
    for (int column = 8; column >= 0; --column) {
        std::string line;
        for (int row = 0; row < 9; ++row)
            line += (row == 0 ? "" : " ") + cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
        drawing.push_back(line);
    }
    return Drawn(drawing);
}

// Two line specials fuse into the cross sweep at column 4 of a 9-column window: its destroyers
// fire 0.3 s after the activation, taking the lock off, and each arm's hits are queued then, the
// first due 0.05772727 s later and the next every 0.047727272 s; the upward arm runs two columns
// past the window's end, the right arm one row past the board.
TEST_F(SpecialPieceRun, TheCrossSweepFiresAfterThreeTenthsAndQueuesItsArms) {
    const handmade::StageFile file({Board9({{{2, 4}, "H"}, {{2, 5}, "V"}})});
    ASSERT_TRUE(file.packed());
    const auto runner = Play(file, 0);
    engine::Trace::TakeCaptured();
    const nlohmann::json record = runner->Tap(2, 4);
    ASSERT_EQ(record["fusion"]["kind"], 304) << record.dump();
    const auto events = engine::Trace::TakeCaptured();
    const int start = FrameOf(events, "stage.activate", 304);
    ASSERT_GE(start, 0);
    const int fired = start + 15;
    EXPECT_EQ(LockOffFrame(events), fired) << "the lock comes off as the destroyers fire";
    int spotShot = -1;
    for (const auto& event : Events(events, "fx"))
        if (event["name"] == "fx_combine_spotshot_001" && event["f"].get<int>() >= start && spotShot < 0)
            spotShot = event["f"].get<int>();
    EXPECT_EQ(spotShot, start) << "the spot shot plays as the destroyers are set out";
    std::vector<Hit> hits;
    for (const Hit& hit : Hits(events))
        if (hit.frame >= start) hits.push_back(hit);
    // Up to column 10 (two past the window), down to 0, left to row 0, right to row 9 (one past
    // the board).
    const std::vector<std::vector<Cell>> arms{{{2, 5}, {2, 6}, {2, 7}, {2, 8}, {2, 9}, {2, 10}},
                                              {{2, 3}, {2, 2}, {2, 1}, {2, 0}},
                                              {{1, 4}, {0, 4}},
                                              {{3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}, {9, 4}}};
    std::vector<Cell> cells;
    std::vector<float> delays;
    for (const auto& arm : arms)
        for (size_t i = 0; i < arm.size(); ++i) {
            cells.push_back(arm[i]);
            delays.push_back(0.05772727f + 0.047727272f * static_cast<float>(i));
        }
    ASSERT_EQ(CellsOf(hits), cells);
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_NEAR(hits[i].delay, delays[i], 1e-6f) << i;
        EXPECT_EQ(hits[i].frame, fired) << i;
    }
}

// A piece of a fusion that leaves the board while the pair is pulled together is off the
// merge: the merge's end removes the others only (each counted once), and a piece put into the
// cell left behind, taken from the pool the leaving piece went back to, stays there.
TEST_F(SpecialPieceRun, APieceLeavingDuringAFusionLeavesTheCellItLeftAlone) {
    const handmade::StageFile file({Board9({{{2, 4}, "H"}, {{2, 5}, "V"}})});
    ASSERT_TRUE(file.packed());
    const auto runner = Play(file, 0);
    PhaseState* board = Manager().GetCurPhaseState();
    const Candy* leaving = board->GetCandy(2, 5);
    std::map<int, int> removed;
    std::map<int, int> standing;
    int pulled = 0;
    int refill = -1;
    const auto events = PressAndStep(*runner, 2, 4, 40, [&](int frame) {
        SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance();
        if (rules && rules->IsFusion()) ++pulled;
        // The second frame of the pull, while the pair backs off, the line special leaves; back
        // in its pool, it is taken again for its old cell before the pull ends.
        if (rules && pulled == 2) Manager().RemoveCandy(2, 5, false, true, true);
        if (rules && pulled == 8) {
            Candy* line = rules->CreateCandy(CandyType::CandyType_HeightDestroyer, 2, 5,
                                             ColorType::ColorType_None, false);
            ASSERT_EQ(line, leaving) << "the pool gives back the piece that left";
            board->SetCandyPos(2, 5, line, AnimationType::AnimationType_None, false, false, false);
            refill = line->GetIndex();
        }
        removed[frame] = RemovedAll();
        const Candy* piece = board->GetCandy(2, 5);
        standing[frame] = piece ? piece->GetIndex() : -1;
    });
    const int merged = FrameOf(events, "stage.activate", 304);
    ASSERT_GE(merged, 0) << "the cross sweep goes off";
    ASSERT_GE(refill, 0);
    ASSERT_TRUE(removed.count(merged) && removed.count(merged - 1));
    // Without the leave the merge's end counts 3 off; the line special was counted as it left.
    EXPECT_EQ(removed[merged - 1], 1);
    EXPECT_EQ(removed[merged] - removed[merged - 1], 2) << "the merge's end counts the others only";
    EXPECT_EQ(standing[merged], refill) << "the merge's end took nothing from the cell left behind";
}

// Two bombs fuse into the big bomb: after its "boom" the 37 cells of the pattern are queued at
// once, 0.05 s per step of distance from the fusion cell in the pattern's order (columns +3 down
// to -3, rows ascending within), and the lock comes off 0.7 s later.
TEST_F(SpecialPieceRun, TheBigBombQueuesItsPatternByDistanceAndUnlocksAfterSevenTenths) {
    const handmade::StageFile file({Board9({{{4, 4}, "B"}, {{4, 5}, "B"}})});
    ASSERT_TRUE(file.packed());
    const auto runner = Play(file, 0);
    engine::Trace::TakeCaptured();
    const nlohmann::json record = runner->Tap(4, 4);
    ASSERT_EQ(record["fusion"]["kind"], 309) << record.dump();
    const auto events = engine::Trace::TakeCaptured();
    const int start = FrameOf(events, "stage.activate", 309);
    ASSERT_GE(start, 0);
    std::vector<Hit> hits;
    for (const Hit& hit : Hits(events))
        if (hit.frame == start) hits.push_back(hit);
    ASSERT_EQ(hits.size(), 37u);
    std::vector<Cell> cells;
    for (int dc = 3; dc >= -3; --dc)
        for (int dr = -3; dr <= 3; ++dr)
            if (std::abs(dr) + std::abs(dc) <= 4) cells.emplace_back(4 + dr, 4 + dc);
    EXPECT_EQ(CellsOf(hits), cells);
    for (const Hit& hit : hits)
        EXPECT_FLOAT_EQ(hit.delay,
                        0.05f * static_cast<float>(std::abs(hit.row - 4) + std::abs(hit.column - 4)));
    EXPECT_EQ(CellsOf({hits.front()}), (std::vector<Cell>{{3, 7}}));
    EXPECT_FLOAT_EQ(hits.front().delay, 0.2f);
    EXPECT_EQ(CellsOf({hits[18]}), (std::vector<Cell>{{4, 4}}));
    EXPECT_FLOAT_EQ(hits[18].delay, 0.0f);
    EXPECT_EQ(LockOffFrame(events) - start, 35);
    EXPECT_EQ(FrameOf(events, "board.shake"), start) << "the board shakes as the blast goes off";
    // The staging: the bomb's "boom" (0.9 s) under its light, then the blast's explosion.
    const int boom = FrameOf(events, "fx.spine");
    ASSERT_GE(boom, 0);
    EXPECT_EQ(Events(events, "fx.spine")[0]["name"], "item_newboom");
    EXPECT_EQ(Events(events, "fx.spine")[0]["animation"], "boom");
    EXPECT_NEAR(start - boom, 45, 1) << "the blast goes off as \"boom\" ends";
    std::vector<std::tuple<std::string, int, int>> looks;
    for (const auto& event : Events(events, "fx"))
        if (event["name"] == "fx_Item_Mix_light_002_BombBomb" ||
            event["name"] == "fx_Dual_Bomb_comboexplo_01")
            looks.emplace_back(event["name"], event["f"].get<int>(), event["order"].get<int>());
    EXPECT_EQ(looks,
              (std::vector<std::tuple<std::string, int, int>>{{"fx_Item_Mix_light_002_BombBomb", boom, 90},
                                                              {"fx_Dual_Bomb_comboexplo_01", start, 100}}));
}

// Two balloons fuse into the whole-window blast at (0, 0) once the big squeezer has played: the
// 2 x 2 square from the fusion cell is hit at once, every other cell 0.075 s per step away from
// it (the far corner at 1.05 s), and the lock comes off once no delayed removal is pending.
TEST_F(SpecialPieceRun, TheWholeWindowBlastHitsByDistanceAndUnlocksOnceNothingIsPending) {
    const handmade::StageFile file({Board9({{{0, 0}, "Sr"}, {{0, 1}, "Sg"}})});
    ASSERT_TRUE(file.packed());
    const auto runner = Play(file, 0);
    SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance();
    int lastPending = -1;
    int lockOff = -1;
    const auto events = PressAndStep(*runner, 0, 0, 200, [&](int frame) {
        if (Manager().DelayRemoveCount() > 0) lastPending = frame;
        if (lockOff < 0 && lastPending > 0 && !rules->IsFusion()) lockOff = frame;
    });
    const auto fusions = Events(events, "stage.fusion");
    ASSERT_EQ(fusions.size(), 1u);
    EXPECT_EQ(fusions[0]["kind"], 313);
    EXPECT_EQ(fusions[0]["color"], 3) << "the tapped balloon's colour";
    const int start = FrameOf(events, "stage.activate", 313);
    ASSERT_GE(start, 0);
    EXPECT_EQ(start - fusions[0]["f"].get<int>(), 16 + 39)
        << "the merge, then the squeezer's \"start\" and \"idle\" (0.6 s each) at speed 1.5, its first "
           "step in the frame it comes up";
    // The big squeezer comes up as the merge ends, with its two explosions (the second 2.1 s on)
    // and the rainbow chain, all at order 90; the chain goes back as the blast goes off.
    const int staging = FrameOf(events, "fx.spine");
    EXPECT_EQ(staging, fusions[0]["f"].get<int>() + 16);
    EXPECT_EQ(Events(events, "fx.spine")[0]["name"], "Item_squeezer_0");
    std::vector<std::tuple<std::string, int, int, float>> looks;
    for (const auto& event : Events(events, "fx"))
        if (const std::string name = event["name"];
            name.rfind("fx_Dual_squeezer_", 0) == 0 || name == "fx_squeezer_chainset_01_on_front_rainbow")
            looks.emplace_back(name, event["f"].get<int>(), event["order"].get<int>(),
                               event.value("delay", 0.0f));
    EXPECT_EQ(looks, (std::vector<std::tuple<std::string, int, int, float>>{
                         {"fx_Dual_squeezer_explo_01", staging, 90, 0.0f},
                         {"fx_Dual_squeezer_explo_02", staging, 90, 2.1f},
                         {"fx_squeezer_chainset_01_on_front_rainbow", staging, 90, 0.0f}}));
    std::vector<Hit> hits;
    for (const Hit& hit : Hits(events))
        if (hit.frame == start) hits.push_back(hit);
    ASSERT_EQ(hits.size(), 81u);
    for (const Hit& hit : hits) {
        const int away = std::max(0, hit.row - 1) + std::max(0, hit.column - 1);
        EXPECT_NEAR(hit.delay, 0.075f * static_cast<float>(away), 1e-6f) << hit.row << "," << hit.column;
    }
    EXPECT_NEAR(hits.back().delay, 1.05f, 1e-6f);
    EXPECT_GE(lastPending - start, 52) << "the far corner falls due after 1.05 s";
    EXPECT_EQ(lockOff, lastPending + 1);
    EXPECT_EQ(LockOffFrame(events), lockOff);
}

// A line special's two destroyers fly with their trails (order 90, pooled): the single trail while
// no more single trails are in use than the quality count, the combined one past it.
TEST_F(SpecialPieceRun, LineDestroyersFlyWithTheirTrails) {
    const handmade::StageFile file({Board5("g b g b g", "g b H b g")});
    ASSERT_TRUE(file.packed());
    struct Case {
        int quality;
        std::vector<std::string> trails;
    };
    const std::string single = "ingame_item_fork_trail_single";
    const std::string combined = "ingame_item_fork_trail";
    for (const Case& c : {Case{12, {single, single}}, Case{0, {single, combined}}}) {
        SCOPED_TRACE(c.quality);
        const auto runner = Play(file, 0);
        IngameConfig& config = ConfigManager::GetIngameConfig();
        const int kept = config._forkEffectQualityCount;
        config._forkEffectQualityCount = c.quality;
        const auto events = PressAndStep(*runner, 2, 0, 40);
        config._forkEffectQualityCount = kept;
        const int start = FrameOf(events, "stage.activate", 54);
        ASSERT_GE(start, 0);
        std::vector<std::string> trails;
        for (const auto& event : Events(events, "fx")) {
            const std::string name = event["name"];
            if (name.rfind(combined, 0) != 0) continue;
            trails.push_back(name);
            EXPECT_EQ(event["f"].get<int>(), start);
            EXPECT_EQ(event["order"], 90);
            EXPECT_TRUE(event["pool"].get<bool>());
        }
        EXPECT_EQ(trails, c.trails);
    }
}

// A bomb and a line special fuse into the fork-bomb: its object (the fork and the bomb, order
// 90, under its light) plays for 1.6 s while the hidden destroyers are made one a frame; it queues
// three lines each way around the cell, those across the columns (here: along the rows of columns
// 3 to 5) due 1.6 + 0.05772727 s after its start and those along them (rows 3 to 5) 1.6 +
// 0.10545454 s after; the lock comes off when its first destroyer ends, and the object switches
// itself off once its animation is over.
TEST_F(SpecialPieceRun, TheForkBombQueuesItsLinesAfterItsAnimationAndUnlocksAtTheFirstDestroyer) {
    const handmade::StageFile file({Board9({{{4, 4}, "B"}, {{4, 5}, "H"}})});
    ASSERT_TRUE(file.packed());
    const auto runner = Play(file, 0);
    int destroyerEnd = -1;
    const auto events = PressAndStep(*runner, 4, 4, 200, [&](int frame) {
        int ended = 0;
        for (int key : {56, 57, 58, 59})
            ended += RemovedAny(key);
        if (destroyerEnd < 0 && ended > 0) destroyerEnd = frame;
    });
    const int fused = FrameOf(events, "stage.fusion", 306);
    ASSERT_GE(fused, 0);
    // The fork-bomb's object comes on once the merge is over, and goes off after 1.6 s.
    std::vector<std::pair<bool, int>> object;
    for (const auto& event : Events(events, "fx.object"))
        if (event["name"] == "ForkBombFusion") {
            object.emplace_back(event["on"].get<bool>(), event["f"].get<int>());
            EXPECT_EQ(event["order"], 90);
        }
    ASSERT_EQ(object.size(), 2u);
    ASSERT_TRUE(object[0].first);
    const int start = object[0].second;
    ASSERT_GT(start, fused);
    EXPECT_FALSE(object[1].first);
    EXPECT_GE(object[1].second - start, 80);
    EXPECT_LE(object[1].second - start, 84);
    // Each hit falls due at its line's time after the start, whichever frame queued it.
    float across = 100.0f;
    float along = 100.0f;
    int count = 0;
    int lastQueued = start;
    for (const Hit& hit : Hits(events)) {
        if (hit.frame < start || hit.frame > start + 30) continue;
        ++count;
        lastQueued = std::max(lastQueued, hit.frame);
        const float due = 0.02f * static_cast<float>(hit.frame - start) + hit.delay;
        float& first = hit.column >= 3 && hit.column <= 5 ? across : along;
        first = std::min(first, due);
        if (hit.column < 3 || hit.column > 5) {
            EXPECT_TRUE(hit.row >= 3 && hit.row <= 5) << hit.row;
        }
    }
    // Across: rows 0 to 9 (one past the board) of three columns; along: columns 6 to 10 (two
    // past the window) and 2 to 0 of three rows.
    EXPECT_EQ(count, 3 * 10 + 3 * (5 + 3));
    EXPECT_GE(lastQueued - start, 10) << "the twelve destroyers are made one a frame";
    EXPECT_NEAR(across, 1.6f + 0.05772727f, 1e-4f);
    EXPECT_NEAR(along, 1.6f + 0.10545454f, 1e-4f);
    ASSERT_GT(destroyerEnd, start + 80) << "the destroyers fly after the 1.6 s animation";
    EXPECT_EQ(LockOffFrame(events), destroyerEnd);
    // Its destroyers carry the combined trail, hidden until they fly.
    int cheapTrails = 0;
    for (const auto& event : Events(events, "fx")) {
        EXPECT_NE(event["name"], "ingame_item_fork_trail_single");
        if (event["name"] == "ingame_item_fork_trail") ++cheapTrails;
    }
    EXPECT_EQ(cheapTrails, 12);
    // Its light comes with it; three firecrackers go off at 1.6, 1.8 and 2.0 s.
    std::vector<std::pair<int, int>> lights;
    for (const auto& event : Events(events, "fx"))
        if (event["name"] == "fx_Item_Mix_light_001")
            lights.emplace_back(event["f"].get<int>() - start, event["order"].get<int>());
    EXPECT_EQ(lights, (std::vector<std::pair<int, int>>{{0, 90}}));
    std::vector<int> crackers;
    for (const auto& event : Events(events, "sound"))
        if (event["name"] == "sound_block_firecracker_use" && event["f"].get<int>() >= start)
            crackers.push_back(event["f"].get<int>() - start);
    ASSERT_GE(crackers.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(crackers[i], 80 + 10 * static_cast<int>(i), 2) << i;
}

// Where each fusion takes the lock off: the flying fusions and the three butterflies as their
// activation starts, before anything it sets going; the fusion balloons when the balloon has
// ended (after setting off what it made).
TEST_F(SpecialPieceRun, EachFusionTakesTheLockOffAtItsOwnPoint) {
    struct Case {
        const char* what;
        std::string bottom;
        int kind;
        bool balloon;
    };
    const std::vector<Case> cases{
        {"three butterflies", "L L y g", 301, false},
        {"flying width destroyer", "L H y g", 302, false},
        {"flying height destroyer", "L V y g", 303, false},
        {"flying bomb", "L B y g", 305, false},
        {"butterfly balloon", "Sr L y g", 310, true},
        {"line balloon", "Sr V y g", 311, true},
        {"bomb balloon", "L B Sr g", 312, true},
    };
    std::vector<Stage> stages;
    for (const Case& c : cases)
        stages.push_back(Drawn({"g r g b", "r g b r", c.bottom}));
    const handmade::StageFile file(stages);
    ASSERT_TRUE(file.packed());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const auto runner = Play(file, static_cast<int>(i));
        int balloonEnd = -1;
        const auto events = PressAndStep(*runner, 0, 0, 250, [&](int frame) {
            // The tapped balloon goes with the merge; the fusion's own balloon goes at its end.
            if (balloonEnd < 0 && RemovedAny(143) > 1) balloonEnd = frame;
        });
        ASSERT_GE(FrameOf(events, "stage.fusion"), 0);
        ASSERT_EQ(FrameOf(events, "stage.fusion", c.kind), FrameOf(events, "stage.fusion"));
        if (c.balloon) {
            ASSERT_GT(balloonEnd, 0);
            EXPECT_EQ(LockOffFrame(events), balloonEnd);
            continue;
        }
        // The lock comes off right as the activation starts, before anything it sets going.
        const auto activation = std::find_if(events.begin(), events.end(), [&](const nlohmann::json& event) {
            return event["ev"] == "stage.activate" && event["kind"] == c.kind;
        });
        ASSERT_NE(activation, events.end());
        ASSERT_NE(activation + 1, events.end());
        EXPECT_EQ((activation + 1)->value("ev", ""), "stage.fusionLock");
        EXPECT_FALSE((activation + 1)->value("on", true));
        EXPECT_EQ(LockOffFrame(events), (*activation)["f"].get<int>());
    }
}

// The candies a fusion balloon replaces in place score as the colourless plain candy (mission key
// 110, nothing without a row of its own), never as their colour.
TEST_F(SpecialPieceRun, AFusionBalloonScoresItsReplacedCandiesAsThePlainCandy) {
    const std::vector<Stage> stages{Drawn({"g r g b", "r g b r", "Sr L y g"})};
    for (const int plain : {0, 7}) {
        SCOPED_TRACE(plain);
        const handmade::StageFile file(stages,
                                       plain > 0 ? std::map<int, int>{{110, plain}} : std::map<int, int>{});
        ASSERT_TRUE(file.packed());
        const auto runner = Play(file, 0);
        std::map<int, int> scoreAt;
        const auto events = PressAndStep(
            *runner, 0, 0, 120, [&](int frame) { scoreAt[frame] = Manager().GetStageState().GetScore(); });
        const auto catches = Events(events, "stage.balloonCatch");
        ASSERT_FALSE(catches.empty());
        const auto at = [&](int frame) { return scoreAt.at(frame); };
        // Nothing else scores while the lines land: the butterflies go off after the ending.
        const int gained = at(catches.back()["f"].get<int>()) - at(catches.front()["f"].get<int>() - 1);
        EXPECT_EQ(gained, plain * static_cast<int>(catches.size()));
        // Each replaced candy bursts and takes its mark at its catch.
        for (const char* name : {"fx_squeezer_chainset_03", "fx_squeezer_chainset_04"}) {
            std::vector<int> frames;
            for (const auto& event : Events(events, "fx"))
                if (event["name"] == name) frames.push_back(event["f"].get<int>());
            std::vector<int> caught;
            for (const auto& event : catches)
                caught.push_back(event["f"].get<int>());
            EXPECT_EQ(frames, caught) << name;
        }
    }
}

// On a stage whose goal kind gives the butterflies no target (5) the three butterflies of a
// fusion all aim at one cell; each arrival takes only its own copy off the flying list, so the
// board stays busy until the last one is in.
TEST_F(SpecialPieceRun, ButterfliesAimingAtOneCellEachEndTheirOwnFlight) {
    Stage stage = Drawn({"g b g b", "b g b g", "L L y g"});
    stage.finishType = 5;
    const handmade::StageFile file({stage});
    ASSERT_TRUE(file.packed());
    const auto runner = Play(file, 0);
    SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance();
    std::vector<std::pair<int, size_t>> flying;  // frame, copies in flight
    bool idleInFlight = false;
    const auto events = PressAndStep(*runner, 0, 0, 600, [&](int frame) {
        flying.emplace_back(frame, rules->GetPlayingButterflys().size());
        if (flying.back().second > 0 && StageRunner::IsBoardIdle(false)) idleInFlight = true;
    });
    ASSERT_GE(FrameOf(events, "stage.fusion", 301), 0);
    const auto launches = Events(events, "stage.butterfly");
    ASSERT_EQ(launches.size(), 3u);
    for (const auto& launch : launches) {
        EXPECT_EQ(launch["row"], launches[0]["row"]);
        EXPECT_EQ(launch["column"], launches[0]["column"]);
    }
    std::vector<int> arrivals;
    for (const auto& event : Events(events, "fx"))
        if (event["name"] == "fx_Item_ladybug_attack") arrivals.push_back(event["f"].get<int>());
    ASSERT_EQ(arrivals.size(), 3u);
    for (const auto& entry : flying) {
        const int frame = entry.first;
        if (frame < launches.back()["f"].get<int>()) continue;
        const auto arrived = static_cast<size_t>(
            std::count_if(arrivals.begin(), arrivals.end(), [frame](int at) { return at <= frame; }));
        EXPECT_EQ(entry.second, 3 - arrived) << "frame " << frame;
    }
    EXPECT_FALSE(idleInFlight);
}

}  // namespace
