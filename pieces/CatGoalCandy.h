#pragma once

#include <string>

#include "pieces/SimpleCandies.h"

// The cat's goal (24): a fixed, passable marker that takes no ice and no hits, idling until the
// cat arrives on it. Like the cat it has no object template.
class CatGoalCandy : public SpineLookCandy {
public:
    const std::string _animationName_Idle = "idle";

    CatGoalCandy();
    void Awake() override;
    // A goal does nothing when activated.
    void ActivateCandy(ccFinishAnimation /*callback*/) override {}
    void DisplaySprite() override;
};
