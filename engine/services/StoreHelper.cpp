#include "engine/services/StoreHelper.h"

#include "engine/io/Log.h"

namespace engine::services {

namespace {

std::unique_ptr<StoreHelper>& CurrentSlot() {
    static std::unique_ptr<StoreHelper> current;
    return current;
}

}  // namespace

bool DesktopStoreHelper::Consume(const std::string& storeId) {
    engine::Log::Warning("store: no purchase '", storeId, "' to consume (the desktop has no store)");
    return false;
}

StoreHelper& StoreHelper::Current() {
    std::unique_ptr<StoreHelper>& slot = CurrentSlot();
    if (!slot) slot = std::make_unique<DesktopStoreHelper>();
    return *slot;
}

void StoreHelper::SetCurrent(std::unique_ptr<StoreHelper> store) {
    CurrentSlot() = std::move(store);
}

}  // namespace engine::services
