#pragma once

#include "engine/scene/Math.h"
#include "ui/UIPnlView.h"

// The tutorial player (view 35): plays a stage's tutorial step after step over the live board.
// The booster use panel and the colour picker move it on through StartDisplay and point its hand
// at the activate button through EmphasisUseItem.
class IngameTutorialPopup : public UIPnlView {
public:
    // The player while view 35 is shown; null otherwise.
    static IngameTutorialPopup* GetShowing();

    // Shows the next step (bNextIndex) or the current one again.
    void StartDisplay(bool bNextIndex = true);
    // Starts the pointing hand at a world position, with no delay.
    void EmphasisUseItem(engine::Vector3 worldPos);

    int tutorialIndex() const { return _tutorialIndex; }

private:
    int _tutorialIndex = -1;
};
