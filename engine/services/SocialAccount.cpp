/*
 * Binds the static accessors to a ServiceSlot; after SetCurrent(nullptr) the next Current call
 * creates a fresh DesktopSocialAccount.
 */
#include "engine/services/SocialAccount.h"

#include "engine/services/DesktopSocialAccount.h"
#include "engine/services/ServiceSlot.h"

namespace engine::services {

using Slot = ServiceSlot<SocialAccount, DesktopSocialAccount>;

SocialAccount& SocialAccount::Current() {
    return Slot::Get();
}

void SocialAccount::SetCurrent(std::unique_ptr<SocialAccount> account) {
    Slot::Set(std::move(account));
}

}  // namespace engine::services
