/*
 * Hands nearly all behaviour to the base classes and falls back to a random idle after each
 * display or finished animation; activation keeps the callback even when there is no skeleton to
 * mark as playing.
 */
#include "pieces/RescueInCageCandy.h"

RescueInCageCandy::RescueInCageCandy() : RescueCandy(CandyType::CandyType_RescueCandyInCage) {
    _arrAnimationName_Idle = {"idle1_bubble", "idle2_bubble", "idle3_bubble"};
    _isDestroyable = false;
    _isButterflyTarget = false;
}

void RescueInCageCandy::ActivateCandy(ccFinishAnimation callback) {
    _ccFinishAnimation = std::move(callback);
    if (GetSkeletonAnimation()) _isPlayingAnimation = true;
}

void RescueInCageCandy::DisplaySprite() {
    SpineLookCandy::DisplaySprite();
    PlayRandomIdle();
}

void RescueInCageCandy::FinishAnimation() {
    RescueCandy::FinishAnimation();
    PlayRandomIdle();
}
