#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The setting data: one JSON object {"SettingData": [{"settingName", "fileData": [rows]}]} that the
// setting file carries. Keys that are not listed are ignored; a missing key leaves its default.

// One row; every text defaults to empty, the flag to false.
struct SettingFileData {
    std::string assetName;
    bool useAssetBundle = false;
    std::string assetBundleName;
    std::string resourcePath;
    std::string assetPath;
    std::string assetType;
    std::string seceneType;
    std::string downLoadType;
    std::string useAssetbundleDownType;
    std::string uiView;
};

// One section.
struct ParseSettingData {
    std::string settingName;
    std::vector<SettingFileData> fileData;
};

// The whole record.
struct JsonSettingData {
    std::vector<ParseSettingData> SettingData;
};

// Reads the setting text. Nothing (and the reason in `why`) when the text is not a JSON object, a
// listed key holds the wrong type, or a row names something other than a key: an asset name must
// be a plain asset key (IsAssetKey), a bundle name and a resource path keys joined by single '/'
// (IsAssetKeyPath; either may be empty). A file that names anything else is refused whole.
std::optional<JsonSettingData> ReadJsonSettingData(std::string_view text, std::string* why = nullptr);
// The JSON text of a record (the form ReadJsonSettingData reads; every field written).
std::string WriteJsonSettingData(const JsonSettingData& data);
