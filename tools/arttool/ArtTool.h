#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/arttool/Recipes.h"

namespace arttool {

// Draws every recipe of the table into `out` (full size) and, when `outSd` is not empty, at half
// size into `outSd`, on `jobs` threads; pictures in those folders that no recipe names are
// removed first. False with `error` set at the first recipe that cannot be drawn.
bool DrawAll(const Table& table, const std::filesystem::path& out, const std::filesystem::path& outSd,
             int jobs, std::string& error);

// Draws again, from their recipes, the sprite pictures of a content source folder
// (`<folder>/Assets/~AssetbundleResource/Sprite/...`) that have one: a picture under a "tex.sd"
// folder at half size, any other at full size; pictures without a recipe stay as they are. False
// with `error` set when one cannot be drawn; `drawn` counts the pictures made.
bool DrawContent(const Table& table, const std::filesystem::path& folder, int& drawn, std::string& error);

// Every name the game can draw (the game's own list; tests give their own).
using GameNames = std::function<std::vector<GameName>()>;

// The names of `names` that no recipe of the table draws, after its patterns are expanded.
std::vector<GameName> MissingNames(const Table& table, const std::vector<GameName>& names);

// The command line: `arttool draw RECIPES OUT [--sd OUT_SD] [--jobs N]`, `arttool list RECIPES`,
// `arttool --list-missing [RECIPES]`, `arttool content RECIPES FOLDER`. Patterns are expanded over `names`. 0
// on success (for
// --list-missing: nothing missing), 1 on a failure, 2 on a usage error.
int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err, const GameNames& names);

}  // namespace arttool
