/*
 * Packs a source folder into asset bundles with their manifest, setting file and patch list, or
 * prints one such file as JSON. Run reads the arguments and calls Pack or Dump; problems found
 * below it are thrown as Failure and become a message and exit code 1 there. Pack works in a fixed
 * order: it groups the source files by bundle, writes the bundles while adding their setting rows,
 * then adds rows for packaged content that has none yet, and makes the patch list last.
 * SettingBuilder carries the rows through all these steps.
 */
#include "tools/bundletool/BundleTool.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "content/AssetBundleFile.h"
#include "content/AssetBundleManifest.h"
#include "content/AssetSettingUtil.h"
#include "content/ContentTemplates.h"
#include "content/ObjectTemplates.h"
#include "content/PatchFileInfo.h"
#include "content/PatchSystemManager.h"
#include "content/SettingData.h"
#include "content/SettingFile.h"
#include "deco/DecorationIcon.h"
#include "engine/codec/Sha256.h"
#include "engine/io/AssetKey.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "fx/BGMState.h"
#include "fx/EffectSound.h"
#include "fx/EffectType.h"
#include "ui/UI_VIEW.h"
#include "ui/ViewTemplates.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kUsage =
    "usage: bundletool pack SOURCE_DIR OUT_DIR [--version V]\n"
    "       bundletool dump FILE\n";

// Run catches just this type, so an error meant for the user has to be thrown as a Failure with
// the full message in `what`; it is not a std::exception.
struct Failure {
    std::string what;
};

std::string ReadOrFail(const fs::path& file) {
    auto bytes = engine::io::ReadFile(file);
    if (!bytes) throw Failure{file.string() + ": cannot be read"};
    return *bytes;
}

void WriteOrFail(const fs::path& file, std::string_view bytes) {
    if (!engine::io::WriteFileAtomic(file, bytes)) throw Failure{file.string() + ": cannot be written"};
}

// The setting record under construction: rows by section, later rows of a name winning at run time.
class SettingBuilder {
public:
    explicit SettingBuilder(JsonSettingData source) : data_(std::move(source)) {}

    // Finds the section or appends an empty one. Use the reference before the next call: a new
    // section goes into the same container and may move the others.
    ParseSettingData& Section(const std::string& name) {
        for (ParseSettingData& section : data_.SettingData)
            if (section.settingName == name) return section;
        data_.SettingData.push_back({name, {}});
        return data_.SettingData.back();
    }
    // Looks the section up through Section, so asking about an absent one creates it empty.
    bool Lists(const std::string& section, const std::string& assetName) {
        for (const SettingFileData& row : Section(section).fileData)
            if (row.assetName == assetName) return true;
        return false;
    }
    // Adds a row only if the section has none for the name. As a later row would win, this check
    // keeps a packaged row from overriding one that came from setting.json or from a bundle, and
    // it depends on those being added first.
    void AddPackaged(AssetType kind, const std::string& assetName, const std::string& path) {
        const std::string section(AssetTypeName(kind));
        if (Lists(section, assetName)) return;
        SettingFileData row;
        row.assetName = assetName;
        row.resourcePath = path;
        Section(section).fileData.push_back(std::move(row));
    }
    const JsonSettingData& data() const { return data_; }

private:
    JsonSettingData data_;
};

// One source file on its way into a bundle. The kind and the project path are kept beside the
// content because the setting row needs them when the bundle is written.
struct BundleAsset {
    AssetType kind;
    ContentAsset asset;
    std::string projectPath;
};

