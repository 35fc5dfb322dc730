#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/codec/JsonRecord.h"

// One mail as saved (kind Mails).
struct SaveMailData {
    std::string mail_id;
    std::string mail_type;
    std::string sender_id;
    std::string text;
    // The mail's display body.
    std::string popup_text;
    int32_t expired_sec = -1;
    int32_t mail_time = -1;
    std::map<std::string, int32_t> rewards;
    std::map<std::string, std::string> options;

    bool operator==(const SaveMailData&) const = default;
};
CODEC_RECORD(SaveMailData, mail_id, mail_type, sender_id, text, popup_text, expired_sec, mail_time, rewards,
             options)

// The mailbox as saved: the new-mail count and the mails in the store's order.
struct SaveMailDataList {
    int32_t newMailCount = 0;
    std::vector<SaveMailData> items;

    bool operator==(const SaveMailDataList&) const = default;
};
CODEC_RECORD(SaveMailDataList, newMailCount, items)
