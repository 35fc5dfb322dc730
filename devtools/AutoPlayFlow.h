#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>

namespace engine {
class World;
}
namespace engine::io {
class CommandLine;
}

class AutoPlayControl;

// The auto-play bot on the game's own road (game [--headless | --window] --autoplay
// [--autoplay-stages K]): the bot lives on a persistent object for the whole run, the start-up
// routes as it does for a player (--press for its buttons), and in the lobby the bot hides its
// popups, opens the head stage from view 10, presses Play on view 5, plays, answers and
// returns. Each end of a try prints {"finish": {stage, success, stars, score, turns, how}}; the
// run stops after K ends with {"summary": {stages, won}}. While it lives the run is an auto-play
// run (DebugManager::IsAutoPlay), with next-stage on.
class AutoPlayFlow {
public:
    static constexpr int kDefaultStages = 1;

    // Whether the command asks for it (--autoplay without --test-stage).
    static bool Wants(const engine::io::CommandLine& commandLine);
    // The number of stage ends to stop after; empty with the reason on `err`.
    static std::optional<int> ParseStages(const engine::io::CommandLine& commandLine, std::ostream& err);

    AutoPlayFlow(int stages, uint64_t seed, std::ostream& out);
    ~AutoPlayFlow();
    AutoPlayFlow(const AutoPlayFlow&) = delete;
    AutoPlayFlow& operator=(const AutoPlayFlow&) = delete;

    // Puts the bot on a persistent object of the world.
    void Install(engine::World& world);
    bool done() const { return _finishes >= _stages; }
    // The frame of the last tap or end, to tell a run that makes no progress.
    int64_t lastProgress() const { return _lastProgress; }
    void PrintSummary();

private:
    int _stages;
    uint64_t _seed;
    std::ostream& _out;
    int _finishes = 0;
    int _won = 0;
    int64_t _lastProgress = 0;
    AutoPlayControl* _bot = nullptr;
};
