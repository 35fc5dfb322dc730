#include "ui/PopupManager.h"

#include <utility>

#include "core/ConstData.h"

void PopupManager::OpenPopup(std::string type, std::string title, std::string text, std::string buttonType,
                             const std::map<std::string, std::string>* addInfo, ResultCallback callback) {
    PopupData popup{std::move(type),
                    std::move(title),
                    std::move(text),
                    buttonType.empty() ? std::string("NONE") : std::move(buttonType),
                    addInfo ? *addInfo : std::map<std::string, std::string>{},
                    std::move(callback)};
    const auto moveTo = popup.addInfo.find("MOVE_TO");
    if (moveTo != popup.addInfo.end() && moveTo->second == "HEAD") {
        _queue.insert(_queue.begin(), std::move(popup));
    } else {
        _queue.push_back(std::move(popup));
    }
}

void PopupManager::OpenPopupServerData(const P_PopupInfo& popup, ResultCallback callback) {
    const std::map<std::string, std::string> addInfo(popup.add_info.begin(), popup.add_info.end());
    std::string type = popup.type;
    if (const auto it = addInfo.find("NOTI_TYPE"); it != addInfo.end()) type = it->second;
    std::string buttons;
    if (const auto it = addInfo.find("BUTTON_TYPE"); it != addInfo.end()) buttons = it->second;
    OpenPopup(std::move(type), popup.title, popup.message, std::move(buttons), &addInfo, std::move(callback));
}

void PopupManager::OpenSeverPopupList(const std::vector<P_PopupInfo>* popupList) {
    if (!popupList) return;
    for (const P_PopupInfo& popup : *popupList)
        OpenPopupServerData(popup, nullptr);
}

std::map<std::string, std::string> PopupManager::GetRewardAddInfo(const std::string& itemCode, int amount,
                                                                  const std::string&) {
    std::map<std::string, std::string> info;
    info.emplace("reward_icon_0", itemCode);
    if (const auto it = ConstData::_dicLifeFreeItem.find(itemCode); it != ConstData::_dicLifeFreeItem.end())
        info.emplace("reward_time_0", it->second);
    if (itemCode == "LIFE_01_FULL") {
        info.emplace("reward_amount_0", std::string(1, '5'));
    } else if (amount > 0) {
        info.emplace("reward_amount_0", std::to_string(amount));
    }
    return info;
}
