#pragma once

#include <map>
#include <string>

#include "engine/codec/JsonRecord.h"

// A server popup the player asked not to see again today.
struct SaveInGameNoviewData {
    // The popup's key (its "NOTI_KEY"), equal to the entry's key in the dictionary.
    std::string popup_key;
    // When the player asked: whole UTC seconds since 1970 as decimal text.
    std::string noViewTime;

    bool operator==(const SaveInGameNoviewData&) const = default;
};
CODEC_RECORD(SaveInGameNoviewData, popup_key, noViewTime)

// Kind NoticeNoviewTimeData: popup key to its entry.
struct SaveInGameNoviewDataDictionary {
    std::map<std::string, SaveInGameNoviewData> items;

    bool operator==(const SaveInGameNoviewDataDictionary&) const = default;
};
CODEC_RECORD(SaveInGameNoviewDataDictionary, items)
