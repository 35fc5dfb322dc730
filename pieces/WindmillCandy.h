#pragma once

#include "pieces/BlockerCandy.h"

// The windmill (66): the first hit spins it (then it slows down to a quarter speed), the second
// removes it.
class WindmillCandy : public BlockerCandy {
public:
    WindmillCandy();
    void Awake() override;
    void DataReset() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DisplaySprite() override;
    int GetStateLevel() const override { return _damageCount; }
    float GetAnimationTimeScale() const { return _timeScale; }

    const std::string _animation_On2 = "action_2";
    const std::string _animation_Off = "idle";

private:
    engine::Routine UpdateTime();
    void SetAnimationTimeScale(float scale);

    int _damageCount = 0;
    float _timeScale = 1.0f;
};
