#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::io {

// The process's persistent key-value preferences: strings, integers and floats.
// Values live in memory; they are read from `prefs.json` in the persistent folder on first use
// (or from the file given to Load) and written back by Save(), or by SaveChanges() when a value
// changed since the last write (the game calls it at the end of every frame, so a killed run
// keeps what was set before its last frame). A getter returns its default
// for a missing key and for a key holding another type (an integer is not a float and the other
// way round). The file follows the kept-file rule (KeptFile): a damaged file is set aside as
// `<file>.corrupt` and its last good copy `<file>.bak` is read instead; with none the store
// starts empty.
// Floats are kept as written; non-finite floats cannot be saved and read back as the default.
class PreferenceStore {
public:
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetString(std::string_view key, std::string_view value);

    // Integers that do not fit an int read as the default here; GetInt64 sees them.
    static int GetInt(std::string_view key, int def = 0);
    static void SetInt(std::string_view key, int value);
    static std::int64_t GetInt64(std::string_view key, std::int64_t def = 0);
    static void SetInt64(std::string_view key, std::int64_t value);

    static float GetFloat(std::string_view key, float def = 0.0f);
    static void SetFloat(std::string_view key, float value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Clears the memory; the file follows on the next Save().
    static void DeleteAll();

    // Writes every value atomically. False (logged) when the file could not be written; the
    // values in memory and the previous file are kept.
    static bool Save();
    // Save() when a setter or a delete changed a value since the last write; true without
    // writing when nothing changed. A failed write is tried again at the next change.
    static bool SaveChanges();
    // Whether a value changed since the last write.
    static bool HasChanges();

    // Replaces the values in memory with those in `file`, which Save() writes from then on.
    // True when the file (or its last good copy) was read or neither exists yet (empty store);
    // false when nothing good was left (the store then starts empty).
    static bool Load(const std::filesystem::path& file);

    // The file the store reads and writes.
    static std::filesystem::path FilePath();

    // Drops every value; the next use loads `file` (empty: `prefs.json` in the persistent folder).
    static void ResetForTests(const std::filesystem::path& file = {});
};

}  // namespace engine::io
