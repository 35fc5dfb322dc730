#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/cSingletonObject.h"
#include "net/Payloads.h"

// The popup queue. For now it keeps what it was asked to show, in order, so that the flows that
// queue popups can be followed and tested; showing them comes with the UI framework.
class PopupManager : public cSingletonObject<PopupManager> {
public:
    using ResultCallback = std::function<void(const std::string& result)>;

    // One queued popup.
    struct PopupData {
        std::string type;
        std::string title;
        std::string text;
        std::string buttonType;
        std::map<std::string, std::string> addInfo;
        ResultCallback callback;
    };

    // Queues a popup (title and text already in the current language); an empty button type
    // becomes "NONE"; the entry "MOVE_TO" = "HEAD" puts it ahead of the queue.
    void OpenPopup(std::string type, std::string title, std::string text, std::string buttonType,
                   const std::map<std::string, std::string>* addInfo, ResultCallback callback);
    // Queues a server popup; its add_info "NOTI_TYPE" replaces the type and "BUTTON_TYPE" gives
    // the buttons.
    void OpenPopupServerData(const P_PopupInfo& popup, ResultCallback callback);
    // Hands each server popup of the list, in order, to the queue; none does nothing.
    void OpenSeverPopupList(const std::vector<P_PopupInfo>* popupList);

    // The reward-popup details of one item: "reward_icon_0" its icon (the item code until the icon
    // table exists), "reward_time_0" the duration of an unlimited-lives code, "reward_amount_0"
    // the amount when above 0 and "5" for "LIFE_01_FULL". The title id has no effect.
    static std::map<std::string, std::string> GetRewardAddInfo(const std::string& itemCode, int amount,
                                                               const std::string& titleId);

    const std::vector<PopupData>& GetQueue() const { return _queue; }
    void ClearQueue() { _queue.clear(); }

private:
    std::vector<PopupData> _queue;
};
