/*
 * Reads and replaces the current attribution service through one ServiceSlot, which receives
 * ownership of whatever SetCurrent is handed.
 */
#include "engine/services/Attribution.h"

#include "engine/services/DesktopAttribution.h"
#include "engine/services/ServiceSlot.h"

namespace engine::services {

using Slot = ServiceSlot<Attribution, DesktopAttribution>;

Attribution& Attribution::Current() {
    return Slot::Get();
}

void Attribution::SetCurrent(std::unique_ptr<Attribution> service) {
    Slot::Set(std::move(service));
}

}  // namespace engine::services
