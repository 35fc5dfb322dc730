// libFuzzer target over the settings file: an input is the bytes of a settings file, loaded by
// Settings, looked up by the keys the client reads and described for the log (secrets masked).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/io/Settings.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr std::string_view kKeys[] = {"buildTarget",     "servers.alpha", "servers", "contentBase",
                                      "caFile",          "stageKey",      "seed",    "logLevel",
                                      "targetFrameRate", "vSyncCount",    "",        ".",
                                      "servers..alpha"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::SetUpScratch("settings_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::filesystem::path file = fuzz_support::ScratchPath() / "settings.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    }
    engine::io::Settings settings;
    if (!settings.Load(file)) return 0;
    for (const std::string_view key : kKeys) {
        (void)settings.GetString(key);
        (void)settings.GetInt(key);
        (void)settings.GetBool(key);
        (void)settings.Has(key);
    }
    (void)settings.DescribeForLog();
    return 0;
}
