#include "engine/io/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/io/Files.h"

namespace engine::io {

namespace {

constexpr const char* kAppFolder = "candy-puzzle";

struct FolderState {
    std::filesystem::path packaged;
    std::filesystem::path persistentOverride;
    std::optional<std::filesystem::path> persistent;
    std::optional<std::filesystem::path> cache;
    bool persistentMade = false;
    bool cacheMade = false;
};

FolderState& State() {
    static FolderState state;
    return state;
}

std::filesystem::path Absolute(const std::filesystem::path& path) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal();
}

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir) {
        return entry->pw_dir;
    }
    std::error_code ec;
    return std::filesystem::temp_directory_path(ec);
}

// The base folder named by an XDG variable; relative values are not valid there and are ignored.
std::filesystem::path XdgFolder(const char* variable, const std::filesystem::path& underHome) {
    if (const char* value = std::getenv(variable); value && *value) {
        std::filesystem::path path(value);
        if (path.is_absolute()) return path / kAppFolder;
    }
    return HomeFolder() / underHome / kAppFolder;
}

std::filesystem::path Made(const std::filesystem::path& path, bool& made) {
    if (!made) made = EnsureDirectory(path);
    return path;
}

}  // namespace

std::filesystem::path Folders::PackagedPath() {
    auto& state = State();
    return state.packaged.empty() ? std::filesystem::path(GAME_ASSETS_DIR) : state.packaged;
}

std::filesystem::path Folders::PersistentPath() {
    auto& state = State();
    if (!state.persistent) {
        state.persistent = state.persistentOverride.empty()
                               ? XdgFolder("XDG_DATA_HOME", std::filesystem::path(".local") / "share")
                               : state.persistentOverride;
    }
    return Made(*state.persistent, state.persistentMade);
}

std::filesystem::path Folders::CachePath() {
    auto& state = State();
    if (!state.cache) {
        state.cache = state.persistentOverride.empty() ? XdgFolder("XDG_CACHE_HOME", ".cache")
                                                       : state.persistentOverride / "cache";
    }
    return Made(*state.cache, state.cacheMade);
}

void Folders::SetPackaged(const std::filesystem::path& path) {
    State().packaged = path.empty() ? path : Absolute(path);
}

void Folders::SetPersistent(const std::filesystem::path& path) {
    auto& state = State();
    state.persistentOverride = path.empty() ? path : Absolute(path);
    state.persistent.reset();
    state.cache.reset();
    state.persistentMade = false;
    state.cacheMade = false;
}

void Folders::Reset() {
    State() = FolderState{};
}

}  // namespace engine::io
