#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::io {

// A small store for secrets such as login tokens, kept apart from the preferences in
// `<persistent>/credentials/credentials.json`: the folder has mode 0700 and the file 0600, and
// every change is written through at once, atomically, with its last good copy beside it (the
// kept-file rule of KeptFile, same mode). Values are never logged; only names are.
// A change that cannot be written returns false and leaves the store as it was.
class CredentialStore {
public:
    static std::optional<std::string> Get(std::string_view name);
    static bool Set(std::string_view name, std::string_view value);
    // Stores every pair in one write: all of them, or (false) none.
    static bool SetAll(const std::vector<std::pair<std::string, std::string>>& values);
    // True when the name is gone afterwards (also when it was never stored).
    static bool Delete(std::string_view name);
    // Forgets every secret and removes the file and its copy.
    static bool DeleteAll();

    static std::filesystem::path FolderPath();
    static std::filesystem::path FilePath();

    // Drops what is in memory; the next use reads the file in `folder` (empty: the default).
    static void ResetForTests(const std::filesystem::path& folder = {});
};

}  // namespace engine::io
