/*
 * Turns project paths, kinds and scenes into folder paths, resource paths and bundle names by text
 * replacement alone, without looking at the file system. The one piece of shared state is
 * startAssetBundleChapterNum, which ChapterNumber reads on each call, so changing it changes the
 * bundle names given afterwards. GetAssetBundleName is where the parts meet: it sends a path
 * through the three chapter rules in turn, strips the root folders and lowers the folder that is
 * left. A chapter rule that does not apply gives its path back unchanged, which is what lets them
 * be chained.
 */
#include "content/AssetSettingUtil.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

namespace {

// Scans from left to right and goes on behind each match, so inserted text is not searched again.
// The chapter rules need this: replacing "/lobby/" with "/lobby/16/" would otherwise find its own
// result.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    // An empty search text would be found at the same place on each pass, and the loop would not
    // end.
    if (from.empty()) return std::string(text);
    size_t start = 0;
    while (true) {
        const size_t at = text.find(from, start);
        if (at == std::string_view::npos) break;
        out.append(text.substr(start, at - start)).append(to);
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Gives one part more than there are separators, so the result is not empty: "" gives one empty
// part and "a__b" gives "a", "" and "b". The parts are views into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? text.npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// A whole decimal number of at least the first bundled chapter.
std::optional<int> ChapterNumber(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so the end check is what rejects
    // "16b"; a number too big for int is reported in ec. "016" passes as 16, and the callers write
    // it back without the zero.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < AssetSettingUtil::startAssetBundleChapterNum) return std::nullopt;
    return value;
}

std::string Kind(AssetType kind) {
    return std::string(AssetTypeName(kind));
}

std::string Scene(AssetSceneType scene) {
    return std::string(AssetSceneTypeName(scene));
}

}  // namespace

// The names are spelled out because they do not all follow the kind's name: Spine gives
// "SpineAssetSetting". MAX and values outside the enumeration give an empty string.
std::string AssetSettingUtil::GetSettingName(AssetType kind) {
    switch (kind) {
        case AssetType::Effect:
            return "EffectSetting";
        case AssetType::Sound:
            return "SoundSetting";
        case AssetType::Spine:
            return "SpineAssetSetting";
        case AssetType::UIPrefab:
            return "UIPrefabSetting";
        case AssetType::Prefab:
            return "PrefabSetting";
        case AssetType::Sprite:
            return "SpriteSetting";
        case AssetType::Decoration:
            return "DecorationSetting";
        default:
            return {};
    }
}

std::string AssetSettingUtil::GetSettingResoucesPath(std::string_view settingName) {
    return "Settings/" + std::string(settingName);
}

// The background flag counts only together with the bundle flag. Sprite and Lobby with both set
// give "Assets/~AssetbundleResource/Sprite/Lobby/assetbundle_bg". The result has no closing slash,
// unlike that of GetAssetBundlePath.
std::string AssetSettingUtil::GetSceneTypeRootPath(AssetType kind, AssetSceneType scene, bool bundle,
                                                   bool lobbyBackground) {
    if (bundle && lobbyBackground)
        return std::string(kBundleRoot) + Kind(kind) + "/" + Scene(scene) + "/assetbundle_bg";
    if (bundle) return std::string(kBundleRoot) + Kind(kind) + "/" + Scene(scene);
    return std::string(kResourcesRoot) + Kind(kind) + "/" + Scene(scene);
}

std::string AssetSettingUtil::GetSceneTypeRootPathDecoration(AssetType kind, AssetSceneType scene,
                                                             std::string_view assetName) {
    // A name without an underscore is taken whole, since find then gives npos. "deco3_tree" gives
    // "deco3", and with "deco" removed the path ends in "/Layer3".
    const std::string_view first = assetName.substr(0, assetName.find('_'));
    return std::string(kBundleRoot) + Kind(kind) + "/" + Scene(scene) + "/Layer" +
           ReplaceAll(first, "deco", "");
}

// Drops the root folder and the extension: "Assets/Resources/Effect/Common/fx.prefab" becomes
// "Effect/Common/fx".
std::string AssetSettingUtil::GetResoucePath(std::string_view projectPath) {
    std::string path = ReplaceAll(ReplaceAll(projectPath, kResourcesRoot, ""), kBundleRoot, "");
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder name, not to an extension, so "v1.2/icon"
    // stays as it is.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    const std::string extension = path.substr(dot);
    return ReplaceAll(path, extension, "");
}

std::string AssetSettingUtil::ConvertAssetBundleToResourcesPath(std::string_view path) {
    return ReplaceAll(path, kBundleRoot, kResourcesRoot);
}

std::string AssetSettingUtil::ConvertResourcesToAssetBundlePath(std::string_view path) {
    return ReplaceAll(path, kResourcesRoot, kBundleRoot);
}

std::string AssetSettingUtil::GetHiddenResoucesPath(AssetType kind, AssetSceneType scene) {
    return std::string(kHiddenRoot) + Kind(kind) + "/" + Scene(scene);
}

std::string AssetSettingUtil::HiddenToAssetBundlePath(std::string_view path) {
    return ReplaceAll(path, kHiddenRoot, kBundleRoot);
}

std::string AssetSettingUtil::HiddenToResorucePath(std::string_view path) {
    return ReplaceAll(path, kHiddenRoot, kResourcesRoot);
}

std::string AssetSettingUtil::GetAssetBundlePath(AssetType kind, AssetSceneType scene) {
    return std::string(kBundleRoot) + Kind(kind) + "/" + Scene(scene) + "/";
}

std::array<std::string, 2> AssetSettingUtil::GetSerachPath(AssetType kind) {
    return {std::string(kBundleRoot) + Kind(kind), std::string(kResourcesRoot) + Kind(kind)};
}

// Puts the chapter number into the path as a folder of its own, which later becomes part of the
// bundle name. "lobby16_a" under "/Spine/Lobby/" moves to "/Spine/Lobby/16/"; "lobby14_a" stays in
// the shared folder while the first bundled chapter is 15.
std::string AssetSettingUtil::ChangeSpineAssetBundleName(std::string_view projectPath,
                                                         std::string_view assetName, AssetType kind) {
    if (kind != AssetType::Spine || Lower(assetName).find("lobby") == std::string::npos)
        return std::string(projectPath);
    const std::string_view first = assetName.substr(0, assetName.find('_'));
    // The number is expected behind the five letters of "lobby". The length check keeps substr(5)
    // from throwing on a shorter first part such as "my" in "my_lobby".
    if (first.size() < 5) return std::string(projectPath);
    const auto n = ChapterNumber(first.substr(5));
    if (!n) return std::string(projectPath);
    const std::string number = std::to_string(*n);
    // Both spellings of the folder are tried because ReplaceAll heeds case. The second pass cannot
    // match what the first one inserted.
    return ReplaceAll(ReplaceAll(projectPath, "/lobby/", "/lobby/" + number + "/"), "/Lobby/",
                      "/Lobby/" + number + "/");
}

// Here the chapter is the whole second part of the name: "chapter_16_icon" splits into "chapter",
// "16" and "icon", and "/map_icon/" becomes "/map_icon/16/".
std::string AssetSettingUtil::ChangeMapIconAssetBundleName(std::string_view projectPath,
                                                           std::string_view assetName, AssetType kind) {
    if (projectPath.find("map_icon") == std::string_view::npos || kind != AssetType::Sprite ||
        Lower(assetName).find("chapter") == std::string::npos)
        return std::string(projectPath);
    const auto parts = Split(assetName, '_');
    if (parts.size() < 2) return std::string(projectPath);
    const auto n = ChapterNumber(parts[1]);
    if (!n || projectPath.find("/map_icon/") == std::string_view::npos) return std::string(projectPath);
    return ReplaceAll(projectPath, "/map_icon/", "/map_icon/" + std::to_string(*n) + "/");
}

std::string AssetSettingUtil::ChangeLobbyBGAssetBundleName(std::string_view projectPath,
                                                           std::string_view assetName, AssetType kind) {
    if (projectPath.find("lobby_bg") == std::string_view::npos || kind != AssetType::Sprite ||
        Lower(assetName).find("lobby_bg") == std::string::npos)
        return std::string(projectPath);
    const auto parts = Split(assetName, '_');
    // The second part carries two letters before the number, as in "lobby_bg16", where "bg16"
    // gives 16. "lobby_bg_16" has only "bg" there, so no number is found and the path stays
    // unchanged.
    if (parts.size() < 2 || parts[1].size() < 2) return std::string(projectPath);
    const auto n = ChapterNumber(parts[1].substr(2));
    if (!n || projectPath.find("/lobby_bg/") == std::string_view::npos) return std::string(projectPath);
    return ReplaceAll(projectPath, "/lobby_bg/", "/lobby_bg/" + std::to_string(*n) + "/");
}

// Worked example: "Assets/~AssetbundleResource/Spine/Lobby/lobby16_a.prefab" with the name
// "lobby16_a" first gets the folder "16", then loses its root and file name, and ends as
// "spine/lobby/16_a". The chapter rules must run before the file name is cut off, because they add
// to the folder part that forms the result.
std::string AssetSettingUtil::GetAssetBundleName(std::string_view projectPath, std::string_view assetName,
                                                 AssetType kind) {
    std::string path = ChangeSpineAssetBundleName(projectPath, assetName, kind);
    path = ChangeMapIconAssetBundleName(path, assetName, kind);
    path = ChangeLobbyBGAssetBundleName(path, assetName, kind);
    path = ReplaceAll(ReplaceAll(path, kBundleRoot, ""), kResourcesRoot, "");
    std::replace(path.begin(), path.end(), '\\', '/');
    const size_t slash = path.find_last_of('/');
    // A path without a slash has no folder, and its bundle name is just "_a".
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    return Lower(folder + "_a");
}

AssetSceneType AssetSettingUtil::GetAssetSceneTypeAtPath(std::string_view projectPath) {
    // (Assets/~AssetbundleResource/|Assets/Resources/)\w+/(\w+)
    for (const std::string_view root : {kBundleRoot, kResourcesRoot}) {
        // The bundle root is tried first. If it is missing, or what follows does not have the
        // expected form, the loop goes on with the packaged root.
        const size_t at = projectPath.find(root);
        if (at == std::string_view::npos) continue;
        auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
        size_t i = at + root.size();
        const size_t kindStart = i;
        while (i < projectPath.size() && isWord(projectPath[i]))
            ++i;
        if (i == kindStart || i >= projectPath.size() || projectPath[i] != '/') continue;
        const size_t sceneStart = ++i;
        // The scene word ends at the first character that is no letter, digit or underscore, and
        // no slash has to follow. "Assets/Resources/Sprite/Lobby_2/x.png" therefore reads
        // "lobby_2", which is no known scene and gives Common.
        while (i < projectPath.size() && isWord(projectPath[i]))
            ++i;
        if (i == sceneStart) continue;
        const std::string scene = Lower(projectPath.substr(sceneStart, i - sceneStart));
        if (scene == "lobby") return AssetSceneType::Lobby;
        if (scene == "ingame") return AssetSceneType::Ingame;
        if (scene == "connect") return AssetSceneType::Connect;
        return AssetSceneType::Common;
    }
    return AssetSceneType::Common;
}

bool AssetSettingUtil::GetUseAssetBundleAtPath(std::string_view projectPath) {
    return projectPath.find(kBundleRoot) != std::string_view::npos;
}
