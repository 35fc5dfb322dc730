/*
 * Turns asset names into live objects, sprites, sounds and data, using tables parsed from the
 * setting text that say whether an asset is packaged or sits in a bundle. Parsing that text also
 * plugs the loader into the UI, effect, sound, decoration and stage code. A bundle must be opened
 * through the bundle manager first, and opens asked for while that manager starts are queued.
 * Opens and downloads share the per-name results in _bundleResults, from which each request's
 * success is worked out. Most loads leave their origin in _lastSource, or "none" when nothing was
 * found. The stage data file is fetched here too.
 */
#include "content/ResourceLoaderManager.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/AppManager.h"
#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "app/SceneManager.h"
#include "app/WEB_URL.h"
#include "board/IngameScene.h"
#include "content/AssetBundleManager.h"
#include "content/BuiltinResources.h"
#include "content/ContentTemplates.h"
#include "content/DownLoadSetting.h"
#include "content/PatchSystemManager.h"
#include "content/SettingFile.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "deco/DecorationData.h"
#include "devtools/DebugManager.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/services/WebView.h"
#include "engine/ui/SpriteAtlas.h"
#include "fx/EffectManager.h"
#include "fx/FxPool.h"
#include "fx/SoundManager.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UISetting.h"

using engine::GameObject;

