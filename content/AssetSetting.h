#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/AssetType.h"
#include "content/SettingData.h"

// One asset table: where each asset of one kind is loaded from (a bundle, or the packaged
// resources under a path), looked up by asset name. For a name listed twice the later entry wins
// and is the only one kept.
class AssetSetting {
public:
    struct Item {
        std::string assetName;
        std::string guid;  // neither builder sets it
        std::string assetPath;
        std::string assetBundleName;
        bool useAssetBundle = false;
        bool notMoveFile = false;
        std::string resourcePath;
        AssetType assetType = AssetType::Effect;
        AssetSceneType sceneType = AssetSceneType::Common;

        bool IsUseAssetBundle() const { return useAssetBundle; }
        bool IsEditorUseAssetBundle() const { return useAssetBundle; }
        void SetUseAssetBundle(bool value) { useAssetBundle = value; }
        bool IsNotMoveFile() const { return notMoveFile; }
        void SetNotMoveFile(bool value) { notMoveFile = value; }
        // Equal in every field but the not-move flag.
        bool operator==(const Item& other) const;
    };

    std::vector<Item> itemList;
    // The table's kind; set only when built from a setting section.
    AssetType assetType = AssetType::MAX;

    // Builds a table from the section of that name (the first one so named). "UISetting" and
    // "DownLoadSetting" hand their rows on to the view-to-asset table and the download list and
    // give an empty table; a null record or a missing section gives an empty table.
    static std::unique_ptr<AssetSetting> ParseSettingData(const JsonSettingData* record,
                                                          std::string_view name);
    // Builds a table from a packaged text table: tab-separated lines of asset name, bundle flag
    // ("true" or "True"), bundle name, resource path and project path. Lines with fewer than five
    // fields are skipped.
    static std::unique_ptr<AssetSetting> LoadFromText(std::string_view text);
    // The packaged text table of the kind, "Settings/<Kind>.txt"; with fromBundle the data asset of
    // that name (a JSON list of rows) through the resource loader instead.
    static std::unique_ptr<AssetSetting> LoadFromText(AssetType kind, const std::string& settingName,
                                                      bool fromBundle);

    // The entry for a name, or null.
    const Item* GetItem(std::string_view assetName) const;
    // Rebuilds the indexes from itemList, dropping earlier duplicates of a name.
    void InitDictionary();
    // Sorts itemList by name; lookups keep finding the same entries.
    void SortList();
    const std::map<std::string, std::vector<const Item*>, std::less<>>& bundleGroups() const {
        return _assetBundleKeyDic;
    }

private:
    void RebuildIndexes();

    std::map<std::string, size_t, std::less<>> _assetNameKeyDic;
    std::map<std::string, std::vector<const Item*>, std::less<>> _assetBundleKeyDic;
    std::map<AssetSceneType, std::vector<const Item*>> _sceneTypeKeyDic;
};

// The setting-asset names of the built-in tables.
struct SettingName {
    static constexpr const char* EffectSetting = "EffectSetting";
    static constexpr const char* SoundSetting = "SoundSetting";
    static constexpr const char* SpineAssetSetting = "SpineAssetSetting";
    static constexpr const char* UIPrefabSetting = "UIPrefabSetting";
    static constexpr const char* PrefabSetting = "PrefabSetting";
    static constexpr const char* SpriteSetting = "SpriteSetting";
    static constexpr const char* DecorationSetting = "DecorationSetting";
    static constexpr const char* DownLoadSetting = "DownLoadSetting";
    static constexpr const char* UISetting = "UISetting";
    static constexpr const char* SpineHelperSetting = "SpineHelperSetting";
    static constexpr const char* AtlasSetting = "AtlasSetting";
};
