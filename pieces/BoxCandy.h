#pragma once

#include "pieces/BlockerCandy.h"

// The barrel (150): fixed, 1 to 3 layers (its record's colour: Red 3, Purple 2, any other 1),
// one taken by every hit; removed, counted under 151, when the last goes.
class BoxCandy : public BlockerCandy {
public:
    BoxCandy();
    void Awake() override;
    void OnEnable() override;
    void DataReset() override;
    void SetCandyData(const GenerateCandyData& data) override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DisplaySprite() override;
    void DisplayIce(int previousIceCount) override;
    int GetStateLevel() const override { return _level; }
    // The crack effect of the current level.
    void PalyEffect(int index);
    void MoveTween() { ShakeInCell(IngameTweenManager::TweenType::BOX_BROKE_ICE); }
    int GetLevel() const { return _level; }

    const std::string _skinNameFormat = "level_";

private:
    int _level = 1;
};
