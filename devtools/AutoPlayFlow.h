#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>

#include "devtools/AutoPlayControl.h"

namespace engine {
class World;
}
namespace engine::io {
class CommandLine;
}

// The auto-play bot on the game's own road (game [--headless | --window] --autoplay
// [--autoplay-stages K]): the bot lives on a persistent object for the whole run, the start-up
// routes as it does for a player (--press for its buttons), and in the lobby the bot hides its
// popups, opens the head stage from view 10, presses Play on view 5, plays, answers and
// returns. Each end of a try prints {"finish": {stage, success, stars, score, turns, how}}; the
// run stops after K ends with {"summary": {stages, won}}, or earlier when the bot runs out of lives
// (it closes the heart popup; the summary then names the stage: "outOfLives"). While it lives the
// run is an auto-play
// run (DebugManager::IsAutoPlay), with next-stage on. In the window the bot plays with the
// window's mouse and Escape key (AutoPlayControl::UseMouse).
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

    // Puts the bot on a persistent object of the world; with a mouse it plays by clicks.
    void Install(engine::World& world, AutoPlayControl::Mouse mouse = {});
    // The K ends are in, or the bot ran out of lives, and its last click has gone through.
    bool done() const { return (_finishes >= _stages || _outOfLives) && !(_bot && _bot->clicking()); }
    // The stage the bot could not play for want of a life; empty while it has not run out.
    std::optional<int> outOfLives() const { return _outOfLives; }
    int finishes() const { return _finishes; }
    int stages() const { return _stages; }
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
    std::optional<int> _outOfLives;
    AutoPlayControl* _bot = nullptr;
};
