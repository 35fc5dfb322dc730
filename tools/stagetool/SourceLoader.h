#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/stagetool/StageSource.h"

// Reads a stage source: one JSON object per file with the members
//   "include"  a list of further source files, relative to this file, read first in list order
//   "version"  the format version of the stage data file (0 to 9999), set by exactly one file
//   "stages"   stage records, appended in order
//   "texts"    language code to a list of text sections, appended per language
//   "tuning"   tuning sections, appended in order
//   "skip"     texts whose bytes become records the game skips
// A file that is not JSON, holds a member twice, names an unknown member, or includes itself
// (directly or through others) stops the read with "file: where: what is wrong".
class SourceLoader {
public:
    static bool Load(const std::filesystem::path& file, StageSource& source, std::string& error);

    // Parses JSON text; a syntax error or a member given twice in one object fails with
    // "where: what" (a line and column, or the member's JSON pointer).
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error);

private:
    static bool LoadFile(const std::filesystem::path& file, std::vector<std::filesystem::path>& chain,
                         StageSource& source, std::string& error);
    static bool Merge(const nlohmann::json& root, const std::filesystem::path& file, StageSource& source,
                      std::string& error);
};
