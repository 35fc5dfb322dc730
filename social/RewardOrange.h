#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

// The lobby's orange milestone badge ("sidePos/sideIcons/RewardOrange"): the next orange
// milestone above the player's league head stage and its oranges. Without one it hides itself.
// Tapping it opens the orange notice popup (view 72) in its champions-reward form.
class RewardOrange : public engine::Component {
public:
    static constexpr const char* kTemplateName = "RewardOrange";

    engine::Ref<engine::ui::Label> lblMessage;
    engine::Ref<engine::ui::Label> lblStage;
    engine::Ref<engine::ui::Label> lblReward;
    engine::Ref<engine::ui::Button> button;

    void AutoSetting();
    void SetOrangeData();
    void OnClick();

    // The badge's tree under parent.
    static engine::GameObject* Build(engine::GameObject* parent);
};