namespace {

// Returns a view into the given text, so the text must outlive it. For "  star\n" the first kept
// index is 2 and the last is 5, giving substr(2, 4), "star".
std::string_view TrimSpaces(std::string_view text) {
    const char* spaces = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(spaces);
    // A blank or empty text has to leave here: substr with npos as its start would throw.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

std::string Source(const char* prefix, const std::string& what) {
    return std::string(prefix) + what;
}

}  // namespace

void ResourceLoaderManager::Awake() {
    cSingletonObject<ResourceLoaderManager>::Awake();
    ContentTemplates::Register();
    // Sprite sizes beside the art folder: the pictures of the sprite bundles the tables list.
    engine::ui::SpriteAtlas::SetSource([](const std::string& atlas, const std::string& sprite) {
        // PeekInstance is used and checked because a size may be asked for when there is no
        // loader. The atlas must also be in the Sprite table before a load is tried, so an
        // unlisted name leaves _lastSource untouched.
        ResourceLoaderManager* loader = PeekInstance();
        const AssetSetting* sprites = loader ? loader->table(AssetType::Sprite) : nullptr;
        // The empty optional is spelled out with its type because the lambda's return type is
        // deduced from its returns, and a bare nullopt would deduce a different one.
        if (!sprites || !sprites->GetItem(atlas)) return std::optional<engine::ui::SpriteSize>();
        const ContentAssetPtr picture = loader->LoadSprite(atlas, sprite);
        return picture ? engine::ui::PngSize(picture->bytes) : std::nullopt;
    });
}

// ---- Tables ----

const AssetSetting* ResourceLoaderManager::table(AssetType kind) const {
    // Null means either that the kind has no table here or that no setting text has filled it yet.
    // UseConnectFallback relies on the second meaning. Don't keep the pointer across
    // DownLoadSettingDataParse, which replaces the tables.
    switch (kind) {
        case AssetType::Effect:
            return _effectSetting.get();
        case AssetType::Spine:
            return _spineSetting.get();
        case AssetType::Prefab:
            return _prefabSetting.get();
        case AssetType::UIPrefab:
            return _uiPrefabSetting.get();
        case AssetType::Sound:
            return _soundSetting.get();
        case AssetType::Sprite:
            return _spriteSetting.get();
        case AssetType::Decoration:
            return _decoratingSetting.get();
        default:
            return nullptr;
    }
}

// Null covers both a missing table and an unlisted name; callers that must tell them apart ask
// UseConnectFallback first.
const AssetSetting::Item* ResourceLoaderManager::Find(AssetType kind, const std::string& assetName) {
    const AssetSetting* setting = table(kind);
    return setting ? setting->GetItem(assetName) : nullptr;
}

// Holds only while the kind's table is still missing and the Connect scene is showing. Once a
// setting text has filled the table, the table decides, even in that scene.
bool ResourceLoaderManager::UseConnectFallback(AssetType kind) const {
    return !table(kind) && SceneManager::GetInstance()->currentScene() == SceneManager::SceneName::Connect;
}

namespace {

// The record of a setting text, read once per text: every stage start (and every run of the
// single-stage runner) applies the same packaged text again, and reading it is the dearest part.
// Only a text that reads is kept, so a refused one is refused (and logged) each time.
const JsonSettingData* ReadSettingDataOnce(const std::string& settingText, std::string* why) {
    static std::string lastText;
    static std::optional<JsonSettingData> lastRecord;
    // The cached record is compared by the whole text, and the returned pointer aims at the static
    // copy, so it is good only until a different text is read. On this path the reason string is
    // left as it was.
    if (lastRecord && settingText == lastText) return &*lastRecord;
    auto record = ReadJsonSettingData(settingText, why);
    // A text that does not read leaves the previous text and record in place, so the earlier good
    // one is still answered from the cache.
    if (!record) return nullptr;
    lastText = settingText;
    lastRecord = std::move(record);
    return &*lastRecord;
}

}  // namespace

bool ResourceLoaderManager::DownLoadSettingDataParse(const std::string& settingText) {
    std::string why;
    const JsonSettingData* record = ReadSettingDataOnce(settingText, &why);
    // Leaving before the first assignment means a refused text changes nothing: the tables and
    // hooks of the last good text stay in use.
    if (!record) {
        engine::Log::Error("setting data refused: ", why);
        return false;
    }
    AssetSetting::ParseSettingData(record, SettingName::UISetting);
    AssetSetting::ParseSettingData(record, SettingName::DownLoadSetting);
    _spineSetting = AssetSetting::ParseSettingData(record, "Spine");
    _effectSetting = AssetSetting::ParseSettingData(record, "Effect");
    _spriteSetting = AssetSetting::ParseSettingData(record, "Sprite");
    _soundSetting = AssetSetting::ParseSettingData(record, "Sound");
    _prefabSetting = AssetSetting::ParseSettingData(record, "Prefab");
    _uiPrefabSetting = AssetSetting::ParseSettingData(record, "UIPrefab");
    _decoratingSetting = AssetSetting::ParseSettingData(record, "Decoration");
    // The hooks are plugged only after all the tables are assigned, so a load they trigger already
    // finds the new entries. Parsing again just sets the same hooks once more.
    PlugHooks();
    return true;
}

bool ResourceLoaderManager::LoadPackagedSetting() {
    const auto bytes = engine::io::ReadFile(engine::io::Folders::PackagedPath() / kPackagedSettingFile);
    // The packed file is unpacked once per content: every stage start reads the same bytes.
    static std::string lastBytes;
    static std::string lastText;
    // An empty lastText means that no decoded text is held, so a file that failed to decode is
    // tried again on each call. A failure also clears lastBytes, which drops the earlier good text
    // as well.
    if (bytes && (lastText.empty() || *bytes != lastBytes)) {
        lastText = SettingFile::Decode(*bytes);
        lastBytes = lastText.empty() ? std::string() : *bytes;
    }
    // When the file cannot be read the empty string is used instead of lastText, so a missing file
    // counts as missing even if an earlier call had decoded one.
    static const std::string none;
    const std::string& text = bytes ? lastText : none;
    if (text.empty()) {
        engine::Log::Warning("no packaged setting data in ", kPackagedSettingFile);
        return false;
    }
    return GetInstance()->DownLoadSettingDataParse(text);
}

// ---- Object loads ----

GameObject* ResourceLoaderManager::LoadObject(AssetType kind, const std::string& assetName,
                                              GameObject* parent, const char* connectFolder) {
    // Reset first, so each early return below reports "none" rather than the origin of an earlier
    // load.
    _lastSource = "none";
    // A null connectFolder switches the fallback off for that kind. Otherwise the path is built
    // from the kind's name, the folder and the asset, and the result is returned even when null,
    // since there is no table to try next.
    if (connectFolder && UseConnectFallback(kind)) {
        const std::string path = std::string(AssetTypeName(kind)) + "/" + connectFolder + "/" + assetName;
        GameObject* object = BuiltinResources::LoadObject(kind, path, parent);
        if (object) _lastSource = Source("builtin:", path);
        return object;
    }
    const AssetSetting::Item* item = Find(kind, assetName);
    if (!item) return nullptr;
    // The bundle route writes _lastSource itself, so only the packaged route below has to set it.
    if (item->useAssetBundle) return LoadingAssetNoAsync(item->assetBundleName, assetName, kind, parent);
    GameObject* object = BuiltinResources::LoadObject(kind, item->resourcePath, parent);
    if (object) _lastSource = Source("builtin:", item->resourcePath);
    return object;
}

GameObject* ResourceLoaderManager::LoadSpineObject(const std::string& assetName, GameObject* parent) {
    return LoadObject(AssetType::Spine, assetName, parent, "Connect");
}

GameObject* ResourceLoaderManager::LoadEffectObject(const std::string& assetName, GameObject* parent) {
    return LoadObject(AssetType::Effect, assetName, parent, "Connect");
}

// With no Connect folder, a decoration can be loaded only once its table is in; before that the
// answer is null. Prefabs below follow the same rule.
GameObject* ResourceLoaderManager::LoadDecorationObject(const std::string& assetName, GameObject* parent) {
    return LoadObject(AssetType::Decoration, assetName, parent, nullptr);
}

GameObject* ResourceLoaderManager::LoadPrefabObject(const std::string& assetName, GameObject* parent) {
    return LoadObject(AssetType::Prefab, assetName, parent, nullptr);
}

GameObject* ResourceLoaderManager::LoadUIPrefab(UI_VIEW view, GameObject* parent) {
    _lastSource = "none";
    const std::string member(UiViewName(view));
    // None and views without a name are refused before any lookup, because the name is also the
    // file name tried in the packaged folders.
    if (view == UI_VIEW::None || member.empty()) return nullptr;
    const std::string assetName = UISetting::GetAssetName(view);
    const AssetSetting::Item* item = assetName.empty() ? nullptr : Find(AssetType::UIPrefab, assetName);
    // The start-up's own views come from the packaged Connect and Common folders, before the
    // tables exist and for views the tables do not list.
    const bool inConnect = SceneManager::GetInstance()->currentScene() == SceneManager::SceneName::Connect;
    // Two cases lead to the packaged folders: no UIPrefab table yet in the Connect scene, or a
    // table that does not list the view in that same scene. In other scenes an unlisted view gives
    // null.
    if (UseConnectFallback(AssetType::UIPrefab) || (!item && inConnect)) {
        // The order matters: a view present in both folders is taken from Connect, and Common is
        // tried only when that load gives nothing.
        for (const char* folder : {"UIPrefab/Connect/", "UIPrefab/Common/"}) {
            const std::string path = folder + member;
            if (GameObject* object = BuiltinResources::LoadObject(AssetType::UIPrefab, path, parent)) {
                // Objects from these folders are named after the view, while those found through
                // the table get the table's asset name further down. Code that searches by object
                // name has to allow for both.
                object->SetName(member);
                _lastSource = Source("builtin:", path);
                return object;
            }
        }
        return nullptr;
    }
    if (!item) return nullptr;
    GameObject* object =
        item->useAssetBundle
            ? LoadingAssetNoAsync(item->assetBundleName, item->assetName, AssetType::UIPrefab, parent)
            : BuiltinResources::LoadObject(AssetType::UIPrefab, item->resourcePath, parent);
    if (!object) return nullptr;
    // A bundle load has already recorded its bundle name, so the origin is written here only for
    // the packaged path.
    if (!item->useAssetBundle) _lastSource = Source("builtin:", item->resourcePath);
    object->SetName(item->assetName);
    return object;
}

// ---- Asset loads ----

ContentAssetPtr ResourceLoaderManager::LoadDataAsset(AssetType kind, const std::string& assetName,
                                                     ContentAsset::Kind want) {
    _lastSource = "none";
    const AssetSetting::Item* item = Find(kind, assetName);
    if (!item) return nullptr;
    ContentAssetPtr asset;
    if (item->useAssetBundle) {
        asset = LoadingAssetNoAsyncPrefab(item->assetBundleName, assetName);
    } else {
        asset = BuiltinResources::LoadFile(item->resourcePath, want);
        if (asset) _lastSource = Source("builtin:", item->resourcePath);
    }
    // The kind is checked after both routes, because the bundle lookup goes by name alone and may
    // return another kind. A mismatch is reported like a missing asset, with the origin set back
    // to "none".
    if (asset && asset->kind != want) {
        _lastSource = "none";
        return nullptr;
    }
    return asset;
}

// Gives the template's description, not an object in the scene: the asset carries the name of the
// builder that can make the object later.
ContentAssetPtr ResourceLoaderManager::LoadPrefab(const std::string& assetName) {
    _lastSource = "none";
    const AssetSetting::Item* item = Find(AssetType::Prefab, assetName);
    if (!item) return nullptr;
    if (item->useAssetBundle) {
        ContentAssetPtr asset = LoadingAssetNoAsyncPrefab(item->assetBundleName, assetName);
        return asset && asset->kind == ContentAsset::Kind::Object ? asset : nullptr;
    }
    // A packaged template is its builder.
    const std::string builder = item->resourcePath.substr(item->resourcePath.find_last_of('/') + 1);
    // The builder is the last part of the path: "A/B/Block" gives "Block". Without a slash, npos +
    // 1 wraps to 0 and the whole path is used. An unknown path or builder stops here, so the
    // caller never receives an asset that names no builder.
    if (!BuiltinResources::IsResourcePath(item->resourcePath) ||
        !BuiltinResources::HasBuilder(AssetType::Prefab, builder))
        return nullptr;
    auto asset = std::make_shared<ContentAsset>();
    asset->name = assetName;
    asset->kind = ContentAsset::Kind::Object;
    asset->builder = builder;
    _lastSource = Source("builtin:", item->resourcePath);
    return asset;
}

ResourceLoaderManager::ClipPtr ResourceLoaderManager::LoadSound(const std::string& assetName) {
    _lastSource = "none";
    // Before the Sound table exists the Connect scene plays from its own packaged folder, and a
    // sound missing there is not looked for elsewhere.
    if (UseConnectFallback(AssetType::Sound)) {
        const std::string path = "Sound/Connect/" + assetName;
        ClipPtr clip = BuiltinResources::LoadSound(path);
        if (clip) _lastSource = Source("builtin:", path);
        return clip;
    }
    const AssetSetting::Item* item = Find(AssetType::Sound, assetName);
    if (!item) return nullptr;
    if (item->useAssetBundle) {
        ContentAssetPtr asset = LoadingAssetNoAsyncPrefab(item->assetBundleName, assetName);
        // The bundle lookup has already set _lastSource, so an asset of the wrong kind must set it
        // back before the load is reported as failed.
        if (!asset || asset->kind != ContentAsset::Kind::Sound) {
            _lastSource = "none";
            return nullptr;
        }
        return BuiltinResources::ClipFromWav(assetName, asset->bytes);
    }
    ClipPtr clip = BuiltinResources::LoadSound(item->resourcePath);
    if (clip) _lastSource = Source("builtin:", item->resourcePath);
    return clip;
}

ContentAssetPtr ResourceLoaderManager::LoadSprite(const std::string& assetName,
                                                  const std::string& spriteName) {
    // An empty sprite name asks for the asset as one picture; any other name picks one picture out
    // of the asset's set.
    return spriteName.empty() ? LoadSingleSprite(assetName) : LoadMultipleSprite(assetName, spriteName);
}

ContentAssetPtr ResourceLoaderManager::LoadSingleSprite(const std::string& assetName) {
    return LoadDataAsset(AssetType::Sprite, assetName, ContentAsset::Kind::Image);
}

ContentAssetPtr ResourceLoaderManager::LoadMultipleSprite(const std::string& assetName,
                                                          const std::string& spriteName) {
    _lastSource = "none";
    const AssetSetting::Item* item = Find(AssetType::Sprite, assetName);
    if (!item) return nullptr;
    std::vector<ContentAssetPtr> assets;
    // A bundle may hand back many assets under one name, while the packaged route adds at most one
    // picture. Both lists then go through the same name check.
    if (item->useAssetBundle) {
        assets = LoadingAssetsNoAsync(item->assetBundleName, assetName);
    } else if (ContentAssetPtr asset =
                   BuiltinResources::LoadFile(item->resourcePath, ContentAsset::Kind::Image)) {
        assets.push_back(asset);
        _lastSource = Source("builtin:", item->resourcePath);
    }
    // Both names are trimmed at the ends before the exact comparison, so "star " finds "star".
    // Case and inner spaces still count.
    const std::string_view wanted = TrimSpaces(spriteName);
    for (const ContentAssetPtr& asset : assets) {
        if (TrimSpaces(asset->name) != wanted) continue;
        if (asset->kind == ContentAsset::Kind::Image) return asset;
        break;  // a same-named asset of another kind ends the search
    }
    // Reached when no name matched or the match was not a picture. The load above may have
    // recorded an origin, so it is taken back.
    _lastSource = "none";
    return nullptr;
}

ContentAssetPtr ResourceLoaderManager::LoadTexture2D(const std::string& assetName) {
    return LoadDataAsset(AssetType::Sprite, assetName, ContentAsset::Kind::Image);
}

// Data files are looked up in the UIPrefab table, next to the views; only the wanted kind tells
// them apart.
ContentAssetPtr ResourceLoaderManager::LoadWorldMapSetting(const std::string& assetName) {
    return LoadDataAsset(AssetType::UIPrefab, assetName, ContentAsset::Kind::Data);
}

ContentAssetPtr ResourceLoaderManager::LoadCommonSetting(const std::string& assetName) {
    return LoadDataAsset(AssetType::UIPrefab, assetName, ContentAsset::Kind::Data);
}

ContentAssetPtr ResourceLoaderManager::GetGlobalWorkdMapSetting() {
    PatchSystemManager* patches = PatchSystemManager::GetInstance();
    // Without player data the head stage counts as 0, which falls below the gate's initial value
    // of 1502.
    const int headStage = LocalData::playerData ? LocalData::playerData->headStage() : 0;
    // The packaged map is used only when all three hold: no debug mode, a head stage below the
    // gate and no full download. With the gate at 1502, stage 1501 gets the packaged map and stage
    // 1502 the one from the table.
    if (!DebugManager::isDebugMode() && !patches->IsNextChapterDownload_HeadStage(headStage) &&
        !patches->IsAllStageDownload()) {
        const std::string path = "UIPrefab/Lobby/LocalWorldMapSetting";
        ContentAssetPtr asset = BuiltinResources::LoadFile(path, ContentAsset::Kind::Data);
        _lastSource = asset ? Source("builtin:", path) : "none";
        return asset;
    }
    return LoadWorldMapSetting("WorldMapSetting");
}

bool ResourceLoaderManager::IsDecorationAssetCheck(const std::string& assetName) {
    const AssetSetting::Item* item = Find(AssetType::Decoration, assetName);
    if (!item) return false;
    if (!item->useAssetBundle) return true;
    // For a bundled decoration the answer is the all-stages flag alone; the bundle itself is not
    // opened or looked up. Packaged entries count as present and unlisted ones as absent.
    return PatchSystemManager::GetInstance()->IsAllStageDownload();
}

// ---- Bundle assets ----

GameObject* ResourceLoaderManager::LoadingAssetNoAsync(const std::string& bundleName,
                                                       const std::string& assetName, AssetType kind,
                                                       GameObject* parent) {
    ContentAssetPtr asset = LoadingAssetNoAsyncPrefab(bundleName, assetName);
    // Only an asset of kind Object has a builder to run. Both failures here clear the origin that
    // the bundle lookup just wrote.
    if (!asset || asset->kind != ContentAsset::Kind::Object) {
        _lastSource = "none";
        return nullptr;
    }
    GameObject* object = BuiltinResources::BuildObject(kind, asset->builder, parent);
    if (!object) {
        _lastSource = "none";
        return nullptr;
    }
    object->SetName(assetName);
    return object;
}

ContentAssetPtr ResourceLoaderManager::LoadingAssetNoAsyncPrefab(const std::string& bundleName,
                                                                 const std::string& assetName) {
    // A bundle manager that does not exist is treated like an asset that was not found, so loads
    // made before the start simply return null.
    AssetBundles::AssetBundleManager* manager = AssetBundles::AssetBundleManager::PeekInstance();
    ContentAssetPtr asset = manager ? manager->LoadingAssetNoAsync(bundleName, assetName) : nullptr;
    _lastSource = asset ? Source("bundle:", bundleName) : "none";
    return asset;
}

std::vector<ContentAssetPtr> ResourceLoaderManager::LoadingAssetsNoAsync(const std::string& bundleName,
                                                                         const std::string& assetName) {
    AssetBundles::AssetBundleManager* manager = AssetBundles::AssetBundleManager::PeekInstance();
    auto assets =
        manager ? manager->LoadingAssetsNoAsync(bundleName, assetName) : std::vector<ContentAssetPtr>();
    _lastSource = assets.empty() ? "none" : Source("bundle:", bundleName);
    return assets;
}

// ---- Bundle opens ----

void ResourceLoaderManager::AssetBundleOpen(const std::vector<std::string>& names, bool protector,
                                            bool common, AssetBundleOpenFinish callback) {
    // An empty list succeeds at once, and the callback runs before this call returns, unlike an
    // open that has to wait for bundles.
    if (names.empty()) {
        if (callback) callback(true);
        return;
    }
    // The scene and common sets are separate, and the request remembers which one it used.
    // try_emplace keeps an existing record, so a name opened again retains its first protector
    // flag and its loaded mark.
    auto& set = common ? _dicProtectorCommonAssetBundleName : _dicProtectorSceneAssetBundleName;
    for (const std::string& name : names)
        set.try_emplace(name, AssetBundleOpenList{name, protector, false});
    // Each open keeps its own callback and completes when all its names have finished.
    _openRequests.push_back({names, common, std::move(callback)});
    // The requests must be stored before this loop starts, because a finishing name looks through
    // _openRequests to see what it completes.
    for (const std::string& name : names)
        LoadAssectBundle(name, [this](const std::string& finished) { AssetBundleLoadFinish(finished); });
}

void ResourceLoaderManager::LoadAssectBundle(const std::string& name, ObjectLoadFinish callback) {
    // The callback is copied, not moved, because it is needed again below. The stored copy is what
    // AssetBundleDownLoadRoutine calls after each bundle.
    _objectLoadFinish = callback;
    if (_isAssetBundleManagerInit) {
        StartCoroutine(LoadBundleRoutine(name, std::move(callback)));
        return;
    }
    // Before the manager is ready: wait for a start under way, else the open fails.
    if (_isAssetBundleManagerStarting) {
        // The whole call is queued with its own copies of name and callback, and goes through this
        // method again once the manager is ready.
        _waitingForReady.push_back([this, name, callback] { LoadAssectBundle(name, callback); });
        return;
    }
    engine::Log::Warning("bundles: ", name, " asked for before the bundle manager was started");
    // The failure is recorded before the callback, because CompleteOpens waits until every name of
    // a request has a result; without one the open would stay pending.
    _bundleResults[name] = false;
    StartCoroutine(RefuseBundleRoutine(name, std::move(callback)));
}

// The name and callback are taken by value since the routine outlives its caller; references could
// dangle after the first suspension.
engine::Routine ResourceLoaderManager::LoadBundleRoutine(std::string name, ObjectLoadFinish callback) {
    co_await InstantiateAssetBundletAsync(name);
    if (callback) callback(name);
}

engine::Routine ResourceLoaderManager::RefuseBundleRoutine(std::string name, ObjectLoadFinish callback) {
    // Waiting a frame delivers the refusal after the caller has moved on, as with a bundle that
    // takes time to load.
    co_await engine::WaitFrame{};
    if (callback) callback(name);
}

engine::Routine ResourceLoaderManager::InstantiateAssetBundletAsync(std::string name) {
    // The local variable keeps the operation alive during the wait, because the condition holds
    // only a raw pointer to it.
    const auto operation = AssetBundles::AssetBundleManager::GetInstance()->LoadAssetAsync(name, "");
    engine::WaitUntil loaded([op = operation.get()] { return op->IsDone(); });
    co_await loaded;
    // Written before the routine ends, so whoever awaited it can read the outcome of this name
    // straight away.
    _bundleResults[name] = operation->loadingSuccess();
}

void ResourceLoaderManager::AssetBundleLoadFinish(const std::string& name) {
    // The callback carries only a name, not the set it was opened in, so both sets are searched
    // and marked.
    if (auto it = _dicProtectorSceneAssetBundleName.find(name); it != _dicProtectorSceneAssetBundleName.end())
        it->second._bLoaded = true;
    if (auto it = _dicProtectorCommonAssetBundleName.find(name);
        it != _dicProtectorCommonAssetBundleName.end())
        it->second._bLoaded = true;
    CompleteOpens();
}

void ResourceLoaderManager::CompleteOpens() {
    for (size_t i = 0; i < _openRequests.size();) {
        OpenRequest& request = _openRequests[i];
        const auto& set =
            request.common ? _dicProtectorCommonAssetBundleName : _dicProtectorSceneAssetBundleName;
        // A name counts as finished when it has a record, is marked loaded and has a result. The
        // last check matters because a download erases the result while it fetches the bundle
        // again, which holds the request back until a new one is in.
        const bool finished =
            std::all_of(request.names.begin(), request.names.end(), [&](const std::string& name) {
                const auto it = set.find(name);
                return it != set.end() && it->second._bLoaded && _bundleResults.contains(name);
            });
        if (!finished) {
            ++i;
            continue;
        }
        // Each name has a result by now, so the index operator only reads and adds no entry. One
        // failed name makes the whole open fail.
        const bool success = std::all_of(request.names.begin(), request.names.end(),
                                         [&](const std::string& name) { return _bundleResults[name]; });
        // The callback is moved out and the request erased before the call, as the callback may
        // open more bundles and so change the list. The index stays put: with requests X and Y,
        // erasing X at 0 moves Y to 0, where it is checked next.
        AssetBundleOpenFinish callback = std::move(request.callback);
        _openRequests.erase(_openRequests.begin() + static_cast<std::ptrdiff_t>(i));
        if (callback) callback(success);
    }
}

bool ResourceLoaderManager::RemoveAssetBundles(bool protectorRemove, bool common) {
    const auto& set = common ? _dicProtectorCommonAssetBundleName : _dicProtectorSceneAssetBundleName;
    std::vector<std::string> names;
    if (!protectorRemove)
        for (const auto& [name, record] : set)
            if (!record._bProtector) names.push_back(name);
    // With no names collected the answer is true and the manager is not asked; otherwise the
    // answer is the manager's own.
    if (names.empty()) return true;
    return AssetBundles::AssetBundleManager::GetInstance()->RemoveWWWs(names);
}

void ResourceLoaderManager::AssetBundleDownLoad(const std::vector<std::string>& names,
                                                AssetBundleOpenFinish callback) {
    StartCoroutine(AssetBundleDownLoadRoutine(names, std::move(callback)));
}

engine::Routine ResourceLoaderManager::AssetBundleDownLoadRoutine(std::vector<std::string> names,
                                                                  AssetBundleOpenFinish callback) {
    bundle_NotCachingList.clear();
    bool allLoaded = true;
    const int total = static_cast<int>(names.size());
    for (int i = 0; i < total; ++i) {
        const std::string& name = names[static_cast<size_t>(i)];
        // The old result is dropped so that this attempt is judged by its own outcome, not by an
        // earlier one.
        _bundleResults.erase(name);
        if (_isAssetBundleManagerInit)
            co_await InstantiateAssetBundletAsync(name);
        else
            _bundleResults[name] = false;
        // Progress counts bundles handled, whether they loaded or not: three names give 1 of 3, 2
        // of 3 and 3 of 3. An empty list sends no progress and ends with success.
        Messenger::Broadcast<int, int>(MessengerEvent::DownLoadProgressGuage, i + 1, int(total));
        engine::Trace::Event("content.progress", {{"done", i + 1}, {"total", total}, {"bundle", name}});
        // Only a bundle that loaded is recorded as held.
        if (_bundleResults[name])
            PatchSystemManager::GetInstance()->SuccessPatchFile(name);
        else
            allLoaded = false;
        // This is the callback of the latest LoadAssectBundle call, if there was one. Through it a
        // download can mark names as loaded and complete opens that were waiting for them.
        if (_objectLoadFinish) _objectLoadFinish(name);
        co_await engine::WaitFrame{};
    }
    co_await engine::WaitFrame{};
    if (callback) callback(allLoaded);
}

// ---- Starting the bundle manager ----

bool ResourceLoaderManager::LoadLocalManifest() {
    // Success marks the manager as ready, so later opens go straight to loading without a start
    // over the network.
    if (!AssetBundles::AssetBundleManager::GetInstance()->LoadLocalManifest()) return false;
    _isAssetBundleManagerInit = true;
    return true;
}

void ResourceLoaderManager::InitAssetbundleManager(const std::string& baseAddress,
                                                   std::function<void()> ready) {
    // Offline, the local manifest is tried first. If it loads, ready runs within this call; if
    // not, the normal start below goes ahead.
    if (Util::IsNotReachableNetwork() && !_isAssetBundleManagerInit) LoadLocalManifest();
    if (_isAssetBundleManagerInit) {
        if (ready) ready();
        return;
    }
    // A second caller joins the start already under way. Its callback is queued, but its address
    // is not used.
    if (_isAssetBundleManagerStarting) {
        if (ready) _waitingForReady.push_back(std::move(ready));
        return;
    }
    // Set before the routine starts, so calls made from then on are queued, and because the
    // routine clears the flag itself at its end.
    _isAssetBundleManagerStarting = true;
    StartCoroutine(StartAssetBundleManager(baseAddress, std::move(ready)));
}

void ResourceLoaderManager::TestInitAssetbundleManager(std::function<void()> ready) {
    InitAssetbundleManager(WEB_URL::cAssetBundleUrl(), std::move(ready));
}

engine::Routine ResourceLoaderManager::StartAssetBundleManager(std::string baseAddress,
                                                               std::function<void()> ready) {
    if (baseAddress.empty()) baseAddress = AppManager::GetInstance()->GetAssetBundleUrl();
    AssetBundles::AssetBundleManager* manager = AssetBundles::AssetBundleManager::GetInstance();
    // The address has to be set before Initialize is called, which starts the work that is awaited
    // below.
    manager->SetSourceAssetBundleURL(baseAddress);
    // A named awaitable: the compiler mishandles temporaries that hold owners across a suspension.
    const auto operation = manager->Initialize();
    engine::WaitUntil initialized([op = operation.get()] { return op->IsDone(); });
    co_await initialized;
    // The starter's callback runs while the start still counts as under way, so bundles it asks
    // for join the queue and are loaded by the loop at the end.
    if (ready) ready();
    // Both flags change before the queue runs. A queued open goes through LoadAssectBundle again,
    // and would only queue itself once more if the start still looked unfinished.
    _isAssetBundleManagerInit = true;
    _isAssetBundleManagerStarting = false;
    std::vector<std::function<void()>> waiting = std::move(_waitingForReady);
    // A moved-from vector is valid but its content is unspecified, so clear makes sure the queue
    // is empty for later use.
    _waitingForReady.clear();
    for (auto& then : waiting)
        then();
}

// ---- Stage data file ----

void ResourceLoaderManager::DownLoadStage(const std::string& url, StageDelegate callback) {
    StartCoroutine(DownLoadStageEnumerator(url, std::move(callback)));
}

engine::Routine ResourceLoaderManager::DownLoadStageEnumerator(std::string url, StageDelegate callback) {
    // The reason goes only to the log; the player sees the same restart popup for every failure.
    // The stage callback is not called, so the caller gets no result.
    auto fail = [](const std::string& why) {
        engine::Log::Error("stage data download failed: ", why);
        PopupManager::OpenRestartPopup(LocalizedString::GetString("338"), "CONFIRM");
    };
    if (!engine::services::IsHttpsAddressWithHost(url)) {
        fail("the address '" + url + "' is not https with a host");
        co_return;
    }
    auto request = engine::net::HttpClient::Global().Get(url);
    float timer = 0.0f;
    // The limit is the sum of frame times added once per frame, so it is checked only at frame
    // ends and can be overrun by part of a frame.
    while (!request->done && timer < kStageDownloadSeconds) {
        co_await engine::WaitEndOfFrame{};
        timer += engine::Time::deltaTime();
    }
    // The loop ends for either reason, so done is checked again. A reply that arrives in the last
    // frame is still accepted, while an unfinished request is aborted.
    if (!request->done) {
        request->Abort();
        fail("timed out");
        co_return;
    }
    // Only statuses from 200 to 299 pass: 204 is accepted, 304 is logged as "HTTP status 304". The
    // request's own error text is preferred when there is one.
    if (!request->error.empty() || request->status < 200 || request->status > 299) {
        fail(request->error.empty() ? "HTTP status " + std::to_string(request->status) : request->error);
        co_return;
    }
    if (!callback) {
        fail("nobody takes the file");
        co_return;
    }
    StageDelegate once = std::move(callback);
    once(StageArrData(request->response));
}

// ---- Hooks ----

void ResourceLoaderManager::PlugHooks() {
    // The hooks look the manager up on each call instead of capturing this, so they are not tied
    // to the instance that plugged them.
    ContentTemplates::Register();
    UIManager::SetPrefabLoader([](UI_VIEW view, GameObject* parent) {
        return ResourceLoaderManager::GetInstance()->LoadUIPrefab(view, parent);
    });
    EffectManager::SetEffectLoader([](const std::string& name, GameObject* parent) {
        return ResourceLoaderManager::GetInstance()->LoadEffectObject(name, parent);
    });
    FxPool::SetSpineMaker([](const std::string& asset, GameObject* parent) {
        return ResourceLoaderManager::GetInstance()->LoadSpineObject(asset, parent);
    });
    SoundManager::SetSoundLoader([](std::string_view name) {
        return ResourceLoaderManager::GetInstance()->LoadSound(std::string(name));
    });
    DecorationData::SetHooks({[](const std::string& asset) {
        return ResourceLoaderManager::GetInstance()->IsDecorationAssetCheck(asset);
    }});
    // The stage's bundles are opened in the scene set with the protector flag, which keeps them
    // off the list that RemoveAssetBundles collects.
    IngameScene::bundleOpener() = [](std::function<void(bool)> done) {
        ResourceLoaderManager::GetInstance()->AssetBundleOpen(
            DownLoadSetting::GetBundleListByLoadSceneType(AssetSceneType::Ingame), true, false,
            std::move(done));
    };
}

// Undoes the hooks set in PlugHooks; the next setting text that parses plugs them again. The
// sprite size source from Awake stays, and answers with no size when there is no loader.
void ResourceLoaderManager::UnplugHooks() {
    UIManager::SetPrefabLoader(nullptr);
    EffectManager::SetEffectLoader(nullptr);
    FxPool::SetSpineMaker(nullptr);
    SoundManager::SetSoundLoader(nullptr);
    DecorationData::SetHooks({});
    IngameScene::bundleOpener() = nullptr;
}
