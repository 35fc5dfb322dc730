#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/stagetool/StageFileReader.h"

// The readable listing of a stage data file: the format version, every stage entry (sequence,
// number, chapter, game mode, grade scores), the text sections per language and the tuning
// sections with their entry counts, and on request one stage's whole record through the
// records' own ToJson.
class StageDumper {
public:
    // False, with the reason, when the stage asked for is not in the file or its record cannot
    // be read in full.
    static bool Dump(const StageFileReader::Contents& contents, std::optional<int> stageNum,
                     nlohmann::ordered_json& out, std::string& error);
};
