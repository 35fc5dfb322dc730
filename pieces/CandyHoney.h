#pragma once

#include "pieces/BlockerCandy.h"

// The beehive (79): falls until its first hit, which fixes it in its cell; the second removes it
// (counted, without score).
class CandyHoney : public BlockerCandy {
public:
    CandyHoney();
    void Awake() override;
    void OnEnable() override;
    void DataReset() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DisplaySprite() override;
    void AfterIceEvent() override;
    int GetStateLevel() const override { return _hp; }
    int GetHp() const { return _hp; }

    const std::string _animNameIdle = "01";
    const std::string _animNameStart = "01";
    const std::string _animNameIdle2 = "02";

private:
    int _hp = 2;
    int _maxHP = 2;
};
