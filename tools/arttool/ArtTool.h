#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "tools/arttool/Recipes.h"

namespace arttool {

// Draws every recipe of the table into `out` (full size) and, when `outSd` is not empty, at half
// size into `outSd`, on `jobs` threads; pictures in those folders that no recipe names are
// removed first. False with `error` set at the first recipe that cannot be drawn.
bool DrawAll(const Table& table, const std::filesystem::path& out, const std::filesystem::path& outSd,
             int jobs, std::string& error);

// The command line: `arttool draw RECIPES OUT [--sd OUT_SD] [--jobs N]`, `arttool list RECIPES`.
// 0 on success, 1 on a failure, 2 on a usage error.
int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace arttool
