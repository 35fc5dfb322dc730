/*
 * Holds the one show flag that the rescue balloons share.
 */
#include "pieces/RescueBalloonTip.h"

bool RescueBalloonTip::_show = false;

void RescueBalloonTip::OnDisable() {
    if (IsUp()) _show = false;
}
