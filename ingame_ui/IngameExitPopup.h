#pragma once

#include "ui/UIPnlView.h"

// The exit popup (view 37): leaving gives the stage up (StageManager::FinishStageWithResult with
// false).
class IngameExitPopup : public UIPnlView {
public:
    void Leave();
};
