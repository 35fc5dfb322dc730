#pragma once

#include "app/Messenger.h"
#include "engine/ui/Button.h"
#include "events/EventIcon.h"

// The lobby's notice button ("btnNotice", with the side buttons): it opens the notice board (view
// NoticePopup) and shows its marker "icon/imgDefaultIcon" exactly while the board holds a new
// notice. The marker is set when the lobby refreshes its icons and at every "RefreshNoticeAlarm"
// heard while the button is enabled. It takes no place in the lobby's icon column.
class NoticeIcon : public EventIcon {
public:
    static constexpr const char* kObjectName = "btnNotice";

    engine::Ref<engine::ui::Button> _btnNotice;
    engine::Ref<engine::GameObject> _newAlarmIcon;

    void AutoSetting() override;
    // Sets the marker; false: no place in the icon column.
    bool SetEventInfos() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateIcon();
    // Does nothing while the lobby input is locked, as every lobby button.
    void OnClickButton();

    // The button with its hidden marker under parent; the lobby binds it with AutoSetting.
    static engine::GameObject* Build(engine::GameObject* parent);

private:
    Messenger::ListenerId _alarmListener = 0;
};
