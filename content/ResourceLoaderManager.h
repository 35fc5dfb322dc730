#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/AssetSetting.h"
#include "content/ContentAsset.h"
#include "core/StageArrData.h"
#include "core/cSingletonObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Routine.h"
#include "ui/UI_VIEW.h"

// The one place through which the game loads an asset by name. It keeps the seven asset tables
// (filled from the setting data) and resolves each load through the table of the asset's kind,
// to an open bundle or to the packaged resources; in the first scene, before the tables exist, a
// few kinds fall back to fixed packaged folders. It opens lists of bundles for a scene or the
// whole app, fetches the start-up bundles one by one, and fetches the stage data file.
//
// Every load is synchronous; each object load makes a new object. Opened bundles stay loaded for
// the life of the app. The loader is plugged into the view manager, the effect manager, the
// skeletal-object pool, the sound manager, the decoration holder and the in-game scene's bundle
// step once the first setting data is parsed.
class ResourceLoaderManager : public cSingletonObject<ResourceLoaderManager> {
public:
    struct AssetBundleOpenList {
        std::string _strAssetBundleName;
        bool _bProtector = false;
        bool _bLoaded = false;
    };
    using StageDelegate = std::function<void(const StageArrData&)>;
    using ObjectLoadFinish = std::function<void(const std::string& bundleName)>;
    using AssetBundleOpenFinish = std::function<void(bool success)>;
    using ClipPtr = std::shared_ptr<engine::audio::AudioClip>;

    static constexpr float kStageDownloadSeconds = 15.0f;
    static constexpr const char* kPackagedSettingFile = "Settings/setting.data";

    // ---- Loads through the tables ----
    engine::GameObject* LoadSpineObject(const std::string& assetName, engine::GameObject* parent);
    engine::GameObject* LoadEffectObject(const std::string& assetName, engine::GameObject* parent);
    engine::GameObject* LoadDecorationObject(const std::string& assetName, engine::GameObject* parent);
    engine::GameObject* LoadPrefabObject(const std::string& assetName, engine::GameObject* parent);
    // The view's template as a new object, named after its asset (or, from the first scene's
    // fallback, after the view). The view manager passes its camera as the parent.
    engine::GameObject* LoadUIPrefab(UI_VIEW view, engine::GameObject* parent = nullptr);
    // The template entry itself (an object asset of a bundle, or a packaged one), not copied.
    ContentAssetPtr LoadPrefab(const std::string& assetName);
    ClipPtr LoadSound(const std::string& assetName);
    ContentAssetPtr LoadSprite(const std::string& assetName, const std::string& spriteName);
    ContentAssetPtr LoadSingleSprite(const std::string& assetName);
    ContentAssetPtr LoadMultipleSprite(const std::string& assetName, const std::string& spriteName);
    ContentAssetPtr LoadTexture2D(const std::string& assetName);
    ContentAssetPtr LoadWorldMapSetting(const std::string& assetName);
    ContentAssetPtr LoadCommonSetting(const std::string& assetName);

    // The world-map layout in use: the packaged "UIPrefab/Lobby/LocalWorldMapSetting" until the
    // later chapters' content is due (outside the developer mode), else "WorldMapSetting".
    ContentAssetPtr GetGlobalWorkdMapSetting();
    bool IsDecorationAssetCheck(const std::string& assetName);

    // ---- Bundle assets ----
    engine::GameObject* LoadingAssetNoAsync(const std::string& bundleName, const std::string& assetName,
                                            AssetType kind, engine::GameObject* parent);
    ContentAssetPtr LoadingAssetNoAsyncPrefab(const std::string& bundleName, const std::string& assetName);
    std::vector<ContentAssetPtr> LoadingAssetsNoAsync(const std::string& bundleName,
                                                      const std::string& assetName);

    // ---- Setting data ----
    // Maps the text to the setting record and rebuilds every table from it; false (nothing
    // changed) when the text is not a usable record.
    bool DownLoadSettingDataParse(const std::string& settingText);
    // Runs without the start-up: parses the packaged sample setting "Settings/setting.data".
    static bool LoadPackagedSetting();
    const AssetSetting* table(AssetType kind) const;
    bool tablesBuilt() const { return _uiPrefabSetting != nullptr; }

