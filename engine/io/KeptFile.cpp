/*
 * Keeps a file's content twice, as the file and as a backup, and decides at each read which of the
 * two to use. Read runs the bytes through the caller's check, moves a rejected file out of the way
 * and falls back to the backup, which it writes back as the file. Write updates the file first and
 * the backup second, so the backup holds the earlier content until the file is in place.
 */
#include "engine/io/KeptFile.h"

#include <system_error>
#include <utility>

#include "engine/io/Files.h"
#include "engine/io/Log.h"

namespace engine::io {

namespace {

// Appends to the whole name, so `prefs.json` becomes `prefs.json.bak`; replace_extension would
// give `prefs.bak`.
std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// The file exists and holds exactly `bytes` (the size is looked at first).
bool Holds(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size != bytes.size()) return false;
    const std::optional<std::string> held = ReadFile(path);
    return held && *held == bytes;
}

}  // namespace

KeptFile::KeptFile(std::filesystem::path path, std::string what, std::optional<std::filesystem::perms> mode)
    : path_(std::move(path)), what_(std::move(what)), mode_(mode) {}

std::filesystem::path KeptFile::BackupPath() const {
    return WithSuffix(path_, backupSuffix);
}

std::filesystem::path KeptFile::CorruptPath() const {
    return WithSuffix(path_, corruptSuffix);
}

std::string KeptFile::SetAside() const {
    std::error_code ec;
    std::filesystem::rename(path_, CorruptPath(), ec);
    if (ec) return " is damaged and could not be kept aside (" + ec.message() + ")";
    return " is damaged (kept as " + CorruptPath().string() + ")";
}

KeptFile::ReadResult KeptFile::Read(const Check& check) const {
    std::optional<std::string> bytes = ReadFile(path_);
    if (bytes && check(*bytes)) return {Source::File, std::move(bytes)};
    // What was wrong, for the one warning below; empty when the file is simply not there.
    std::string found;
    // Setting aside comes before the restore below, which writes to the same path and would
    // replace the damaged bytes.
    if (bytes) {
        found = SetAside();
    } else if (io::Exists(path_)) {
        found = " cannot be read";
    }

    std::optional<std::string> backup = ReadFile(BackupPath());
    if (backup && check(*backup)) {
        Log::Warning(what_, ": ", path_, found.empty() ? " was missing" : found,
                     "; restored it from its last good copy ", BackupPath());
        if (!WriteFileAtomic(path_, *backup, mode_))
            Log::Warning(what_, ": the restored content stays in memory; ", path_,
                         " is written at the next save");
        return {Source::Restored, std::move(backup)};
    }
    // A missing file beside a rejected copy fills `found` here, so the result is Damaged with a
    // warning, not Missing.
    if (backup)
        found += (found.empty() ? " is missing" : "") + std::string(" and its last good copy is damaged too");
    if (found.empty()) return {Source::Missing, std::nullopt};
    Log::Warning(what_, ": ", path_, found, "; no good copy is left, starting it empty");
    return {Source::Damaged, std::nullopt};
}

bool KeptFile::Write(std::string_view bytes) const {
    if (Holds(path_, bytes) && Holds(BackupPath(), bytes)) return true;
    if (!WriteFileAtomic(path_, bytes, mode_)) return false;
    // Still a success, since the file has the new content; the next Write of the same bytes finds
    // the copy differing and writes both again.
    if (!WriteFileAtomic(BackupPath(), bytes, mode_))
        Log::Warning(what_, ": ", path_, " was written but its last good copy was not updated");
    return true;
}

bool KeptFile::Remove() const {
    // Two statements, so a failure on the file does not skip the copy: a copy left behind would be
    // put back as the file by the next Read.
    const bool file = RemoveFile(path_);
    const bool backup = RemoveFile(BackupPath());
    return file && backup;
}

bool KeptFile::Exists() const {
    return io::Exists(path_) || io::Exists(BackupPath());
}

}  // namespace engine::io
