#include "social/FacebookManager.h"

#include <utility>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "engine/io/Log.h"
#include "engine/services/SocialAccount.h"

void FacebookManager::Init(std::function<void()> done) {
    engine::services::SocialAccount::Current().Start(std::move(done));
}

bool FacebookManager::IsInitialized() const {
    return engine::services::SocialAccount::Current().IsStarted();
}

void FacebookManager::ActivateApp() {
    engine::services::SocialAccount::Current().ActivateApp();
}

void FacebookManager::LoginProcess(bool connectSceneLogin) {
    engine::Log::Info("facebook: log-in asked (", connectSceneLogin ? "start-up" : "in game",
                      "); not available in this build");
    Messenger::Broadcast(MessengerEvent::FacebookLoginFail);
}
