#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "shop/RewardData.h"

// One reward cell ("UIRewardNew"): the item's icon at its picture's size, its amount ("x" and
// the count, or the duration of unlimited lives), and a glow just behind the icon. The reward-box
// popup and the event lobby's gift box place one a reward.
class UIReward : public engine::Component {
public:
    static constexpr const char* kTemplateName = "UIRewardNew";

    engine::Ref<engine::ui::Sprite> imgReward;  // "imgRewardIcon"
    engine::Ref<engine::ui::Label> lblAmount;   // "lblAmount"
    engine::Ref<engine::ui::Panel> panel;       // the cell's own panel
    engine::Ref<engine::GameObject> _effect;    // the glow

    // The cell's tree under parent, inactive children laid out as the asset does.
    static engine::GameObject* Build(engine::GameObject* parent);

    // Shows the reward with the cell drawn at that sorting order.
    void SetReward(const RewardData& reward, int sortingOrder);
};
