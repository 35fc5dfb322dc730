#pragma once

#include "pieces/BalloonTip.h"

// The cat's balloon (skin "item1"): shown when a draw from 0 to 99 is above 50 + 5 x the failed
// draws since it last showed (a draw equal to it fails), mirrored from world x 0.37. Disabling
// it leaves the family's flag as it is; the cat ends its balloon whenever it leaves.
class CatBalloonTip : public BalloonTip {
public:
    static bool _show;

protected:
    const char* SkinName() const override { return "item1"; }
    bool DrawShows(int draw, int failCount) const override { return draw > 50 + 5 * failCount; }
    float MirrorWorldX() const override { return 0.37f; }
    bool& SharedShow() const override { return _show; }
};
