/*
 * Builds and runs a lobby button that shows how long an event run has left and opens the event
 * lobby when pressed. Build makes the object tree, and AutoSetting finds its parts again by path
 * and connects the click. SetEventInfos then decides from the shared run data whether the icon
 * shows, lays it out and starts the time updates. UpdateUITime refreshes the text and switches
 * between a day count and a clock, sharing PlaceLeftTime with SetEventInfos so that both give the
 * same layout.
 */
#include "events/EventMapIcon.h"

#include "app/AppManager.h"
#include "core/LocalData.h"
#include "core/Util.h"
#include "engine/ui/Panel.h"
#include "events/EventLobbyScene.h"
#include "events/EventStageData.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/EffectType.h"
#include "fx/SoundManager.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"

using engine::GameObject;
using engine::Vector3;
namespace eui = engine::ui;

namespace {

// The icon's half width, the time label's full width and its place beside the days picture.
constexpr float kIconHalfWidth = 55.0f;
constexpr int kTimeWidth = 110;
constexpr float kDaysLeftX = -33.0f;

// Gives an empty Ref when the path or the component is missing, so callers test the result before
// use. The root itself must not be null.
template <class T>
engine::Ref<T> At(GameObject* root, const char* path) {
    GameObject* object = root->Find(path);
    return engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

}  // namespace

// The child names and nesting here are the paths AutoSetting looks up, so change both together.
// The icon is returned inactive and stays hidden until SetEventInfos finds a run to show.
GameObject* EventMapIcon::Build(GameObject* parent) {
    GameObject* icon = popup_template::AddButton(parent, kObjectName, {}, 110, 110, nullptr)->gameObject();
    GameObject* art = GameObject::Create("icon", icon);
    popup_template::AddSprite(art, "imgDefaultIcon", {}, 96, 96, 2)->spriteName = "lobby_eventmap";
    GameObject::Create("photoIcon", art)->SetActive(false);
    popup_template::AddLabel(icon, "lblLeftTime", {0.0f, -21.0f, 0.0f}, 110, 30, 20)->depth = 4;
    popup_template::AddSprite(icon, "imgDayLeft", {25.0f, -21.0f, 0.0f}, 50, 26, 3)->spriteName =
        "lobby_daysleft";
    icon->Find("imgDayLeft")->SetActive(false);
    icon->AddComponent<EventMapIcon>();
    icon->SetActive(false);
    return icon;
}

void EventMapIcon::AutoSetting() {
    GameObject* icon = gameObject();
    btnGoEventMap = engine::Ref<eui::Button>(icon->GetComponent<eui::Button>());
    imgEventMapDefault = At<eui::Sprite>(icon, "icon/imgDefaultIcon");
    photoEventMap = engine::Ref<GameObject>(icon->Find("icon/photoIcon"));
    lblEventLeftTime = At<eui::Label>(icon, "lblLeftTime");
    imgDayLeft = engine::Ref<GameObject>(icon->Find("imgDayLeft"));
    if (eui::Button* button = btnGoEventMap.get()) {
        const engine::Ref<EventMapIcon> self(this);
        // Cleared first so that a repeated AutoSetting leaves one handler; with two, a single
        // press would open the event lobby twice.
        button->onClick.clear();
        button->AddOnClick([self] {
            if (EventMapIcon* map = self.get()) map->OnClickButton();
        });
    }
}

// Returns whether the icon is shown. No run data, no existing event or a reward already claimed
// stops the time updates and hides it.
bool EventMapIcon::SetEventInfos() {
    EventStageData* run = LocalData::eventStageData.get();
    if (!run || !run->ExistEvent() || run->rewarded) {
        StopTimeUpdate();
        gameObject()->SetActive(false);
        return false;
    }
    gameObject()->SetActive(true);
    const int64_t left = run->leftTime();
    const int days = Util::GetDayFromTime(left);
    float x = 0.0f;
    // With 2 days left the label reads "2" plus the localized text and moves to x = -33 beside the
    // picture; at 0 days it shows the time string, centred at x = 0.
    if (days <= 0) {
        if (GameObject* image = imgDayLeft.get()) image->SetActive(false);
        if (lblEventLeftTime) lblEventLeftTime->SetText(Util::GetTimeString(left));
    } else {
        if (GameObject* image = imgDayLeft.get()) image->SetActive(true);
        if (lblEventLeftTime)
            lblEventLeftTime->SetText(std::to_string(days) + LocalizedString::GetString("2504"));
        x = kDaysLeftX;
    }
    PlaceLeftTime(x);
    if (imgEventMapDefault) imgEventMapDefault->gameObject()->SetActive(true);
    if (GameObject* photo = photoEventMap.get()) photo->SetActive(false);
    const AppManager* app = AppManager::PeekInstance();
    // The stored effect keeps repeated calls from stacking a second one on the icon. If none could
    // be made, the next call tries again.
    if (!(app && app->IsLowQualityDevice()) && !_effectEventMap && imgEventMapDefault)
        if (EffectManager* effects = EffectManager::GetInstance())
            if (EffectControl* effect = effects->PlayEffectLocalPos(
                    EffectType::startpack_icon, imgEventMapDefault->gameObject(), {}, "", 0, false)) {
                _effectEventMap = engine::Ref<GameObject>(effect->gameObject());
                // In front of the time label, at the order of the nearest panel above the icon.
                const eui::Panel* panel = eui::Panel::Find(gameObject());
                RenderQueueModifier::AddToObject(effect->gameObject(), lblEventLeftTime.get(),
                                                 RenderQueueModifier::RenderType::FRONT,
                                                 panel ? panel->sortingOrder : 0);
            }
    PlayTimeUpdate(left);
    return true;
}

void EventMapIcon::PlaceLeftTime(float x) {
    eui::Label* label = lblEventLeftTime.get();
    if (!label) return;
    label->gameObject()->SetLocalPosition({x, -21.0f, 0.0f});
    // Beside the days picture the count has the icon's left part, which a long count shrinks to.
    label->SetOverflow(eui::Label::Overflow::ShrinkContent);
    // At x = -33 the width is 2 * (55 - 33) = 44, so text centred there spans -55 to -11 and stays
    // clear of the picture, whose left edge is at 0.
    label->SetWidth(x < 0.0f ? static_cast<int>(2.0f * (kIconHalfWidth + x)) : kTimeWidth);
}

void EventMapIcon::UpdateUITime() {
    const int64_t left = LeftSeconds();
    const int days = Util::GetDayFromTime(left);
    GameObject* image = imgDayLeft.get();
    if (!lblEventLeftTime) return;
    if (days <= 0) {
        EventStageData* run = LocalData::eventStageData.get();
        lblEventLeftTime->SetText(Util::GetTimeString(run ? run->leftTime() : 0));
        // The picture's active state records which layout is in place, so the label is moved and
        // resized only when the display changes between days and clock.
        if (image && image->activeSelf()) {
            image->SetActive(false);
            PlaceLeftTime(0.0f);
        }
    } else {
        lblEventLeftTime->SetText(std::to_string(days) + LocalizedString::GetString("2504"));
        if (image && !image->activeSelf()) {
            image->SetActive(true);
            PlaceLeftTime(kDaysLeftX);
        }
    }
}

void EventMapIcon::OnClickButton() {
    // Checked before the sound, so a press during the input lock is silent as well as ignored.
    if (LocalData::InputLockLobbyEvent()) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    EventLobbyScene::OpenFromLobby(false);
}
