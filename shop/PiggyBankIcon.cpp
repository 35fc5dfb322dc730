/*
 * Shows the piggy bank's state on its lobby button. SetEventInfos reads the shared PiggyBankData
 * and decides whether the icon is visible, which count and lights it has, and how long its
 * countdown runs. UpdateUITime then writes the remaining time and OnTimeUpdateEnd takes the icon
 * away. Build leaves the icon hidden, so it appears only after SetEventInfos has found an open
 * event.
 */
#include "shop/PiggyBankIcon.h"

#include <string>

#include "core/LocalData.h"
#include "core/Util.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "shop/PiggyBankData.h"
#include "shop/RowWidgets.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;
using shop_widgets::PartOf;

namespace {

// Null while no holder exists; SetEventInfos treats that like a closed event.
const PiggyBankData* Piggy() {
    return LocalData::_piggyBankData.get();
}

// Creates an effect at the centre of the given sprite. The result is empty when the sprite is
// missing or no effect was made, so the caller's emptiness test tries again at the next refresh.
engine::Ref<engine::GameObject> LoadEffect(EffectType type, const engine::Ref<eui::Sprite>& at) {
    eui::Sprite* anchor = at.get();
    if (!anchor) return {};
    EffectControl* effect = EffectManager::GetInstance()->PlayEffectLocalPos(
        type, anchor->gameObject(), engine::Vector3::Zero(), "", 0, false);
    return engine::Ref<engine::GameObject>(effect ? effect->gameObject() : nullptr);
}

}  // namespace

engine::GameObject* PiggyBankIcon::Build(engine::GameObject* parent) {
    using engine::Vector3;
    engine::GameObject* icon =
        popup_template::AddButton(parent, kObjectName, Vector3::Zero(), 110, 110, nullptr)->gameObject();
    engine::GameObject* art = engine::GameObject::Create("icon", icon);
    popup_template::AddSprite(art, "imgDefaultIcon", Vector3::Zero(), 96, 96, 2)->spriteName = "lobby_piggy";
    popup_template::AddSprite(icon, "imgStar", Vector3(-30.0f, 30.0f, 0.0f), 36, 36, 3)->spriteName =
        "lobby_ruby";
    popup_template::AddLabel(icon, "lblStarCount", Vector3(10.0f, 30.0f, 0.0f), 80, 30, 22);
    engine::GameObject* left = engine::GameObject::Create("leftTime", icon);
    left->SetLocalPosition(Vector3(0.0f, -50.0f, 0.0f));
    popup_template::AddLabel(left, "lblTime", Vector3::Zero(), 110, 30, 20);
    icon->AddComponent<PiggyBankIcon>();
    icon->SetActive(false);
    return icon;
}

void PiggyBankIcon::AutoSetting() {
    engine::GameObject* icon = gameObject();
    // The button sits on the icon's own object, not on a child.
    btnPiggyReward = engine::Ref<eui::Button>(icon->GetComponent<eui::Button>());
    lblStarCount = PartOf<eui::Label>(icon, "lblStarCount");
    lblStarRewardLeftTime = PartOf<eui::Label>(icon, "leftTime/lblTime");
    spriteImgStar = PartOf<eui::Sprite>(icon, "imgStar");
    spriteIcon = PartOf<eui::Sprite>(icon, "icon/imgDefaultIcon");
    if (eui::Button* button = btnPiggyReward.get()) {
        const engine::Ref<PiggyBankIcon> self(this);
        // Cleared first so that a repeated AutoSetting does not make one press run OnClickButton
        // twice.
        button->onClick.clear();
        button->AddOnClick([self] {
            if (PiggyBankIcon* piggy = self.get()) piggy->OnClickButton();
        });
    }
}

// Returns whether the icon is shown, and can be called again to refresh it.
bool PiggyBankIcon::SetEventInfos() {
    const PiggyBankData* piggy = Piggy();
    if (!piggy || !piggy->IsOpenPiggyEvent()) {
        // The countdown is stopped before hiding, so no time update goes on for a closed event.
        StopTimeUpdate();
        gameObject()->SetActive(false);
        return false;
    }
    gameObject()->SetActive(true);
    const int coin = piggy->currentPiggyCoin();
    // The lights start at the buy threshold, not at the maximum; each is created once and then
    // kept.
    if (coin >= piggy->buyStackCoin()) {
        if (!effectObj) effectObj = LoadEffect(EffectType::fx_lobby_coin_light_01, spriteImgStar);
        if (!effectObj1) effectObj1 = LoadEffect(EffectType::fx_lobby_pig_light_01, spriteIcon);
    }
    // With a maximum of 300, a count of 299 shows as "299" while 300 or more shows the text
    // "6620".
    shop_widgets::SetText(lblStarCount, coin < piggy->maxStackCoin() ? std::to_string(coin)
                                                                     : LocalizedString::GetString("6620"));
    PlayTimeUpdate(piggy->leftTime());
    return true;
}

void PiggyBankIcon::UpdateUITime() {
    const int64_t left = LeftSeconds();
    // Whole-number division: 86399 seconds give 0 days and the clock, 86400 give 1 and the day
    // text.
    shop_widgets::SetText(lblStarRewardLeftTime,
                          left / 86400 == 0 ? Util::GetTimeString(left) : DayCountText(left));
}

void PiggyBankIcon::OnTimeUpdateEnd() {
    gameObject()->SetActive(false);
}

void PiggyBankIcon::OnClickButton() {
    // Tested first, so a locked lobby gives neither the sound nor the popup.
    if (LocalData::InputLockLobbyEvent()) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->ShowPanel(UI_VIEW::PiggyBankPopup);
}