// The file's ending decides the kind. Images and sounds are taken as raw bytes without a look
// inside, while JSON must parse.
ContentAsset ReadAsset(const fs::path& file, const std::string& name) {
    ContentAsset asset;
    asset.name = name;
    const std::string fileName = file.filename().string();
    const std::string bytes = ReadOrFail(file);
    // This test has to come before the one for ".json", which an object file's name would pass as
    // well.
    if (fileName.ends_with(".object.json")) {
        // With exceptions off, broken JSON gives a discarded value, which is not an object and so
        // ends in the same Failure as a missing builder.
        const json object = json::parse(bytes, nullptr, false);
        if (!object.is_object() || !object.contains("builder") || !object["builder"].is_string() ||
            !engine::io::IsAssetKey(object["builder"].get<std::string>()))
            throw Failure{file.string() + ": an object entry needs {\"builder\": name}"};
        asset.kind = ContentAsset::Kind::Object;
        asset.builder = object["builder"].get<std::string>();
        // An object entry without "data" gets a JSON null.
        asset.json = object.value("data", json());
    } else if (fileName.ends_with(".json")) {
        asset.kind = ContentAsset::Kind::Data;
        asset.json = json::parse(bytes, nullptr, false);
        if (asset.json.is_discarded()) throw Failure{file.string() + ": not JSON"};
    } else if (fileName.ends_with(".png")) {
        asset.kind = ContentAsset::Kind::Image;
        asset.bytes = bytes;
    } else if (fileName.ends_with(".wav")) {
        asset.kind = ContentAsset::Kind::Sound;
        asset.bytes = bytes;
    } else {
        throw Failure{file.string() + ": not a .png, .wav, .json or .object.json asset"};
    }
    return asset;
}

// A root that is not a folder gives an empty list rather than a failure, so a source without
// bundled assets can still be packed. The result is sorted because directory order is unspecified
// and the order of assets in a bundle follows it.
std::vector<fs::path> FilesUnder(const fs::path& root) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return files;
    // An error ends the loop just as the last file does; the check of `ec` after it tells the two
    // apart, so a partly read folder is not taken for a complete one.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file()) files.push_back(it->path());
    if (ec) throw Failure{root.string() + ": " + ec.message()};
    std::sort(files.begin(), files.end());
    return files;
}

// Kind and scene from the first two folders under a root, or nothing.
std::optional<std::pair<AssetType, AssetSceneType>> KindAndScene(const fs::path& relative) {
    // For "Effect/Common/a.png" the first part gives the kind and the second the scene; what
    // follows them is not looked at.
    auto part = relative.begin();
    if (part == relative.end()) return std::nullopt;
    const auto kind = AssetTypeFromText(part->string());
    if (++part == relative.end()) return std::nullopt;
    const auto scene = AssetSceneTypeFromText(part->string());
    // The scene folder must be spelled exactly as AssetSceneTypeName writes it, so another
    // spelling that the text lookup may accept is still refused.
    if (!kind || !scene || *kind == AssetType::MAX || part->string() != AssetSceneTypeName(*scene) ||
        (++relative.begin())->string().empty())
        return std::nullopt;
    return std::make_pair(*kind, *scene);
}

