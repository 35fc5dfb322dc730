#pragma once

#include "pieces/BlockerCandy.h"

// The jewel box (78): fixed; a cleared group next to it only takes its layers, and the first
// hit through the hit rule that no layer absorbs removes it.
class CandyJewel : public BlockerCandy {
public:
    CandyJewel();
    void Awake() override;
    bool IsActivateChain() const override { return false; }
    void OnEnable() override;
    void DisplayBrezel(int previousPrezelCount) override;
    void StartRemoveCandyData(bool isNeedRemoveAnimation, bool playSound) override;
    void AfterIceEvent() override;
};
