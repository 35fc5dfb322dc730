#pragma once

#include <memory>

#include "app/Messenger.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "events/EventIcon.h"

// The lobby's ad icon ("btnAD" in the icon column): shown while the lobby button "BTN_AD" is
// open, the lobby ad is switched on and today's count allows another; its animation plays "idle"
// when the video may be watched now and "idle_off" during the wait, whose time it counts down.
// A press opens the lobby ad popup (view 63) once the wait is over; during it nothing happens.
class AdShowIcon : public EventIcon {
public:
    static constexpr const char* kObjectName = "btnAD";
    static constexpr const char* kSpineName = "icon_ad";

    engine::Ref<engine::ui::Button> btnAd;
    engine::Ref<engine::GameObject> _pos;
    engine::Ref<engine::GameObject> trLeftTime;
    engine::Ref<engine::ui::Label> lblLeftTime;
    engine::Ref<engine::GameObject> leftTimeFrame;
    std::shared_ptr<engine::anim::TrackEntry> entry;

    // The icon's object with its button, animation anchor and time label.
    static engine::GameObject* Build(engine::GameObject* parent);

    void AutoSetting() override;
    bool SetEventInfos() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnClickAd();
    void RefreshIcon();
    // Counts the lobby ad's wait down on the icon.
    void PlayTimeUpdate();
    void UpdateUITime() override;
    // The icon's animation, when made.
    engine::anim::SkeletonAnimation* Animation() const;

protected:
    void OnTimeUpdateEnd() override { UpdateUITime(); }

private:
    void Play(const char* name);
    engine::Ref<engine::GameObject> _spine;
    Messenger::ListenerId _refreshListener = 0;
};
