/*
 * Plays one stage from code: it reads the flags, builds a world with the single-stage scene, plays
 * taps, boosters and widget presses, and writes JSON records of the board and the outcome. Run
 * sets the order: Start first, then the taps, the presses, the optional picture, and Result after
 * them. Once the stage is loaded, waiting is done through Step, which moves the world one frame
 * and returns false when the window is closed. WaitIdle is the gate between inputs and answers the
 * continue offer on its way. When it runs out of frames it sets _timedOut, and Run then skips the
 * remaining input and reports Busy.
 */
#include "devtools/StageRunner.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <thread>

#include "app/HeadlessRun.h"
#include "app/Messenger.h"
#include "app/SceneManager.h"
#include "board/EndTurnActionManager.h"
#include "board/IngameScene.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "board/StageResultReport.h"
#include "board/SumBlockRuleManager.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/ObjPoolManager.h"
#include "core/PlayerData.h"
#include "core/StageArrData.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/TutorialData.h"
#include "devtools/AutoPlayRun.h"
#include "devtools/DebugManager.h"
#include "devtools/IngameOnlyOneScene.h"
#include "devtools/IngameReplayManager.h"
#include "devtools/LayoutCheck.h"
#include "devtools/TextCheck.h"
#include "devtools/UITestInGame.h"
#include "engine/audio/AudioSystem.h"
#include "engine/io/CommandLine.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderList.h"
#include "engine/render/SdlWindow.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/services/FakeAds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/PressScript.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiDump.h"
#include "ingame_ui/CatNode.h"
#include "ingame_ui/IngameFrontLimitNode.h"
#include "ingame_ui/IngameFrontNode.h"
#include "ingame_ui/IngameFrontScoreNode.h"
#include "ingame_ui/IngameLadybugExitPopup.h"
#include "ingame_ui/IngameMissionItemPopup.h"
#include "ingame_ui/IngameTutorialPopup.h"
#include "missions/BossMissionNode.h"
#include "missions/IngamePaintPopup.h"
#include "missions/IngameStageItemNode.h"
#include "missions/RemoveMissionNode.h"
#include "missions/UseStageItem.h"
#include "net/GuestLogin.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "net/ServerConnector.h"
#include "pieces/BigMonsterNode.h"
#include "pieces/CanBoxNode.h"
#include "pieces/Candy.h"
#include "pieces/CoconutCandyNode.h"
#include "pieces/ColorCandy.h"
#include "pieces/FiveColorNewCandy.h"
#include "pieces/OctopusCandy.h"
#include "popups/BuyItemPopup.h"
#include "popups/StartPopup.h"
#include "ui/LocalizedString.h"
#include "ui/PopupData.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

namespace {

// The single-stage runs' reporter: records what the controller sends and shows the result's
// stage popup as the game does.
class StagePopupReporter : public RecordingStageResultReporter {
public:
    void ShowResult(const StageResultShow& show) override {
        // Recorded before the popup is shown: Result reads the recorded shows to learn that the
        // server's reply has been played out.
        RecordingStageResultReporter::ShowResult(show);
        // A run through the server shows it through the reporter it forwards to.
        if (!forwardTo || scriptedReply) NetworkStageResultReporter::ShowStagePopup(show);
    }
};

// Frames the result's stage popup may take to show.
constexpr int kPopupShowFrames = 500;

using GameState = StageManager::GameState;

// Frames stepped after a touch before the board is looked at: the press lands in the next
// frame and the release in the one after.
constexpr int kTapFrames = 2;

// The switch has no default, so a compiler can warn when the enum gains a value. A value outside
// the enum ends in "Unknown" and does not break the record.
const char* ReservedName(ReservedFinishType type) {
    switch (type) {
        case ReservedFinishType::FinishNone:
            return "FinishNone";
        case ReservedFinishType::FinishSuccessed:
            return "FinishSuccessed";
        case ReservedFinishType::FailedUserCancel:
            return "FailedUserCancel";
        case ReservedFinishType::FailedTurnOver:
            return "FailedTurnOver";
        case ReservedFinishType::FailedTimeOver:
            return "FailedTimeOver";
        case ReservedFinishType::FailedOutOfControl:
            return "FailedOutOfControl";
        case ReservedFinishType::FailedBalanceOver:
            return "FailedBalanceOver";
        case ReservedFinishType::FailedJackOver:
            return "FailedJackOver";
        case ReservedFinishType::FailedFullCandy:
            return "FailedFullCandy";
        case ReservedFinishType::FailedLostRescue:
            return "FailedLostRescue";
        case ReservedFinishType::FailedLostCandy:
            return "FailedLostCandy";
    }
    return "Unknown";
}

// JSON object keys are text, so key 12 with count 3 becomes {"12": 3}. An empty map gives an empty
// object, not null.
nlohmann::json CountMap(const std::map<int, int>& map) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, count] : map)
        out[std::to_string(key)] = count;
    return out;
}

// Takes the type that the stage state and the phase state share, so Counters can print the stage's
// totals and the current phase's counts in the same form.
nlohmann::json CountersOf(const CandyRemoveCountState& counts) {
    return {{"removed", counts.GetRemovedCandyCount()},
            {"removedByKey", CountMap(counts.GetRemovedCandyCountMap())},
            {"uncounted", counts.GetRemovedCandyUnCount()},
            {"iceOnView", counts.GetViewIceCount()},
            {"badBlocksOnView", counts.GetViewBadBlockCount()},
            {"iceRemoved", counts.GetRemoveIceCount()},
            {"score", counts.GetScore()}};
}

