#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/codec/JsonRecord.h"

// One decoration with a "new" notice.
struct SaveDecoNotiData {
    std::string deco_id;

    bool operator==(const SaveDecoNotiData&) const = default;
};
CODEC_RECORD(SaveDecoNotiData, deco_id)

// The decoration notices as saved: a decoration layer number written as decimal text to the
// notices of that layer.
struct SaveDecoNotiDataDictionary {
    std::map<std::string, std::vector<SaveDecoNotiData>> items;

    bool operator==(const SaveDecoNotiDataDictionary&) const = default;
};
CODEC_RECORD(SaveDecoNotiDataDictionary, items)
