#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/AssetBundleManifest.h"
#include "content/ContentAsset.h"
#include "core/cSingletonObject.h"

namespace engine::net {
class HttpRequest;
}

namespace AssetBundles {

// The platform folder of the bundles (and of the patch list): always "Android" here.
struct Utility {
    static constexpr const char* AssetBundlesOutputPath = "AssetBundles";
    static std::string GetPlatformName() { return "Android"; }
    static std::string GetPlatformForAssetBundles() { return GetPlatformName(); }
};

// A loaded bundle: its assets and its count of uses.
struct LoadedAssetBundle {
    std::shared_ptr<const ContentAssetMap> m_AssetBundle;
    int m_ReferencedCount = 1;
    std::string source;  // "cache" or "download"
};

// A load that callers wait on, advanced once a frame by the manager.
class AssetBundleLoadOperation {
public:
    virtual ~AssetBundleLoadOperation() = default;
    // The per-frame step; false takes the operation off the manager's list.
    virtual bool Update() = 0;
    virtual bool IsDone() const = 0;
};

// Loads one asset (or, with an empty asset name, only the bundle and its dependencies).
class AssetBundleLoadAssetOperationFull : public AssetBundleLoadOperation {
public:
    AssetBundleLoadAssetOperationFull(std::string bundleName, std::string assetName)
        : m_AssetBundleName(std::move(bundleName)), m_AssetName(std::move(assetName)) {}
    bool Update() override;
    bool IsDone() const override;
    ContentAssetPtr GetAsset() const { return m_Requested ? m_Asset : nullptr; }
    const std::string& bundleName() const { return m_AssetBundleName; }
    const std::string& downloadingError() const { return m_DownloadingError; }
    bool loadingSuccess() const { return m_AssetBundlLoadingSuccess; }

protected:
    std::string m_AssetBundleName;
    std::string m_AssetName;
    std::string m_DownloadingError;
    bool m_Requested = false;
    bool m_AssetBundlLoadingSuccess = false;
    ContentAssetPtr m_Asset;
};

// Loads the manifest asset of the manifest bundle and installs it.
class AssetBundleLoadManifestOperation : public AssetBundleLoadAssetOperationFull {
public:
    using AssetBundleLoadAssetOperationFull::AssetBundleLoadAssetOperationFull;
    bool Update() override;
};

// The bundle manager. It fetches the manifest (plain, never cached) and the bundles through the
// cache <cache>/bundles/<sha256>, checking each bundle's size, SHA-256 and container before it
// enters the cache and again when it is opened from there; a damaged bundle is refused with
// "{0} is not a valid asset bundle." and the reason, never half used, and fetched again at the
// next request. A failed transfer (an error, a status other than 2xx, or 15 s of real time with
// nothing received: "timed out") opens the popup "349", whose close quits. Loaded bundles keep a
// count of uses; dependencies load with their bundle and variants are resolved by the manifest.
class AssetBundleManager : public cSingletonObject<AssetBundleManager> {
public:
    enum class LogMode : int { All = 0, JustErrors = 1 };
    enum class LogType : int { Info = 0, Warning = 1, Error = 2 };

    static constexpr float kStallSeconds = 15.0f;
    static constexpr const char* kLocalManifestFolder = "LocalAssetbundle";
    static constexpr const char* kLocalManifestFile = "AssetBundleManifest.asset";

    LogMode m_LogMode = LogMode::JustErrors;
    std::vector<std::string> m_ActiveVariants;

    void Update() override;

