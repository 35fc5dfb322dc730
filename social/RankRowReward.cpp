/*
 * Builds a ranking row's reward area, finds its parts and fills them with a prize icon and text.
 * Build creates the object names that Bind looks up by path, so a rename has to be made in both.
 * Bind must run before Show, which works through the references Bind stored. Show then picks one
 * of two groups from the place and hides the other, or hides both when there is no icon.
 */
#include "social/RankRowReward.h"

#include "popups/ViewParts.h"
#include "ui/PopupManager.h"
#include "ui/PopupViewTemplates.h"

namespace eui = engine::ui;
using view_parts::Find;
using view_parts::SetActive;
using view_parts::SetText;

void RankRowReward::Bind(engine::GameObject* row) {
    money = Find<engine::GameObject>(row, "Reward/Money");
    moneyIcon = Find<eui::Sprite>(row, "Reward/Money/sprite_item");
    moneyCount = Find<eui::Label>(row, "Reward/Money/Item_Count");
    etc = Find<engine::GameObject>(row, "Reward/Etc");
    etcIcon = Find<eui::Sprite>(row, "Reward/Etc/sprite_item");
    etcCount = Find<eui::Label>(row, "Reward/Etc/Item_Count");
}

void RankRowReward::SetIcon(eui::Sprite* sprite, const std::string& name, float scale) {
    if (!sprite) return;
    sprite->SetSpriteName(name);
    // The size is set anew before it is scaled, on either path, so filling a row again does not
    // shrink its icon further. A width of 55 at scale 0.5 ends as 27.
    if (!sprite->MakePixelPerfect()) sprite->SetDimensions(kIconPixels, kIconPixels);
    sprite->SetDimensions(static_cast<int>(static_cast<float>(sprite->width()) * scale),
                          static_cast<int>(static_cast<float>(sprite->height()) * scale));
}

void RankRowReward::Show(int place, const std::string& icon, const std::string& amount,
                         const std::string& itemCode, float etcScale) {
    // A row may be filled more than once, so the groups an earlier call hid are switched on again
    // before a case is chosen.
    SetActive(money, true);
    SetActive(etc, true);
    SetActive(etcCount, false);
    if (icon.empty()) {
        SetActive(money, false);
        SetActive(etc, false);
        return;
    }
    if (place >= 1 && place <= 3) {
        SetActive(etc, false);
        SetIcon(moneyIcon.get(), icon, 0.82f);
        SetText(moneyCount, amount);
        return;
    }
    // Reached by places above 3, and also by a place below 1.
    const PopupManager::AddInfo reward = PopupManager::GetRewardAddInfo(itemCode, 0, "");
    SetActive(money, false);
    SetActive(etcCount, true);
    SetIcon(etcIcon.get(), icon, etcScale);
    const auto time = reward.find("reward_time_0");
    // A duration text is shown unchanged; without one, an amount of 5 reads "x5".
    SetText(etcCount, time != reward.end() ? time->second : "x" + amount);
}

void RankRowReward::Build(engine::GameObject* row, int etcIconPixels) {
    using engine::GameObject;
    using engine::Vector3;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    GameObject* reward = GameObject::Create("Reward", row);
    reward->SetLocalPosition(Vector3(200.0f, 0.0f, 0.0f));
    GameObject* moneyGroup = GameObject::Create("Money", reward);
    AddSprite(moneyGroup, "sprite_item", Vector3(0.0f, 10.0f, 0.0f), 82, 82, 4);
    AddLabel(moneyGroup, "Item_Count", Vector3(0.0f, -32.0f, 0.0f), 100, 26, 20);
    GameObject* etcGroup = GameObject::Create("Etc", reward);
    AddSprite(etcGroup, "sprite_item", Vector3(0.0f, 8.0f, 0.0f), etcIconPixels, etcIconPixels, 4);
    AddLabel(etcGroup, "Item_Count", Vector3(0.0f, -30.0f, 0.0f), 100, 26, 20);
}
