// libFuzzer target over the desktop services' files: an input is the bytes of a file, read as the
// notification schedule (alarms.json) and as the held purchases (purchases.json) by the services'
// own readers (the kept-file read and their parsers), then changed and written back.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "engine/services/DesktopNotificationService.h"
#include "engine/services/DesktopStoreHelper.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::SetUpScratch("services_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using engine::services::DesktopNotificationService;
    using engine::services::DesktopStoreHelper;
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);

    fuzz_support::Lay(DesktopNotificationService::FilePath(), input);
    const std::map<int32_t, nlohmann::ordered_json> schedule = DesktopNotificationService::ReadSchedule();
    DesktopNotificationService alarms;
    alarms.CancelAlarm(schedule.empty() ? 1 : schedule.begin()->first);

    fuzz_support::Lay(DesktopStoreHelper::FilePath(), input);
    DesktopStoreHelper store;
    const std::vector<engine::services::StorePurchase> pending = store.PendingPurchases();
    if (!pending.empty()) store.Consume(pending.front().storeId);
    return 0;
}
