#pragma once

#include <map>
#include <string>

#include "engine/codec/JsonRecord.h"

// One guest entry.
struct SaveGuestInfo {
    std::string userId;
    std::string userName;
    std::string pictureUrl;

    bool operator==(const SaveGuestInfo&) const = default;
};
CODEC_RECORD(SaveGuestInfo, userId, userName, pictureUrl)

// Kind Guests: user id to its entry.
struct SaveGuestInfoDictionary {
    std::map<std::string, SaveGuestInfo> items;

    bool operator==(const SaveGuestInfoDictionary&) const = default;
};
CODEC_RECORD(SaveGuestInfoDictionary, items)
