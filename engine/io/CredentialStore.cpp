#include "engine/io/CredentialStore.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/KeptFile.h"
#include "engine/io/Log.h"

namespace engine::io {

namespace {

constexpr auto kFolderMode = std::filesystem::perms::owner_all;
constexpr auto kFileMode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

struct CredentialState {
    nlohmann::json values = nlohmann::json::object();
    std::filesystem::path folder;
    bool loaded = false;
};

CredentialState& State() {
    static CredentialState state;
    return state;
}

// Tightens a file that somebody made readable by others.
void TightenMode(const std::filesystem::path& file) {
    std::error_code ec;
    const auto mode = std::filesystem::status(file, ec).permissions();
    if (ec || (mode & ~kFileMode) == std::filesystem::perms::none) return;
    Log::Warning("credentials: ", file, " was readable by others; restricting it to its owner");
    std::filesystem::permissions(file, kFileMode, std::filesystem::perm_options::replace, ec);
    if (ec) Log::Error("credentials: could not restrict ", file, ": ", ec.message());
}

KeptFile File() {
    return KeptFile(CredentialStore::FilePath(), "credentials", kFileMode);
}

void LoadFile(CredentialState& state) {
    state.loaded = true;
    state.values = nlohmann::json::object();
    const KeptFile file = File();
    TightenMode(file.path());
    TightenMode(file.BackupPath());
    nlohmann::json parsed;
    // The file's shape: an object of texts; an entry of another kind makes it damaged, so the last
    // good copy is read.
    const KeptFile::ReadResult read = file.Read([&parsed](std::string_view text) {
        parsed = nlohmann::json::parse(text, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) return false;
        for (const auto& [key, value] : parsed.items())
            if (!value.is_string()) return false;
        return true;
    });
    if (!read.ok()) return;
    for (auto it = parsed.begin(); it != parsed.end(); ++it)
        state.values[it.key()] = it.value();
}

CredentialState& Loaded() {
    auto& state = State();
    if (!state.loaded) LoadFile(state);
    return state;
}

bool WriteValues(const nlohmann::json& values) {
    const auto folder = CredentialStore::FolderPath();
    if (!EnsureDirectory(folder, kFolderMode)) return false;
    const std::string text = values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    return File().Write(text + "\n");
}

// Applies `change` to a copy, writes it and keeps it only when the write succeeded.
template <class Change>
bool Commit(std::string_view name, std::string_view what, Change change) {
    auto& state = Loaded();
    nlohmann::json next = state.values;
    change(next);
    if (!WriteValues(next)) {
        Log::Error("credentials: could not ", what, " '", name, "'");
        return false;
    }
    state.values = std::move(next);
    return true;
}

}  // namespace

std::optional<std::string> CredentialStore::Get(std::string_view name) {
    const auto& values = Loaded().values;
    const auto it = values.find(std::string(name));
    if (it == values.end()) return std::nullopt;
    return it->get<std::string>();
}

bool CredentialStore::Set(std::string_view name, std::string_view value) {
    return Commit(name, "store",
                  [&](nlohmann::json& values) { values[std::string(name)] = std::string(value); });
}

bool CredentialStore::SetAll(const std::vector<std::pair<std::string, std::string>>& values) {
    std::string names;
    for (const auto& [name, value] : values)
        names += (names.empty() ? "" : "', '") + name;
    return Commit(names, "store", [&](nlohmann::json& next) {
        for (const auto& [name, value] : values)
            next[name] = value;
    });
}

bool CredentialStore::Delete(std::string_view name) {
    if (!Loaded().values.contains(std::string(name))) return true;
    return Commit(name, "delete", [&](nlohmann::json& values) { values.erase(std::string(name)); });
}

bool CredentialStore::DeleteAll() {
    auto& state = Loaded();
    state.values = nlohmann::json::object();
    if (File().Remove()) return true;
    // The file could not go; at least leave nothing readable in it.
    if (WriteValues(state.values)) return true;
    Log::Error("credentials: could not delete the stored secrets in ", FilePath());
    return false;
}

std::filesystem::path CredentialStore::FolderPath() {
    auto& state = State();
    if (state.folder.empty()) state.folder = Folders::PersistentPath() / "credentials";
    return state.folder;
}

std::filesystem::path CredentialStore::FilePath() {
    return FolderPath() / "credentials.json";
}

void CredentialStore::ResetForTests(const std::filesystem::path& folder) {
    State() = CredentialState{};
    State().folder = folder;
}

}  // namespace engine::io
