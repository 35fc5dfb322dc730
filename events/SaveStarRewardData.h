#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/codec/JsonRecord.h"
#include "events/SaveRewardData.h"

// One weighted star box as saved.
struct SaveStarRewardItem {
    int32_t prob = 0;
    std::vector<SaveRewardData> rewardDataList;

    bool operator==(const SaveStarRewardItem&) const = default;
};
CODEC_RECORD(SaveStarRewardItem, prob, rewardDataList)

// The star box as saved (save kind 6). The dates are UTC texts (SaveDateTime).
struct SaveStarRewardData {
    int32_t reqStarCount = 0;
    int32_t reqHeadStageIndex = 0;
    std::string startTime = "0001-01-01T00:00:00Z";
    std::string endTime = "0001-01-01T00:00:00Z";
    int32_t currentStarCount = 0;
    std::vector<SaveStarRewardItem> rewardItemList;
    bool showNoticePopup = false;

    bool operator==(const SaveStarRewardData&) const = default;
};
CODEC_RECORD(SaveStarRewardData, reqStarCount, reqHeadStageIndex, startTime, endTime, currentStarCount,
             rewardItemList, showNoticePopup)
