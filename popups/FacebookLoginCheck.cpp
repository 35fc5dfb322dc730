/*
 * Compares the logged-in Facebook player with the current user and offers a restart when they
 * differ.
 */
#include "popups/FacebookLoginCheck.h"

#include <string>

#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "social/FacebookManager.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"

namespace facebook_login {

void RestartIfOtherAccount() {
    const PlayerData* player = LocalData::playerData.get();
    const FacebookManager* facebook = FacebookManager::PeekInstance();
    if (!player || !facebook || player->userId() == facebook->player().id) return;
    PopupManager::OpenCommonPopup("", "1018", std::string(PopupButtonType::CONFIRM), [](const std::string&) {
        // The restart waits for the popup's callback, so the player sees the message before the
        // client goes down.
        if (PopupManager* popups = PopupManager::GetInstance()) popups->OnRestart();
    });
}

}  // namespace facebook_login
