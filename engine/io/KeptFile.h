#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::io {

// The one damage rule of every file the client keeps (preferences, credentials, save files, the
// stage data file copy, downloads and their record, replays).
//
// A write goes atomically to the file and then, atomically too, to its last good copy beside it
// (`<file>.bak`), so both hold the newest content and an interrupted write leaves the old or the
// new content in each, never a mix. A read takes the file when the caller's check accepts it.
// A damaged file is kept aside as `<file>.corrupt` (replacing an older one); the last good copy
// is then read with the same check and, when accepted, put back as the file. With neither the
// read starts empty and a warning says so. A missing file with a good copy beside it (the file
// was deleted) is put back the same way.
class KeptFile {
public:
    // What a read found.
    enum class Source : int {
        File = 0,      // the file, accepted
        Restored = 1,  // the last good copy, after the file was damaged or missing
        Missing = 2,   // neither exists: a first start, nothing to warn about
        Damaged = 3,   // nothing good is left: the caller starts empty (warned)
    };

    // Whether bytes are a good copy; a check that parses may keep what it parsed, since the
    // accepted bytes are the last ones it was given.
    using Check = std::function<bool(std::string_view bytes)>;

    struct ReadResult {
        Source source = Source::Missing;
        std::optional<std::string> bytes;  // set for File and Restored

        bool ok() const { return bytes.has_value(); }
    };

    static constexpr std::string_view backupSuffix = ".bak";
    static constexpr std::string_view corruptSuffix = ".corrupt";

    // `what` names the file in warnings ("preferences", "save file", ...). With `mode` the file
    // and its copy are created with exactly that mode (for secrets).
    KeptFile(std::filesystem::path path, std::string what,
             std::optional<std::filesystem::perms> mode = std::nullopt);

    ReadResult Read(const Check& check) const;

    // Writes the file, then its last good copy. A file and copy that already hold exactly
    // `bytes` are left alone. False (logged) when the file was not written; the previous file
    // is then as it was.
    bool Write(std::string_view bytes) const;

    // Removes the file and its copy (the kept-aside damaged file stays for a person to look at).
    // True when neither is left.
    bool Remove() const;

    bool Exists() const;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path BackupPath() const;
    std::filesystem::path CorruptPath() const;

private:
    // The file was damaged: keeps it aside and says how, for the warning.
    std::string SetAside() const;

    std::filesystem::path path_;
    std::string what_;
    std::optional<std::filesystem::perms> mode_;
};

}  // namespace engine::io
