#pragma once

#include "pieces/BlockerCandy.h"

// The pierrot (84): fixed in its box; the first hit breaks the box and lets it fall, the second
// removes it (counted, without score).
class PierrotCandy : public BlockerCandy {
public:
    PierrotCandy();
    void Awake() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DataReset() override;
    void StartCandyBounce() override;
    void DisplaySprite() override;
    void DisplayIce(int previousIceCount) override;
    void MoveAnimation() override;
    int GetStateLevel() const override { return _isBoxState ? 1 : 0; }
    std::string GetStateWord() const override { return _isBoxState ? "boxed" : "free"; }
    bool IsBoxState() const { return _isBoxState; }

    const std::string _animNameBox = "box";
    const std::string _animNameFall = "fall";
    const std::string _animNameDown = "down";
    const std::string _animNameIdle = "idle";

private:
    bool _isBoxState = true;
};
