#pragma once

#include <functional>

#include "pieces/BlockerCandy.h"

// The flower bud (85): opens at its first and second hit and blooms at the third, leaving the
// board and releasing three butterflies (uncounted pieces of kind 62, recorded as added) from its
// cell, each aimed after the one before it has taken off.
class FlowerCandy : public BlockerCandy {
public:
    // Sends one released butterfly on its way (index 0, 1, 2, in that order). Until butterflies
    // fly, the default hands the piece straight back to its pool, uncounted.
    using ButterflyLauncher = std::function<void(FlowerCandy& flower, Candy& butterfly, int index)>;
    static void SetButterflyLauncher(ButterflyLauncher launcher);

    FlowerCandy();
    void Awake() override;
    void DataReset() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DisplaySprite() override;
    int GetStateLevel() const override { return _level; }
    void PlayLevel1();
    void PlayLevel2();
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
