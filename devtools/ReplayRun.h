#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace engine::io {
class CommandLine;
}

// The replay viewer from the command line:
//
//   game --replay FILE [--replay-seek "4.5;next;back;play"] [--seed S] [--frames N]
//
// opens the single-stage test scene, shows its replay group and opens FILE (a replay file, any
// path) as the panel's list does: the panel takes the file's stage number and map name, loads
// the packaged stage data file (the local-file switch) and, once its start button shows, starts
// the stage with the first snapshot's pieces. Each seek step then prints
// {"replay": {"op", "index", "time", "slider", "board"}}: a number chooses the snapshot for that
// time, "next" and "back" press the step buttons, "play" plays the replay through to its end. A
// missing file exits 2 with the reason; a replayed board that does not come up within --frames
// frames exits 1.
class ReplayRun {
public:
    static bool Wants(const engine::io::CommandLine& commandLine);
    // "4.5;next;back;play" into steps; empty on a step that is none of these.
    static std::optional<std::vector<std::string>> ParseSeek(const std::string& text);
    static int Run(const engine::io::CommandLine& commandLine, std::ostream& out, std::ostream& err);
};
