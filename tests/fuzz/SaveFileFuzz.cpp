// libFuzzer target over the local save files: an input is the bytes of a save file, read as each
// kind of per-user save file and as the shared sale-period file by the game's own loaders (the
// kept-file read, the record parser, the holder), then written back by the game's writers.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/SaveFileType.h"
#include "core/SaveFiles.h"
#include "engine/scene/World.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr std::string_view kUser = "u1";
constexpr SaveFileType kKinds[] = {SaveFileType::StageProcess, SaveFileType::TournamentRankData,
                                   SaveFileType::NoticeNoviewTimeData, SaveFileType::DecoNotiData};

std::unique_ptr<engine::World>& TheWorld() {
    static std::unique_ptr<engine::World> world;
    return world;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::filesystem::path scratch = fuzz_support::SetUpScratch("savefile_fuzz");
    std::error_code ignored;
    std::filesystem::create_directories(scratch / "data" / SaveFiles::GetDirectoryName(kUser), ignored);
    TheWorld() = std::make_unique<engine::World>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const std::filesystem::path data = engine::io::Folders::PersistentPath();
    const std::filesystem::path folder = data / SaveFiles::GetDirectoryName(kUser);
    LocalData::Reset();
    LocalData::Init();
    LocalData::playerData->userId(std::string(kUser));
    for (const SaveFileType kind : kKinds) {
        fuzz_support::Lay(folder / std::string(SaveFiles::GetFileName(kind, kUser)), input);
        SaveFiles::Load(kind);
        SaveFiles::Save(kind);
    }
    fuzz_support::Lay(
        data / std::string(SaveFiles::directoryName) / std::string(SaveFiles::priceTimeFileName), input);
    SaveFiles::LoadPriceTime();
    return 0;
}
