#pragma once

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "events/EventIcon.h"

// The star box's icon in the lobby's column ("btnStarReward"): shown while the star box exists,
// with "count / required" and its gauge (the previous count while a stage clear waits for the
// map), the box animation "icon_starbox" ("idle", or "star_full_02" once full, with the arrow),
// and its time left (the clock up to 86,400 s, the day count above). A press on a full box
// claims it from the server, otherwise the star-chest popup (view 44) opens.
class StarRewardIcon : public EventIcon {
public:
    static constexpr const char* kObjectName = "btnStarReward";

    engine::Ref<engine::ui::Button> btnStarReward;
    engine::Ref<engine::ui::Label> lblStarCount;
    engine::Ref<engine::GameObject> imgStarArrow;
    engine::Ref<engine::ui::ProgressBar> sliderStarReward;
    engine::Ref<engine::ui::Label> lblStarRewardLeftTime;
    engine::Ref<engine::anim::SkeletonAnimation> boxAnimation;

    static engine::GameObject* Build(engine::GameObject* parent);

    void AutoSetting() override;
    bool SetEventInfos() override;
    void ShowUI(bool value) override;
    void UpdateUITime() override;
    const char* CountdownName() const override { return "starBox"; }
    void OnClickButton();
    // The return sequence's gauge fill from the previous count to the current one (0.5 s).
    void FillStarRewardSlider();
    void PlayFxStarFullStart();

private:
    void ShowCount(float count);
    engine::Routine Fill(int from, int to);
};
