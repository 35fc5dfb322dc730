/*
 * Sets up the cat's goal as a fixed marker that ice, destruction and butterflies pass over, and
 * restarts its looping idle whenever it is displayed.
 */
#include "pieces/CatGoalCandy.h"

CatGoalCandy::CatGoalCandy() : SpineLookCandy(CandyType::CandyType_CatGoal) {
    _isPassable = true;
    _isFixed = true;
    _isDestroyable = false;
    _isCanUsingIce = false;
    _isButterflyTarget = false;
    _isButterflyFind = false;
}

void CatGoalCandy::Awake() {
    SpineLookCandy::Awake();
    LoadSpineCandy();
}

void CatGoalCandy::DisplaySprite() {
    SpineLookCandy::DisplaySprite();
    PlayAnimation(_animationName_Idle, true);
}
