/*
 * The constructor turns a type number into behaviour flags by looking it up in one fixed list per
 * flag. A plain list names the types that have the flag, and a list behind "!" names those that
 * lack it.
 */
#include "pieces/StandInCandy.h"

#include <algorithm>
#include <initializer_list>

namespace {

// A number missing from a list gives false, so a type in no list at all ends up destroyable,
// visible, able to take ice and a target, with the other flags off.
bool Among(CandyType type, std::initializer_list<int> kinds) {
    const int value = static_cast<int>(type);
    return std::find(kinds.begin(), kinds.end(), value) != kinds.end();
}

}  // namespace

// Type 2002, for example, becomes fixed, passable and not destroyable, and takes no ice.
StandInCandy::StandInCandy(CandyType type) : Candy(type) {
    _isFixed = Among(
        type, {78, 23, 24, 87, 76, 200, 83, 80, 29, 28, 150, 69, 84, 64, 1, 73, 180, 170, 160, 2002, 32, 2});
    _isDestroyable = !Among(type, {20, 21, 22, 23, 24, 64, 81, 1010, 1, 73, 180, 170, 160, 2002, 2});
    _isTouch = Among(type, {110, 140, 50, 62, 55, 54});
    _isVisible = !Among(type, {1, 76, 29, 28, 69, 32});
    _isPassable = Among(type, {23, 24, 76, 80, 29, 28, 69, 64, 1, 73, 180, 170, 160, 2002, 32});
    _isCanUsingIce = !Among(type, {24, 76, 29, 28, 69, 64, 1, 73, 71, 2002, 32, 2});
    _isBossFakeCandyWaiting = Among(type, {50, 140, 54, 55, 56, 57, 58, 59, 61});
    _isTouchBossFakeCandyWaiting = Among(type, {140});
    _isFusion = Among(type, {140, 50, 62, 55, 54});
    _isButterflyFind = !Among(type, {23, 24, 28, 1, 180, 170, 160, 2002, 2});
    _isImpact = Among(type, {79, 87, 67, 83, 80, 29, 150, 84, 64, 86, 82, 73, 71, 77, 85, 66});
    _isColorImpact = Among(type, {190, 200, 120});
    _isMultyImpact = Among(type, {69});
    _isLinkBigCandy2x2 = Among(type, {76, 29, 28, 69, 32});
    _isTargetForkBooster = !Among(type, {20, 76, 28, 69, 1, 2002, 32, 2});
    _isButterflyTarget = !Among(type, {20, 21, 23, 24, 28, 1010, 1, 180, 170, 160, 2002, 2});
    _isBombPushAndAction = Among(type, {1020});
}
