#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/codec/JsonRecord.h"

// One stage's counts as saved; score and stars come back with the server's stage list.
struct SaveStageProcess {
    int32_t stageNum = 0;
    int32_t successCount = 0;
    int32_t failCount = 0;

    bool operator==(const SaveStageProcess&) const = default;
};
CODEC_RECORD(SaveStageProcess, stageNum, successCount, failCount)

// Save kind StageProcess: the stage number as decimal text to its counts.
struct SaveStageProcessDictionary {
    std::map<std::string, SaveStageProcess> items;

    bool operator==(const SaveStageProcessDictionary&) const = default;
};
CODEC_RECORD(SaveStageProcessDictionary, items)
