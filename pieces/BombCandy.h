#pragma once

#include <string>
#include <vector>

#include "pieces/Candy.h"

// The bomb (50), made from a group of 8 or 9. When set off it deals with the 3 x 3 block
// around it inside the window: unlocked specials (and popcorn boxes, octopuses) go off 0.3 s
// later, plain candies of a boss stage go at once, everything else is hit after 0.3 s. The bomb
// itself is removed 0.3 s after it went off, and goes off once.
class BombCandy : public Candy {
public:
    static constexpr float kDelayRemoveMaxTime = 0.3f;
    static constexpr float kDelayActivateChainMaxTime = 0.3f;
    static constexpr float kDelayPushMaxTime = 0.18f;
    static constexpr float kPushPow = 200.0f;

    BombCandy();

    void OnEnable() override;
    bool IsActivateChain() const override { return !IsLockState(); }
    void DataReset() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void FinishAnimation() override;
    void OnAfterCandyAnimation(Candy* target) override;
    void StartRemoveCandyData(bool isNeedRemoveAnimation, bool playSound) override;
    std::vector<Candy*> GetExpectRemove() override;

    // The blast over the block.
    void StartBombMoveBackAnimation();
    // The end of the explosion animation.
    void OnEndedBombAnimation(const std::string& animation);
    bool IsFinish() const { return _finish; }

    const std::string _animationName_Boom = "boom_normal";
    const std::string _animationName_Idle = "idle";

private:
    bool _finish = false;
    uint64_t _boomInvoke = 0;
};
