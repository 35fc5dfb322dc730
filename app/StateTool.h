#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::io {
class CommandLine;
}

// `game --apply-replies DIR --dump-state`: applies a folder of server reply envelopes, in file
// name order, to a fresh client state through the common reply handler and the client state's
// parsers (LocalData::ApplyReply), then prints the client state as JSON. Each file is a reply
// envelope as the server sends it: {"cmd": reply name, "data": Base64 of the reply's JSON}.
//
// The tool runs against an empty temporary data folder unless --data-dir is given, so that the
// state is fresh and nothing of a real installation is read or changed. The stage data file is
// loaded from the packaged assets when there is one, as the client does at start.
class StateTool {
public:
    // The command line asks for the tool (--apply-replies or --dump-state).
    static bool Wants(const engine::io::CommandLine& commandLine);
    // Runs the tool after the standard flags have been applied. 0 on success (damaged envelopes
    // are reported on err and skipped), 2 when the folder cannot be read or --apply-replies has
    // no folder.
    static int Run(const engine::io::CommandLine& commandLine, std::ostream& out, std::ostream& err);

    // Applies every regular file of the folder in name order; damaged ones are reported on err
    // with their file name. False when the folder cannot be read.
    static bool ApplyFolder(const std::filesystem::path& folder, std::ostream& err);
    // Applies one envelope; false with the reason when the envelope (or the reply in it) is
    // damaged, in which case nothing is applied.
    static bool ApplyEnvelope(std::string_view envelope, std::string& reason);
    // The client state, keyed by the holders and their fields.
    static nlohmann::ordered_json DumpState();
};
