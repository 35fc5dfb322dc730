#pragma once

#include "pieces/CandyType.h"
#include "pieces/ColorType.h"

// The mission key: one integer naming a piece as its kind plus its colour (113 is a red plain
// candy, an uncoloured piece is its kind alone). Stage data, goals, counters and mission icons
// all use it.
struct MissionKey {
    static int Make(CandyType kind, ColorType color) {
        return static_cast<int>(kind) + static_cast<int>(color);
    }
    // The colour-bearing base kind the key lies in (base <= key <= base + 6: the colour kinds of
    // CandyConstData::cColorCandyTypes, then the slime, the dice, the jack and the eater), else
    // the key itself.
    static CandyType ConvertCandyType(int key);
    // key mod 10 when the key lies in a colour-bearing range, else ColorType_None.
    static ColorType ConvertCandyColorType(int key);
};
