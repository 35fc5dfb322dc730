#pragma once

#include <array>
#include <string>
#include <string_view>

#include "content/AssetType.h"

// The rules that tie the content project's layout to the asset tables' values: which folder
// holds which kind for which scene, how a project path becomes a resource path or a bundle name,
// and what a path says of its scene. The bundle tool uses them; the game only asks for the
// built-in setting paths.
//
// Layout: "Assets/Resources/<Kind>/<Scene>" (packaged), "Assets/~AssetbundleResource/<Kind>/<Scene>"
// (bundles), "Assets/~HeiddenResource/<Kind>/<Scene>" (set aside).
class AssetSettingUtil {
public:
    // The first chapter whose lobby art gets a bundle of its own.
    static inline int startAssetBundleChapterNum = 15;

    static constexpr std::string_view kBundleRoot = "Assets/~AssetbundleResource/";
    static constexpr std::string_view kResourcesRoot = "Assets/Resources/";
    static constexpr std::string_view kHiddenRoot = "Assets/~HeiddenResource/";

    static std::string GetSettingName(AssetType kind);
    static std::string GetSettingResoucesPath(std::string_view settingName);
    static std::string GetSceneTypeRootPath(AssetType kind, AssetSceneType scene, bool bundle,
                                            bool lobbyBackground);
    static std::string GetSceneTypeRootPathDecoration(AssetType kind, AssetSceneType scene,
                                                      std::string_view assetName);
    static std::string GetResoucePath(std::string_view projectPath);
    static std::string ConvertAssetBundleToResourcesPath(std::string_view path);
    static std::string ConvertResourcesToAssetBundlePath(std::string_view path);
    static std::string GetHiddenResoucesPath(AssetType kind, AssetSceneType scene);
    static std::string HiddenToAssetBundlePath(std::string_view path);
    static std::string HiddenToResorucePath(std::string_view path);
    static std::string GetAssetBundlePath(AssetType kind, AssetSceneType scene);
    static std::array<std::string, 2> GetSerachPath(AssetType kind);
    // Every asset of one project folder goes into one bundle: the folder in lower case with "_a"
    // (after the chapter rules split the lobby art of later chapters into a bundle each).
    static std::string GetAssetBundleName(std::string_view projectPath, std::string_view assetName,
                                          AssetType kind);
    static std::string ChangeSpineAssetBundleName(std::string_view projectPath, std::string_view assetName,
                                                  AssetType kind);
    static std::string ChangeMapIconAssetBundleName(std::string_view projectPath, std::string_view assetName,
                                                    AssetType kind);
    static std::string ChangeLobbyBGAssetBundleName(std::string_view projectPath, std::string_view assetName,
                                                    AssetType kind);
    static AssetSceneType GetAssetSceneTypeAtPath(std::string_view projectPath);
    static bool GetUseAssetBundleAtPath(std::string_view projectPath);
};