// An absent flag gives the fallback, a whole number in int range gives itself, and anything else
// prints a message and gives none, which the caller turns into exit code 2. The value is read as
// 64 bits and checked before the cast, so 3000000000 is refused and not cut down to some other
// number.
std::optional<int> IntFlag(const engine::io::CommandLine& commandLine, const char* name, int fallback,
                           std::ostream& err) {
    if (!commandLine.Has(name)) return fallback;
    const std::optional<int64_t> value = commandLine.IntValue(name);
    if (!value || *value < INT32_MIN || *value > INT32_MAX) {
        err << "--" << name << " needs a whole number\n";
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

// The end-of-turn actions still waiting for something they started.
bool WaitingTurnActions() {
    // A missing manager counts as nothing to wait for; asking must not be what creates it.
    const EndTurnActionManager* actions = EndTurnActionManager::PeekInstance();
    return actions && actions->WaitingFinishTurnActionCandy();
}

// The cells of the window whose piece is playing an action (a growth, a rise), row and column.
nlohmann::json PlayingPieces(const PhaseState& phase) {
    // IsBoardIdle needs this list to be empty, and Busy prints it, so a piece that never ends its
    // action can be found by its cell.
    nlohmann::json cells = nlohmann::json::array();
    for (const engine::Ref<Candy>& ref : phase.GetEnableCandyList())
        if (const Candy* candy = ref.get(); candy && candy->IsPlayingAnimation())
            cells.push_back({candy->GetRow(), candy->GetColumn()});
    return cells;
}

// The pieces still on their way down (at most ten): where they stand and where they are drawn.
nlohmann::json FallingPieces(const StageManager& manager) {
    nlohmann::json pieces = nlohmann::json::array();
    for (const StageManager::CandyRef& ref : manager.GetLstDropCandy()) {
        const Candy* candy = ref.get();
        if (!candy || pieces.size() >= 10) continue;
        const engine::Vector3 local = candy->gameObject()->localPosition();
        // The code is the sum of type and colour, as in Board, so an entry here can be matched
        // with the board dump.
        pieces.push_back(
            {{"index", candy->GetIndex()},
             {"code", static_cast<int>(candy->GetCandyType()) + static_cast<int>(candy->GetColorType())},
             {"row", candy->GetRow()},
             {"column", candy->GetColumn()},
             {"viewColumn", candy->GetViewColumn()},
             {"x", local.x},
             {"y", local.y}});
    }
    return pieces;
}

// The current phase's cells as display lines, top first, each the values of rows 0 upward.
template <class Value>
nlohmann::json DisplayLines(Value value) {
    nlohmann::json lines = nlohmann::json::array();
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) return lines;
    for (int column = phase->GetCandyColumnCount() - 1; column >= 0; --column) {
        nlohmann::json line = nlohmann::json::array();
        for (int row = 0; row < phase->GetCandyRowCount(); ++row)
            line.push_back(value(phase->GetCandy(row, column)));
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

// ---- Command line ----

bool StageRunner::Wants(const engine::io::CommandLine& commandLine) {
    return commandLine.Has("test-stage");
}

// None means a malformed entry, and an empty list means that no taps were given, so callers must
// keep the two apart. One bad entry refuses the whole list; nothing is played from a half-read
// one.
std::optional<std::vector<StageRunner::Cell>> StageRunner::ParseTaps(const std::string& text) {
    std::vector<Cell> cells;
    if (text.empty()) return cells;
    std::stringstream list(text);
    std::string item;
    // Reads the aim of a booster entry. The bound of 10000 keeps the casts to int in range; it
    // does not check the cell against the board, whose size is not known yet.
    const auto cell = [](const std::string& part, int& row, int& column) {
        const size_t comma = part.find(',');
        if (comma == std::string::npos) return false;
        const std::optional<int64_t> r = engine::io::ParseInt64(part.substr(0, comma));
        const std::optional<int64_t> c = engine::io::ParseInt64(part.substr(comma + 1));
        if (!r || !c || *r < -10000 || *r > 10000 || *c < -10000 || *c > 10000) return false;
        row = static_cast<int>(*r);
        column = static_cast<int>(*c);
        return true;
    };
    while (std::getline(list, item, ';')) {
        // The optional parts are peeled off from the right: '+', then '@', then ':'. From
        // "B4:2@5,6+" the '+' sets buy, "5,6" becomes the aim, "2" the colour, and "4" is left as
        // the type. In another order the colour would be read as "2@5,6" and refused.
        if (!item.empty() && item[0] == 'B') {
            Cell entry;
            std::string rest = item.substr(1);
            if (!rest.empty() && rest.back() == '+') {
                entry.buy = true;
                rest.pop_back();
            }
            const size_t at = rest.find('@');
            if (at != std::string::npos) {
                if (!cell(rest.substr(at + 1), entry.row, entry.column)) return std::nullopt;
                entry.hasAim = true;
                rest = rest.substr(0, at);
            }
            const size_t colon = rest.find(':');
            if (colon != std::string::npos) {
                const std::optional<int64_t> color = engine::io::ParseInt64(rest.substr(colon + 1));
                if (!color || *color < 1 || *color > 6) return std::nullopt;
                entry.color = static_cast<int>(*color);
                rest = rest.substr(0, colon);
            }
            const std::optional<int64_t> type = engine::io::ParseInt64(rest);
            if (!type || *type < 1 || *type > 5) return std::nullopt;
            // Colour 0 stands for none given, and booster 4 is the one that takes a colour: "B4:2"
            // and "B2" pass, "B2:3" is refused.
            if (entry.color != 0 && *type != 4) return std::nullopt;
            entry.booster = static_cast<int>(*type);
            cells.push_back(entry);
            continue;
        }
        const size_t comma = item.find(',');
        if (comma == std::string::npos) return std::nullopt;
        const std::optional<int64_t> row = engine::io::ParseInt64(item.substr(0, comma));
        const std::optional<int64_t> column = engine::io::ParseInt64(item.substr(comma + 1));
        if (!row || !column || *row < -10000 || *row > 10000 || *column < -10000 || *column > 10000)
            return std::nullopt;
        // Only the cell is filled in. Booster keeps its default, and Run tells the two kinds of
        // entry apart by booster > 0.
        cells.push_back({static_cast<int>(*row), static_cast<int>(*column)});
    }
    // A trailing ';' ends the list; an empty item elsewhere ("1,2;;3,4") has no comma and is refused.
    return cells;
}

// Returns 2 for a refused command line or a trace file that cannot be opened. A single run returns
// 1 when the start, a press, a check, the picture or a wait fails, and 0 otherwise; with
// --autoplay the code is the bot's. The flags are checked before the trace file is opened or a
// world is built.
int StageRunner::Run(const engine::io::CommandLine& commandLine, std::ostream& out, std::ostream& err) {
    Options options;
    const std::optional<int> stage = IntFlag(commandLine, "test-stage", 0, err);
    const std::optional<int> sub = IntFlag(commandLine, "sub", -1, err);
    const std::optional<int> failCount = IntFlag(commandLine, "fail-count", 0, err);
    const std::optional<int> frames = IntFlag(commandLine, "frames", kDefaultFrameBound, err);
    // Read as 64 bits and not through IntFlag, so seeds above the int range work. An absent flag
    // gives 0; an unreadable one gives none and is refused further down.
    const std::optional<int64_t> seed = commandLine.Has("seed") ? commandLine.IntValue("seed") : int64_t{0};
    const std::optional<int> crown = IntFlag(commandLine, "crown", 0, err);
    // IntFlag has already printed the reason. The five flags are read before this test, so several
    // bad ones are all named in one go.
    if (!stage || !sub || !failCount || !frames || !crown) return 2;
    // Tested only when the flag is present, because the fallback 0, meaning no crown, would fail
    // the range. An explicit "--crown 0" is refused.
    if (commandLine.Has("crown") && (*crown < 1 || *crown > 3)) {
        err << "--crown needs the lady-bug crown level 1, 2 or 3 (given " << *crown << ")\n";
        return 2;
    }
    if (*stage <= 0 || *frames <= 0 || !seed || *seed < 0) {
        err << "--test-stage and --frames need whole numbers above 0, --seed a whole number from 0\n";
        return 2;
    }
    const std::optional<std::vector<Cell>> taps = ParseTaps(commandLine.Value("taps").value_or(""));
    if (!taps) {
        err << "--taps needs entries as \"row,column;B<booster 1-5>[:<colour 1-6>][@row,column][+];...\"\n";
        return 2;
    }
    options.stage = *stage;
    options.sub = *sub;
    options.failCount = *failCount;
    options.crown = *crown;
    // With both flags given, --headless wins.
    options.window = commandLine.Has("window") && !commandLine.Has("headless");
    if (commandLine.Has("window-scale")) {
        const std::optional<float> scale =
            engine::render::ParseWindowScale(commandLine.Value("window-scale").value_or(""));
        if (!scale) {
            err << "--window-scale needs a number above 0 and at most 4\n";
            return 2;
        }
        options.windowScale = *scale;
    }
    const std::string shot = commandLine.Value("screenshot").value_or("");
    if (commandLine.Has("screenshot") && shot.empty()) {
        err << "--screenshot needs a file name\n";
        return 2;
    }
    // The number has two uses: it bounds the waiting loops, and together with --screenshot it is
    // also the frame the world must reach before the picture is taken.
    options.frameBound = *frames;
    options.seed = static_cast<uint64_t>(*seed);
    options.stageFile = commandLine.Value("stage-file").value_or("");
    // Either flag leads into the check, so a --map without --source, or the reverse, is refused
    // and not silently ignored.
    if (commandLine.Has("map") || commandLine.Has("source")) {
        const std::string source = commandLine.Value("source").value_or("");
        options.map = commandLine.Value("map").value_or("");
        if (options.map.empty() || (source != "cdn" && source != "tool")) {
            err << "--map NAME goes with --source cdn|tool (the content server's or the map tool's file)\n";
            return 2;
        }
        if (commandLine.Has("stage-file")) {
            err << "--map and --stage-file are two sources of the stage data file; give one\n";
            return 2;
        }
        options.source = source;
    }
    // The answer "decline" is accepted but sets nothing, so it leaves the option as it was.
    if (commandLine.Has("continue")) {
        const std::string answer = commandLine.Value("continue").value_or("");
        if (answer == "buy")
            options.continueAnswer = ContinueAnswer::Buy;
        else if (answer == "ad")
            options.continueAnswer = ContinueAnswer::Ad;
        else if (answer != "decline") {
            err << "--continue needs decline, buy or ad\n";
            return 2;
        }
    }
    options.login = commandLine.Has("login");
    options.replaySave = commandLine.Has("replay-save");
    if (commandLine.Has("press")) {
        std::string error;
        std::optional<std::vector<std::string>> presses =
            engine::ui::PressScript::Parse(commandLine.Value("press").value_or(""), error);
        if (!presses) {
            err << "--press: " << error << "\n";
            return 2;
        }
        options.presses = std::move(*presses);
    }
    if (commandLine.Has("skip-scoring")) {
        const std::optional<int> skip = IntFlag(commandLine, "skip-scoring", 0, err);
        // A value that is no number has had its message from IntFlag; only a number below 1 still
        // needs one here.
        if (!skip || *skip < 1) {
            if (skip) err << "--skip-scoring needs a frame count from 1\n";
            return 2;
        }
        options.skipScoring = *skip;
    }
    if (commandLine.Has("tutorial")) {
        const std::string mode = commandLine.Value("tutorial").value_or("");
        if (mode != "play" && mode != "skip") {
            err << "--tutorial needs play or skip\n";
            return 2;
        }
        options.skipTutorial = mode == "skip";
    }

    std::optional<AutoPlayRun::Plan> autoPlay;
    if (commandLine.Has("autoplay")) {
        if (commandLine.Has("taps")) {
            err << "--taps goes without --autoplay: the bot chooses the taps\n";
            return 2;
        }
        autoPlay = AutoPlayRun::Parse(commandLine, err);
        if (!autoPlay) return 2;
    } else if (commandLine.Has("autoplay-stages") || commandLine.Has("autoplay-tries")) {
        err << "--autoplay-stages and --autoplay-tries go with --autoplay\n";
        return 2;
    }

    // An empty --trace value counts as no trace. The file is opened after the last flag check, so
    // a refused command line does not create one, and from here on both kinds of run reach the
    // Close at the end.
    const std::string tracePath = commandLine.Value("trace").value_or("");
    if (!tracePath.empty() && !engine::Trace::Open(tracePath)) {
        err << "cannot open the trace file " << tracePath << "\n";
        return 2;
    }
    int code = 0;
    if (autoPlay) {
        code = AutoPlayRun::Play(options, *autoPlay, out, err);
    } else {
        StageRunner runner(options);
        if (!runner.Start()) {
            err << runner.error() << "\n";
            code = 1;
        } else {
            if (commandLine.Has("dump-pools")) out << ObjPoolManager::DumpPools().dump() << "\n";
            // Ends with the list, the finish of the stage, a closed window or a timeout. The
            // record of the entry that timed out is printed before the break, as it holds the busy
            // details.
            for (const Cell& cell : *taps) {
                if (runner.IsFinished() || runner.windowClosed()) break;
                out << (cell.booster > 0 ? runner.UseBooster(cell) : runner.Tap(cell.row, cell.column)).dump()
                    << "\n";
                if (runner.timedOut()) break;
            }
            // A failed press sets the exit code but does not end the run, so the result below
            // still shows how far the stage came.
            if (!runner.timedOut() && !options.presses.empty() && !runner.PlayPresses()) {
                err << runner.error() << "\n";
                code = 1;
            }
            // The picture comes once the taps are played and the board has settled, and not
            // before the frames asked for.
            if (!runner.timedOut() && !shot.empty() && runner.WaitIdle() && commandLine.Has("frames"))
                runner.RunUntilFrame(options.frameBound);
            // Without a picture to take, a run with a window is handed to the user here. Headless,
            // the call returns at once.
            if (!runner.timedOut() && shot.empty()) runner.PlayInWindow();
            // Result waits for the board again, so after a timeout it is left out: it would only
            // spend another frameBound frames on the same stuck board.
            if (!runner.timedOut()) out << nlohmann::json{{"result", runner.Result()}}.dump() << "\n";
            if (commandLine.Has("dump-ui"))
                out << nlohmann::json{{"ui", engine::ui::UiDumpJson(runner.world())},
                                      {"panels", engine::ui::UiPanelsJson(runner.world())}}
                           .dump()
                    << "\n";
            // A failed check changes the exit code and nothing else; the output after it still
            // follows.
            if (commandLine.Has("layout-check") && !LayoutCheck::Report(out, runner.world())) code = 1;
            if (commandLine.Has("text-check") && !TextCheck::Report(out, runner.world())) code = 1;
            if (!shot.empty()) {
                if (!runner.SaveScreenshot(shot, options.windowScale)) {
                    err << "cannot write the picture " << shot << "\n";
                    code = 1;
                }
            }
            // Tested at the end because the waits inside WaitIdle and Result can run out too, not
            // only those of the taps.
            if (runner.timedOut()) {
                err << "the board stayed busy for " << options.frameBound
                    << " frames: " << runner.Busy().dump() << "\n";
                code = 1;
            }
        }
    }
    // The runner's scope has ended by now, so events from its teardown still go into the trace.
    engine::Trace::Close();
    return code;
}

// ---- In-process use ----

namespace {

// No request is on the wire or waiting in the connector's queue for the one before it.
bool NoRequestInFlight() {
    if (engine::net::HttpClient::Global().PendingCount() > 0) return false;
    const ServerConnector* connector = ServerConnector::PeekInstance();
    return !connector || (connector->queueCount() == 0 && connector->currentRequest() == nullptr);
}

}  // namespace

// Installs the script in the world and then only steps; the script presses an entry once its
// widget is visible and touchable and the ready check agrees. The two loops have a bound of
// frameBound each, so the call can take twice that many frames. On false, _error names the entry
// that was waited for.
bool StageRunner::PlayPresses() {
    engine::ui::PressScript script(_options.presses);
    script.Install(*_world);
    // Holds the next press back while a request or a scene change is under way, so that it does
    // not hit a screen that is about to be replaced.
    script.SetReadyCheck([] {
        const SceneManager* scenes = SceneManager::PeekInstance();
        return NoRequestInFlight() && (!scenes || scenes->IsIdle());
    });
    for (int frame = 0; frame < _options.frameBound && !script.done(); ++frame) {
        WaitForRequests();
        if (!Step()) break;
    }
    // The last press's request is answered, and its reply applied, before the run goes on.
    for (int frame = 0; frame < _options.frameBound && !NoRequestInFlight(); ++frame) {
        WaitForRequests();
        if (!Step()) break;
    }
    // Success means that the whole list was pressed. A request still open after the second loop
    // does not count against it.
    if (script.done()) return true;
    _error = "--press: '" + script.waitingFor() + "' was never visible and touchable (" +
             std::to_string(script.pressed()) + " of " + std::to_string(script.entries().size()) +
             " pressed)";
    return false;
}

StageRunner::StageRunner(Options options) : _options(std::move(options)) {}

// The order matters. The stage manager holds a raw pointer to _reporter, so it lets go before the
// world quits and long before the member is destroyed. The world goes before the window it was
// drawn in. The static flags come after that and are put back even if Start failed, since they
// would otherwise carry over into the next run of the process. Without a world there is nothing to
// quit.
StageRunner::~StageRunner() {
    if (_world) {
        if (StageManager* manager = StageManager::PeekInstance()) manager->SetResultReporter(nullptr);
        _world->Quit();
    }
    _world.reset();
    _window.reset();
    ResourceLoaderManager::UnplugHooks();
    DebugManager::_OnlyOneSceneIngame = false;
    // Has a value only when LoadStageFile changed the flag for the packaged file; a run with a
    // file or map of its own leaves the flag alone.
    if (_localMapFileBefore) DebugManager::_isLocalMapFile = *_localMapFileBefore;
    // The client state the run's scene made (and, logged in, the login filled) goes with it, so
    // that nothing of this run's player is there for whatever runs next in the process.
    LocalData::Reset();
    if (_options.login) {
        // LogInAndStartStage puts its own ad service in under the same two conditions, so no other
        // run takes one away.
        if (_options.continueAnswer == ContinueAnswer::Ad) engine::services::Ads::SetCurrent(nullptr);
        Messenger::Cleanup();
    }
}

// Works once: a second call does not build again but repeats the first outcome through _error. The
// steps depend on each other: the panel needs the scene, the stage's place needs the loaded file,
// a login needs that place, and StartStage needs the panel's controls filled in. After a failure
// _error gives the reason, and WaitIdle refuses to step.
bool StageRunner::Start() {
    if (_started) return _error.empty();
    _started = true;
    engine::io::Settings& settings = engine::io::Settings::Global();
    if (!settings.Loaded()) settings.LoadPackaged();

    // The window opens before the scene is built, so the UI lays out for its screen.
    if (_options.window) {
        _window = std::make_unique<engine::render::SdlWindow>();
        engine::render::SdlWindow::Options windowOptions;
        windowOptions.scale = _options.windowScale;
        windowOptions.title = "Candy Puzzle - stage " + std::to_string(_options.stage);
        windowOptions.artFolder = engine::io::Folders::PackagedPath() / "art";
        if (!_window->Open(windowOptions)) {
            engine::Log::Warning("cannot open the game window: ", _window->error(),
                                 "; running headless instead");
            _window.reset();
        }
    }

    // A fixed step and a given seed let frames, not the clock, drive the game, so the same flags
    // and taps can be played again. The bounds in this class count these frames.
    engine::WorldOptions worldOptions;
    worldOptions.fixedStep = true;
    worldOptions.seed = _options.seed;
    _world = std::make_unique<engine::World>(worldOptions);
    // Input state is shared by the process; a touch left over from an earlier run must not reach
    // the new world.
    engine::ui::Input::Reset();
    // No start-up runs here: the asset tables come from the packaged sample setting.
    ResourceLoaderManager::LoadPackagedSetting();

    // The single-stage scene with its test panel: the run is the panel's headless face. The
    // panel does not show; its controls take the flags, and its own loading and start routines
    // load the stage data file and build the board.
    DebugManager::_OnlyOneSceneIngame = true;
    IngameScene::RegisterScenes(*_world);
    // The builder runs when the scene is loaded, not here, and hands the panel back through this
    // pointer to the member. If no panel was built _panel stays empty, which is tested after the
    // first step.
    engine::Ref<IngameOnlyOneScene>* panelRef = &_panel;
    const bool testButtons = !_options.presses.empty();
    _world->RegisterScene(IngameScene::kTestSceneName, [panelRef, testButtons](engine::Scene&) {
        IngameScene* view = IngameScene::BuildScene();
        IngameOnlyOneScene* built = IngameOnlyOneScene::Build(view->gameObject()->parent());
        built->gameObject()->SetActive(false);
        *panelRef = built;
        // The finish-report test buttons stand beside the in-game view when widgets are pressed.
        if (testButtons) UITestInGame::Build(view->gameObject()->parent());
    });
    _world->LoadScene(IngameScene::kTestSceneName);
    _world->Step();
    UIManager::GetInstance();
    IngameOnlyOneScene* panel = _panel.get();
    if (!panel) {
        _error = "the in-game scene could not be built";
        return false;
    }
    if (!LoadStageFile(*panel)) return false;
    // The stage's place in the list (its order number less one); a number the file does not
    // hold is refused, never played as whichever entry sits at its arithmetic place.
    StageDataManager* stages = StageDataManager::GetInstance();
    const StageData* entry = stages->GetStageDataByStageNum(_options.stage);
    // -1 stands for not found, and the search stops at the first match. An entry at index 40 gives
    // sequence 40, and the panel's stage label below gets "41", as it counts from 1.
    int sequence = -1;
    for (int i = 0; entry && entry->stageNum == _options.stage && i < stages->GetStageCount() && sequence < 0;
         ++i)
        if (stages->GetStageData(i) == entry) sequence = i;
    if (sequence < 0) {
        _error = "stage " + std::to_string(_options.stage) + " is not in " + SourceName();
        return false;
    }

    // The stage, with a recording reporter that shows the result's stage popup: nothing is sent,
    // unless the run logs in, when the reports also go to the server.
    _reporter = std::make_unique<StagePopupReporter>();
    // The network reporter is attached only after the server has accepted the start of the stage.
    // A refusal ends Start here, before the stage is built.
    if (_options.login) {
        if (!LogInAndStartStage(sequence)) return false;
        _network = std::make_unique<NetworkStageResultReporter>();
        _reporter->forwardTo = _network.get();
    }
    // The run is in the in-game scene from here (a login ends in the start-up's scene).
    SceneManager::GetInstance()->SetCurrentScene(SceneManager::SceneName::InGame);
    StageManager* manager = StageManager::GetInstance();
    manager->SetResultReporter(_reporter.get());
    // The flags go into the panel's controls; its start routine takes them (time-limited stages
    // too, which "BtnStart" refuses).
    panel->stageLabel()->SetText(std::to_string(sequence + 1));
    // Without --sub this is -1, which forces no sub-stage; the fail count then chooses one.
    panel->subStageLabel()->SetText(std::to_string(_options.sub));
    panel->failCountLabel()->SetText(std::to_string(_options.failCount));
    if (_options.crown >= 1 && _options.crown <= 3)
        if (engine::ui::Toggle* crown = panel->toggle("CheckboxCrown" + std::to_string(_options.crown)))
            crown->Set(true);
    const bool built = panel->StartStage(true);
    // Tested before the result of StartStage, so a stage without a playable record gets its own
    // message and not the general one about the scene.
    if (manager->GetPhaseCount() == 0) {
        _error = "stage " + std::to_string(_options.stage) + " has no playable record (sub-stage " +
                 std::to_string(_options.sub) + ")";
        return false;
    }
    IngameScene* view = scene();
    if (!view || !built) {
        _error = "the in-game scene could not be built";
        return false;
    }
    // Logged in, the stage plays as the game plays it (same seed): no free boosters or continues.
    if (_options.login) DebugManager::_OnlyOneSceneIngame = false;
    // Recording, as the test panel's "CheckboxReplay" does.
    if (_options.replaySave) IngameReplayManager::GetInstance()->SetSaveingReplayState(true);
    return true;
}

// Both a map download and a login come through here, so the flag keeps the poll hook from being
// added twice. The hook delivers replies at the start of a frame, before the updates. Until this
// has run, WaitForRequests returns at once.
void StageRunner::UseNetwork() {
    if (_networkUsed) return;
    _networkUsed = true;
    engine::net::HttpClient& http = engine::net::HttpClient::Global();
    http.SetCaFile(engine::io::Settings::Global().GetString("caFile"));
    _world->AddFrameHook(engine::FramePhase::PreUpdate, [&http] { http.Poll(); });
}

// Words for the error messages: the map with its address once the panel exists, else the path of
// the given or the packaged file.
std::string StageRunner::SourceName() const {
    if (!_options.map.empty()) {
        const IngameOnlyOneScene* panel = _panel.get();
        return "map " + _options.map + (panel ? " (" + panel->StageFileAddress() + ")" : std::string());
    }
    return _options.stageFile.empty() ? StageDataManager::PackagedStageFilePath().string()
                                      : _options.stageFile;
}

// Sets the panel's controls for one of three sources (a map by name, a given file, the packaged
// file), runs the panel's own load routine and steps until it offers its start button, the sign
// that the file was read. On false _error holds the reason and Start ends.
bool StageRunner::LoadStageFile(IngameOnlyOneScene& panel) {
    if (!_options.map.empty()) {
        UseNetwork();
        panel.userIdLabel()->SetText(_options.map);
        // "tool" ticks "Checkbox2", and anything else ticks "Checkbox1". Run lets only "cdn" and
        // "tool" through.
        if (engine::ui::Toggle* source = panel.toggle(_options.source == "tool" ? "Checkbox2" : "Checkbox1"))
            source->Set(true);
    } else {
        const std::filesystem::path file = _options.stageFile.empty()
                                               ? StageDataManager::PackagedStageFilePath()
                                               : std::filesystem::path(_options.stageFile);
        // Opening the file is only a test that it can be read. It keeps a wrong path apart from a
        // file that opens but does not load, which has its own message at the end.
        if (!std::ifstream(file, std::ios::binary)) {
            _error = "cannot read the stage data file " + file.string();
            return false;
        }
        if (_options.stageFile.empty()) {
            // The flag is static, so its old value is kept for the destructor to put back.
            _localMapFileBefore = DebugManager::_isLocalMapFile;
            DebugManager::_isLocalMapFile = true;
        } else {
            panel.SetStageFile(file);
        }
    }
    // Asked before the load begins, so a map name that yields no address is refused without a
    // request.
    const std::string address = panel.StageFileAddress();
    if (address.empty()) {
        _error = "the map name '" + _options.map + "' is not a plain name (letters, digits, '_', '-', '.')";
        return false;
    }
    // No content server is asked for bundles: the packaged assets stand in for them.
    ResourceLoaderManager::GetInstance()->UsePackagedAssetsOnly();
    panel.OnClickUserID();
    // A download is waited for until it arrives or fails (the loader's 15 s of frame time).
    engine::net::HttpClient& http = engine::net::HttpClient::Global();
    // Counts frames in a row with no request pending. A pending one sets it back to 0, so a slow
    // download is not taken for a failure. A local file has nothing pending and gets three frames:
    // the count goes 1, 2, 3, with a step after each, and then the loop ends and the start button
    // decides.
    int idleFrames = 0;
    for (int frame = 0; frame < _options.frameBound && !panel.IsShowBtnStart() && idleFrames < 3; ++frame) {
        WaitForRequests();
        idleFrames = http.PendingCount() > 0 ? 0 : idleFrames + 1;
        if (!Step()) break;
    }
    if (panel.IsShowBtnStart()) return true;
    _error = _options.map.empty()
                 ? "the stage data file " + SourceName() + " cannot be read (damaged, or another key)"
                 : "the stage data file of " + SourceName() + " did not arrive or is no stage data";
    return false;
}

// Two exchanges with the server, one after the other: the guest login, then the request to play
// the stage. Both are waited for with a bound of frames, and either can end the run with its
// reason in _error. The stage itself is built later, in Start.
bool StageRunner::LogInAndStartStage(int sequence) {
    UseNetwork();
    LocalData::Init();
    NetworkConnector::LoadServerSettings();
    {
        // The block ends the login object before the stage is asked for. WatchLogin was given this
        // local object, so UnwatchLogin has to come before the block closes, on the failing path
        // too.
        GuestLogin steps;
        HeadlessRun::WatchLogin(steps);
        steps.Start();
        StepWithReplies([&steps] { return steps.complete() || steps.failure().has_value(); });
        HeadlessRun::UnwatchLogin();
        if (!steps.complete()) {
            _error =
                "login failed: " + steps.failure().value_or("the login did not finish within " +
                                                            std::to_string(_options.frameBound) + " frames");
            return false;
        }
    }
    // The stage starts on the server, as the stage popup starts it.
    const StageData* data = StageDataManager::GetInstance()->GetStageData(sequence);
    // The reply can still arrive after the wait below has given up, so the callback shares the
    // place it writes to and does not refer to a local that is gone. Empty means no reply yet;
    // otherwise it holds the reply's name.
    auto reply = std::make_shared<std::optional<std::string>>();
    NetworkConnector::GetInstance()->PlayGame(
        StartPopup::PlayMode(data ? data->stageNum : _options.stage, false), data, nullptr,
        [reply](const std::string& name, const std::string&) { *reply = name; });
    StepWithReplies([reply] { return reply->has_value(); });
    // Any other reply name is a refusal and goes into the message; "no reply" means that the
    // frames ran out.
    if (!reply->has_value() || **reply != ToC_PLAY_GAME::kName) {
        _error = "the server did not start stage " + std::to_string(_options.stage) + ": " +
                 reply->value_or("no reply");
        return false;
    }
    if (_options.continueAnswer == ContinueAnswer::Ad) {
        // The player of the run has a video at hand and watches it to its end.
        auto ads = std::make_unique<engine::services::FakeAds>();
        // AnswerPopups reads this set: when the slot has left it and a new "Show" is logged, a
        // video is running and has to be finished.
        ads->loaded.insert(engine::services::AdSlot::Rewarded);
        ads->network = "runner";
        engine::services::Ads::SetCurrent(std::move(ads));
    }
    return true;
}

// Steps the world directly and not through Step, so the window, the skip touch and the tutorial
// take no part during the login. The condition is tested before each frame, so one that already
// holds costs no frame. Running out is not reported: the caller has to test its condition again.
void StageRunner::StepWithReplies(const std::function<bool()>& done) {
    for (int frame = 0; frame < _options.frameBound && !done(); ++frame) {
        WaitForRequests();
        _world->Step();
    }
}

// Waits in real time, not in frames. Headless frames pass far faster than a server answers, so
// without this a frame bound could run out before the reply is there. It polls about once a
// millisecond and gives up after kRequestWaitSeconds; the frame then goes on with the request
// still pending.
void StageRunner::WaitForRequests() {
    if (!_networkUsed) return;
    engine::net::HttpClient& http = engine::net::HttpClient::Global();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kRequestWaitSeconds);
    while (http.PendingCount() > 0 && std::chrono::steady_clock::now() < until) {
        http.Poll();
        if (http.PendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

IngameScene* StageRunner::scene() const {
    return _world ? _world->FindObjectOfType<IngameScene>() : nullptr;
}

int64_t StageRunner::frames() const {
    return _world ? _world->frameCount() : 0;
}

// Presses once, in the frame of the scoring show that --skip-scoring names, counted from 1. With
// 3, and scoring first seen at frame 200, frames 200 and 201 count as 1 and 2, and the press comes
// at 202. A negative option switches this off, and _skipHeld keeps it from pressing again.
void StageRunner::HoldSkipTouch() {
    if (_options.skipScoring < 0 || _skipHeld) return;
    const StageManager* manager = StageManager::PeekInstance();
    // Compares states by their order in the enum: the scoring states must stay together between
    // ScoringConvert and ScoringAllClear, with GameEnding after them.
    if (!manager || manager->GetGameState() < GameState::ScoringConvert ||
        manager->GetGameState() > GameState::ScoringAllClear) {
        // Scoring was shorter than the count asked for. The press is given up, so that it cannot
        // land on a later screen.
        if (_scoringFrame >= 0 && manager && manager->GetGameState() >= GameState::GameEnding)
            _skipHeld = true;
        return;
    }
    if (_scoringFrame < 0) _scoringFrame = frames();
    if (frames() - _scoringFrame + 1 < _options.skipScoring) return;
    // A touch held away from the board, as a player holds the screen to skip the show.
    engine::ui::Input::Press({2.0f, 2.0f});
    _skipHeld = true;
}

// Clicks the tutorial's own skip button, as a player would. Step calls it each frame, so a popup
// that has no step yet, or a step that may not be skipped, is simply tried again in the next
// frame.
void StageRunner::SkipTutorial() {
    if (!_options.skipTutorial) return;
    IngameTutorialPopup* tutorial = IngameTutorialPopup::GetShowing();
    if (!tutorial || tutorial->tutorialIndex() < 0 || !tutorial->IsPossibilitySkip()) return;
    if (engine::GameObject* skip = tutorial->gameObject()->Find("Pos/TextPopup/btnSkip"))
        if (auto* button = skip->GetComponent<engine::ui::Button>()) button->Click();
}

// Null when no tutorial step is showing; AddBoardState then leaves the key out of the record.
nlohmann::json StageRunner::Tutorial() const {
    const IngameTutorialPopup* tutorial = IngameTutorialPopup::GetShowing();
    const TutoSequence* step = tutorial ? tutorial->CurrentSequence() : nullptr;
    if (!step) return nullptr;
    return {{"step", tutorial->tutorialIndex()}, {"type", static_cast<int>(step->GetTutoType())}};
}

// The skip touch, the tutorial click and the wait for replies come before the frame, so that this
// same frame takes them in. Headless it returns true in every case, so a loop on Step needs a
// bound of its own; false means that the window is gone.
bool StageRunner::Step() {
    HoldSkipTouch();
    SkipTutorial();
    WaitForRequests();
    if (!_window) {
        _world->Step();
        return true;
    }
    // Once set, _windowClosed stays set, so later calls return false without touching the window
    // again.
    if (_windowClosed || !_window->StepFrame(*_world)) {
        _windowClosed = true;
        return false;
    }
    _window->EndFrame(*_world);
    return true;
}

void StageRunner::StepFrames(int count) {
    for (int i = 0; i < count; ++i)
        if (!Step()) return;
}

// The total is counted from the start of the world, not from now: at frame 300, a total of 250
// steps nothing and returns true.
bool StageRunner::RunUntilFrame(int64_t total) {
    while (_world && frames() < total)
        if (!Step()) return false;
    return true;
}

// Has no frame bound: it runs until the user closes the window. The user plays the board, but the
// continue offer is still answered as the options say.
void StageRunner::PlayInWindow() {
    if (!_window || !_world) return;
    engine::Log::Info("stage ", _options.stage, " is playable in the window; close it to end the run");
    while (Step())
        AnswerPopups();
}

bool StageRunner::IsFinished() const {
    const StageManager* manager = StageManager::PeekInstance();
    return manager && manager->GetGameState() == GameState::Finished;
}

bool StageRunner::IsIdle() const {
    return IsBoardIdle(_options.skipTutorial);
}

// True when the board would take a tap and nothing started earlier is still running. It works from
// the singletons alone, so it can be asked without a runner. Each condition covers one kind of
// work in progress; without it a tap or a record could fall into the middle of that work. A
// condition added here belongs in Busy as well, or a timeout could not name it.
bool StageRunner::IsBoardIdle(bool skipTutorial) {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return false;
    // A tutorial step that waits for a tap takes one like a board in play.
    if (manager->GetGameState() == GameState::TutorialStarted) {
        // With skipTutorial set, a waiting step does not count as idle: SkipTutorial is to close
        // it first, and a tap meant for the board would otherwise go to the tutorial.
        const IngameTutorialPopup* tutorial = IngameTutorialPopup::GetShowing();
        if (!tutorial || !tutorial->IsWaitingForTap() || skipTutorial) return false;
    } else if (manager->GetGameState() != GameState::Started) {
        return false;
    }
    const PhaseState* phase = manager->GetCurPhaseState();
    const SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance();
    if (rules && (rules->IsFusion() || rules->IsPlayingButterfly() || rules->IsMarkUpdatePending()))
        return false;
    // The && chain stops at the first thing still running, so the walk over all pieces, placed
    // last, happens only when the other tests have passed.
    return phase && phase->IsEnableColumnMade() && manager->IsPossibleUsingStageItemTiming() &&
           !manager->IsDropingCandys() && !manager->IsActivateChain() && manager->DelayRemoveCount() == 0 &&
           !manager->IsFakeCandy() && !manager->MoveingMidNode() && !manager->IsPlayingContainerAnimtion() &&
           !manager->IsReservedFinishGame() && !manager->IsLastUpdated() &&
           // A board marked as moved (the end of a scroll) waits for nothing when nothing can fall.
           !(manager->IsLastMoved() && manager->HasOpenFall()) && !IsGoalDisplayBusy(*manager) &&
           !IsHudCounting(*manager) && manager->GetCollectAnimationCount() <= 0 && !WaitingTurnActions() &&
           PlayingPieces(*phase).empty();
}

// The records read the texts shown on the HUD, so a score or move count still running up would be
// written half counted. A HUD part that is missing counts as at rest.
bool StageRunner::IsHudCounting(StageManager& manager) {
    const IngameFrontNode* hud = manager.GetIngameFrontNode();
    const IngameFrontScoreNode* score = hud ? hud->scoreNode() : nullptr;
    const IngameFrontLimitNode* limit = hud ? hud->limitNode() : nullptr;
    return (score && score->isScoreUpdate()) || (limit && limit->IsAddingMoves());
}

// Covers the goal counters first, then the boss display with its basket, bar and attacks. A stage
// without a boss node is judged by its goals alone, and without a HUD nothing is busy.
bool StageRunner::IsGoalDisplayBusy(StageManager& manager) {
    const IngameFrontNode* hud = manager.GetIngameFrontNode();
    if (!hud) return false;
    if (const auto* remove = dynamic_cast<const RemoveMissionNode*>(hud->currMissionNode()))
        if (remove->IsRefreshPending()) return true;
    const BossMissionNode* boss = manager.GetBossMissionNode();
    if (!boss) return false;
    if (boss->IsBossWaittingCandy() || boss->BasketState() || boss->IsChangePending() || boss->IsBarMoving())
        return true;
    return manager.GetIsPlayingBossStateDieOrAttack() || manager.IsPlayingBossModeMoveAttactCandy();
}

// Decline leaves the switch and shares the last return with a value outside the enum.
const char* StageRunner::ContinueAnswerName(ContinueAnswer answer) {
    switch (answer) {
        case ContinueAnswer::Buy:
            return "buy";
        case ContinueAnswer::Ad:
            return "ad";
        case ContinueAnswer::Decline:
            break;
    }
    return "decline";
}

// Moves the continue offer on by at most one action a call, so it has to be called again and
// again, as WaitIdle and PlayInWindow do between frames. While _offer.acting is false it looks for
// an offer and gives the chosen answer; after that it deals with whatever the answer brought up,
// until the offer has left the view stack. Only the offer made for a lack of moves is answered.
void StageRunner::AnswerPopups() {
    UIManager* views = UIManager::PeekInstance();
    if (!views) return;
    // Not looked up while acting: the shop or a warning may then be the top view, and the ref has
    // to stay on the offer being answered.
    if (!_offer.acting && views->IsTopView(UI_VIEW::PopupIngameMissionItem))
        _offerView = dynamic_cast<IngameMissionItemPopup*>(views->GetTopViewPanel());
    IngameMissionItemPopup* offer = _offerView.get();
    if (!offer) return;
    const bool up =
        views->IsTopView(UI_VIEW::PopupIngameMissionItem) && offer->gameObject()->activeInHierarchy();
    if (_offer.acting) {
        nlohmann::json& entry = _continues[_offer.entry];
        // Asks for the whole stack and not the top view, since an offer that is merely covered is
        // not over yet.
        if (!views->IsContaineViewStack(UI_VIEW::PopupIngameMissionItem)) {
            // The offer is over: a continue or the fail acting.
            entry["moves"] = offer->continued()
                                 ? (offer->answer() == "ad" ? IngameMissionItemPopup::kAdMoves
                                                            : IngameMissionItemPopup::kBuyMoves)
                                 : 0;
            entry["continued"] = offer->continued();
            // Cleared so that a later offer in the same stage is answered afresh and gets an entry
            // of its own.
            _offer = {};
            return;
        }
        // The ruby shop, a refused request's notice or the no-video notice: closed as a player
        // closes it.
        if (!up) {
            // The crown warning after a decline: the player leaves the stage.
            if (auto* warning = dynamic_cast<IngameLadybugExitPopup*>(views->GetTopViewPanel())) {
                warning->OnClickOK();
            } else if (views->IsTopView(UI_VIEW::RubyShopPopup)) {
                // Too few rubies: the shop is closed unbought and the offer is then declined.
                entry["bought"] = "no rubies";
                views->HidePanel(UI_VIEW::RubyShopPopup);
            } else {
                DismissPopup();
            }
            return;
        }
        // The runner's player watches the video to its end.
        if (auto* ads = dynamic_cast<engine::services::FakeAds*>(&engine::services::Ads::Current());
            ads && offer->isShowAD && !ads->loaded.count(engine::services::AdSlot::Rewarded) &&
            ads->script.Count("Show") > _adsWatched) {
            // The script counts the videos shown and _adsWatched those finished, so a video is
            // finished once: with one shown, 1 > 0 finishes it, and 1 > 1 then holds until the
            // next is shown.
            ++_adsWatched;
            ads->Finish(true);
            return;
        }
        // An answer that came back unanswered (nothing on its way any more) is a decline.
        const bool waiting = offer->isShowAD || engine::net::HttpClient::Global().PendingCount() > 0 ||
                             frames() - _offer.frame < 2;
        // The frame test in "waiting" gives the press time to take effect: answered at frame 50,
        // frame 51 still waits and 52 may decline. The declined flag keeps the close from being
        // sent twice.
        if (!waiting && !_offer.declined && !offer->continued()) {
            _offer.declined = true;
            engine::Trace::Event("runner.declineContinue");
            offer->OnClickClose();
        }
        return;
    }
    // Waits until the offer lies on top, has finished its animation and has no answer yet. An
    // offer for another finish type is left alone.
    if (!up || offer->isPlayAnimation() || !offer->answer().empty() ||
        offer->savedFinishType() != ReservedFinishType::FailedTurnOver)
        return;
    _offer.acting = true;
    _offer.frame = frames();
    // The size before the push is the index of the new entry, 0 for the first offer. Its "moves"
    // and "continued" start as a decline and are filled in when the offer has left the stack.
    _offer.entry = _continues.size();
    _continues.push_back({{"price", offer->priceLabel()},
                          {"rubies", LocalData::playerData ? LocalData::playerData->rubyAmount() : 0},
                          {"answer", ContinueAnswerName(_options.continueAnswer)},
                          {"moves", 0},
                          {"continued", false}});
    // The player presses the offer's own buttons: one that is off or hidden does nothing, and
    // the offer is then declined.
    const auto press = [offer](const char* path) {
        engine::GameObject* object = offer->gameObject()->Find(path);
        if (auto* button = object ? object->GetComponent<engine::ui::Button>() : nullptr) button->Click();
    };
    // Buy and ad only press a button here; what comes of it is seen in later calls. A decline
    // closes the offer at once and sets the flag, so that the branch above does not close it
    // again.
    switch (_options.continueAnswer) {
        case ContinueAnswer::Buy:
            press("ItemBuyPopup/btnPurchase");
            return;
        case ContinueAnswer::Ad:
            press("ItemBuyPopup/groupAD/ad1/btnAd");
            return;
        case ContinueAnswer::Decline:
            _offer.declined = true;
            engine::Trace::Event("runner.declineContinue");
            offer->OnClickClose();
            return;
    }
}

// True when the board is idle or the game has finished. False has two meanings: with _timedOut set
// the frames ran out, without it the run cannot go on (no world, a failed start, a closed window).
// The flag is cleared at each call, so it speaks of the latest wait only.
bool StageRunner::WaitIdle() {
    _timedOut = false;
    if (!_world || !_error.empty()) return false;
    for (int frame = 0; frame < _options.frameBound; ++frame) {
        if (IsIdle() || IsFinished()) return true;
        AnswerPopups();
        if (!Step()) return false;
    }
    // The last step of the loop may have brought the board to rest, so it is looked at once more
    // before the wait counts as timed out.
    if (IsIdle() || IsFinished()) return true;
    _timedOut = true;
    return false;
}

// Waits for a quiet board, presses the cell, waits again and records what changed. A board that
// does not come to rest before the press gives a short record with "busy" and without "accepted"
// or a board. The tap number is shared with UseBooster, so it is the place in the whole list.
nlohmann::json StageRunner::Tap(int row, int column) {
    nlohmann::json record = {{"tap", _tapIndex++}, {"row", row}, {"column", column}};
    if (!WaitIdle()) {
        record["busy"] = Busy();
        return record;
    }
    StageManager* manager = StageManager::GetInstance();
    const int turnBefore = manager->GetStageState().GetTurn();
    const int removedBefore =
        manager->GetStageState().GetRemovedCandyCount() + manager->GetStageState().GetRemovedCandyUnCount();
    const int scoreBefore = manager->GetStageState().GetScore();
    // Emptied before the press, so that "made", "fusion" and "activated" in this record do not
    // hold anything from an earlier tap.
    if (SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance()) rules->ClearTapLog();
    const bool placed = PressCell(row, column);
    // The frames come before the wait because the board is still idle right after the press:
    // WaitIdle would return at once, and the record would show the board as it was before the tap.
    if (placed) {
        StepFrames(kTapFrames);
        WaitIdle();
    }
    const StageState& state = manager->GetStageState();
    // Judged by effect: the turn, the score or the number of removed pieces must have moved, with
    // counted and uncounted pieces added together. A press that was placed but changed none of
    // them is recorded as not accepted.
    const bool accepted =
        placed && (state.GetTurn() != turnBefore || state.GetScore() != scoreBefore ||
                   state.GetRemovedCandyCount() + state.GetRemovedCandyUnCount() != removedBefore);
    record["accepted"] = accepted;
    AddBoardState(record);
    return record;
}

// The same fields as after a tap, but taken as the board is now: it does not wait, so the caller
// decides when the board is at rest.
nlohmann::json StageRunner::BoardState() {
    nlohmann::json record = nlohmann::json::object();
    AddBoardState(record);
    return record;
}

// Writes into the caller's record, so that Tap and UseBooster keep their own fields beside the
// common ones. The stage must exist by now, as its state is read without a test.
void StageRunner::AddBoardState(nlohmann::json& record) {
    StageManager* manager = StageManager::GetInstance();
    const StageState& state = manager->GetStageState();
    record["turn"] = state.GetTurn();
    record["score"] = state.GetScore();
    record["state"] = StageManager::GameStateName(manager->GetGameState());
    record["reserved"] = ReservedName(manager->GetReservedFinishGame());
    record["counters"] = Counters();
    record["board"] = Board();
    AddGoalDisplay(record);
    record["cells"] = Cells();
    record["nodes"] = Nodes();
    record["boosters"] = Boosters();
    record["marks"] = Marks();
    if (nlohmann::json tutorial = Tutorial(); !tutorial.is_null()) record["tutorial"] = std::move(tutorial);
    AddTapLog(record);
    record["hud"] = Hud();
    // Marks a record taken after a wait that ran out, whose other fields may show a move half
    // done.
    if (_timedOut) record["busy"] = Busy();
}

// Reports what the player sees, not what the state holds, so the two can be compared in one
// record. Without a HUD it is null; a missing score or limit part only leaves its fields out.
nlohmann::json StageRunner::Hud() const {
    StageManager* manager = StageManager::PeekInstance();
    const IngameFrontNode* hud = manager ? manager->GetIngameFrontNode() : nullptr;
    if (!hud) return nullptr;
    nlohmann::json record = nlohmann::json::object();
    if (const IngameFrontScoreNode* score = hud->scoreNode()) {
        record["score"] = score->labelText();
        record["fill"] = score->fill();
        record["stars"] = {score->IsStarLit(0), score->IsStarLit(1), score->IsStarLit(2)};
    }
    if (const IngameFrontLimitNode* limit = hud->limitNode()) {
        // "moves" is text on an unlimited stage and the shown remaining count otherwise, so a
        // reader has to accept both.
        if (limit->IsUnLimitShown())
            record["moves"] = "unlimited";
        else
            record["moves"] = limit->shownRemain();
        record["warning"] = limit->IsRedShown();
    }
    const CatNode* cat = hud->catNode();
    record["character"] = cat ? cat->currentAnimation() : std::string();
    return record;
}

// Item types count from 1 and the array from 0: booster 4 is element 3. Without a booster bar the
// array is empty.
nlohmann::json StageRunner::Boosters() const {
    nlohmann::json boosters = nlohmann::json::array();
    StageManager* manager = StageManager::PeekInstance();
    const IngameFrontNode* hud = manager ? manager->GetIngameFrontNode() : nullptr;
    const IngameStageItemNode* bar = hud ? hud->stageItemNode() : nullptr;
    if (!bar) return boosters;
    for (int type = 1; type <= IngameStageItemNode::kItemCount; ++type) {
        const auto item = static_cast<StageItemType>(type);
        boosters.push_back({{"label", bar->countText(item)}, {"locked", bar->IsLocked(item)}});
    }
    return boosters;
}

// Closes the top popup as its close button would and returns its message, or an empty text when
// none was up. It steps up to 100 frames for the closing, so the board can move on during the
// call.
std::string StageRunner::DismissPopup() {
    PopupManager* popups = PopupManager::PeekInstance();
    if (!popups || popups->GetPopupCount() == 0) return {};
    const PopupData* shown = popups->nowPopupData();
    // Copied before the popup is closed, because its data need not outlive it.
    const std::string text = shown ? shown->message : std::string();
    popups->SetButtonResult("CLOSE");
    popups->HideTopPopupPanel();
    for (int frame = 0; frame < 100 && popups->GetPopupCount() > 0; ++frame)
        if (!Step()) break;
    // A popup without its view closes at once.
    if (popups->GetPopupCount() > 0) popups->OnClosePopup();
    return text;
}

// Goes the player's way: press the bar's button, see which view opens, then work through that
// view. The three blocks at the end are separate ifs and not else-ifs, because choosing a colour
// in the picker can lead on to the aiming panel. "opened" then becomes "panel" for the last block,
// while the record keeps "picker", the view that came first.
nlohmann::json StageRunner::UseBooster(const Cell& entry) {
    nlohmann::json record = {{"tap", _tapIndex++}, {"booster", entry.booster}};
    if (entry.color != 0) record["color"] = entry.color;
    if (!WaitIdle()) {
        record["busy"] = Busy();
        return record;
    }
    StageManager* manager = StageManager::GetInstance();
    const IngameFrontNode* hud = manager->GetIngameFrontNode();
    IngameStageItemNode* bar = hud ? hud->stageItemNode() : nullptr;
    UIManager* views = UIManager::PeekInstance();
    const auto type = static_cast<StageItemType>(entry.booster);
    std::string opened = "nothing";
    std::string reason;
    if (!bar || !views) {
        reason = "no booster bar";
    } else if (bar->IsLocked(type)) {
        reason = "locked";
    } else {
        engine::GameObject* button = bar->GetButtonObject(type);
        if (engine::ui::Button* press = button ? button->GetComponent<engine::ui::Button>() : nullptr)
            press->Click();
        // The click is taken in by the next frames; without these steps the top view would still
        // be the old one and be read as "nothing".
        StepFrames(2);
        const std::string popupText = DismissPopup();
        if (views->IsTopView(UI_VIEW::PopupUseStageItem)) {
            opened = "panel";
        } else if (views->IsTopView(UI_VIEW::IngamePaintPopup)) {
            opened = "picker";
        } else if (views->IsTopView(UI_VIEW::BuyItemPopup)) {
            opened = "purchase";
        } else if (popupText == LocalizedString::GetString("147")) {
            opened = "text 147";
        } else {
            const StageInfo& stage = manager->GetStageInfo();
            // Nothing opened although the booster is not locked. With a turn limit and none left
            // that is the reason; otherwise the board was not ready.
            reason = stage.GetLimitType() == Clear2Tag::COMPLETE2_TURN && stage.GetRemainLimitCount() <= 0
                         ? "no moves left"
                         : "board not ready";
        }
    }
    record["opened"] = opened;
    if (!reason.empty()) record["reason"] = reason;
    if (opened == "picker") {
        auto* picker = dynamic_cast<IngamePaintPopup*>(views->GetTopViewPanel());
        nlohmann::json shown = nlohmann::json::array();
        for (int color = 1; color <= 6; ++color)
            if (picker && picker->IsColorShown(color)) shown.push_back(color);
        record["picker"] = {{"width", picker ? picker->backgroundWidth() : 0}, {"colors", shown}};
        // An entry without a colour, or with one the picker does not offer, leaves through the
        // skip button. "opened" stays "picker", so the panel block is passed over and nothing is
        // aimed.
        if (picker && entry.color != 0 && picker->IsColorShown(entry.color)) {
            picker->OnClickButtonItem(entry.color);
            StepFrames(2);
            if (views->IsTopView(UI_VIEW::PopupUseStageItem)) opened = "panel";
        } else if (picker) {
            picker->OnClickSkip();
        }
    }
    if (opened == "purchase") {
        // "B<t>+" buys the pack through the purchase popup; otherwise it is closed unbought.
        auto* purchase = dynamic_cast<BuyItemPopup*>(views->GetTopViewPanel());
        if (purchase && entry.buy) {
            purchase->OnClickBuy();
            StepFrames(2);
            // Too few rubies bring up the shop. It is closed first and given 20 frames to go, then
            // the purchase popup under it is closed unbought.
            if (views->IsTopView(UI_VIEW::RubyShopPopup)) {
                record["bought"] = "no rubies";
                views->HidePanel(UI_VIEW::RubyShopPopup);
                StepFrames(20);
                purchase->OnClickClose();
            } else {
                const ServerConnector* connector = ServerConnector::PeekInstance();
                // Steps while the connector still has requests queued, so the purchase can be
                // answered before its notice is closed. "sent" records that the pack was asked
                // for, not that it was granted.
                for (int frame = 0; frame < _options.frameBound && connector && connector->queueCount() > 0;
                     ++frame)
                    if (!Step()) break;
                StepFrames(2);
                record["bought"] = "sent";
                DismissPopup();
            }
        } else if (purchase) {
            purchase->OnClickClose();
        }
    }
    if (opened == "panel") {
        auto* panel = dynamic_cast<UseStageItem*>(views->GetTopViewPanel());
        // Without an aim in the entry the panel's own cell stands. The record reads the cell back
        // from the panel, so it shows where the booster really points even if the panel did not
        // take the aim.
        if (panel && entry.hasAim) panel->OnClickPos(entry.row, entry.column);
        if (panel) {
            record["aim"] = {{"row", panel->savedRow()}, {"column", panel->savedColumn()}};
            engine::GameObject* activate = panel->gameObject()->Find("btnActivate");
            engine::ui::Button* button = activate ? activate->GetComponent<engine::ui::Button>() : nullptr;
            // A disabled or missing button is how the panel says that the aimed cell will not do;
            // the panel is then closed and the outcome is "no valid cell".
            const bool canActivate = button && button->isEnabled();
            if (canActivate) {
                button->Click();
                // The panel leaves the top when the booster has been dealt with. Notices that come
                // up meanwhile are closed on the way, since nobody else would close them.
                for (int frame = 0;
                     frame < _options.frameBound && views->IsTopView(UI_VIEW::PopupUseStageItem); ++frame) {
                    DismissPopup();
                    if (!Step()) break;
                }
                record["outcome"] = panel->lastOutcome().empty() ? "closed" : panel->lastOutcome();
            } else {
                panel->OnClickCloseCandyRePosition();
                record["outcome"] = "no valid cell";
            }
        }
    }
    // The return value is not needed: after a timeout AddBoardState adds the busy details itself.
    WaitIdle();
    AddBoardState(record);
    return record;
}

// An open window draws the world once more and saves its own picture at the size it has; scale
// counts only for the offscreen picture, which is used headless and after the window was closed.
bool StageRunner::SaveScreenshot(const std::filesystem::path& file, float scale) {
    if (!_world) return false;
    if (_window && !_windowClosed) {
        _window->Draw(*_world);
        return _window->SaveScreenshot(file);
    }
    return engine::render::OffscreenTarget::WriteWorldPicture(*_world, file, scale,
                                                              engine::io::Folders::PackagedPath() / "art");
}

// Turns the cell into a screen point (cell, world, screen) and sends a touch there, so the tap
// goes the way of a real one and is not a direct call on the board. False after the finish,
// without a phase, or where the cell holds no piece; Tap then steps no frames.
bool StageRunner::PressCell(int row, int column) {
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* phase = manager && !IsFinished() ? manager->GetCurPhaseState() : nullptr;
    if (!phase || !phase->GetCandy(row, column)) return false;
    const engine::Vector3 world = phase->CandyWorldPosition(row, column);
    const engine::Vector2 screen = engine::ui::UIRoot::UiToScreen({world.x, world.y});
    if (_window)
        _window->PostClick(screen);
    else
        engine::ui::Input::Tap(screen);
    return true;
}

// Not a mere read: it waits for the board, for the server's reply to be played out and for the
// stage popup, so frames pass and _timedOut may be set. The second wait applies only to a
// logged-in run that has sent its report but has not yet recorded a show.
nlohmann::json StageRunner::Result() {
    WaitIdle();
    // Through the server the game ends with the reply's road (oranges, piggy bank, stage popup).
    for (int frame = 0; frame < _options.frameBound && _options.login && IsFinished() && _reporter &&
                        !_reporter->reports.empty() && _reporter->shows.empty();
         ++frame) {
        DismissPopup();
        if (!Step()) break;
    }
    StageManager* manager = StageManager::GetInstance();
    const StageState& state = manager->GetStageState();
    nlohmann::json result = {{"finished", IsFinished()},
                             {"state", StageManager::GameStateName(manager->GetGameState())},
                             {"reserved", ReservedName(manager->GetReservedFinishGame())},
                             {"score", state.GetScore()},
                             {"stars", state.GetScoreStarNum()},
                             {"turns", state.GetTurn()},
                             {"frames", frames()},
                             {"hud", Hud()}};
    const StageManager::BonusLog& bonus = manager->GetBonusLog();
    // Worked on as a copy, since the log belongs to the manager. Finished is added only where a
    // bonus ran, so an empty list still means that there was none.
    std::vector<int> states = bonus.states;
    if (!states.empty() && IsFinished()) states.push_back(static_cast<int>(GameState::Finished));
    // A start score below 0 means that the bonus never began, which gives 0 points. A start of
    // 12000 and an end of 15500 give 3500.
    result["bonus"] = {{"states", states},
                       {"converted", bonus.converted},
                       {"paidMoves", bonus.paidMoves},
                       {"points", bonus.startScore < 0 ? 0 : state.GetScore() - bonus.startScore},
                       {"skipped", bonus.skipped}};
    if (IsFinished()) result["popup"] = StagePopup();
    // The latest report counts, and its stars replace those read from the state above, so "stars"
    // agrees with what was reported.
    if (_reporter && !_reporter->reports.empty()) {
        const StageFinishReport& report = _reporter->reports.back();
        result["report"] = {{"success", report.success},
                            {"stage", report.stageNumber},
                            {"score", report.score},
                            {"stars", report.stars},
                            {"options", report.options}};
        result["stars"] = report.stars;
    }
    result["continues"] = _continues;
    // The sub-stage the stage was started with (forced, or chosen by the fail count).
    result["subStage"] = manager->subStageIndex();
    // Left out when nothing was recorded, so the key is there only with --replay-save and a replay
    // manager.
    if (_options.replaySave)
        if (const IngameReplayManager* replay = IngameReplayManager::PeekInstance())
            result["replayFile"] = replay->logPath();
    return result;
}

// Steps until no view is waiting to show and the popup's animation has ended, at most
// kPopupShowFrames frames. Null when the popup does not exist or another view lies on top in the
// end.
nlohmann::json StageRunner::StagePopup() {
    // The result's stage popup shows once the game has finished; its show runs to its end.
    UIManager* views = UIManager::PeekInstance();
    const auto* popup = views ? dynamic_cast<StartPopup*>(views->GetpnlView(UI_VIEW::StartPopup)) : nullptr;
    for (int frame = 0; popup && frame < kPopupShowFrames; ++frame) {
        if (views->GetWaitShowCount() == 0 && !popup->isPlayAnimation()) break;
        if (!Step()) break;
    }
    if (!popup || !views->IsTopView(UI_VIEW::StartPopup)) return nullptr;
    // Indexed by the number of the popup's sub-type, so the order and length must follow that
    // enum. A value added there needs a word here, or the index runs past the array.
    static constexpr const char* kModes[] = {"start", "success", "fail", "end"};
    return {{"view", "StartPopup"},
            {"mode", kModes[static_cast<int>(popup->subType())]},
            {"stage", popup->_stageData ? popup->_stageData->stageNum : 0}};
}

// Says what a stuck board is waiting for. Most fields mirror a condition of IsBoardIdle; others,
// such as "trails", "octopusShots" and "activity", are not tested there and only give context. It
// changes nothing and steps no frame, so it can be called after a timeout.
nlohmann::json StageRunner::Busy() const {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return {{"state", "no stage"}};
    const SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance();
    return {{"state", StageManager::GameStateName(manager->GetGameState())},
            {"statePassage", manager->GetGameStatePassageTime()},
            {"reserved", ReservedName(manager->GetReservedFinishGame())},
            {"activity", manager->IsActivityCandys()},
            {"lastUpdated", manager->IsLastUpdated()},
            {"lastMoved", manager->IsLastMoved()},
            {"dropping", manager->IsDropingCandys()},
            {"chains", manager->IsActivateChain()},
            {"delayedRemovals", manager->DelayRemoveCount()},
            {"flyingCopies", manager->GetFakeCandyCount()},
            {"containerMoving", manager->MoveingMidNode() || manager->IsPlayingContainerAnimtion()},
            {"fallingPieces", FallingPieces(*manager)},
            {"collectFlights", manager->GetCollectAnimationCount()},
            {"octopusShots", manager->IsOctopusShotPending()},
            {"waitingTurnActions", WaitingTurnActions()},
            {"playingPieces", manager->GetCurPhaseState() ? PlayingPieces(*manager->GetCurPhaseState())
                                                          : nlohmann::json::array()},
            {"fusionLock", rules && rules->IsFusion()},
            {"butterflies", rules ? static_cast<int>(rules->GetPlayingButterflys().size()) : 0},
            {"markRefresh", rules && rules->IsMarkUpdatePending()},
            {"trails", manager->GetTrailEffectCount()},
            {"hudCounting", IsHudCounting(*manager)},
            {"frames", frames()}};
}

// One number a cell, type plus colour, and 0 for a cell without a piece. ScriptedPlayer finds its
// groups in this layout, so a change of shape or code reaches it too.
nlohmann::json StageRunner::Board() {
    return DisplayLines([](const Candy* candy) {
        return candy ? static_cast<int>(candy->GetCandyType()) + static_cast<int>(candy->GetColorType()) : 0;
    });
}

// Lists only pieces with something that Board's number does not show: ice, pretzel, life or a
// state level. The order is by column from 0 up, the reverse of Board's lines, so match entries by
// their "row" and "column" and not by position.
nlohmann::json StageRunner::Cells() const {
    nlohmann::json cells = nlohmann::json::array();
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) return cells;
    for (int column = 0; column < phase->GetCandyColumnCount(); ++column) {
        for (int row = 0; row < phase->GetCandyRowCount(); ++row) {
            const Candy* candy = phase->GetCandy(row, column);
            if (!candy) continue;
            const int level = candy->GetStateLevel();
            // The counts mean something from 1 on, but a level from 0 on: level 0 is a real state
            // and is listed, and a level below 0 means that the piece has none.
            if (candy->GetIceCount() <= 0 && candy->GetPrezelCount() <= 0 && candy->GetLifeCount() <= 0 &&
                level < 0)
                continue;
            // The code here is the piece's mission key, not the sum that Board prints.
            nlohmann::json cell = {{"row", row}, {"column", column}, {"code", candy->GetMissionKey()}};
            if (candy->GetIceCount() > 0) cell["ice"] = candy->GetIceCount();
            if (candy->GetPrezelCount() > 0) cell["pretzel"] = candy->GetPrezelCount();
            if (candy->GetLifeCount() > 0) cell["life"] = candy->GetLifeCount();
            if (level >= 0) cell["level"] = level;
            if (const auto* octopus = dynamic_cast<const OctopusCandy*>(candy);
                octopus && octopus->Sleeping())
                cell["asleep"] = true;
            cells.push_back(std::move(cell));
        }
    }
    return cells;
}

// The big pieces are listed once each, by their main cell. The field beyond code and cell depends
// on the class found by the casts; a node of any other class gets code, row and column alone.
nlohmann::json StageRunner::Nodes() const {
    nlohmann::json nodes = nlohmann::json::array();
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) return nodes;
    for (const BigCandy2x2* node : phase->GetBigNodeCandys()) {
        const int row = node->GetMainRow();
        const int column = node->GetMainColumn();
        // A removed node (main cell -10) is no longer live.
        if (row < 0 || column < 0) continue;
        nlohmann::json entry = {
            {"code", static_cast<int>(node->GetCandyType())}, {"row", row}, {"column", column}};
        if (const auto* nest = dynamic_cast<const BigMonsterNode*>(node)) {
            nlohmann::json eggs = nlohmann::json::array();
            // i runs fastest, so the four states come as (0,0), (1,0), (0,1), (1,1).
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i)
                    eggs.push_back(nest->GetEggState(i, j));
            entry["eggs"] = std::move(eggs);
        } else if (const auto* box = dynamic_cast<const CanBoxNode*>(node)) {
            entry["lemons"] = box->GetLemonCount();
        } else if (const auto* coconut = dynamic_cast<const CoconutCandyNode*>(node)) {
            entry["life"] = coconut->GetLife();
        } else if (const auto* dish = dynamic_cast<const FiveColorNewCandy*>(node)) {
            // The entry is added to the list only after the casts, so leaving here drops a dish
            // that is gone altogether.
            if (dish->IsGone()) continue;
            nlohmann::json jellies = nlohmann::json::array();
            for (const ColorType color : dish->GetShownColors())
                jellies.push_back(static_cast<int>(color));
            entry["jellies"] = std::move(jellies);
        }
        nodes.push_back(std::move(entry));
    }
    return nodes;
}

// Has the same layout as Board, so marks[2][3] belongs to board[2][3].
nlohmann::json StageRunner::Marks() const {
    return DisplayLines([](const Candy* candy) {
        const auto* plain = dynamic_cast<const ColorCandy*>(candy);
        // The cast alone is not enough, as a class derived from ColorCandy may carry another type.
        // An empty cell passes through the cast as null and ends as 0, like a piece that is not
        // plain.
        const bool isPlain = plain && plain->GetCandyType() == CandyType::CandyType_Color;
        return isPlain ? static_cast<int>(plain->GetSumCandyType()) : 0;
    });
}

// Writes all three keys in every case, so a reader need not test for them: the two lists may be
// empty, and "fusion" is null when there was none.
void StageRunner::AddTapLog(nlohmann::json& record) const {
    SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance();
    nlohmann::json made = nlohmann::json::array();
    nlohmann::json activated = nlohmann::json::array();
    nlohmann::json fusion = nullptr;
    if (rules) {
        const SumBlockRuleManager::TapLog& log = rules->GetTapLog();
        for (const auto& special : log.made)
            made.push_back({{"kind", static_cast<int>(special.kind)},
                            {"colour", static_cast<int>(special.color)},
                            {"row", special.row},
                            {"column", special.column}});
        for (const auto& special : log.activated)
            activated.push_back(
                {{"kind", static_cast<int>(special.kind)}, {"row", special.row}, {"column", special.column}});
        // Only the first fusion of the log goes into the record, with the number of pieces it took
        // in.
        if (!log.fusions.empty()) {
            const auto& first = log.fusions.front();
            fusion = {{"kind", static_cast<int>(first.kind)},
                      {"colour", static_cast<int>(first.color)},
                      {"row", first.row},
                      {"column", first.column},
                      {"pieces", first.pieces}};
        }
    }
    record["made"] = std::move(made);
    record["fusion"] = std::move(fusion);
    record["activated"] = std::move(activated);
}

// The stage's totals and the current phase's own counts stand side by side. Between phases, when
// there is none, the "phase" key is missing, and without a manager the object is empty.
nlohmann::json StageRunner::Counters() const {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return nlohmann::json::object();
    nlohmann::json counters = {{"stage", CountersOf(manager->GetStageState())},
                               {"phaseIndex", manager->GetPhaseIndex()}};
    if (const PhaseState* phase = manager->GetCurPhaseState()) counters["phase"] = CountersOf(*phase);
    return counters;
}

// Adds "goals" for a stage whose mission node counts removals and "boss" for the guardian mode, so
// either key may be missing. The goals come from the labels on screen, which lets them be checked
// against the counters in the same record.
void StageRunner::AddGoalDisplay(nlohmann::json& record) const {
    StageManager* manager = StageManager::PeekInstance();
    const IngameFrontNode* hud = manager ? manager->GetIngameFrontNode() : nullptr;
    if (!hud) return;
    if (const auto* remove = dynamic_cast<const RemoveMissionNode*>(hud->currMissionNode())) {
        nlohmann::json goals = nlohmann::json::array();
        for (int slot = 0; slot < remove->targetCount(); ++slot)
            goals.push_back({{"key", remove->missionKey(slot)},
                             {"label", remove->labelText(slot)},
                             {"done", remove->IsDone(slot)}});
        record["goals"] = std::move(goals);
    }
    const BossMissionNode* boss = manager->GetBossMissionNode();
    if (!boss || manager->GetStageInfo().GetGameMode() != GameMode::GAMEMODE_KILLGUARDIAN) return;
    const StageState& state = manager->GetStageState();
    nlohmann::json hits = nlohmann::json::array();
    for (const StageManager::BossAttackHit& hit : manager->GetLastBossAttack())
        hits.push_back({{"row", hit.row}, {"column", hit.column}, {"ice", hit.ice}, {"kind", hit.kind}});
    // The hits are cleared once read, so an attack appears in one record only; a second record
    // taken without a new attack has an empty "lastAttack". Anything else that reads them must do
    // so before a record is made.
    manager->ClearLastBossAttack();
    record["boss"] = {{"shield", manager->GetStageInfo().GetBossShieldNum()},
                      {"maxHp", manager->GetStageInfo().GetBossMaxHp()},
                      {"hp", static_cast<int>(state.GetBossHp())},
                      {"charge", state.GetAttackCharge()},
                      {"state", BossMissionNode::StateName(boss->bossState())},
                      {"skin", boss->skinName()},
                      {"basket", boss->basketCount()},
                      {"label", boss->percentText()},
                      {"lastAttack", std::move(hits)}};
}
