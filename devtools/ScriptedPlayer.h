#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "devtools/StageRunner.h"

// The scripted player of the board benchmarks: each time the board takes a tap it plays the
// tutorial's cell while a tutorial step waits for one (the cell it lets end the step, else the
// first piece it lifts), and otherwise the largest same-colour group of plain candies. A stage
// with an opening tutorial (stage 101) is thus played through it as a player follows the hand.
class ScriptedPlayer {
public:
    // At most this many taps per stage (a stage the player cannot end stops there).
    static constexpr int kTapBound = 100;

    // One group of connected cells of one code on a board dump: its first cell, code and size.
    struct Group {
        StageRunner::Cell cell;
        int code = 0;
        size_t size = 0;
    };
    // Every group of a board dump (StageRunner::Board), empty cells and lone pieces included, in
    // the order of their first cells.
    static std::vector<Group> Groups(const nlohmann::json& lines);
    // The first cell of the largest same-colour group of plain candies on a board dump
    // (StageRunner::Board); none when no group has two pieces.
    static std::optional<StageRunner::Cell> LargestGroup(const nlohmann::json& lines);
    // The cell the showing tutorial step waits for; none without a tutorial step waiting for a
    // tap on a piece.
    static std::optional<StageRunner::Cell> TutorialCell();
    // The next tap on the current board: TutorialCell, else LargestGroup.
    static std::optional<StageRunner::Cell> NextTap();
    // Plays the started stage until it finishes, no group is left or kTapBound taps were played,
    // then waits for its end: the runner's result record.
    static nlohmann::json PlayToEnd(StageRunner& runner);
};
