#pragma once

#include "ui/UIPnlView.h"

// The booster use panel (view 28). While its start animation plays isStartAnimation is true;
// Close ends the booster use and hides the view.
class UseStageItem : public UIPnlView {
public:
    bool isStartAnimation = false;

    void OnCompleteShowAction() override;
    // Tells the HUD the booster popup finished, clears the booster animation and the
    // start-animation flag and hides the view.
    void Close();
};
