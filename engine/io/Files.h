#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::io {

// Whole-file read. Empty when the file is missing or cannot be read (a read error other than a
// missing file is logged).
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Writes `bytes` to `<file>.tmp-<pid>` in the target's folder, flushes it to disk and renames it
// over the target, creating parent folders first. With `mode` the temporary is created with
// exactly that mode before any byte is written (for secrets: owner read/write only); without it
// the usual 0666 minus the umask applies. On any failure the temporary is removed, the previous
// file is left untouched, the failing step is logged with the path and the system's reason, and
// the result is false.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     std::optional<std::filesystem::perms> mode = std::nullopt);

// True when nothing is left at `path` afterwards (removed, or there was nothing to remove).
bool RemoveFile(const std::filesystem::path& path);

// Creates the folder and its parents. With `mode` the folder itself gets exactly that mode,
// also when it existed already. False (logged) when it cannot be made or is not a folder.
bool EnsureDirectory(const std::filesystem::path& path,
                     std::optional<std::filesystem::perms> mode = std::nullopt);

bool Exists(const std::filesystem::path& path);

namespace faults {
// While set, every WriteFileAtomic whose content is longer than `n` bytes writes only the first
// `n` bytes of its temporary and then fails the way a full disk would. nullopt turns it off.
void FailWritesAfterBytes(std::optional<std::size_t> n);
}  // namespace faults

}  // namespace engine::io
