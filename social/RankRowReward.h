#pragma once

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

// The reward of a place in a league row, under "Reward": places 1 to 3 show "Money" (its
// "sprite_item" at 0.82 of the icon's size and "Item_Count" with the amount as it is), the others
// "Etc" (the icon at a smaller scale, and the duration of an unlimited-lives item or "x" and the
// amount). A place without an icon shows neither. An icon's size is its picture's when the
// packaged data holds it (SpriteAtlas), else kIconPixels square.
class RankRowReward {
public:
    static constexpr int kIconPixels = 100;

    engine::Ref<engine::GameObject> money;
    engine::Ref<engine::ui::Sprite> moneyIcon;
    engine::Ref<engine::ui::Label> moneyCount;
    engine::Ref<engine::GameObject> etc;
    engine::Ref<engine::ui::Sprite> etcIcon;
    engine::Ref<engine::ui::Label> etcCount;

    void Bind(engine::GameObject* row);
    // itemCode is the reward's item (its duration text comes from the reward map of the code).
    void Show(int place, const std::string& icon, const std::string& amount, const std::string& itemCode,
              float etcScale);
    // The place's reward from a league's reward table (GetRewardIconName, GetRewardCount and
    // GetOriginalRewardIconName of the place); none without a league.
    template <class League>
    void ShowOf(const League* league, int place, float etcScale) {
        if (!league) return Show(place, {}, {}, {}, etcScale);
        Show(place, league->GetRewardIconName(place), league->GetRewardCount(place),
             league->GetOriginalRewardIconName(place), etcScale);
    }

    // Sets the sprite's picture, sized to it, then scaled (truncated to whole pixels).
    static void SetIcon(engine::ui::Sprite* sprite, const std::string& name, float scale);
    // The "Reward" group at x 200 under row; the small icon's placeholder is etcIconPixels square.
    static void Build(engine::GameObject* row, int etcIconPixels);
};
