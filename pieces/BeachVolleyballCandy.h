#pragma once

#include "pieces/BlockerCandy.h"

// The beach ball (130): one hit removes it; an uncoloured ball is reached by any neighbouring
// group, a coloured one only by a group of its colour (or a special's hit).
class BeachVolleyballCandy : public BlockerCandy {
public:
    BeachVolleyballCandy();
    void Awake() override;
    void DataReset() override;
    void SetCandyData(const GenerateCandyData& data) override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DisplaySprite() override;
    void AfterIceEvent() override;

    const std::string _skinNameBall = "ball_0";
    const std::string _animationName_Idle = "idle";
};
