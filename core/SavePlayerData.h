#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/codec/JsonRecord.h"

// The player record of save kind Player: lives, unlimited-lives period, rubies, items, used
// continue offers and the profile index. The kind writes no file; lives and wallet always come
// back with the first server reply.
struct SavePlayerData {
    std::string guid;
    int64_t lastChangedLifeTime = 0;
    int64_t leftTime = 0;
    int32_t lifeCount = 0;
    int64_t lastChagnedLifeFreeTime = 0;
    int64_t leftLifeFreeTime = 0;
    bool lifeFreeState = false;
    std::string lifeFreeItemCode;
    int32_t rubyAmount = 0;
    int32_t rubyFreeAmount = 0;
    std::map<std::string, int32_t> itemDic;
    std::vector<std::string> usedContinueItem;
    int32_t playerProfileId = 0;

    bool operator==(const SavePlayerData&) const = default;
};
CODEC_RECORD(SavePlayerData, guid, lastChangedLifeTime, leftTime, lifeCount, lastChagnedLifeFreeTime,
             leftLifeFreeTime, lifeFreeState, lifeFreeItemCode, rubyAmount, rubyFreeAmount, itemDic,
             usedContinueItem, playerProfileId)
