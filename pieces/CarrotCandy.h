#pragma once

#include "pieces/BlockerCandy.h"

// The carrot pot (190): in its pot only a group of its colour (or a special's hit) reaches it;
// the first hit brings the carrot out, and then any neighbouring group removes it.
class CarrotCandy : public BlockerCandy {
public:
    CarrotCandy();
    void Awake() override;
    void DataReset() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DisplaySprite() override;
    int GetStateLevel() const override { return _isPot ? 0 : 1; }
    std::string GetStateWord() const override { return _isPot ? "pot" : "out"; }
    // Either state with its impact flags, without animation.
    void SetPotState();
    void SetCarrotState();
    // The pot's burst in the piece's colour (none for a colour outside 1 to 6).
    void ChangeEffect();
    bool IsPot() const { return _isPot; }

    const std::string _animNamePotIdle = "pot_idle";
    const std::string _animNameCarrotIdle = "carrot_idle";
    const std::string _animNameCarrot = "carrot";

private:
    bool _isPot = true;
};
