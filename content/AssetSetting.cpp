/*
 * Builds lookup tables of assets from three sources: a section of a settings record, tab-separated
 * text, or a JSON array loaded as a common setting. Each loader fills itemList and then calls
 * InitDictionary, which drops repeated entries and builds the indexes by asset name, bundle name
 * and scene type. The indexes hold positions in itemList or pointers into it, so after a change to
 * the list they must be rebuilt before the next lookup. Two kinds of section are not kept in the
 * table but handed to UISetting and DownLoadSetting.
 */
#include "content/AssetSetting.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "content/DownLoadSetting.h"
#include "content/ResourceLoaderManager.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "ui/UISetting.h"

// Compares field by field, so a field added to Item has no effect on equality until it is added
// here. InitDictionary does not use this; it compares only name and guid.
bool AssetSetting::Item::operator==(const Item& other) const {
    return assetName == other.assetName && guid == other.guid && assetPath == other.assetPath &&
           assetBundleName == other.assetBundleName && useAssetBundle == other.useAssetBundle &&
           resourcePath == other.resourcePath && assetType == other.assetType && sceneType == other.sceneType;
}

namespace {

// Rows whose view name is unknown are left out. The setter is called even when no row is left,
// with an empty list.
void HandOnViews(const ::ParseSettingData& section) {
    std::vector<UISetting::Item> items;
    for (const SettingFileData& row : section.fileData)
        if (const auto view = UiViewFromName(row.uiView)) items.push_back({row.assetName, *view});
    UISetting::SetUISettingData(items);
}

void HandOnDownloads(const ::ParseSettingData& section) {
    std::vector<DownLoadSetting::Item> items;
    for (const SettingFileData& row : section.fileData) {
        const auto type = AssetTypeFromText(row.assetType);
        const auto scene = AssetSceneTypeFromText(row.seceneType);
        const auto use = EnumFromText(row.useAssetbundleDownType, DownLoadSetting::UseAssetBundleNames(), 3);
        const auto down = EnumFromText(row.downLoadType, DownLoadSetting::DownLoadTypeNames(), 3);
        // One unreadable value drops the whole row, so no entry goes on with a guessed type. It
        // also makes the four dereferences below valid.
        if (!type || !scene || !use || !down) continue;
        items.push_back({row.assetBundleName, *type, *scene,
                         static_cast<DownLoadSetting::UseAssetBundle>(*use),
                         static_cast<DownLoadSetting::DownLoadType>(*down)});
    }
    DownLoadSetting::SetDownLoadSettingInit(items);
}

}  // namespace

// Never returns null: a null record or an unknown section name gives an empty table. For the view
// and download sections the rows go to their own classes, and the returned table is empty as well.
// If several sections share the name, only the first is read.
std::unique_ptr<AssetSetting> AssetSetting::ParseSettingData(const JsonSettingData* record,
                                                             std::string_view name) {
    auto table = std::make_unique<AssetSetting>();
    const ::ParseSettingData* section = nullptr;
    if (record)
        for (const ::ParseSettingData& candidate : record->SettingData)
            if (candidate.settingName == name) {
                section = &candidate;
                break;
            }
    if (section) {
        if (name == SettingName::UISetting) {
            HandOnViews(*section);
        } else if (name == SettingName::DownLoadSetting) {
            HandOnDownloads(*section);
        } else {
            for (const SettingFileData& row : section->fileData) {
                Item item;
                item.assetName = row.assetName;
                item.useAssetBundle = row.useAssetBundle;
                item.assetBundleName = row.assetBundleName;
                item.resourcePath = row.resourcePath;
                item.assetPath = row.assetPath;
                table->itemList.push_back(std::move(item));
            }
            // A section name that is not an asset type leaves assetType at its default.
            if (const auto kind = AssetTypeFromText(name)) table->assetType = *kind;
        }
    }
    table->InitDictionary();
    return table;
}

std::unique_ptr<AssetSetting> AssetSetting::LoadFromText(std::string_view text) {
    auto table = std::make_unique<AssetSetting>();
    const char* spaces = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(spaces);
    // The test for npos covers text that is empty or all white space; without it substr would
    // throw on such a start position.
    text = first == std::string_view::npos ? std::string_view()
                                           : text.substr(first, text.find_last_not_of(spaces) - first + 1);
    size_t start = 0;
    // After the last line start becomes size + 1, which ends the loop; the test for empty text
    // keeps an empty file from yielding one blank line.
    while (!text.empty() && start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        std::vector<std::string_view> fields;
        size_t from = 0;
        while (true) {
            const size_t tab = line.find('\t', from);
            // An empty field between two tabs is kept as an empty string, so the later columns
            // keep their positions.
            fields.push_back(line.substr(from, tab == std::string_view::npos ? line.npos : tab - from));
            if (tab == std::string_view::npos) break;
            from = tab + 1;
        }
        // Blank and short lines are skipped, and columns after the fifth are ignored.
        if (fields.size() < 5) continue;
        // Lines are split at '\n' only, so with Windows line ends a '\r' would otherwise stay at
        // the end of assetPath.
        if (!fields[4].empty() && fields[4].back() == '\r') fields[4].remove_suffix(1);
        Item item;
        item.assetName = std::string(fields[0]);
        item.useAssetBundle = fields[1] == "true" || fields[1] == "True";
        item.assetBundleName = std::string(fields[2]);
        item.resourcePath = std::string(fields[3]);
        item.assetPath = std::string(fields[4]);
        table->itemList.push_back(std::move(item));
    }
    table->InitDictionary();
    return table;
}

