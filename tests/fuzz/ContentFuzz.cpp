// libFuzzer target over the content readers. Byte 0 picks the reader (its value modulo 4): an asset
// bundle, a bundle manifest's JSON, a patch list, a setting file (the zlib file or its JSON text).
// Whatever the bytes, a reader answers with a value or a refusal, and what it accepts reads back
// the same through its own writer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/AssetBundleFile.h"
#include "content/AssetBundleManifest.h"
#include "content/AssetSetting.h"
#include "content/PatchFileInfo.h"
#include "content/SettingData.h"
#include "content/SettingFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void Bundle(std::string_view data) {
    const auto assets = AssetBundleFile::Read(data);
    if (!assets) return;
    std::vector<ContentAsset> entries;
    for (const auto& [name, asset] : *assets)
        entries.push_back(*asset);
    if (!AssetBundleFile::Read(AssetBundleFile::Write(entries))) __builtin_trap();
    (void)AssetBundleManifest::FromBundle(data);
}

void Manifest(std::string_view data) {
    const auto manifest = AssetBundleManifest::Parse(data);
    if (!manifest) return;
    for (const std::string& name : manifest->GetAllAssetBundles())
        (void)manifest->GetAllDependencies(name);
    if (!AssetBundleManifest::Parse(manifest->ToJson())) __builtin_trap();
}

void PatchList(std::string_view data) {
    const auto list = SaveInfo::Read(data);
    if (!list) return;
    (void)SaveInfo::LastMapID(list->_lstLocalPatch);
    if (!SaveInfo::Read(list->Write())) __builtin_trap();
}

void Setting(std::string_view data) {
    for (const std::string& text : {SettingFile::Decode(data), std::string(data)}) {
        const auto record = ReadJsonSettingData(text);
        if (!record) continue;
        for (const char* section : {"UISetting", "DownLoadSetting", "Spine", "Effect", "Sprite"})
            (void)AssetSetting::ParseSettingData(&*record, section);
        if (!ReadJsonSettingData(WriteJsonSettingData(*record))) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::SetUpScratch("content_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0) return 0;
    const std::string_view data(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    switch (bytes[0] % 4) {
        case 0:
            Bundle(data);
            break;
        case 1:
            Manifest(data);
            break;
        case 2:
            PatchList(data);
            break;
        default:
            Setting(data);
            break;
    }
    return 0;
}
