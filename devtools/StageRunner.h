#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Object.h"

class IngameMissionItemPopup;
class IngameOnlyOneScene;
class IngameScene;
class RecordingStageResultReporter;
class StageResultReporter;
class StageManager;

namespace engine {
class World;
}
namespace engine::render {
class SdlWindow;
}
namespace engine::ui {
class Label;
}
namespace engine::io {
class CommandLine;
}

// The single-stage runner: plays one stage of a stage data file headless, without login, lobby
// or report, from a list of taps. It loads the stage (packaged file or a given one), seeds the
// world's random source, builds the in-game scene as the developer single-stage scene does,
// steps the fixed 0.02 s frame, and plays each tap as a touch at the cell's screen position
// once the board is idle; a continue offer after a failure is declined. Every tap gives one JSON object; the
// end gives the result. The same inputs give the same output, byte for byte.
//
//   game --test-stage N [--stage-file F] [--seed S] [--sub K] [--fail-count C]
//        --taps "r,c;r,c;..." [--trace FILE] [--frames N] [--screenshot FILE]
//        [--window [--window-scale S]] [--dump-pools] [--dump-ui] [--tutorial play|skip]
//
// --frames bounds every wait for the board (default kDefaultFrameBound): a board still busy
// after that many frames stops the run with a dump of what is busy and exit code 1. With
// --screenshot the scene is drawn at the end of the run, once the taps are played, the board
// has settled and (when --frames is given) at least that many frames have run; without a window
// it is drawn off-screen. With --window the run is shown in the desktop window at the target
// frame rate and the taps are clicks of the mouse at their cells; after the scripted taps the
// stage stays playable with the mouse until the window is closed (with --screenshot the run
// ends at the picture); the HUD over the board shows the score, the moves and the goals. Tap
// lines and the result carry "hud" (see Hud). --dump-pools prints the object pools once the
// stage has loaded, before the first tap: {"pools": {key: {"waiting": n, "inUse": n}}};
// --dump-ui prints, after the result, {"ui": the visible widgets, "panels": the active panels}. A stage's
// tutorial plays: a step waiting for a tap counts as idle (a tap it does not allow is refused), timed and
// settle steps are waited for; --tutorial skip presses its skip button once the first step shows.
class StageRunner {
public:
    static constexpr int kDefaultFrameBound = 3000;
    // The longest a request may keep the board waiting, in seconds of the wall clock.
    static constexpr int kRequestWaitSeconds = 20;

    // The answer the scripted player gives a continue offer: decline it, buy the moves with
    // rubies (too few: the ruby shop is closed and the offer declined), or watch the ad (the
    // runner's ad service has a video and watches it to its end).
    enum class ContinueAnswer : int { Decline = 0, Buy = 1, Ad = 2 };
    static const char* ContinueAnswerName(ContinueAnswer answer);

    struct Options {
        int stage = 0;
        // Empty: the packaged stage data file (or the map below).
        std::string stageFile;
        // A map name on a development server (--map NAME --source cdn|tool): the content
        // server's or the map tool's file of that name, as the test panel's Checkbox1 and
        // Checkbox2 load it.
        std::string map;
        // "cdn" or "tool" with a map.
        std::string source;
        uint64_t seed = 0;
        int sub = -1;
        int failCount = 0;
        // The lady-bug crown level the stage starts with (0: none; --crown 1 to 3).
        int crown = 0;
        int frameBound = kDefaultFrameBound;
        // Show the run in the desktop window (headless when no window can be opened).
        bool window = false;
        // Frames after the bonus scoring starts at which a held touch skips it (-1: never).
        int skipScoring = -1;
        float windowScale = 0.6f;
        // Press the tutorial's skip button once its first step shows (else the tutorial plays).
        bool skipTutorial = false;
        // How each continue offer is answered.
        ContinueAnswer continueAnswer = ContinueAnswer::Decline;
        // Log in to the configured server and start the stage with ToS_PLAY_GAME: the run leaves
        // the developer single-stage mode, and continues and the finish report go to the server.
        bool login = false;
        // Record the board into a replay file each time it turns idle and as pieces take off and
        // land on flying copies (--replay-save).
        bool replaySave = false;
        // Widgets pressed after the taps (--press); the finish-report test buttons
        // ("UITestInGame") stand beside the in-game view when any are given.
        std::vector<std::string> presses;
    };
    // One entry of --taps: a tap on a cell ("r,c"), or a booster ("B<t>", then ":<k>" a colour
    // of the brush's picker, "@r,c" a tap on the use panel, "+" a buy from the purchase popup).
    struct Cell {
        int row = 0;
        int column = 0;
        // 1 to 5 for a booster entry, 0 for a tap.
        int booster = 0;
        int color = 0;
        bool hasAim = false;
        bool buy = false;
    };

