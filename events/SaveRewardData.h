/*
 * Pairs an item code with an amount and registers both with the record codec.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/codec/JsonRecord.h"

// One reward line as saved.
struct SaveRewardData {
    std::string itemCode;
    int32_t amount = 0;

    bool operator==(const SaveRewardData&) const = default;
};
CODEC_RECORD(SaveRewardData, itemCode, amount)
