#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/AssetType.h"

// The download list: per asset bundle its asset kind, the scene that opens it, whether it is used
// and when it is fetched. One app-wide instance, replaced at every setting parse.
class DownLoadSetting {
public:
    enum class DownLoadType : int { Start = 0, Background = 1, None = 2 };
    enum class UseAssetBundle : int { Yes = 0, No = 1, Mix = 2 };
    enum class Sort : int {
        BundleName = 0,
        AssetType = 1,
        SceneType = 2,
        UseAssetBundle = 3,
        DownLoadType = 4
    };

    struct Item {
        std::string assetBundleName;
        AssetType assetType = AssetType::MAX;
        AssetSceneType sceneType = AssetSceneType::Common;
        UseAssetBundle useAssetBundle = UseAssetBundle::No;
        DownLoadType downLoadType = DownLoadType::None;
        bool operator==(const Item&) const = default;
    };

    // The member names, for the setting data's enumeration texts.
    static const std::string_view* DownLoadTypeNames();
    static const std::string_view* UseAssetBundleNames();
    static std::string_view DownLoadTypeName(DownLoadType type);

    // Replaces the list: the first call takes every item as given; later calls empty the list and
    // merge the items in (a bundle named twice keeps one item, with the later row's use and
    // download type). Rebuilds the name index.
    static void SetDownLoadSettingInit(const std::vector<Item>& items);
    static const std::vector<Item>& GetDownLoadSettingItemList();
    // Names of the items of that download type whose use is not No, in list order.
    static std::vector<std::string> GetBundleListByDownLoadType(DownLoadType type);
    // Names of the items of that scene whose use is not No, in list order; empty until the
    // all-stages flag is set.
    static std::vector<std::string> GetBundleListByLoadSceneType(AssetSceneType scene);
    // Gives every item that download type (the review build fetches nothing).
    static void SetBundleListByDownLoadType(DownLoadType type);
    static int GetItemCount();
    static bool isItem(const Item& item);
    static void AddItemList(const Item& item);
    static const Item* FindItem(const std::string& bundleName);

    // Forgets the instance (tests).
    static void ResetForTests();

private:
    static void InitDictionary();

    static inline bool _created = false;
    static inline std::vector<Item> itemList;
    static inline std::map<std::string, size_t> _itemDic;
};
