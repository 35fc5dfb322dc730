#include "engine/services/StoreHelper.h"

#include "engine/services/DesktopStoreHelper.h"
#include "engine/services/ServiceSlot.h"

namespace engine::services {

using Slot = ServiceSlot<StoreHelper, DesktopStoreHelper>;

StoreHelper& StoreHelper::Current() {
    return Slot::Get();
}

void StoreHelper::SetCurrent(std::unique_ptr<StoreHelper> store) {
    Slot::Set(std::move(store));
}

}  // namespace engine::services
