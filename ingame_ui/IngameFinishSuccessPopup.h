#pragma once

#include <array>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "fx/DepthControlSpine.h"
#include "ui/UIPnlView.h"

// The compact clear popup (view 31), opened by id and filled with OpenFinishSuccessPopup: one to
// three stars ("objStar<n>/spineStar", the empty ones "objStar<n>/spStarOff") with the star
// stamp of their count, the score with thousands separators, and retry, next (to the lobby) and
// exit.
class IngameFinishSuccessPopup : public UIPnlView {
public:
    static constexpr const char* kStarAsset = "ui_star";

    void AutoSetting() override;
    void Update() override;

    // Fills the popup from the stage state: at least one star.
    void OpenFinishSuccessPopup();
    void OnClickRetry();
    void OnClickNext();
    void OnClickExit();

    int savedStarNum() const { return _savedStarNum; }

private:
    std::array<engine::Ref<engine::ui::Sprite>, 3> _arrSpriteStarOff;
    std::array<engine::Ref<engine::anim::SkeletonAnimation>, 3> _arrSkeletonStar;
    std::array<engine::Ref<DepthControlSpine>, 3> _arrDepthSpine;
    engine::Ref<engine::ui::Label> _lblScore;
    int _savedStarNum = 0;
};
