/*
 * Binds the static accessors to a ServiceSlot that owns the current service.
 */
#include "engine/services/NotificationService.h"

#include "engine/services/DesktopNotificationService.h"
#include "engine/services/ServiceSlot.h"

namespace engine::services {

using Slot = ServiceSlot<NotificationService, DesktopNotificationService>;

NotificationService& NotificationService::Current() {
    return Slot::Get();
}

// Replacing the service destroys the previous one, so references from Current must not be kept.
void NotificationService::SetCurrent(std::unique_ptr<NotificationService> service) {
    Slot::Set(std::move(service));
}

}  // namespace engine::services
