/*
 * Keeps the app-wide list of asset bundles and answers which of them belong to a download type or
 * a scene. A setting parse hands its rows to SetDownLoadSettingInit, which refills itemList and
 * then rebuilds _itemDic, the index from bundle name to list position. Lookups by name go through
 * the index while the bundle lists walk itemList, so a change to the list's length or order has to
 * be followed by InitDictionary.
 */
#include "content/DownLoadSetting.h"

#include <array>

#include "content/PatchSystemManager.h"
#include "engine/io/PreferenceStore.h"
#include "engine/scene/World.h"

namespace {

// The position of a name is its enum value, so the order here has to follow DownLoadType:
// Background is 1 and reads "Background".
constexpr std::array<std::string_view, 3> kDownLoadTypeNames = {"Start", "Background", "None"};
constexpr std::array<std::string_view, 3> kUseNames = {"Yes", "No", "Mix"};

bool AllStagesDownloaded() {
    // The flag lives with the patch system of the scene; without a world it is the stored key.
    if (engine::World::CurrentOrNull()) return PatchSystemManager::GetInstance()->IsAllStageDownload();
    return engine::io::PreferenceStore::GetInt("AllStageDownload") == 1;
}

}  // namespace

const std::string_view* DownLoadSetting::DownLoadTypeNames() {
    return kDownLoadTypeNames.data();
}

const std::string_view* DownLoadSetting::UseAssetBundleNames() {
    return kUseNames.data();
}

std::string_view DownLoadSetting::DownLoadTypeName(DownLoadType type) {
    // A value cast from a number may lie outside the enum; 3, for instance, gives an empty view
    // instead of a read past the array.
    const int i = static_cast<int>(type);
    return i >= 0 && i < 3 ? kDownLoadTypeNames[i] : std::string_view();
}

void DownLoadSetting::SetDownLoadSettingInit(const std::vector<Item>& items) {
    if (!_created) {
        _created = true;
        itemList = items;
    } else {
        itemList.clear();
        for (const Item& item : items) {
            bool merged = false;
            for (Item& held : itemList) {
                if (held.assetBundleName != item.assetBundleName) continue;
                // Only these two fields come from the later row; asset type and scene stay those
                // of the first. Rows A (Yes, Start) and A (No, None) leave one A with No and None.
                held.useAssetBundle = item.useAssetBundle;
                held.downLoadType = item.downLoadType;
                merged = true;
                break;
            }
            if (!merged) itemList.push_back(item);
        }
    }
    InitDictionary();
}

void DownLoadSetting::InitDictionary() {
    _itemDic.clear();
    // try_emplace keeps the first position when a name occurs twice, which the unmerged rows of
    // the first call allow. Rows without a name stay in the list but cannot be found.
    for (size_t i = 0; i < itemList.size(); ++i)
        if (!itemList[i].assetBundleName.empty()) _itemDic.try_emplace(itemList[i].assetBundleName, i);
}

const std::vector<DownLoadSetting::Item>& DownLoadSetting::GetDownLoadSettingItemList() {
    return itemList;
}

std::vector<std::string> DownLoadSetting::GetBundleListByDownLoadType(DownLoadType type) {
    std::vector<std::string> names;
    for (const Item& item : itemList)
        if (item.downLoadType == type && item.useAssetBundle != UseAssetBundle::No)
            names.push_back(item.assetBundleName);
    return names;
}

std::vector<std::string> DownLoadSetting::GetBundleListByLoadSceneType(AssetSceneType scene) {
    std::vector<std::string> names;
    if (!AllStagesDownloaded()) return names;
    for (const Item& item : itemList)
        if (item.sceneType == scene && item.useAssetBundle != UseAssetBundle::No)
            names.push_back(item.assetBundleName);
    return names;
}

void DownLoadSetting::SetBundleListByDownLoadType(DownLoadType type) {
    for (Item& item : itemList)
        item.downLoadType = type;
}

int DownLoadSetting::GetItemCount() {
    return static_cast<int>(itemList.size());
}

bool DownLoadSetting::isItem(const Item& item) {
    return _itemDic.contains(item.assetBundleName);
}

void DownLoadSetting::AddItemList(const Item& item) {
    itemList.push_back(item);
    InitDictionary();
}

const DownLoadSetting::Item* DownLoadSetting::FindItem(const std::string& bundleName) {
    const auto it = _itemDic.find(bundleName);
    // Points into itemList, so the result holds only until the list is next refilled or added to.
    return it == _itemDic.end() ? nullptr : &itemList[it->second];
}

void DownLoadSetting::ResetForTests() {
    _created = false;
    itemList.clear();
    _itemDic.clear();
}
