/*
 * Binds the static accessors to a ServiceSlot and builds the deferred consumption on top of the
 * immediate Consume.
 */
#include "engine/services/StoreHelper.h"

#include "engine/services/DesktopStoreHelper.h"
#include "engine/services/ServiceCallbacks.h"
#include "engine/services/ServiceSlot.h"

namespace engine::services {

using Slot = ServiceSlot<StoreHelper, DesktopStoreHelper>;

StoreHelper& StoreHelper::Current() {
    return Slot::Get();
}

void StoreHelper::RequestConsume(const std::string& storeId, ConsumeCallback done) {
    // The purchase is consumed now, even with a null `done`; just the answer waits for the next
    // frame.
    const bool ok = Consume(storeId);
    if (done) CallNextFrame([ok, done = std::move(done)] { done(ok, ok ? 0 : kErrorNotOwned); });
}

void StoreHelper::SetCurrent(std::unique_ptr<StoreHelper> store) {
    Slot::Set(std::move(store));
}

}  // namespace engine::services
