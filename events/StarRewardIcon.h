#pragma once

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "events/EventIcon.h"
#include "fx/EffectType.h"

// The star box's icon in the lobby's column ("btnStarReward"): shown while the star box exists,
// with "count / required" and its gauge (the previous count while a stage clear waits for the
// map), the box animation "icon_starbox" ("idle", or "star_full_02" once full, with the arrow),
// and its time left (the clock up to 86,400 s, the day count above). A press on a full box
// claims it from the server and opens the picked box in the reward-box popup (view 42) over the
// paused map; a press on a box not yet full opens the star-chest popup (view 44).
class StarRewardIcon : public EventIcon {
public:
    static constexpr const char* kObjectName = "btnStarReward";
    // The reward-box popup's gift-box look for a star box, and the look while a skin event runs.
    static constexpr int kBoxStyle = 4;
    static constexpr int kSkinBoxStyle = 0;
    // The backdrop behind the opened box.
    static constexpr float kBackdropAlpha = 0.72f;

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
    // Nothing while the lobby input is locked or without a star box; otherwise the click sound,
    // then the chest popup (not full) or the claim ToS_REWARD_STARBOX (full).
    void OnClickButton();
    // The claim's reply: a picked box (result from 1) is stored with the server's count, the stars
    // are consumed and the box opens; a reply without a box consumes nothing and opens nothing.
    void OnStarRewardReply(const std::string& packetName, const std::string& result);
    // The return sequence's gauge fill from the previous count to the current one (0.5 s).
    void FillStarRewardSlider();
    void PlayFxStarFullStart();

private:
    // Opens the picked box: the lobby's interface hides, the map's animations pause, the backdrop
    // fades to 0.72 in 0.3 s and the reward-box popup shows the box in `boxStyle`; ends once the
    // popup has been received.
    engine::Routine _openStarReward(int boxStyle);
    void ShowCount(float count);
    engine::Routine Fill(int from, int to);
    // A light of the box at a local place (under the box animation, or under `parent`), in front
    // of the count label at that order; none on a low-quality device.
    engine::GameObject* PlayLight(EffectType type, engine::Vector3 at, int order,
                                  engine::GameObject* parent = nullptr);

    engine::Ref<engine::GameObject> _fullLight;  // the full box's lasting light
};
