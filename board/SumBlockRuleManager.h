#pragma once

#include <vector>

#include "board/CandyMatrix.h"
#include "core/cSingletonDestroyObject.h"
#include "engine/scene/Object.h"
#include "pieces/CandyType.h"
#include "pieces/ColorType.h"

class Candy;

// The rules that turn cleared groups into special pieces and specials into fusions, the fusion
// lock that holds taps and the settle step while a merge or fusion plays, and the queue of
// special-mark refreshes. A component of the in-game scene.
//
// Built so far: the lock, the group hand-off (a cleared group of any size is removed as it is;
// no special is made yet), free pieces for activations, and the mark-refresh queue (kept, not
// yet drawn).
class SumBlockRuleManager : public cSingletonDestroyObject<SumBlockRuleManager> {
public:
    // Per-game reset: clears the fusion lock, the playing butterflies and the mark queue.
    void Release();

    bool IsFusion() const { return _isFusion; }
    void SetFusionLock(bool value) { _isFusion = value; }
    // Whether a fusion butterfly flies; none do yet.
    bool IsPlayingButterfly() const { return false; }

    // The hand-off of a cleared group of plain candies (candyCount is the group size times the
    // combo). Groups below 5 were removed by the tap road already. A group of 5 or more is
    // removed here like a smaller one (no special is made yet), each piece counted.
    void CreateSumCandy(int candyCount, const std::vector<engine::Ref<Candy>>& lstCandy, ColorType colorType,
                        int row, int column);
    // Offered every accepted tap before the ordinary activation; true when a fusion started.
    // No fusion is made yet: always false.
    bool CreateFusionBlock(Candy* clickCandy);
    // A piece left the stage's lists.
    void LinkDelete(Candy* candy);

    // A free piece of that kind and colour placed at the cell's world position on the current
    // phase (not entered into the grid); recorded as added when recordAdd is set. Null when the
    // pool gives none.
    Candy* CreateCandy(CandyType candyType, int row, int column, ColorType colorType, bool recordAdd);

    // Queues a refresh of the special marks at a cell; (-1, -1) asks for every cell.
    void SetMarkUpdate(int row, int column);
    // Queues the refresh of the cell and its four neighbours.
    void SetUpDownLeftRightMarkUpdate(int row, int column);
    // The queued refreshes, oldest first, each cell once (preset -1); a whole-board request
    // replaces them and is held as CandyMatrix::NotFound. Nothing draws the marks yet.
    const std::vector<CandyMatrix>& GetMarkUpdateQueue() const { return _markUpdateQueue; }
    void ClearMarkUpdateQueue() { _markUpdateQueue.clear(); }

private:
    bool _isFusion = false;
    std::vector<CandyMatrix> _markUpdateQueue;
};
