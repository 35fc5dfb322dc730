#pragma once

#include "board/StageManager.h"

// Runs of timed hits along a line of cells, queued as delayed removals under one link index:
// the first cell is hit after `first` seconds and every further cell `step` seconds after the
// one before (the running delay is summed in single precision). The run goes from `from` in
// direction `dir` (+1 or -1) up to and including `to`; a run whose start lies past `to` is empty.
namespace CandySweep {

inline void Row(StageManager& manager, int link, int fromRow, int toRow, int dir, int column, float first,
                float step) {
    float delay = first;
    for (int row = fromRow; dir > 0 ? row <= toRow : row >= toRow; row += dir) {
        manager.AddDelayRemoveVec(link, row, column, nullptr, delay, false, true);
        delay += step;
    }
}

inline void Column(StageManager& manager, int link, int row, int fromColumn, int toColumn, int dir,
                   float first, float step) {
    float delay = first;
    for (int column = fromColumn; dir > 0 ? column <= toColumn : column >= toColumn; column += dir) {
        manager.AddDelayRemoveVec(link, row, column, nullptr, delay, false, true);
        delay += step;
    }
}

}  // namespace CandySweep
