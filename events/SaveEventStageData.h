#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/codec/JsonRecord.h"
#include "events/SaveRewardData.h"

// One cleared event stage as saved.
struct SaveEventStageProcess {
    int32_t stageNum = 0;
    int32_t stageIndex = 0;
    int32_t score = 0;
    int32_t star = 0;

    bool operator==(const SaveEventStageProcess&) const = default;
};
CODEC_RECORD(SaveEventStageProcess, stageNum, stageIndex, score, star)

// The event run as saved (save kind 5). The dates are UTC texts (SaveDateTime).
struct SaveEventStageData {
    bool rewarded = false;
    int32_t currentStageIndex = 0;
    std::vector<std::string> eventStageNumList;
    std::vector<SaveEventStageProcess> eventStageProcessList;
    std::vector<SaveRewardData> rewardDataList;
    std::string iconImageUrl;
    std::string noticeImageUrl;
    std::string startTime = "0001-01-01T00:00:00Z";
    std::string endTime = "0001-01-01T00:00:00Z";
    // The run's how-to notice is still to show (kept so that a restart still shows it once).
    bool firstDownEvent = false;

    bool operator==(const SaveEventStageData&) const = default;
};
CODEC_RECORD(SaveEventStageData, rewarded, currentStageIndex, eventStageNumList, eventStageProcessList,
             rewardDataList, iconImageUrl, noticeImageUrl, startTime, endTime, firstDownEvent)
