#pragma once

#include "pieces/BlockerCandy.h"

// The oven (71): falls; opens and closes at the end of every turn in which it was not hit; only
// an open oven is removed by a hit (counted, without score). Its first extra text "1" (or none)
// starts it open, any other text closed.
class OvenCandy : public BlockerCandy {
public:
    OvenCandy();
    void CandyActiveAtEndTrun() override;
    void Awake() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void SetCandyData(const GenerateCandyData& data) override;
    void DisplaySprite() override;
    bool CollectAnimation(FakeCandy* copy, engine::Vector3 end) override;
    int GetStateLevel() const override { return _lockOpen ? 1 : 0; }
    std::string GetStateWord() const override { return _lockOpen ? "open" : "shut"; }
    // Plays the change to open (true) or closed.
    void SetValue(bool on);
    bool IsOpen() const { return _lockOpen; }

    const std::string _anim_OpenIdle = "open_idle";
    const std::string _anim_OpenStart = "open_start";
    const std::string _anim_CloseStart = "close_start";
    const std::string _anim_CloseIdle = "close_idle";
    const std::string _anim_CloseMuffin = "muffin_big";

private:
    engine::Ref<EffectControl> _effect;
    bool _lockOpen = false;
};
