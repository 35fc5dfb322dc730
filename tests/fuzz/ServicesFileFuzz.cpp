// libFuzzer target over the desktop services' files: an input is the bytes of a file, read as the
// notification schedule (alarms.json) and as the held purchases (purchases.json) by the services'
// own readers (the kept-file read and their parsers), then changed and written back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/io/KeptFile.h"
#include "engine/services/DesktopNotificationService.h"
#include "engine/services/DesktopStoreHelper.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Lays `bytes` as the file, with no last good copy beside it.
void Lay(const engine::io::KeptFile& file, std::string_view bytes) {
    std::error_code ignored;
    std::filesystem::remove(file.BackupPath(), ignored);
    std::ofstream out(file.path(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::SetUpScratch("services_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using engine::services::DesktopNotificationService;
    using engine::services::DesktopStoreHelper;
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);

    Lay(DesktopNotificationService::File(), input);
    const std::map<int32_t, nlohmann::ordered_json> schedule = DesktopNotificationService::ReadSchedule();
    DesktopNotificationService alarms;
    alarms.CancelAlarm(schedule.empty() ? 1 : schedule.begin()->first);

    Lay(DesktopStoreHelper::File(), input);
    DesktopStoreHelper store;
    const std::vector<engine::services::StorePurchase> pending = store.PendingPurchases();
    if (!pending.empty()) store.Consume(pending.front().storeId);
    return 0;
}
