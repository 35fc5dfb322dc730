#pragma once

#include "pieces/RescueCandy.h"

// The caged rescue character: the rescue piece with its idle variants in their bubble ("idle1_bubble"
// ...), of kind 21. Its activation only records the callback and, with a skeleton, marks it as
// playing (the key's visit frees it); it plays no move and restarts no balloon. Kinds 20 and 21
// share one object template, whose class is RescueCandy, so no stage piece carries this class.
class RescueInCageCandy : public RescueCandy {
public:
    RescueInCageCandy();
    void ActivateCandy(ccFinishAnimation callback) override;
    void DisplaySprite() override;
    void FinishAnimation() override;
    void MoveAnimation() override {}
};
