#pragma once

#include <cstdint>

#include "ui/UIPnlView.h"

// The stage-clear banner (view 30). Once shown it plays the clear animation of the stage's game
// mode; at its end it starts the bonus scoring (StageManager::StartScoring) and hides itself.
class IngameScoringPopup : public UIPnlView {
public:
    // The banner's animation asset for the stage being played.
    static const char* BannerAsset();
    static constexpr const char* kAnimation = "animation";

    void OnCompleteShowAction() override;
    void OnDisable() override;

private:
    void FinishBanner();
    uint64_t _timer = 0;
};
