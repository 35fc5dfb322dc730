#pragma once

#include "pieces/DiceCandy.h"

// The dark die (180): told the face it already shows, it plays "change" in the activity list and
// leaves the board 0.2 s after it ends, counted under 180 + its face; told another face it does
// nothing.
class DarkDiceCandy : public DiceCandy {
public:
    DarkDiceCandy();
    void ConvertForcedColor(ColorType color, float delay) override;
    static constexpr float kRemoveDelay = 0.2f;
};
