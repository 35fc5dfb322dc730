/*
 * Gives content tests a common fixture and small builders for their input. SetUp points the data
 * folder and the preference store into a temporary folder and empties the setting tables, and
 * TearDown undoes this. Entries from DataEntry and ObjectEntry go through AssetBundleFile::Write,
 * and the resulting bytes go to EntryFor to become manifest entries. Rows from Row and DownloadRow
 * go through SettingText, which gives the text form that the loader parses.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/AssetBundleFile.h"
#include "content/AssetBundleManager.h"
#include "content/AssetBundleManifest.h"
#include "content/DownLoadSetting.h"
#include "content/ResourceLoaderManager.h"
#include "content/SettingData.h"
#include "engine/codec/Sha256.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"
#include "engine/scene/World.h"
#include "tests/support/TempFolder.h"
#include "ui/UISetting.h"

namespace contenttest {

// A fresh world with its own data and cache folders, empty tables and stores; the loader's hooks
// are unplugged again at the end.
class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::io::Folders::SetPersistent(temp.Path() / "data");
        engine::io::PreferenceStore::ResetForTests(temp.Path() / "prefs.json");
        UISetting::Clear();
        DownLoadSetting::ResetForTests();
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the world and its objects
        // still exist while the hooks are unplugged.
        ResourceLoaderManager::UnplugHooks();
        UISetting::Clear();
        DownLoadSetting::ResetForTests();
        engine::io::PreferenceStore::ResetForTests();
        engine::io::Folders::SetPersistent({});
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Step();
    }

    // Declared before the world, so the folder is built first and destroyed last.
    testsupport::TempFolder temp{"content-test"};
    engine::World world;
};

// One JSON entry, as the bundles carry data.
inline ContentAsset DataEntry(std::string name, nlohmann::json json) {
    ContentAsset asset;
    asset.name = std::move(name);
    asset.kind = ContentAsset::Kind::Data;
    asset.json = std::move(json);
    return asset;
}

inline ContentAsset ObjectEntry(std::string name, std::string builder) {
    ContentAsset asset;
    asset.name = std::move(name);
    asset.kind = ContentAsset::Kind::Object;
    asset.builder = std::move(builder);
    return asset;
}

// The manifest bundle's bytes for a manifest.
inline std::string ManifestBundle(const AssetBundleManifest& manifest) {
    // The manifest travels as a bundle with a single data entry. Its JSON text is parsed again so
    // that the entry holds a JSON value and not a quoted string.
    return AssetBundleFile::Write(
        {DataEntry("AssetBundleManifest", nlohmann::json::parse(manifest.ToJson()))});
}

// A manifest entry for bundle bytes.
inline AssetBundleManifest::Bundle EntryFor(std::string name, const std::string& bytes,
                                            std::vector<std::string> dependencies = {}) {
    // Hash and size are taken from the exact bytes. Tests that store a bundle in the cache must
    // hash the same bytes for the path, or the entry and the file won't match.
    return {std::move(name), engine::codec::Sha256Hex(bytes), static_cast<int64_t>(bytes.size()),
            std::move(dependencies)};
}

// A setting text of sections {name: rows}.
inline std::string SettingText(
    const std::vector<std::pair<std::string, std::vector<SettingFileData>>>& sections) {
    JsonSettingData data;
    for (const auto& [name, rows] : sections)
        data.SettingData.push_back({name, rows});
    return WriteJsonSettingData(data);
}

// Fills the fields that tell where an asset is found. A view row also needs uiView, which the
// caller sets afterwards.
inline SettingFileData Row(std::string assetName, bool bundle, std::string bundleName,
                           std::string resourcePath) {
    SettingFileData row;
    row.assetName = std::move(assetName);
    row.useAssetBundle = bundle;
    row.assetBundleName = std::move(bundleName);
    row.resourcePath = std::move(resourcePath);
    return row;
}

inline SettingFileData DownloadRow(std::string bundle, std::string type, std::string scene, std::string use,
                                   std::string down) {
    SettingFileData row;
    row.assetBundleName = std::move(bundle);
    row.assetType = std::move(type);
    row.seceneType = std::move(scene);
    row.useAssetbundleDownType = std::move(use);
    row.downLoadType = std::move(down);
    return row;
}

}  // namespace contenttest
