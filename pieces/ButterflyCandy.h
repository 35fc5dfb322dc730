#pragma once

#include <string>
#include <vector>

#include "pieces/Candy.h"

// The butterfly (62), made from a group of 5; the same class shows the flying fusions 302, 303
// and 305. Set off, it hits its four neighbours (the spot shot, 0.2 s later), hides, leaves its
// cell 0.4 s later and sends a flying copy to a target cell chosen by the target rules.
class ButterflyCandy : public Candy {
public:
    static constexpr float kButterflyRemoveDelayTime = 0.2f;
    static constexpr float kOwnRemoveDelayTime = 0.4f;
    static constexpr float kButterflyPow = 130.0f;
    // The depth of the spot-shot effects.
    static constexpr float kSpotShotZ = 0.84f;

    explicit ButterflyCandy(CandyType type = CandyType::CandyType_Butterfly);

    void OnEnable() override;
    bool IsActivateChain() const override { return !IsLockState(); }
    void DataReset() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    std::vector<Candy*> GetExpectRemove() override;

    // The activation: index -1 a single butterfly, 0 to 2 the three of a double-butterfly
    // fusion (only the first does the spot shot).
    void ThreeActivateCandy(int index, ccFinishAnimation callback);
    // Launches the flying copy.
    void MakeFakeCandy(bool three, int index);
    // The flight animation of the kind.
    void PlayFly();
    const std::string& GetAnimationName() const { return _animationName; }

    const std::string _animNameIdle = "idle";
    const std::string _animNameFly = "fly_normal";
    const std::string _animNameFlyBoom = "fly_boom";
    const std::string _animNameFlyFork = "fly_folk";

private:
    // The spot shot of neighbour k (0 to 3 in the link order) at a world position.
    void PlaySpotShot(int shot, engine::Vector3 at);
    std::string _animationName = "idle";
};
