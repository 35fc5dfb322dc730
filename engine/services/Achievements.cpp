/*
 * Forwards reading and replacing the current achievements service to one shared ServiceSlot, with
 * DesktopAchievements as its desktop type.
 */
#include "engine/services/Achievements.h"

#include "engine/services/ServiceSlot.h"

namespace engine::services {

using Slot = ServiceSlot<Achievements, DesktopAchievements>;

Achievements& Achievements::Current() {
    return Slot::Get();
}

void Achievements::SetCurrent(std::unique_ptr<Achievements> service) {
    Slot::Set(std::move(service));
}

}  // namespace engine::services
