#pragma once

#include "pieces/BlockerCandy.h"

// The flower bud (85): opens at its first and second hit and blooms at the third, leaving the
// board and releasing three butterflies (uncounted pieces of kind 62, recorded as added) from its
// cell, each aimed after the one before it has taken off.
class FlowerCandy : public BlockerCandy {
public:
    FlowerCandy();
    void Awake() override;
    void DataReset() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DisplaySprite() override;
    int GetStateLevel() const override { return _level; }
    void PlayLevel1();
    void PlayLevel2();
    // Releases the three butterflies, each a flying copy aimed at a butterfly target of the
    // flower's cell and registered as flying before the next is aimed.
    void CreateButterfly();
    // A free piece of the kind on the cell (not in the grid), recorded as added when asked.
    Candy* CreateCandy(CandyType kind, int row, int column, ColorType colour, bool recordAdd);

    const std::string _animName_1Idle = "01_idle";
    const std::string _animName_1Open = "01_open";
    const std::string _animName_2Idle = "02_idle";
    const std::string _animName_2Open = "02_open";
    const std::string _animName_3Idle = "03_idle";

private:
    int _level = 0;
    int _levelMax = 2;
};
