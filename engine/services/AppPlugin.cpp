/*
 * Both static accessors go through the same ServiceSlot; SetCurrent takes ownership, so the caller
 * must move its plug-in in.
 */
#include "engine/services/AppPlugin.h"

#include "engine/services/DesktopAppPlugin.h"
#include "engine/services/ServiceSlot.h"

namespace engine::services {

using Slot = ServiceSlot<AppPlugin, DesktopAppPlugin>;

AppPlugin& AppPlugin::Current() {
    return Slot::Get();
}

void AppPlugin::SetCurrent(std::unique_ptr<AppPlugin> plugin) {
    Slot::Set(std::move(plugin));
}

}  // namespace engine::services