// Returns 0 or throws a Failure. Files are written as the steps go, so a failure in a late step
// leaves the earlier output in place.
int Pack(const fs::path& source, const fs::path& out, const std::string& version, std::ostream& report) {
    const std::string settingText = ReadOrFail(source / "setting.json");
    std::string why;
    auto record = ReadJsonSettingData(settingText, &why);
    if (!record) throw Failure{(source / "setting.json").string() + ": " + why};
    // The text is parsed a second time because the "dependencies" are taken from the raw JSON, not
    // from the typed record.
    const json settingJson = json::parse(settingText);
    SettingBuilder setting(std::move(*record));

    // The bundled assets.
    const fs::path bundleRoot = source / "Assets" / "~AssetbundleResource";
    // The map sorts by bundle name, which gives the bundles, the manifest entries and the report
    // lines a stable order.
    std::map<std::string, std::vector<BundleAsset>> bundles;
    for (const fs::path& file : FilesUnder(bundleRoot)) {
        const fs::path relative = fs::relative(file, bundleRoot);
        const auto kindScene = KindAndScene(relative);
        if (!kindScene) throw Failure{file.string() + ": not under <Kind>/<Scene>/"};
        // The name ends at the first dot, not the last, so "door.object.json" gives "door".
        const std::string name = file.filename().string().substr(0, file.filename().string().find('.'));
        if (!engine::io::IsAssetKey(name))
            throw Failure{file.string() + ": '" + name + "' is not an asset key"};
        const std::string projectPath =
            std::string(AssetSettingUtil::kBundleRoot) + relative.generic_string();
        const std::string bundle = AssetSettingUtil::GetAssetBundleName(projectPath, name, kindScene->first);
        if (!engine::io::IsAssetKeyPath(bundle))
            throw Failure{file.string() + ": bundle name '" + bundle + "'"};
        // Names must be unique within a bundle whatever their kind: "door.png" and "door.wav" both
        // give "door" and clash if they fall into the same bundle.
        for (const BundleAsset& held : bundles[bundle])
            if (held.asset.name == name) throw Failure{file.string() + ": " + name + " twice in " + bundle};
        bundles[bundle].push_back({kindScene->first, ReadAsset(file, name), projectPath});
    }

    // The dependencies the source declares.
    std::map<std::string, std::vector<std::string>> dependencies;
    // This has to follow the grouping above, since both sides of a dependency are checked against
    // the bundles found there.
    if (settingJson.contains("dependencies")) {
        const json& deps = settingJson["dependencies"];
        if (!deps.is_object()) throw Failure{"setting.json: \"dependencies\" is not an object"};
        for (const auto& [bundle, list] : deps.items()) {
            if (!bundles.contains(bundle))
                throw Failure{"setting.json: dependencies of unknown bundle " + bundle};
            for (const json& dep : list) {
                if (!dep.is_string() || !bundles.contains(dep.get<std::string>()))
                    throw Failure{"setting.json: " + bundle + " depends on an unknown bundle"};
                dependencies[bundle].push_back(dep.get<std::string>());
            }
        }
    }

    // Bundles, manifest, rows.
    const fs::path platform = out / "Android";
    AssetBundleManifest manifest;
    std::vector<std::string> variants;
    for (const auto& [bundle, assets] : bundles) {
        std::vector<ContentAsset> entries;
        for (const BundleAsset& held : assets) {
            entries.push_back(held.asset);
            SettingFileData row;
            row.assetName = held.asset.name;
            row.useAssetBundle = true;
            row.assetBundleName = bundle;
            row.assetPath = held.projectPath;
            // The row goes behind those read from setting.json, so for the same name in the same
            // section the bundle's row is the one that wins.
            setting.Section(std::string(AssetTypeName(held.kind))).fileData.push_back(std::move(row));
        }
        const std::string bytes = AssetBundleFile::Write(entries);
        WriteOrFail(platform / bundle, bytes);
        // Hash and size are taken from the very bytes written above, so the manifest describes the
        // file as it was packed. A bundle without declared dependencies gets an empty list from
        // the map.
        manifest.Add({bundle, engine::codec::Sha256Hex(bytes), static_cast<int64_t>(bytes.size()),
                      dependencies[bundle]});
        // A dot in the bundle's name marks it as a variant, so "icons.hd" would be listed and
        // "icons" would not.
        if (bundle.find('.') != std::string::npos) variants.push_back(bundle);
        report << "bundle " << bundle << ": " << entries.size() << " assets, " << bytes.size() << " bytes\n";
    }
    manifest.SetBundlesWithVariant(variants);
    // The manifest is itself stored as a bundle holding a single data asset. Dump relies on that
    // count of one to tell it from an ordinary bundle.
    WriteOrFail(platform / "Android",
                AssetBundleFile::Write(
                    {ContentAsset{std::string(AssetBundleManifest::kAssetName), ContentAsset::Kind::Data, "",
                                  json::parse(manifest.ToJson()), ""}}));

    // Packaged rows for what no bundle holds: the registered builders and the packaged files.
    ContentTemplates::Register();
    for (const std::string& name : ViewTemplates::Names()) {
        setting.AddPackaged(AssetType::UIPrefab, name, "UIPrefab/Common/" + name);
        // A template whose name is also a UI view needs a second row in "UISetting". AddPackaged
        // does not fit here because an existing row is recognised by its `uiView`, not by its
        // asset name.
        if (const auto view = UiViewFromName(name)) {
            bool listed = false;
            for (const SettingFileData& row : setting.Section("UISetting").fileData)
                listed = listed || row.uiView == name;
            if (!listed) {
                SettingFileData row;
                row.assetName = name;
                row.uiView = name;
                setting.Section("UISetting").fileData.push_back(std::move(row));
            }
        }
    }
    for (const std::string& name : ObjectTemplates::Names())
        setting.AddPackaged(AssetType::Prefab, name, "Prefab/Common/" + name);
    // The decoration objects no bundle holds are packaged (those of a bundle are listed by it).
    for (const std::string& name : DecorationEntry::DecorationAssetNames())
        setting.AddPackaged(AssetType::Decoration, name, "Decoration/Common/" + name);
    // Counting starts at 1, leaving out the value 0, and a name that is not a valid asset key is
    // passed over without an error.
    for (int i = 1; i < kEffectTypeCount; ++i) {
        const std::string name(EffectTypeName(static_cast<EffectType>(i)));
        if (engine::io::IsAssetKey(name))
            setting.AddPackaged(AssetType::Effect, name, "Effect/Common/" + name);
    }
    for (int i = 1; i < kEffectSoundCount; ++i) {
        const std::string name(EffectSoundName(static_cast<EffectSound>(i)));
        if (engine::io::IsAssetKey(name)) setting.AddPackaged(AssetType::Sound, name, "Sound/Common/" + name);
    }
    // The bound is the enumerator itself and is included, so a state added after it gets no row
    // until the bound is moved. These rows share the Sound section with the effect sounds, where a
    // name already listed is not added again.
    for (int i = 1; i <= static_cast<int>(BGMState::bgm_stage_normal_3); ++i) {
        const std::string name(BGMStateName(static_cast<BGMState>(i)));
        setting.AddPackaged(AssetType::Sound, name, "Sound/Common/" + name);
    }
    const fs::path packaged = engine::io::Folders::PackagedPath();
    // Every skeleton of the packaged timing table is a packaged skeletal object.
    if (const auto table = engine::io::ReadFile(packaged / "anim" / "animations.json")) {
        // The timing table is optional: when it is absent or does not parse, no skeleton rows are
        // added and packing goes on.
        const json timings = json::parse(*table, nullptr, false);
        if (timings.is_object())
            for (const auto& [name, entry] : timings.items())
                if (name != "default" && entry.is_object() && engine::io::IsAssetKey(name))
                    setting.AddPackaged(AssetType::Spine, name, "Spine/Common/" + name);
    }
    // Comes after the named templates, effects and sounds, so a file whose name is already listed
    // under its kind adds nothing.
    for (const fs::path& file : FilesUnder(packaged)) {
        const fs::path relative = fs::relative(file, packaged);
        const auto kindScene = KindAndScene(relative);
        const std::string extension = file.extension().string();
        // A file outside the kind and scene folders is skipped here, whereas among the bundled
        // assets it is a failure.
        if (!kindScene || (extension != ".png" && extension != ".json")) continue;
        const std::string name = file.stem().string();
        // The resource path is the relative path without its extension: "Effect/Common/a.png"
        // gives the name "a" and the path "Effect/Common/a".
        fs::path stem = relative;
        stem.replace_extension();
        if (engine::io::IsAssetKey(name) && engine::io::IsAssetKeyPath(stem.generic_string()))
            setting.AddPackaged(kindScene->first, name, stem.generic_string());
    }

    const std::string settingOut = WriteJsonSettingData(setting.data());
    // Reads the derived text back with the same reader that took the source, so a record it would
    // refuse stops the run before the setting file and the patch list are written.
    if (!ReadJsonSettingData(settingOut, &why)) throw Failure{"the derived setting data is refused: " + why};
    WriteOrFail(platform / PatchSystemManager::_AosSettingFileName, SettingFile::Encode(settingOut));
    // Has to stay the last write, since the folder it is given should already hold the bundles,
    // the manifest and the setting file.
    if (!PatchSystemManager::MakePatchFile(platform, version))
        throw Failure{(platform / "patchFile.data").string() + ": cannot be written"};
    report << "wrote " << bundles.size() << " bundles, the manifest, the setting file and the patch list to "
           << platform.string() << "\n";
    return 0;
}

