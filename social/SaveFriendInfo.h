#pragma once

#include <map>
#include <string>

#include "engine/codec/JsonRecord.h"

// One friend's heart-request cool-down.
struct SaveFriendInfo {
    std::string userId;
    // The cool-down end, whole UTC seconds since 1970, as decimal text.
    std::string leftTime;

    bool operator==(const SaveFriendInfo&) const = default;
};
CODEC_RECORD(SaveFriendInfo, userId, leftTime)

// Kind Friends: user id to its entry.
struct SaveFriendInfoDictionary {
    std::map<std::string, SaveFriendInfo> items;

    bool operator==(const SaveFriendInfoDictionary&) const = default;
};
CODEC_RECORD(SaveFriendInfoDictionary, items)