    // ---- Command line ----
    static bool Wants(const engine::io::CommandLine& commandLine);
    // Runs the command: 0 when every tap was played and the run ended idle or finished, 1 when
    // the board stayed busy or the stage could not be loaded, 2 for bad arguments.
    static int Run(const engine::io::CommandLine& commandLine, std::ostream& out, std::ostream& err);
    // "r,c;B1@4,4;..." into entries; empty on a malformed list (an empty text is no taps).
    static std::optional<std::vector<Cell>> ParseTaps(const std::string& text);

    // ---- In-process use (tests, benchmarks) ----
    explicit StageRunner(Options options);
    ~StageRunner();
    StageRunner(const StageRunner&) = delete;
    StageRunner& operator=(const StageRunner&) = delete;

    // Loads the stage and builds the scene; false with the reason in error().
    bool Start();
    const std::string& error() const { return _error; }

    // Steps frames until the board takes a tap (or the game has finished); false when the bound
    // ran out (busy() tells what is still going on).
    bool WaitIdle();
    // Whether the board takes a tap now.
    bool IsIdle() const;
    // Whether the current stage's board takes a tap now (a tutorial step waiting for a tap counts
    // unless its tutorial is to be skipped).
    static bool IsBoardIdle(bool skipTutorial);
    bool IsFinished() const;
    // Plays one tap and waits for the board; the tap's JSON record. Throws nothing; a tap that
    // cannot be placed (outside the grid) is refused like a tap on nothing.
    nlohmann::json Tap(int row, int column);
    // Plays one booster entry: presses its button, picks the colour, aims, activates and waits
    // for the board; the entry's JSON record (what opened, the aim and the outcome).
    nlohmann::json UseBooster(const Cell& entry);
    // Queues a touch at the cell's screen position without waiting; false (nothing queued) when
    // the board is not playing or the cell holds no piece.
    bool PressCell(int row, int column);
    // Presses each widget of Options::presses once it is visible and touchable and no request
    // is on its way; false (what it waited for in error()) when one never was within the bound.
    bool PlayPresses();
    // The end of the run: waits for the board and gives the result record.
    nlohmann::json Result();
    // What still keeps the board busy.
    nlohmann::json Busy() const;
    // The board's state as every tap record carries it (turn, score, state, counters, board,
    // goals, cells, nodes, boosters, marks, tutorial, tap log, HUD).
    nlohmann::json BoardState();
    // The stage popup the finished game shows ({"view", "mode", "stage"}), once its show has
    // run; null when it is not on top.
    nlohmann::json StagePopup();
    // The current phase's board after it settled: one array per display line, top first, each
    // the cell codes of rows 0 upward (kind + colour, 0 for an empty cell).
    static nlohmann::json Board();
    // The stage and current-phase counters.
    nlohmann::json Counters() const;
    // While a tutorial runs: {"step", "type"} of the step it shows (null otherwise).
    nlohmann::json Tutorial() const;
    // The goal display: "goals" per slot (key, label, done) and on boss stages "boss".
    void AddGoalDisplay(nlohmann::json& record) const;
    // The HUD as it shows: score label, ring fill, lit stars, moves (or "unlimited"), the
    // warning and the character's animation; null without a HUD.
    nlohmann::json Hud() const;
    // The booster bar: per button its label and lock.
    nlohmann::json Boosters() const;
    // The goal panel has a redraw pending, or the boss still eats, waits, attacks or changes
    // state.
    static bool IsGoalDisplayBusy(StageManager& manager);
    // The HUD still counts the score up or brings extra moves in.
    static bool IsHudCounting(StageManager& manager);
    // Every cell of the current phase whose piece has layers or a state: row, column, code and
    // whichever of ice, pretzel, life, level and asleep apply.
    nlohmann::json Cells() const;
    // Every live 2x2 node of the current phase: code, main cell and its state ("eggs" in cell
    // order, "lemons", the coconut's "life", the dish's "jellies" as the colours shown).
    nlohmann::json Nodes() const;
    // Draws the scene off-screen (the window's picture) into a PNG file; false when it cannot be
    // written.
    bool SaveScreenshot(const std::filesystem::path& file, float scale = 0.6f);
    // Frames stepped so far.
    int64_t frames() const;
    engine::World& world() { return *_world; }
    IngameScene* scene() const;
    // Whether the last wait ran out of its bound.
    bool timedOut() const { return _timedOut; }
    // Whether the run shows in a window, and whether that window was closed.
    bool windowed() const { return _window != nullptr; }
    bool windowClosed() const { return _windowClosed; }
    // Steps frames until at least `total` frames have run; false when the window was closed.
    bool RunUntilFrame(int64_t total);
    // Plays on in the window until it is closed (the player's own clicks); returns at once
    // without a window.
    void PlayInWindow();

private:
    // One frame: in the window (events, step, draw, paced) or headless; false when the window
    // was closed.
    bool Step();
    // The board's state after a tap or a booster, as every line prints it.
    void AddBoardState(nlohmann::json& record);
    // Closes the common popup on top (as its close button does); its text, or "" for none.
    std::string DismissPopup();
    // Holds the skip touch once the bonus scoring has run for --skip-scoring frames.
    void HoldSkipTouch();
    // Presses the tutorial's skip button once its first step shows (--tutorial skip).
    void SkipTutorial();
    // The group marks of the plain candies, rows like Board (0 where no plain candy stands).
    nlohmann::json Marks() const;
    // The specials made, the fusion and the specials set off during the last tap.
    void AddTapLog(nlohmann::json& record) const;
    void StepFrames(int count);
    // Answers a continue offer that is up as --continue says, once per offer; an offer that
    // comes back unanswered (too few rubies, a refused request, no video) is declined.
    void AnswerPopups();
    // Logs in and starts the stage on the server; false with the reason in _error.
    bool LogInAndStartStage(int sequence);
    // The stage data file through the test panel (its controls, then OnClickUserID), waiting
    // for a download; false with the reason in _error.
    bool LoadStageFile(IngameOnlyOneScene& panel);
    // The file or the map address the stage data comes from, for messages.
    std::string SourceName() const;
    // Requests go out (a login, a map download): the CA file and the poll each frame, once.
    void UseNetwork();
    // While a request is on its way, the world waits for it (the wall clock, at most
    // kRequestWaitSeconds), so that the game time of a run does not depend on the server's speed.
    void WaitForRequests();
    // Steps the world, each frame after its requests' replies (WaitForRequests), until done()
    // holds or the frame bound has run.
    void StepWithReplies(const std::function<bool()>& done);
    // The offer being answered: its record in "continues" and whether the answer was given.
    struct OfferAnswer {
        bool acting = false;
        bool declined = false;
        int64_t frame = 0;
        size_t entry = 0;
    };

    Options _options;
    std::unique_ptr<engine::World> _world;
    std::unique_ptr<RecordingStageResultReporter> _reporter;
    engine::Ref<IngameOnlyOneScene> _panel;
    bool _networkUsed = false;
    // The switch _isLocalMapFile before the run set it (a packaged run sets it).
    std::optional<bool> _localMapFileBefore;
    std::string _error;
    int _tapIndex = 0;
    bool _timedOut = false;
    bool _started = false;
    std::unique_ptr<engine::render::SdlWindow> _window;
    bool _windowClosed = false;
    int64_t _scoringFrame = -1;
    bool _skipHeld = false;
    std::unique_ptr<StageResultReporter> _network;
    OfferAnswer _offer;
    int _adsWatched = 0;
    engine::Ref<IngameMissionItemPopup> _offerView;
    nlohmann::json _continues = nlohmann::json::array();
};