    // The bundles lie at the address + platform folder + "/". Only an https address with a host
    // is taken; anything else leaves no base (bundles then come only from the cache).
    void SetSourceAssetBundleURL(const std::string& baseAddress);
    const std::string& BaseDownloadingURL() const { return m_BaseDownloadingURL; }
    std::shared_ptr<AssetBundleLoadManifestOperation> Initialize();
    std::shared_ptr<AssetBundleLoadManifestOperation> Initialize(const std::string& manifestBundleName);
    std::shared_ptr<AssetBundleLoadAssetOperationFull> LoadAssetAsync(const std::string& bundleName,
                                                                      const std::string& assetName);
    ContentAssetPtr LoadingAssetNoAsync(const std::string& bundleName, const std::string& assetName) const;
    std::vector<ContentAssetPtr> LoadingAssetsNoAsync(const std::string& bundleName,
                                                      const std::string& assetName) const;
    // Releases the bundles (one use each, and of their dependencies) when nothing is in flight
    // and no operation is pending; false, releasing nothing, otherwise.
    bool RemoveWWWs(const std::vector<std::string>& names);
    // The bundle when it and every recorded dependency are loaded; an error recorded for it or
    // for a dependency goes to `error`.
    const LoadedAssetBundle* GetLoadedAssetBundle(const std::string& name,
                                                  std::string* error = nullptr) const;
    void LoadAssetBundle(const std::string& name, bool isLoadingAssetBundleManifest = false);
    bool LoadAssetBundleInternal(const std::string& name, bool isLoadingAssetBundleManifest);
    void LoadDependencies(const std::string& name);
    std::string RemapVariantName(const std::string& name) const;
    void UnloadAssetBundle(const std::string& name);
    void UnloadAssetBundleInternal(const std::string& name);
    void UnloadDependencies(const std::string& name);
    void OnResuntMessage(const std::string& result);

    // Installs the saved manifest (offline); false when there is none or it is damaged.
    bool LoadLocalManifest();
    const AssetBundleManifest* AssetBundleManifestObject() const {
        return m_AssetBundleManifest ? &*m_AssetBundleManifest : nullptr;
    }
    void SetManifest(AssetBundleManifest manifest) { m_AssetBundleManifest = std::move(manifest); }

    // What the tools and tests read.
    const std::map<std::string, LoadedAssetBundle>& loadedBundles() const { return m_LoadedAssetBundles; }
    const std::map<std::string, std::string>& downloadingErrors() const { return m_DownloadingErrors; }
    size_t downloadsInFlight() const { return m_DownloadingWWWs.size(); }
    size_t operationsInProgress() const { return m_InProgressOperations.size(); }
    // Bundle downloads started (the manifest's not counted).
    int bundleRequestsStarted() const { return _requestsStarted; }

    // The cache file of a bundle hash.
    static std::string CachePathOf(const std::string& sha256);
    // The bundles of the saved manifest whose cached copy passes its check, by name, with their
    // sizes; empty without a readable saved manifest.
    static std::map<std::string, int64_t> VerifiedCachedBundles();
    // Checks a bundle's bytes against its manifest entry (size, SHA-256, container); the assets,
    // or nothing and why.
    static std::optional<ContentAssetMap> CheckBundle(const AssetBundleManifest::Bundle& entry,
                                                      std::string_view bytes, std::string* why);

private:
    struct Download {
        std::shared_ptr<engine::net::HttpRequest> request;
        std::string url;
        std::string error;  // set when it failed before or without a request
        float startTime = 0.0f;
        bool isManifest = false;
        bool finished = false;
    };

    void RecordError(const std::string& name, const std::string& error);
    void FinishDownload(const std::string& name, Download& download);
    bool OpenFromCache(const std::string& name);
    void ShowFailurePopup();

    std::string m_BaseDownloadingURL;
    std::optional<AssetBundleManifest> m_AssetBundleManifest;
    std::map<std::string, LoadedAssetBundle> m_LoadedAssetBundles;
    std::map<std::string, Download> m_DownloadingWWWs;
    std::map<std::string, std::string> m_DownloadingErrors;
    std::vector<std::shared_ptr<AssetBundleLoadOperation>> m_InProgressOperations;
    std::map<std::string, std::vector<std::string>> m_Dependencies;
    int _requestsStarted = 0;
};

}  // namespace AssetBundles
