#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "devtools/StageRunner.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/SteppedRegistry.h"

class IngameMissionItemPopup;
namespace engine {
class World;
}

// `game --taps "r,c;..."` in the start-up: the taps play in the first stage the flow enters, as
// the stage runner plays them. At the end of each frame, once the in-game scene is up and its
// board takes a tap, the next tap goes in as a touch (a click in the window) at its cell's screen
// position; a continue offer after a failure is declined. That stage plays on the run's seed
// (IngameScene::scriptedPlaySeed), so the same taps meet the same board on every run.
//
// Trace: "flow.tap" {tap, row, column, accepted, turn, score, board} once the board has settled
// after each tap, "flow.taps" {played, state, stars} when the script is done: every tap played
// and the board settled, or the stage finished.
class StartupTapScript {
public:
    using Clicker = std::function<void(engine::Vector2 screenPoint)>;

    // The cells of a "r,c;r,c" list; nullopt, with the reason in error, for a malformed list or a
    // booster entry (the start-up's taps are cells only).
    static std::optional<std::vector<StageRunner::Cell>> Parse(const std::string& text, std::string& error);

    explicit StartupTapScript(std::vector<StageRunner::Cell> cells);
    ~StartupTapScript();
    StartupTapScript(const StartupTapScript&) = delete;
    StartupTapScript& operator=(const StartupTapScript&) = delete;

    // Hooks the script into the world's end of frame; `clicker` replaces the touch input.
    void Install(engine::World& world, Clicker clicker = {});

    // Every tap was played and the board settled, or the stage finished.
    bool done() const { return _done; }
    size_t played() const { return _next; }
    size_t count() const { return _cells.size(); }

    // One check (the hook calls it at the end of every frame).
    void Step();

private:
    // The record of the tap played last, once its board has settled.
    void ReportTap();

    std::vector<StageRunner::Cell> _cells;
    size_t _next = 0;
    // Frames left until the last tap has been dispatched (press and release).
    int _settleFrames = 0;
    bool _reportPending = false;
    int _turnBefore = 0;
    int _scoreBefore = 0;
    bool _done = false;
    // The continue offer declined last.
    engine::Ref<IngameMissionItemPopup> _declined;
    Clicker _clicker;
    engine::World* _world = nullptr;
    engine::FrameHookToken _hookToken;
    uint64_t _hookId = 0;
};
