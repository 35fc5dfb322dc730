#pragma once

#include <iosfwd>

namespace engine::io {
class CommandLine;
}

// The gate of the developer commands of the game binary. On the build target "real" none of
// them runs: --test-stage, --autoplay, --debug and the developer test scenes are refused with
// exit code 2. Elsewhere --debug "NAME=VALUE;..." gives the developer switches the values a
// scene saves with its holder, before anything runs.
class DeveloperRunGate {
public:
    // The test scenes `--scene` may name, which exist only off "real".
    static bool IsTestScene(const engine::io::CommandLine& commandLine);
    // 0 when the run may go on (with --debug applied); 2 with the reason on `err` otherwise
    // (the target is "real", or --debug names no switch or holds a malformed value).
    static int Open(const engine::io::CommandLine& commandLine, std::ostream& err);
};
