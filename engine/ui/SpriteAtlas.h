#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::ui {

// A sprite's picture size in pixels.
struct SpriteSize {
    int width = 0;
    int height = 0;
    bool operator==(const SpriteSize&) const = default;
};

// The sizes of the sprites that the packaged data holds, by atlas and sprite name: a picture
// "<atlas>_<sprite>.png" in the art folder the window draws from, else what the content's source
// answers (its sprite bundles). A sprite neither holds has no size: its placeholder keeps the size
// its template gives it. Answers are kept until the folder or the source changes.
class SpriteAtlas {
public:
    using Source =
        std::function<std::optional<SpriteSize>(const std::string& atlas, const std::string& sprite)>;

    static void SetArtFolder(std::filesystem::path folder);
    static void SetSource(Source source);
    static std::optional<SpriteSize> Find(const std::string& atlas, const std::string& sprite);
    static bool Has(const std::string& atlas, const std::string& sprite) {
        return Find(atlas, sprite).has_value();
    }
    // Whether the art folder has a picture the window draws for the name: "<atlas>_<name>.png" or
    // "<name>.png" (answers kept until the folder changes).
    static bool HasArt(const std::string& atlas, const std::string& name);
    static void ResetForTests();
};

// The width and height of a PNG from its header; nothing for bytes that are not one, or a size
// of 0 or above 16384 on a side.
std::optional<SpriteSize> PngSize(std::string_view bytes);

}  // namespace engine::ui
