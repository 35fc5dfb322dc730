/*
 * Shows the next orange milestone on a lobby badge and opens a notice when the badge is tapped.
 * Build makes the object tree, AutoSetting then finds the labels by name and wires the button, and
 * SetOrangeData fills those labels from the champions league data. The badge is hidden when there
 * is no milestone to show. Nothing here switches it on again, so that is up to the caller.
 */
#include "social/RewardOrange.h"

#include <string>

#include "core/LocalData.h"
#include "fx/SoundManager.h"
#include "popups/NoticeOrangePopup.h"
#include "popups/ViewParts.h"
#include "social/ChampionsLeagueData.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;
using view_parts::Find;
using view_parts::SetText;

void RewardOrange::AutoSetting() {
    engine::GameObject* badge = gameObject();
    lblMessage = Find<eui::Label>(badge, "lblMessage");
    lblStage = Find<eui::Label>(badge, "lblStage");
    lblReward = Find<eui::Label>(badge, "lblReward");
    button = engine::Ref<eui::Button>(badge->GetComponent<eui::Button>());
    if (eui::Button* live = button.get()) {
        // Clearing first lets AutoSetting run again without one tap calling OnClick twice.
        live->onClick.clear();
        // The handler holds a Ref and tests it at the tap, so a component that is gone by then is
        // skipped.
        live->AddOnClick([self = engine::Ref<RewardOrange>(this)] {
            if (RewardOrange* orange = self.get()) orange->OnClick();
        });
    }
}

void RewardOrange::SetOrangeData() {
    const ChampionsLeagueData* league = LocalData::championsData.get();
    // A missing league gives an empty reward, so it takes the same path as a league with no
    // milestone left: _stageNum 0 hides the badge.
    const ChampionsLeagueData::ChampionsOrangeReward next =
        league ? league->GetOrangeReward(league->ChampionsLeagueHeadStage())
               : ChampionsLeagueData::ChampionsOrangeReward{};
    if (next._stageNum == 0) {
        gameObject()->SetActive(false);
        return;
    }
    SetText(lblStage, std::to_string(next._stageNum));
    // A milestone at stage 40 worth 3 oranges shows "40" and "x3".
    SetText(lblReward, "x" + std::to_string(next._orangeCount));
    SetText(lblMessage, LocalizedString::GetString("5106"));
}

void RewardOrange::OnClick() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager* views = UIManager::GetInstance();
    views->ShowPanel(UI_VIEW::NoticeOrangePopup);
    // The view is fetched after ShowPanel and may be null, in which case it gets no data.
    if (auto* popup = views->GetpnlView<NoticeOrangePopup>(UI_VIEW::NoticeOrangePopup))
        popup->SetData(NoticeOrangePopup::OrangePopupType::ChampionReward);
}

engine::GameObject* RewardOrange::Build(engine::GameObject* parent) {
    eui::Button* made =
        popup_template::AddButton(parent, kTemplateName, engine::Vector3::Zero(), 200, 96, nullptr);
    // The returned badge carries no RewardOrange component; the caller has to add it.
    engine::GameObject* badge = made->gameObject();
    if (auto* sprite = badge->GetComponent<eui::Sprite>()) sprite->spriteName = "lobby_orange_reward";
    popup_template::AddLabel(badge, "lblMessage", engine::Vector3(0.0f, 30.0f, 0.0f), 190, 28, 20);
    popup_template::AddLabel(badge, "lblStage", engine::Vector3(-50.0f, -12.0f, 0.0f), 80, 36, 28);
    popup_template::AddLabel(badge, "lblReward", engine::Vector3(50.0f, -12.0f, 0.0f), 90, 36, 28);
    return badge;
}
