#pragma once

#include "pieces/BlockerCandy.h"

// The bamboo (80): fixed and passable (pieces fall through it), 1 to 3 segments (its first extra
// text; anything else counts as 1), one taken by every hit.
class BamBooCandy : public BlockerCandy {
public:
    BamBooCandy();
    void DataReset() override;
    void SetCandyData(const GenerateCandyData& data) override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DisplaySprite() override;
    int GetStateLevel() const override { return _level; }
    int GetLevel() const { return _level; }
    // The segment count a record's first extra text gives (1 outside 1 to 3).
    static int LevelOf(const GenerateCandyData& data);

private:
    int _level = 1;
};
