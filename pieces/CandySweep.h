#pragma once

#include <algorithm>
#include <vector>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "pieces/CanBoxNode.h"

// Runs of timed hits along a line of cells, queued as delayed removals under one link index:
// the first cell is hit after `first` seconds and every further cell `step` seconds after the
// one before (the running delay is summed in single precision). The run goes from `from` in
// direction `dir` (+1 or -1) up to and including `to`; a run whose start lies past `to` is empty.
//
// A sweep given CanBoxHits also hits a can box covering a cell: once per fusion (the boxes met are
// kept in it), one more entry at the cell under the boxes' index, with the cell's delay.
namespace CandySweep {

struct CanBoxHits {
    int link = -1;
    std::vector<const BigCandy2x2*> met;

    void At(StageManager& manager, int row, int column, float delay) {
        const PhaseState* board = manager.GetCurPhaseState();
        const BigCandy2x2* box = board ? board->GetCanBoxNode(row, column) : nullptr;
        if (!box || std::find(met.begin(), met.end(), box) != met.end()) return;
        manager.AddDelayRemoveVec(link, row, column, nullptr, delay, false, true);
        met.push_back(box);
    }
};

inline void Row(StageManager& manager, int link, int fromRow, int toRow, int dir, int column, float first,
                float step, CanBoxHits* boxes = nullptr) {
    float delay = first;
    for (int row = fromRow; dir > 0 ? row <= toRow : row >= toRow; row += dir) {
        if (boxes) boxes->At(manager, row, column, delay);
        manager.AddDelayRemoveVec(link, row, column, nullptr, delay, false, true);
        delay += step;
    }
}

inline void Column(StageManager& manager, int link, int row, int fromColumn, int toColumn, int dir,
                   float first, float step, CanBoxHits* boxes = nullptr) {
    float delay = first;
    for (int column = fromColumn; dir > 0 ? column <= toColumn : column >= toColumn; column += dir) {
        if (boxes) boxes->At(manager, row, column, delay);
        manager.AddDelayRemoveVec(link, row, column, nullptr, delay, false, true);
        delay += step;
    }
}

}  // namespace CandySweep