// Without fromBundle the file is chosen by kind alone and settingName is not used; with it,
// settingName alone decides. A file that cannot be read, or an asset that is missing or not an
// array, gives an empty table, not null.
std::unique_ptr<AssetSetting> AssetSetting::LoadFromText(AssetType kind, const std::string& settingName,
                                                         bool fromBundle) {
    if (!fromBundle) {
        const auto text = engine::io::ReadFile(engine::io::Folders::PackagedPath() / "Settings" /
                                               (std::string(AssetTypeName(kind)) + ".txt"));
        return LoadFromText(text ? std::string_view(*text) : std::string_view());
    }
    auto table = std::make_unique<AssetSetting>();
    if (const auto asset = ResourceLoaderManager::GetInstance()->LoadCommonSetting(settingName);
        asset && asset->json.is_array()) {
        for (const auto& row : asset->json) {
            if (!row.is_object()) continue;
            Item item;
            // value() supplies the default when a key is absent, so a row may leave out any of
            // these.
            item.assetName = row.value("assetName", "");
            item.useAssetBundle = row.value("useAssetBundle", false);
            item.assetBundleName = row.value("assetBundleName", "");
            item.resourcePath = row.value("resourcePath", "");
            item.assetPath = row.value("assetPath", "");
            table->itemList.push_back(std::move(item));
        }
    }
    table->InitDictionary();
    return table;
}

// The pointer leads into itemList and holds only until the list is changed or sorted. An unknown
// name gives null.
const AssetSetting::Item* AssetSetting::GetItem(std::string_view assetName) const {
    const auto it = _assetNameKeyDic.find(assetName);
    return it == _assetNameKeyDic.end() ? nullptr : &itemList[it->second];
}

void AssetSetting::InitDictionary() {
    _assetNameKeyDic.clear();
    _assetBundleKeyDic.clear();
    _sceneTypeKeyDic.clear();
    // From the last entry back: the last occurrence of a name is the one kept.
    std::vector<bool> keep(itemList.size(), true);
    std::map<std::string, size_t, std::less<>> seen;
    for (size_t i = itemList.size(); i-- > 0;) {
        const auto [it, added] = seen.try_emplace(itemList[i].assetName, i);
        // An earlier entry is dropped only when its guid also equals that of the last entry with
        // the same name. For A, B, A with equal guids, positions 2 and 1 are recorded and position
        // 0 is dropped, leaving B, A. With different guids both A entries stay in the list.
        if (!added && itemList[it->second].guid == itemList[i].guid) keep[i] = false;
    }
    std::vector<Item> kept;
    kept.reserve(itemList.size());
    for (size_t i = 0; i < itemList.size(); ++i)
        if (keep[i]) kept.push_back(std::move(itemList[i]));
    itemList = std::move(kept);
    // This has to come after itemList is replaced, since the move changes both the positions and
    // the addresses the indexes store.
    RebuildIndexes();
}

void AssetSetting::RebuildIndexes() {
    _assetNameKeyDic.clear();
    _assetBundleKeyDic.clear();
    _sceneTypeKeyDic.clear();
    // Walking backwards with try_emplace lets the last entry win when a name still occurs twice.
    // It also means that the lists per bundle and per scene type run from the last entry to the
    // first.
    for (size_t i = itemList.size(); i-- > 0;) {
        const Item& item = itemList[i];
        _assetNameKeyDic.try_emplace(item.assetName, i);
        // These are addresses inside itemList, so appending to the list can leave them dangling
        // until the next rebuild.
        _assetBundleKeyDic[item.assetBundleName].push_back(&item);
        _sceneTypeKeyDic[item.sceneType].push_back(&item);
    }
}

void AssetSetting::SortList() {
    // A stable sort keeps entries of equal name in their order, so the entry that GetItem found
    // before the sort is still the last of its name afterwards.
    std::stable_sort(itemList.begin(), itemList.end(),
                     [](const Item& a, const Item& b) { return a.assetName < b.assetName; });
    // The same entries stay found under their names.
    RebuildIndexes();
}
