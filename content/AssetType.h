#pragma once

#include <optional>
#include <string_view>

// The kinds of assets loaded by name; each member's name is also the name of its section of the
// setting data and of its folder in the content project.
enum class AssetType : int {
    Effect = 0,
    Sound = 1,
    Spine = 2,
    UIPrefab = 3,
    Prefab = 4,
    Sprite = 5,
    Decoration = 6,
    MAX = 7,
};

// The scene in which an asset or a bundle is used.
enum class AssetSceneType : int {
    Common = 0,
    Lobby = 1,
    Ingame = 2,
    Connect = 3,
};

inline constexpr int kAssetTypeCount = 7;

// Member names ("" for a value outside the enumeration; MAX has its name).
std::string_view AssetTypeName(AssetType type);
std::string_view AssetSceneTypeName(AssetSceneType scene);

// The setting data's rule for enumeration texts: a member name, case included, or the member's
// value in decimal; white space around either is ignored. Anything else reads as nothing.
std::optional<AssetType> AssetTypeFromText(std::string_view text);
std::optional<AssetSceneType> AssetSceneTypeFromText(std::string_view text);

// The same rule over any name table whose entry i names the member of value i.
std::optional<int> EnumFromText(std::string_view text, const std::string_view* names, int count);

// True for the object kinds: the loader makes a new scene object from their templates.
bool IsObjectAssetType(AssetType type);