    // ---- Bundles ----
    void AssetBundleOpen(const std::vector<std::string>& names, bool protector, bool common,
                         AssetBundleOpenFinish callback);
    void LoadAssectBundle(const std::string& name, ObjectLoadFinish callback);
    void AssetBundleLoadFinish(const std::string& name);
    bool RemoveAssetBundles(bool protectorRemove, bool common);
    // Fetches the bundles one after another, reporting "SendConnectProgressbar" (done, total) and
    // recording each that loaded in the patch list; the callback gets true only when all loaded.
    void AssetBundleDownLoad(const std::vector<std::string>& names, AssetBundleOpenFinish callback);
    void InitAssetbundleManager(const std::string& baseAddress, std::function<void()> ready);
    void TestInitAssetbundleManager(std::function<void()> ready);
    bool LoadLocalManifest();
    // Runs without a content server (the single-stage runner): the bundle manager counts as
    // started with nothing to fetch, so a start calls its completion at once.
    void UsePackagedAssetsOnly() { _isAssetBundleManagerInit = true; }
    bool IsAssetBundleManagerInit() const { return _isAssetBundleManagerInit; }
    const std::map<std::string, AssetBundleOpenList>& openSet(bool common) const {
        return common ? _dicProtectorCommonAssetBundleName : _dicProtectorSceneAssetBundleName;
    }

    // ---- Stage data file ----
    // GETs the address (https with a host); an error, a status other than 2xx or 15 s of frame
    // time open the restart popup "338" and never call back; else the callback gets the bytes.
    void DownLoadStage(const std::string& url, StageDelegate callback);
    engine::Routine DownLoadStageEnumerator(std::string url, StageDelegate callback);

    // Where the last table load came from: "bundle:<name>", "builtin:<path>" or "none".
    const std::string& lastSource() const { return _lastSource; }

    // Plugs the loader into the view manager, effects, skeletal objects, sounds, decorations and
    // the in-game bundle step; Unplug restores their defaults (tests).
    static void PlugHooks();
    static void UnplugHooks();

    void Awake() override;

private:
    struct OpenRequest {
        std::vector<std::string> names;
        bool common = false;
        AssetBundleOpenFinish callback;
    };

    const AssetSetting::Item* Find(AssetType kind, const std::string& assetName);
    bool UseConnectFallback(AssetType kind) const;
    engine::GameObject* LoadObject(AssetType kind, const std::string& assetName, engine::GameObject* parent,
                                   const char* connectFolder);
    ContentAssetPtr LoadDataAsset(AssetType kind, const std::string& assetName, ContentAsset::Kind want);
    void CompleteOpens();
    engine::Routine InstantiateAssetBundletAsync(std::string name);
    engine::Routine LoadBundleRoutine(std::string name, ObjectLoadFinish callback);
    engine::Routine RefuseBundleRoutine(std::string name, ObjectLoadFinish callback);
    engine::Routine AssetBundleDownLoadRoutine(std::vector<std::string> names,
                                               AssetBundleOpenFinish callback);
    engine::Routine StartAssetBundleManager(std::string baseAddress, std::function<void()> ready);
    void WhenReady(std::function<void()> then);

    ObjectLoadFinish _objectLoadFinish;
    std::vector<OpenRequest> _openRequests;
    std::map<std::string, AssetBundleOpenList> _dicProtectorCommonAssetBundleName;
    std::map<std::string, AssetBundleOpenList> _dicProtectorSceneAssetBundleName;
    std::vector<std::string> bundle_NotCachingList;
    bool _isAssetBundleManagerInit = false;
    bool _isAssetBundleManagerStarting = false;
    std::vector<std::function<void()>> _waitingForReady;
    std::map<std::string, bool> _bundleResults;  // name -> loaded (false: failed)

    std::unique_ptr<AssetSetting> _effectSetting;
    std::unique_ptr<AssetSetting> _spineSetting;
    std::unique_ptr<AssetSetting> _prefabSetting;
    std::unique_ptr<AssetSetting> _uiPrefabSetting;
    std::unique_ptr<AssetSetting> _soundSetting;
    std::unique_ptr<AssetSetting> _spriteSetting;
    std::unique_ptr<AssetSetting> _decoratingSetting;

    std::string _lastSource = "none";
};
