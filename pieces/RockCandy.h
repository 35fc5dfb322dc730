#pragma once

#include "pieces/BlockerCandy.h"

// The acorn rock (60): falls like a plain candy; a cleared group next to it only takes its
// layers, and the first hit through the hit rule that no layer absorbs removes it.
class RockCandy : public BlockerCandy {
public:
    RockCandy();
    void Awake() override;
    bool IsActivateChain() const override { return false; }
    void DisplayIce(int previousIceCount) override;
    void StartRemoveCandyData(bool isNeedRemoveAnimation, bool playSound) override;

    const std::string _animNameIdle = "idle";
    const std::string _animNameIce = "idle_ice";
};
