#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/io/CommandLine.h"

// Every option the game binary takes, whatever it runs (the game, the stage runner, the login
// and state tools): one table, checked before anything runs, so a mistyped option is refused
// (exit 2 with the reason and the usage) instead of being ignored. A new option joins it here.
namespace GameOptions {

std::span<const engine::io::FlagSpec> Flags();

// The first problem with the command line (unknown option, missing value, stray argument).
std::optional<std::string> Check(const engine::io::CommandLine& commandLine);

// The screen of --screen WxH (whole pixels, each 64 to 8192); nullopt when malformed.
std::optional<std::pair<int, int>> ParseScreen(std::string_view text);

// The usage text of `game --help`.
void PrintUsage();

}  // namespace GameOptions
