/*
 * Plays a recorded replay in a stepped world and prints what the viewer shows as JSON lines. Run
 * checks the file and the seek steps before it builds the world, then drives the test scene's
 * panel and steps until the replay manager reports its start. From there each seek step goes
 * through the panel, the world takes a step and a line is printed. ShownBoard joins two sources
 * for that line: the live pieces give the codes, the current snapshot gives the cells.
 */
#include "devtools/ReplayRun.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "board/IngameScene.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "devtools/DebugManager.h"
#include "devtools/IngameOnlyOneScene.h"
#include "devtools/IngameReplayManager.h"
#include "devtools/StageRunner.h"
#include "devtools/TestScenes.h"
#include "engine/io/CommandLine.h"
#include "engine/io/Settings.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/Slider.h"
#include "pieces/Candy.h"

namespace {

// The whole text must be one number: "4.5" is read up to the end of the stream and passes, while
// "4.5s" and "4.5 " leave a character behind and fail. Run relies on this before it hands the step
// to std::stof.
bool IsTime(const std::string& step) {
    if (step.empty()) return false;
    std::istringstream in(step);
    float value = 0.0f;
    in >> value;
    return in && in.eof();
}

// The board as the viewer shows it: each live piece (on the board or made by the viewer) that
// the current snapshot holds, by its kind and colour code (as the stage runner's board), at the
// snapshot's cell for it; display lines top first, each the cells of rows 0 upward.
nlohmann::json ShownBoard(const IngameReplayManager& replay) {
    nlohmann::json lines = nlohmann::json::array();
    const StageManager* manager = StageManager::PeekInstance();
    const PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    const std::vector<ReplayDataGroup>& read = replay.GetReadData();
    // Without a phase, or while the play index names no snapshot, the board is an empty array
    // rather than a grid of zeros.
    if (!phase || replay._playIndex < 0 || replay._playIndex >= static_cast<int>(read.size())) return lines;
    const ReplayDataGroup& shown = read[static_cast<size_t>(replay._playIndex)];
    const int rows = phase->GetCandyRowCount();
    const int columns = phase->GetCandyColumnCount();
    std::vector<int> codes(static_cast<size_t>(rows * columns), 0);
    const auto place = [&](const Candy* candy) {
        if (!candy) return;
        // The replay index ties a live piece to its snapshot entry. A piece the snapshot does not
        // hold is left out, so its cell stays 0 unless another piece takes it.
        const auto entry = shown._save.find(candy->GetReplayInde());
        if (entry == shown._save.end()) return;
        const int row = entry->second._row;
        const int column = entry->second._column;
        // The cell comes from the replay file, so it is checked against the live board's size
        // before it is used as an index.
        if (row < 0 || row >= rows || column < 0 || column >= columns) return;
        // Cells are stored column by column: with 9 rows, row 3 of column 2 is at 3 + 2 * 9 = 21.
        codes[static_cast<size_t>(row + column * rows)] =
            static_cast<int>(candy->GetCandyType()) + static_cast<int>(candy->GetColorType());
    };
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row)
            place(phase->GetCandy(row, column));
    // The viewer's own pieces are placed after the board's, so where both name the same cell the
    // viewer's piece is the one printed.
    for (const engine::Ref<Candy>& made : replay._lstReplayCandy)
        place(made.get());
    // The highest column is the top display line, so the lines are written from columns - 1 down
    // to 0.
    for (int column = columns - 1; column >= 0; --column) {
        nlohmann::json line = nlohmann::json::array();
        for (int row = 0; row < rows; ++row)
            line.push_back(codes[static_cast<size_t>(row + column * rows)]);
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

bool ReplayRun::Wants(const engine::io::CommandLine& commandLine) {
    return commandLine.Has("replay");
}

std::optional<std::vector<std::string>> ReplayRun::ParseSeek(const std::string& text) {
    std::vector<std::string> steps;
    std::stringstream list(text);
    // An empty text gives no steps, which is a valid result. A trailing ';' adds no step, but an
    // empty step in the middle, as in "next;;back", refuses the whole list.
    for (std::string step; std::getline(list, step, ';');) {
        if (step != "next" && step != "back" && step != "play" && !IsTime(step)) return std::nullopt;
        steps.push_back(step);
    }
    return steps;
}

int ReplayRun::Run(const engine::io::CommandLine& commandLine, std::ostream& out, std::ostream& err) {
    const std::string file = commandLine.Value("replay").value_or("");
    std::error_code error;
    if (file.empty() || !std::filesystem::is_regular_file(file, error)) {
        err << "game: --replay: no replay file at '" << file << "'\n";
        return 2;
    }
    // Without --replay-seek the list is empty and only the "open" line is printed.
    const std::optional<std::vector<std::string>> steps =
        ParseSeek(commandLine.Value("replay-seek").value_or(""));
    if (!steps) {
        err << "game: --replay-seek takes times and next, back or play, separated by ';'\n";
        return 2;
    }
    engine::io::Settings& settings = engine::io::Settings::Global();
    if (!settings.Loaded()) settings.LoadPackaged();
    // The bound counts world steps. It applies to the wait for the board and again, from zero, to
    // each "play" step.
    const int bound = static_cast<int>(settings.GetInt("frames", StageRunner::kDefaultFrameBound));

    engine::WorldOptions options;
    options.fixedStep = true;
    options.seed = static_cast<uint64_t>(settings.GetInt("seed", 0));
    engine::World world(options);
    engine::ui::Input::Reset();
    IngameScene::RegisterScenes(world);
    TestScenes::Register(world);
    world.LoadScene(IngameScene::kTestSceneName);
    world.Step();
    IngameOnlyOneScene* panel = IngameOnlyOneScene::Current();
    if (!panel) {
        err << "game: the test scene has no panel\n";
        return 1;
    }
    // Headless, the stage data file is the packaged one.
    DebugManager::_isLocalMapFile = true;
    panel->OnClickReplayUI();
    IngameReplayManager* replay = IngameReplayManager::GetInstance();
    replay->SetReplayPlaying(true);
    if (!replay->OpenPath(file)) {
        err << "game: --replay: cannot read '" << file << "'\n";
        return 2;
    }
    // The stage comes up over several frames, so the world is stepped until the manager reports
    // the start; printing or seeking has to wait for that.
    for (int frame = 0; frame < bound && !replay->replayStarted(); ++frame)
        world.Step();
    if (!replay->replayStarted()) {
        err << "game: the replayed board did not come up within " << bound << " frames ("
            << replay->GetReadData().size() << " snapshots read)\n";
        return 1;
    }
    // Reads the state at the moment of the call, one JSON object to a line; "op" is the step's own
    // text, such as "4.5" or "next".
    const auto print = [&](const std::string& op) {
        const engine::ui::Slider* slider = panel->replaySlider();
        out << nlohmann::json{{"replay",
                               {{"op", op},
                                {"index", replay->_playIndex},
                                {"time", replay->GetCurTime()},
                                {"slider", slider ? slider->value() : 0.0f},
                                {"board", ShownBoard(*replay)}}}}
                   .dump()
            << "\n";
    };
    print("open");
    for (const std::string& step : *steps) {
        if (step == "next") {
            panel->OnClickReplayNext();
        } else if (step == "back") {
            panel->OnClickReplayBack();
        } else if (step == "play") {
            panel->OnReplayStart();
            // Playback advances with the world's steps and ends when the panel's time reaches its
            // maximum or the bound runs out. In both cases the line is still printed.
            for (int frame = 0; frame < bound && panel->curReplayTime() < panel->maxReplayTime(); ++frame)
                world.Step();
        } else {
            panel->SeekReplayTime(std::stof(step));
        }
        // One more step after each operation, so the printed state is that of the following frame.
        world.Step();
        print(step);
    }
    world.Quit();
    DebugManager::_isLocalMapFile = false;
    return 0;
}
