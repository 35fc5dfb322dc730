#pragma once

// What the fuzz targets share: a scratch data folder for the files a parser's caller writes (on
// tmpfs when the machine has one, so the flushes of the atomic writes cost nothing), removed at
// exit; the stores pointed into it; a quiet log (FUZZ_LOG=1 keeps it); and laying an input as a
// kept file.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/io/CredentialStore.h"
#include "engine/io/Folders.h"
#include "engine/io/KeptFile.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"

namespace fuzz_support {

inline std::filesystem::path& ScratchPath() {
    static std::filesystem::path path;
    return path;
}

inline void RemoveScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(ScratchPath(), ignored);
}

// Makes the scratch folder `<tmp>/<name>-<pid>`, the persistent data folder inside it, and points
// the preference and credential stores there. Gives the scratch folder.
inline std::filesystem::path SetUpScratch(std::string_view name) {
    if (!std::getenv("FUZZ_LOG")) engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0
            ? shm
            : std::filesystem::temp_directory_path();
    ScratchPath() = base / (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(ScratchPath() / "data", ec);
    std::atexit(RemoveScratch);
    engine::io::Folders::SetPersistent(ScratchPath() / "data");
    engine::io::PreferenceStore::ResetForTests(ScratchPath() / "data" / "prefs.json");
    engine::io::CredentialStore::ResetForTests(ScratchPath() / "data" / "credentials");
    return ScratchPath();
}

// Lays `bytes` as the kept file at `file` (its folder made), with no last good copy beside it, so
// that a damaged input reaches the reader's "nothing good is left" path as well.
inline void Lay(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::filesystem::remove(engine::io::KeptFile(file, "").BackupPath(), ignored);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz_support
