/*
 * Converts between setting text and JsonSettingData. Reading descends from the root object through
 * sections to rows with small typed readers, and a value they cannot accept makes them throw
 * Refused, which ReadJsonSettingData turns into an empty result with a reason. The record is built
 * in a local, so the caller receives either the whole of it or nothing. Writing builds the same
 * tree in reverse.
 */
#include "content/SettingData.h"

#include <nlohmann/json.hpp>

#include "engine/io/AssetKey.h"

using nlohmann::json;

namespace {

// Carries the reason out of nested readers, so they need no error return; it must not leave
// ReadJsonSettingData.
struct Refused {
    std::string why;
};

// A missing key and an explicit null both leave `out` untouched, so the default is whatever the
// caller's field already held.
void ReadText(const json& object, const char* key, std::string& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    if (!it->is_string()) throw Refused{std::string("\"") + key + "\" is not a text"};
    out = it->get<std::string>();
}

void ReadFlag(const json& object, const char* key, bool& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    if (!it->is_boolean()) throw Refused{std::string("\"") + key + "\" is not true or false"};
    out = it->get<bool>();
}

// The result points into `object`, so the parsed document must outlive its use. nullptr means
// absent or null, which callers treat as an empty list.
const json* ReadArray(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    if (!it->is_array()) throw Refused{std::string("\"") + key + "\" is not a list"};
    return &*it;
}

SettingFileData ReadRow(const json& row) {
    if (!row.is_object()) throw Refused{"a row is not an object"};
    SettingFileData data;
    ReadText(row, "assetName", data.assetName);
    ReadFlag(row, "useAssetBundle", data.useAssetBundle);
    ReadText(row, "assetBundleName", data.assetBundleName);
    ReadText(row, "resourcePath", data.resourcePath);
    ReadText(row, "assetPath", data.assetPath);
    ReadText(row, "assetType", data.assetType);
    ReadText(row, "seceneType", data.seceneType);
    ReadText(row, "downLoadType", data.downLoadType);
    ReadText(row, "useAssetbundleDownType", data.useAssetbundleDownType);
    ReadText(row, "uiView", data.uiView);
    // An empty name skips its check, so a row that omits assetName, or either path below, is still
    // accepted.
    if (!data.assetName.empty() && !engine::io::IsAssetKey(data.assetName))
        throw Refused{"asset name '" + data.assetName + "' is not a plain key"};
    if (!data.assetBundleName.empty() && !engine::io::IsAssetKeyPath(data.assetBundleName))
        throw Refused{"bundle name '" + data.assetBundleName + "' is not a key path"};
    if (!data.resourcePath.empty() && !engine::io::IsAssetKeyPath(data.resourcePath))
        throw Refused{"resource path '" + data.resourcePath + "' is not a key path"};
    return data;
}

}  // namespace

std::optional<JsonSettingData> ReadJsonSettingData(std::string_view text, std::string* why) {
    // Passing false turns off parse exceptions: malformed text comes back as a discarded value,
    // and the catch below needs to handle only Refused.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (why) *why = "the setting text is not a JSON object";
        return std::nullopt;
    }
    try {
        JsonSettingData data;
        // An empty list is not a failure: both {} and {"SettingData": null} give a valid record
        // with no sections.
        if (const json* sections = ReadArray(root, "SettingData")) {
            for (const json& section : *sections) {
                if (!section.is_object()) throw Refused{"a section is not an object"};
                ParseSettingData parsed;
                ReadText(section, "settingName", parsed.settingName);
                if (const json* rows = ReadArray(section, "fileData"))
                    for (const json& row : *rows)
                        parsed.fileData.push_back(ReadRow(row));
                // Sections keep their file order, and two with the same settingName stay separate
                // entries.
                data.SettingData.push_back(std::move(parsed));
            }
        }
        return data;
    } catch (const Refused& refused) {
        if (why) *why = refused.why;
        return std::nullopt;
    }
}

std::string WriteJsonSettingData(const JsonSettingData& data) {
    json sections = json::array();
    for (const ParseSettingData& section : data.SettingData) {
        json rows = json::array();
        // These keys must match the spellings in ReadRow, "seceneType" included, because a key it
        // does not find is silently left at its default.
        for (const SettingFileData& row : section.fileData)
            rows.push_back({{"assetName", row.assetName},
                            {"useAssetBundle", row.useAssetBundle},
                            {"assetBundleName", row.assetBundleName},
                            {"resourcePath", row.resourcePath},
                            {"assetPath", row.assetPath},
                            {"assetType", row.assetType},
                            {"seceneType", row.seceneType},
                            {"downLoadType", row.downLoadType},
                            {"useAssetbundleDownType", row.useAssetbundleDownType},
                            {"uiView", row.uiView}});
        sections.push_back({{"settingName", section.settingName}, {"fileData", std::move(rows)}});
    }
    // The texts must be valid UTF-8, since dump() throws on other bytes.
    return json{{"SettingData", std::move(sections)}}.dump();
}
