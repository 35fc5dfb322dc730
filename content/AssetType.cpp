/*
 * Translates between the enumeration values and their texts through two name tables indexed by
 * value. Reading goes through EnumFromText, which serves both enumerations and takes a name or a
 * number; writing is a range-checked table lookup.
 */
#include "content/AssetType.h"

#include <array>
#include <charconv>

namespace {

// The position in the table is the enumeration value, so the order must follow AssetType. MAX is
// an entry too, which means that "MAX" and "7" are read as AssetType::MAX and not refused; callers
// that need a real kind must check for it.
constexpr std::array<std::string_view, 8> kTypeNames = {"Effect", "Sound",  "Spine",      "UIPrefab",
                                                        "Prefab", "Sprite", "Decoration", "MAX"};
constexpr std::array<std::string_view, 4> kSceneNames = {"Common", "Lobby", "Ingame", "Connect"};

std::string_view TrimSpaces(std::string_view text) {
    const char* spaces = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

}  // namespace

// Names are compared before the text is tried as a number. With the kind table " Spine " and "2"
// both give 2, while "spine", "2x" and "8" give nothing. The caller must pass a table with at
// least count entries.
std::optional<int> EnumFromText(std::string_view text, const std::string_view* names, int count) {
    text = TrimSpaces(text);
    if (text.empty()) return std::nullopt;
    for (int i = 0; i < count; ++i)
        if (names[i] == text) return i;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value >= count)
        return std::nullopt;
    return value;
}

std::string_view AssetTypeName(AssetType type) {
    const int i = static_cast<int>(type);
    // The range check keeps a value cast from an unchecked number from indexing past the table.
    return i >= 0 && i < static_cast<int>(kTypeNames.size()) ? kTypeNames[i] : std::string_view();
}

std::string_view AssetSceneTypeName(AssetSceneType scene) {
    const int i = static_cast<int>(scene);
    return i >= 0 && i < static_cast<int>(kSceneNames.size()) ? kSceneNames[i] : std::string_view();
}

std::optional<AssetType> AssetTypeFromText(std::string_view text) {
    const auto value = EnumFromText(text, kTypeNames.data(), static_cast<int>(kTypeNames.size()));
    return value ? std::optional<AssetType>(static_cast<AssetType>(*value)) : std::nullopt;
}

std::optional<AssetSceneType> AssetSceneTypeFromText(std::string_view text) {
    const auto value = EnumFromText(text, kSceneNames.data(), static_cast<int>(kSceneNames.size()));
    return value ? std::optional<AssetSceneType>(static_cast<AssetSceneType>(*value)) : std::nullopt;
}

// Sound, Sprite and MAX are the values that give false.
bool IsObjectAssetType(AssetType type) {
    return type == AssetType::Effect || type == AssetType::Spine || type == AssetType::UIPrefab ||
           type == AssetType::Prefab || type == AssetType::Decoration;
}
