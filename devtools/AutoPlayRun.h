#pragma once

#include <iosfwd>
#include <optional>

#include "devtools/StageRunner.h"

namespace engine::io {
class CommandLine;
}

// The auto-play face of the single-stage runner:
//
//   game --test-stage N --autoplay [--seed S] [--autoplay-stages K] [--autoplay-tries R]
//
// The bot (AutoPlayControl, with next-stage on and one try per advance) plays stage N and the
// K - 1 stages after it in place, on the fixed 0.02 s frame with seeded draws. A stage not won
// in R tries is left as the turn cap leaves it. Each bot tap prints the tap's record with "by"
// "bot" and its "rule"; each end of a try {"finish": {stage, try, success, stars, score, turns,
// frames, how}} (how: "popup", "turnCap" or "cat"); the end {"summary": {stages, won,
// finishedShare, tries, stars, turns, frames}}. A run in which nothing happens (no tap, no end)
// for --frames frames stops with what is busy and exit code 1. Same seed, same bytes.
class AutoPlayRun {
public:
    struct Plan {
        int stages = 1;
        int tries = 3;
    };
    // The plan of --autoplay-stages and --autoplay-tries (each a whole number from 1); empty
    // with the reason on `err`.
    static std::optional<Plan> Parse(const engine::io::CommandLine& commandLine, std::ostream& err);
    // Plays the plan: 0 when every stage was played to its end, 1 when the run stalled or the
    // stage could not be loaded.
    static int Play(const StageRunner::Options& options, const Plan& plan, std::ostream& out,
                    std::ostream& err);
};
