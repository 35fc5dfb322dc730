/*
 * Runs the lobby button that opens the notice board and marks unread notices. Build creates the
 * button with a hidden marker, and AutoSetting binds both and attaches the click. UpdateIcon
 * copies the board's flag to the marker, called either by SetEventInfos or by the alarm message.
 * The listener for that message exists from OnEnable to OnDisable.
 */
#include "popups/NoticeIcon.h"

#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "engine/scene/Trace.h"
#include "fx/SoundManager.h"
#include "popups/NoticeDataGroup.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

engine::GameObject* NoticeIcon::Build(engine::GameObject* parent) {
    engine::ui::Button* button =
        popup_template::AddButton(parent, kObjectName, engine::Vector3::Zero(), 96, 96, nullptr);
    engine::GameObject* object = button->gameObject();
    // The marker must end up at "icon/imgDefaultIcon", the path AutoSetting searches.
    engine::GameObject* icon = engine::GameObject::Create("icon", object);
    engine::ui::Sprite* marker =
        popup_template::AddSprite(icon, "imgDefaultIcon", engine::Vector3(32.0f, 32.0f, 0.0f), 30, 30, 5);
    marker->spriteName = "lobby_new";
    marker->gameObject()->SetActive(false);
    object->AddComponent<NoticeIcon>();
    return object;
}

void NoticeIcon::AutoSetting() {
    _btnNotice = engine::Ref<engine::ui::Button>(gameObject()->GetComponent<engine::ui::Button>());
    _newAlarmIcon = engine::Ref<engine::GameObject>(gameObject()->Find("icon/imgDefaultIcon"));
    if (engine::ui::Button* button = _btnNotice.get()) {
        // Old handlers are removed first; otherwise a second AutoSetting would make one click open
        // the board twice.
        button->onClick.clear();
        button->AddOnClick([self = engine::Ref<NoticeIcon>(this)] {
            if (NoticeIcon* icon = self.get()) icon->OnClickButton();
        });
    }
}

bool NoticeIcon::SetEventInfos() {
    UpdateIcon();
    return false;
}

void NoticeIcon::OnEnable() {
    // An id of 0 means not registered. The test keeps a repeated OnEnable from adding a second
    // listener whose id would overwrite the first.
    if (_alarmListener != 0) return;
    _alarmListener =
        Messenger::AddListener<>(MessengerEvent::RefreshNoticeAlarm, [self = engine::Ref<NoticeIcon>(this)] {
            if (NoticeIcon* icon = self.get()) icon->UpdateIcon();
        });
}

void NoticeIcon::OnDisable() {
    if (_alarmListener != 0) Messenger::RemoveListener(MessengerEvent::RefreshNoticeAlarm, _alarmListener);
    _alarmListener = 0;
}

void NoticeIcon::UpdateIcon() {
    // Without notice data the marker counts as off.
    const bool fresh = LocalData::_noticeDataGrop && LocalData::_noticeDataGrop->IsNewAlarm();
    engine::GameObject* marker = _newAlarmIcon.get();
    // Stops when the marker already has the right state, so the trace records changes only.
    if (!marker || marker->activeSelf() == fresh) return;
    marker->SetActive(fresh);
    engine::Trace::Event("notice.icon", {{"new", fresh}});
}

void NoticeIcon::OnClickButton() {
    // Tested before the sound, so a locked lobby gives no click feedback either.
    if (LocalData::InputLockLobbyEvent()) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->ShowPanel(UI_VIEW::NoticePopup);
}
