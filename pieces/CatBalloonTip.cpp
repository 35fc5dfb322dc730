/*
 * Defines the single show flag that the cat balloons share, initially false.
 */
#include "pieces/CatBalloonTip.h"

bool CatBalloonTip::_show = false;
