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

// Removes the temporaries that writes of earlier runs left behind under `folder` (and its
// folders): a run killed in the middle of WriteFileAtomic leaves its `<file>.tmp-<pid>`, which
// nothing reads and no later write of another run would replace. Temporaries of this process
// and of a process still running are kept. Returns how many were removed.
std::size_t RemoveLeftoverTemporaries(const std::filesystem::path& folder);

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

// The steps of one WriteFileAtomic at which a fault can stop it, in their order.
enum class WriteStep : int {
    Create = 0,  // the temporary cannot be made
    Bytes = 1,   // the temporary takes `bytes` bytes, then the disk is full
    Flush = 2,   // every byte is in, the flush to disk fails
    Rename = 3,  // the temporary is flushed, the rename over the target fails
};

struct WriteFault {
    // Which write from the moment the fault is set: 0 is the next one.
    std::size_t writeIndex = 0;
    WriteStep step = WriteStep::Bytes;
    std::size_t bytes = 0;
};

// Fails one chosen write at one step, the way a crash there would leave the disk (the temporary
// is removed, as the next start would ignore it); every other write goes through. Setting a
// fault (or nullopt) restarts the count of writes.
void FailWrite(std::optional<WriteFault> fault);

// The writes started since the last FailWrite, whether they failed or not.
std::size_t WritesSinceFault();
}  // namespace faults

}  // namespace engine::io
