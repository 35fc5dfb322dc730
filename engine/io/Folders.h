#pragma once

#include <filesystem>

namespace engine::io {

// The three folders the game uses.
// - Packaged: the read-only assets shipped with the game (the built-in assets folder unless set).
// - Persistent: player data kept between runs (`--data-dir`, else $XDG_DATA_HOME/candy-puzzle,
//   else ~/.local/share/candy-puzzle).
// - Cache: data that may be thrown away (`<data-dir>/cache` when a data dir was set, else
//   $XDG_CACHE_HOME/candy-puzzle, else ~/.cache/candy-puzzle).
// The persistent and cache folders are created when first asked for; the packaged one never is.
// Environment variables are read once and kept until Reset().
class Folders {
public:
    static std::filesystem::path PackagedPath();
    static std::filesystem::path PersistentPath();
    static std::filesystem::path CachePath();

    // An empty path returns to the default.
    static void SetPackaged(const std::filesystem::path& path);
    static void SetPersistent(const std::filesystem::path& path);

    // Forgets every setting and every folder worked out so far.
    static void Reset();
};

}  // namespace engine::io
