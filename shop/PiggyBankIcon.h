#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "events/EventIcon.h"

// The lobby's piggy-bank icon ("btnPiggyBank" in the icon column): shown while the piggy bank is
// open, with the rubies saved ("6620" once full), its lights from the buy threshold on and the
// time left ("2" + "2504" over a day, the clock under a day; the icon goes when it runs out). A
// press opens the piggy-bank popup (view 64).
class PiggyBankIcon : public EventIcon {
public:
    static constexpr const char* kObjectName = "btnPiggyBank";

    engine::Ref<engine::ui::Button> btnPiggyReward;
    engine::Ref<engine::ui::Label> lblStarCount;
    engine::Ref<engine::ui::Label> lblStarRewardLeftTime;
    engine::Ref<engine::ui::Sprite> spriteImgStar;
    engine::Ref<engine::ui::Sprite> spriteIcon;
    engine::Ref<engine::GameObject> effectObj;
    engine::Ref<engine::GameObject> effectObj1;

    static engine::GameObject* Build(engine::GameObject* parent);

    void AutoSetting() override;
    bool SetEventInfos() override;
    void OnClickButton();
    void UpdateUITime() override;

protected:
    void OnTimeUpdateEnd() override;
};
