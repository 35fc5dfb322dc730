/*
 * Builds the crown's lobby button, decides whether it is shown, and keeps its remaining-time label
 * current. Build makes the object inactive, AutoSetting finds its parts, and SetEventInfos then
 * either shows it and starts the countdown or stops the countdown and hides it. The crown's
 * period, the stage list and the player's head stage are read afresh from shared data on each
 * SetEventInfos call.
 */
#include "events/LadyBugCrowEventIcon.h"

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/Util.h"
#include "events/LadyBugCrownData.h"
#include "fx/EffectSound.h"
#include "fx/SoundManager.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

using engine::GameObject;
namespace eui = engine::ui;

GameObject* LadyBugCrowEventIcon::Build(GameObject* parent) {
    GameObject* icon = popup_template::AddButton(parent, kObjectName, {}, 110, 110, nullptr)->gameObject();
    if (auto* sprite = icon->GetComponent<eui::Sprite>()) sprite->spriteName = "lobby_ladybug_crown";
    popup_template::AddLabel(icon, "Time", {0.0f, -50.0f, 0.0f}, 110, 30, 20)->depth = 5;
    icon->AddComponent<LadyBugCrowEventIcon>();
    icon->SetActive(false);
    return icon;
}

void LadyBugCrowEventIcon::AutoSetting() {
    GameObject* icon = gameObject();
    btnCrown = engine::Ref<eui::Button>(icon->GetComponent<eui::Button>());
    GameObject* time = icon->Find("Time");
    lblTime = engine::Ref<eui::Label>(time ? time->GetComponent<eui::Label>() : nullptr);
    if (eui::Button* button = btnCrown.get()) {
        const engine::Ref<LadyBugCrowEventIcon> self(this);
        // Clearing first leaves a single handler if AutoSetting runs again; the handler tests its
        // Ref at the press.
        button->onClick.clear();
        button->AddOnClick([self] {
            if (LadyBugCrowEventIcon* crown = self.get()) crown->OnClickButton();
        });
    }
}

bool LadyBugCrowEventIcon::SetEventInfos() {
    const LadyBugCrownData* crown = LocalData::_ladyBugCrown.get();
    // The sequence counts from 1 and the lookup from 0, so a sequence of 5 asks for entry 4.
    const StageData* open =
        crown ? StageDataManager::GetInstance()->GetStageData(crown->GetOpenStageSequence() - 1) : nullptr;
    const int head = LocalData::playerData ? LocalData::playerData->headStage() : 0;
    // The pointer tests come before the reads they guard; without player data the head stage
    // counts as 0.
    const bool shown = crown && crown->leftTime() > 0 && open && LocalData::GetEventInfo("THREE_SUPPORT") &&
                       head >= open->stageNum;
    if (!shown) {
        StopTimeUpdate();
        gameObject()->SetActive(false);
        return false;
    }
    gameObject()->SetActive(true);
    PlayTimeUpdate(crown->leftTime());
    return true;
}

void LadyBugCrowEventIcon::UpdateUITime() {
    const int64_t left = LeftSeconds();
    if (!lblTime) return;
    // Whole days decide the format: 90000 seconds give 1 and the day count, 86399 give 0 and the
    // clock. At 0 the label keeps its last text.
    if (left / 86400 > 0)
        lblTime->SetText(DayCountText(left));
    else if (left > 0)
        lblTime->SetText(Util::GetTimeString(left));
}

void LadyBugCrowEventIcon::OnTimeUpdateEnd() {
    gameObject()->SetActive(false);
    Messenger::Broadcast(MessengerEvent::RefreshLobbyMain);
}

void LadyBugCrowEventIcon::OnClickButton() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    if (LocalData::InputLockLobbyEvent()) return;
    UIManager::GetInstance()->ShowPanel(UI_VIEW::LadyBugCrownPopup);
}
