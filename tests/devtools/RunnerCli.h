#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "devtools/StageRunner.h"
#include "engine/io/CommandLine.h"

// Runs `game ARGUMENTS` through the single-stage runner's command; what it printed (out, then
// err) and its exit code.
inline std::string RunCli(const std::vector<std::string>& arguments, int& code) {
    std::vector<std::string> argv{"game"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const engine::io::CommandLine commandLine(argv);
    std::ostringstream out;
    std::ostringstream err;
    code = StageRunner::Run(commandLine, out, err);
    return out.str() + err.str();
}