// Images and sounds are shown by their size alone, because raw bytes do not belong in JSON text;
// other kinds show their data in full.
json DumpAsset(const ContentAsset& asset) {
    // Indexed by the numeric value of ContentAsset::Kind, so the order here has to follow that
    // enum, and a new kind needs an entry.
    static const char* kKinds[] = {"", "png", "wav", "json", "object"};
    json entry = {{"name", asset.name}, {"kind", kKinds[static_cast<int>(asset.kind)]}};
    if (asset.kind == ContentAsset::Kind::Image || asset.kind == ContentAsset::Kind::Sound)
        entry["size"] = asset.bytes.size();
    else
        entry["data"] = asset.json;
    if (asset.kind == ContentAsset::Kind::Object) entry["builder"] = asset.builder;
    return entry;
}

// Finds the format by trying the readers in turn: bundle, setting file, then patch list. The first
// that accepts the bytes decides the output.
int Dump(const fs::path& file, std::ostream& out) {
    const std::string bytes = ReadOrFail(file);
    std::string bundleWhy;
    if (const auto assets = AssetBundleFile::Read(bytes, &bundleWhy)) {
        // A manifest is a valid bundle too, so it has to be looked for before the entries are
        // listed as ordinary assets.
        if (const auto manifest = AssetBundleManifest::FromBundle(bytes); manifest && assets->size() == 1) {
            out << json{{"manifest", json::parse(manifest->ToJson())}}.dump(2) << "\n";
            return 0;
        }
        json entries = json::array();
        for (const auto& [name, asset] : *assets)
            entries.push_back(DumpAsset(*asset));
        out << json{{"bundle",
                     {{"sha256", engine::codec::Sha256Hex(bytes)},
                      {"size", bytes.size()},
                      {"entries", std::move(entries)}}}}
                   .dump(2)
            << "\n";
        return 0;
    }
    // Empty text from Decode counts as not being a setting file. Text that is not JSON is passed
    // over as well, and the patch list gets its turn.
    if (const std::string text = SettingFile::Decode(bytes); !text.empty()) {
        const json setting = json::parse(text, nullptr, false);
        if (!setting.is_discarded()) {
            out << json{{"setting", setting}}.dump(2) << "\n";
            return 0;
        }
    }
    // A patch list is expected to start with a UTF-8 byte order mark or a brace. Past this test
    // the patch reader's reason is reported; for other bytes the message carries the reason the
    // bundle reader gave.
    if (bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("{")) {
        std::string why;
        if (const auto list = SaveInfo::Read(bytes, &why)) {
            json entries = json::array();
            for (const stFileInfo& entry : list->_lstLocalPatch)
                entries.push_back({{"_strFileName", entry._strFileName},
                                   {"_fileSize", entry._fileSize},
                                   {"_lastWriteTime", entry._lastWriteTime}});
            out << json{{"patchList",
                         {{"_version", list->_version},
                          {"_lastMapID", list->_lastMapID},
                          {"_lstLocalPatch", entries}}}}
                       .dump(2)
                << "\n";
            return 0;
        }
        throw Failure{file.string() + ": " + why};
    }
    throw Failure{file.string() + ": neither a bundle, a setting file nor a patch list (" + bundleWhy + ")"};
}

}  // namespace

// `args` starts with the command, without the program's name. Returns 0 on success, 1 when the
// work fails and 2 for wrong usage.
int BundleTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> positional;
    std::string version;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Options may stand anywhere among the arguments. A "--version" in last place has no
        // value, fails this test and is reported below as an unknown option.
        if (arg == "--version" && i + 1 < args.size()) {
            version = args[++i];
        } else if (arg == "--help") {
            out << kUsage;
            return 0;
        } else if (arg.starts_with("-")) {
            err << "bundletool: unknown option " << arg << "\n" << kUsage;
            return 2;
        } else {
            positional.push_back(arg);
        }
    }
    const bool pack = positional.size() == 3 && positional[0] == "pack";
    // A version has no meaning for dump, so giving one leads to the usage text instead of being
    // ignored.
    const bool dump = positional.size() == 2 && positional[0] == "dump" && version.empty();
    if (!pack && !dump) {
        err << kUsage;
        return 2;
    }
    try {
        return pack ? Pack(positional[1], positional[2], version, out) : Dump(positional[1], out);
    } catch (const Failure& failure) {
        err << "bundletool: " << failure.what << "\n";
        return 1;
    }
}
