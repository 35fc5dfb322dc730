/*
 * Builds a reward cell and fills it with an icon, an amount or time text and a glow. SetReward
 * finds the icon and label by the names Build gave them, so both must change together. It may be
 * called again on the same cell: the picture and text are overwritten and the old glow is
 * replaced.
 */
#include "popups/UIReward.h"

#include "engine/scene/GameObject.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectType.h"
#include "ui/PopupManager.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"

namespace eui = engine::ui;

engine::GameObject* UIReward::Build(engine::GameObject* parent) {
    engine::GameObject* cell = engine::GameObject::Create(kTemplateName, parent);
    cell->AddComponent<eui::Panel>();
    popup_template::AddSprite(cell, "imgRewardIcon", engine::Vector3::Zero(), 96, 96, 3);
    popup_template::AddLabel(cell, "lblAmount", engine::Vector3(0.0f, -60.0f, 0.0f), 120, 36, 26);
    cell->AddComponent<UIReward>();
    return cell;
}

void UIReward::SetReward(const RewardData& reward, int sortingOrder) {
    engine::GameObject* cell = gameObject();
    engine::GameObject* icon = cell->Find("imgRewardIcon");
    engine::GameObject* amount = cell->Find("lblAmount");
    imgReward = engine::Ref<eui::Sprite>(icon ? icon->GetComponent<eui::Sprite>() : nullptr);
    lblAmount = engine::Ref<eui::Label>(amount ? amount->GetComponent<eui::Label>() : nullptr);
    panel = engine::Ref<eui::Panel>(cell->GetComponent<eui::Panel>());
    if (eui::Panel* own = panel.get(); own && own->sortingOrder != sortingOrder)
        own->sortingOrder = sortingOrder;

    const PopupManager::AddInfo info = PopupManager::GetRewardAddInfo(reward.itemCode, reward.amount, "");
    // Returns a pointer into info, or null for an absent key, so the result is usable only while
    // info exists.
    const auto value = [&info](const char* key) -> const std::string* {
        const auto it = info.find(key);
        return it == info.end() ? nullptr : &it->second;
    };
    if (eui::Sprite* sprite = imgReward.get()) {
        const std::string* name = value("reward_icon_0");
        // Without an icon entry the item code itself serves as the sprite name.
        sprite->SetSpriteName(name ? *name : reward.itemCode);
        // The picture's own size; a name the art does not hold keeps the template's size.
        sprite->MakePixelPerfect();
    }
    if (eui::Label* label = lblAmount.get()) {
        const std::string* time = value("reward_time_0");
        const std::string* count = value("reward_amount_0");
        // A time wins over a count and is shown as it is, while a count of "5" becomes "x5". With
        // neither, the label is hidden.
        label->gameObject()->SetActive(time || count);
        label->SetText(time ? *time : count ? "x" + *count : std::string());
    }
    // The glow draws just behind the icon.
    if (engine::GameObject* old = _effect.get()) engine::Destroy(old);
    _effect = {};
    // With no effect manager or no icon the cell simply has no glow, and _effect stays empty.
    if (EffectManager* effects = EffectManager::PeekInstance(); effects && icon)
        if (EffectControl* glow =
                effects->PlayEffectLocalPos(EffectType::event_giftitem_01, icon, {}, "", 0, false)) {
            _effect = engine::Ref<engine::GameObject>(glow->gameObject());
            RenderQueueModifier::AddToObject(glow->gameObject(), imgReward.get(),
                                             RenderQueueModifier::RenderType::BACK, sortingOrder);
        }
}
