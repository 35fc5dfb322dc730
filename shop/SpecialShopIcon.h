#pragma once

#include "engine/ui/Button.h"
#include "events/EventIcon.h"

// The lobby's shop icon ("btnSpecialShopIcon" in the icon column): shown while the lobby button
// "BTN_SHOP" is open, with its animation "icon_starterpack" and (not on a low-quality device) the
// effect "startpack_icon"; a press opens the ruby shop (view 14), which lists the packages first.
class SpecialShopIcon : public EventIcon {
public:
    static constexpr const char* kObjectName = "btnSpecialShopIcon";

    engine::Ref<engine::ui::Button> btnSpecialShopPack;
    engine::Ref<engine::GameObject> _pos;
    engine::Ref<engine::GameObject> _spine;
    engine::Ref<engine::GameObject> _effectStarterPack;

    static engine::GameObject* Build(engine::GameObject* parent);

    void AutoSetting() override;
    bool SetEventInfos() override;
    void OnClickSpecialShop();
};
