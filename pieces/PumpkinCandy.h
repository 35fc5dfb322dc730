#pragma once

#include "pieces/BlockerCandy.h"

// The pumpkin lantern (88): unlit it has no impact, so only a hit through the hit rule (a
// special, a booster, a butterfly) lights it; lit, the next neighbouring group or hit removes it.
class PumpkinCandy : public BlockerCandy {
public:
    PumpkinCandy();
    void Awake() override;
    void DataReset() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DisplaySprite() override;
    int GetStateLevel() const override { return _level; }
    std::string GetStateWord() const override { return _level > 0 ? "lit" : ""; }
    void SetStateLevelZero();
    void SetStateLevelOne();
    bool HasGlow() const { return _effectLoop.get() != nullptr; }

    const std::string _animNameIdle = "01";
    const std::string _animNameAction = "02";

private:
    int _level = 0;
    engine::Ref<EffectControl> _effectLoop;
};
