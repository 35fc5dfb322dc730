#pragma once

#include "core/DataReader.h"
#include "engine/codec/JsonRecord.h"

// One target of a remove-pieces goal. On file: a selected byte (true when 1) and, when
// selected, the int16 mission key and the int16 count.
struct FinishRemoveCollect {
    bool isSelected = false;
    // The target's mission key (piece kind plus colour, 113 for red plain candies).
    int taeget = 0;
    // The number to reach.
    int count = 0;

    // Reads one target entry; false when the data ran out.
    bool SetDataBytes(DataReader& pReader);
    // Writes the entry that SetDataBytes reads.
    void WriteDataBytes(DataReader& writer) const;
    // Whether a read keeps the entry in the goal's list.
    bool IsKept() const { return isSelected && count != 0; }

    bool operator==(const FinishRemoveCollect&) const = default;
};
CODEC_RECORD(FinishRemoveCollect, isSelected, taeget, count)
