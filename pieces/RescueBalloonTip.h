#pragma once

#include "pieces/BalloonTip.h"

// The rescue characters' balloon (skin "item2"): shown when a draw from 0 to 99 reaches
// 50 + 5 x the failed draws since it last showed, mirrored from world x 0.46. A balloon that
// is up clears the family's flag when it is disabled, so a piece leaving the board never holds
// it (and one leaving while another is up does not let a second one show).
class RescueBalloonTip : public BalloonTip {
public:
    static bool _show;

    void OnDisable() override;

protected:
    const char* SkinName() const override { return "item2"; }
    bool DrawShows(int draw, int failCount) const override { return draw >= 50 + 5 * failCount; }
    float MirrorWorldX() const override { return 0.46f; }
    bool& SharedShow() const override { return _show; }
};
