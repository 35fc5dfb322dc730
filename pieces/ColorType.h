#pragma once

// Piece colours; 1 to 6 are the playing colours.
enum class ColorType : int {
    ColorType_None = 0,
    ColorType_Green = 1,
    ColorType_Purple = 2,
    ColorType_Red = 3,
    ColorType_Orenge = 4,
    ColorType_Yellow = 5,
    ColorType_Blue = 6,
    ColorType_End = 7,
};
