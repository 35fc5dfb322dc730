/*
 * Answers what size a sprite's picture has and whether the art folder holds it, from one state
 * shared by the whole program. Find tries a PNG header in the folder, then the source callback,
 * and remembers the result; HasArt keeps its own record of files. The setters drop the answers
 * that their change makes stale.
 */
#include "engine/ui/SpriteAtlas.h"

#include <array>
#include <fstream>
#include <map>
#include <system_error>
#include <utility>

#include "engine/io/AssetKey.h"

namespace engine::ui {

namespace {

constexpr int kMaxSide = 16384;

struct AtlasState {
    std::filesystem::path artFolder;
    SpriteAtlas::Source source;
    // An empty optional here is a remembered miss, so an unknown sprite is not looked up again.
    std::map<std::pair<std::string, std::string>, std::optional<SpriteSize>> known;
    std::map<std::string, bool, std::less<>> art;
};

AtlasState& State() {
    static AtlasState state;
    return state;
}

// The caller must ensure four bytes exist from this position. The unsigned cast keeps bytes of
// 0x80 and above from being sign-extended; 00 00 01 00 reads as 256.
uint32_t BigEndian(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::optional<SpriteSize> FromArtFolder(const std::filesystem::path& folder, const std::string& atlas,
                                        const std::string& sprite) {
    const std::string name = atlas + "_" + sprite;
    if (folder.empty() || atlas.empty() || !io::IsAssetKey(name)) return std::nullopt;
    std::ifstream file(folder / (name + ".png"), std::ios::binary);
    if (!file) return std::nullopt;
    std::array<char, 24> header{};
    file.read(header.data(), header.size());
    // A file shorter than the header yields fewer than 24 bytes, which PngSize rejects.
    return PngSize(std::string_view(header.data(), static_cast<size_t>(file.gcount())));
}

}  // namespace

std::optional<SpriteSize> PngSize(std::string_view bytes) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    const uint32_t width = BigEndian(bytes, 16);
    const uint32_t height = BigEndian(bytes, 20);
    // The upper limit also guarantees that the casts to int fit.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
    return SpriteSize{static_cast<int>(width), static_cast<int>(height)};
}

void SpriteAtlas::SetArtFolder(std::filesystem::path folder) {
    State().artFolder = std::move(folder);
    State().known.clear();
    // Both records depend on the folder, whereas SetSource clears only the sizes, as HasArt never
    // asks the source.
    State().art.clear();
}

bool SpriteAtlas::HasArt(const std::string& atlas, const std::string& name) {
    AtlasState& state = State();
    if (state.artFolder.empty() || name.empty()) return false;
    const auto has = [&state](const std::string& key) {
        if (!io::IsAssetKey(key, /*allowSpaces=*/true)) return false;
        if (auto it = state.art.find(key); it != state.art.end()) return it->second;
        // With an error code, a failing file system call does not throw and counts as not found.
        std::error_code ec;
        const bool found = std::filesystem::is_regular_file(state.artFolder / (key + ".png"), ec);
        state.art.emplace(key, found);
        return found;
    };
    return (!atlas.empty() && has(atlas + "_" + name)) || has(name);
}

void SpriteAtlas::SetSource(Source source) {
    State().source = std::move(source);
    State().known.clear();
}

std::optional<SpriteSize> SpriteAtlas::Find(const std::string& atlas, const std::string& sprite) {
    if (sprite.empty()) return std::nullopt;
    AtlasState& state = State();
    const auto key = std::make_pair(atlas, sprite);
    if (auto it = state.known.find(key); it != state.known.end()) return it->second;
    std::optional<SpriteSize> size = FromArtFolder(state.artFolder, atlas, sprite);
    if (!size && state.source) size = state.source(atlas, sprite);
    state.known.emplace(key, size);
    return size;
}

void SpriteAtlas::ResetForTests() {
    State() = AtlasState{};
}

}  // namespace engine::ui
