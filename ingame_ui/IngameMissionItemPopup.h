#pragma once

#include "ui/UIPnlView.h"

// The continue offer after a failure (view 29). A bought continue (BuyContinue) takes the stage
// back into play with the item's extra moves or seconds; closing without one ends the game
// through the fail acting. While open the stage controller knows it is shown.
class IngameMissionItemPopup : public UIPnlView {
public:
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Hide() override;
    // A continue bought (or earned by an ad): reserves FinishNone, restarts the play with the
    // extra moves (counted one by one on the move counter) or the extra seconds.
    void BuyContinue(int extraMoves, int extraSeconds);
    // The player declines: the offer closes and the fail acting starts.
    void Decline();

    bool continued() const { return _continued; }

private:
    bool _continued = false;
};
