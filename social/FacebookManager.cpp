#include "social/FacebookManager.h"

#include <utility>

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
