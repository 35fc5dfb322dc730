// libFuzzer target over the replay files: an input is the bytes of a replay file, read by the
// replay tool's reader; every snapshot it keeps is written back and read again to the same
// snapshot.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "devtools/IngameReplayManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const IngameReplayManager::ReplayFile file = IngameReplayManager::ReadReplayFile(input);
    const std::string again = IngameReplayManager::MakeReplayFile(file.userId, file.stageNum, file.snapshots);
    const IngameReplayManager::ReplayFile back = IngameReplayManager::ReadReplayFile(again);
    if (!back.complete || back.snapshots.size() != file.snapshots.size()) std::abort();
    for (size_t i = 0; i < file.snapshots.size(); ++i)
        if (back.snapshots[i].GetByteData() != file.snapshots[i].GetByteData()) std::abort();
    return 0;
}
