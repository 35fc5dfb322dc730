/*
 * Gets asset bundles from the local cache or by download, checks them against a manifest, and
 * hands out their assets. A request puts a bundle straight into m_LoadedAssetBundles from the
 * cache or queues a Download, and the operation object returned to the caller then polls for the
 * result. Update drives both: it settles downloads first and operations after, so a bundle that
 * arrives is served in the same pass. Apart from the manifest bundle itself, nothing loads until a
 * manifest is set. Failures are kept by name in m_DownloadingErrors and hide a bundle until a new
 * load clears them.
 */
#include "content/AssetBundleManager.h"

#include <algorithm>
#include <climits>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "content/AssetBundleFile.h"
#include "engine/codec/Sha256.h"
#include "engine/io/AssetKey.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/services/WebView.h"
#include "ui/PopupManager.h"

namespace AssetBundles {

namespace {

std::string NotValid(const std::string& name, const std::string& why) {
    return name + " is not a valid asset bundle. " + why;
}

std::filesystem::path LocalManifestPath() {
    return engine::io::Folders::PersistentPath() / AssetBundleManager::kLocalManifestFolder /
           AssetBundleManager::kLocalManifestFile;
}

}  // namespace

// ---- Operations ----

bool AssetBundleLoadAssetOperationFull::Update() {
    if (m_Requested) return false;
    AssetBundleManager* manager = AssetBundleManager::PeekInstance();
    if (!manager) return true;
    const LoadedAssetBundle* bundle = manager->GetLoadedAssetBundle(m_AssetBundleName, &m_DownloadingError);
    if (!bundle) return true;
    m_AssetBundlLoadingSuccess = true;
    m_DownloadingError.clear();
    // An empty asset name asks for the bundle alone. m_Requested then stays false, and IsDone
    // reports the end through m_AssetBundlLoadingSuccess.
    if (!m_AssetName.empty()) {
        // Our bundles are data in memory: the asset is at hand at once.
        const auto it = bundle->m_AssetBundle->find(m_AssetName);
        // An asset the bundle does not hold ends the operation too, with a null m_Asset and no
        // error text.
        m_Asset = it == bundle->m_AssetBundle->end() ? nullptr : it->second;
        m_Requested = true;
    }
    return false;
}

bool AssetBundleLoadAssetOperationFull::IsDone() const {
    if (!m_Requested && !m_DownloadingError.empty()) return true;
    if (m_AssetBundlLoadingSuccess && m_AssetName.empty()) return true;
    return m_Requested;
}

// Ignores the base result and goes by m_Requested, which turns true once the manifest bundle is
// loaded. The manifest is installed on that same call, and the false result then takes the
// operation off the list, so this happens once. If the text does not parse, the operation still
// ends and the manager's manifest stays as it was.
bool AssetBundleLoadManifestOperation::Update() {
    AssetBundleLoadAssetOperationFull::Update();
    if (!m_Requested) return true;
    AssetBundleManager* manager = AssetBundleManager::PeekInstance();
    if (m_Asset && manager) {
        if (auto manifest = AssetBundleManifest::Parse(m_Asset->json.dump()))
            manager->SetManifest(std::move(*manifest));
    }
    return false;
}

// ---- Manager ----

std::string AssetBundleManager::CachePathOf(const std::string& sha256) {
    // Files are named by content hash, so a changed bundle gets a new path instead of overwriting
    // the old copy, and bundles with equal bytes share one file.
    return (engine::io::Folders::CachePath() / "bundles" / sha256).string();
}

// Works from the manifest saved on disk, not the one in use, and gives an empty map when that is
// absent or damaged. Every cached file is read, hashed and unpacked in full, so the cost grows
// with the size of the cache.
std::map<std::string, int64_t> AssetBundleManager::VerifiedCachedBundles() {
    std::map<std::string, int64_t> held;
    const auto saved = engine::io::ReadFile(LocalManifestPath());
    const auto manifest = saved ? AssetBundleManifest::FromBundle(*saved) : std::nullopt;
    if (!manifest) return held;
    for (const std::string& name : manifest->GetAllAssetBundles()) {
        const AssetBundleManifest::Bundle& entry = *manifest->Find(name);
        const auto bytes = engine::io::ReadFile(CachePathOf(entry.sha256));
        if (bytes && CheckBundle(entry, *bytes, nullptr)) held.emplace(entry.name, entry.size);
    }
    return held;
}

// Tests from cheap to costly: size, then hash, then the container with all its entries. A file of
// 100 bytes listed as 120 is refused without being hashed. On success the unpacked assets are
// returned, so the caller need not read the bytes again.
std::optional<ContentAssetMap> AssetBundleManager::CheckBundle(const AssetBundleManifest::Bundle& entry,
                                                               std::string_view bytes, std::string* why) {
    if (static_cast<int64_t>(bytes.size()) != entry.size) {
        if (why)
            *why = "It holds " + std::to_string(bytes.size()) + " bytes, the manifest says " +
                   std::to_string(entry.size) + ".";
        return std::nullopt;
    }
    if (engine::codec::Sha256Hex(bytes) != entry.sha256) {
        if (why) *why = "Its SHA-256 is not the manifest's.";
        return std::nullopt;
    }
    std::string reason;
    auto assets = AssetBundleFile::Read(bytes, &reason);
    if (!assets && why) *why = "Its container is damaged: " + reason + ".";
    return assets;
}

// The stored address ends in a slash after the platform folder, because LoadAssetBundleInternal
// appends the bundle name directly. A refused address clears any earlier one; downloads then fail
// with "no content address", while cached bundles still open.
void AssetBundleManager::SetSourceAssetBundleURL(const std::string& baseAddress) {
    std::string base = baseAddress;
    if (!base.empty() && base.back() != '/') base += '/';
    if (!engine::services::IsHttpsAddressWithHost(base)) {
        engine::Log::Warning("bundles: the content address '", baseAddress,
                             "' is not https with a host; not used");
        m_BaseDownloadingURL.clear();
        return;
    }
    m_BaseDownloadingURL = base + Utility::GetPlatformForAssetBundles() + "/";
}

std::shared_ptr<AssetBundleLoadManifestOperation> AssetBundleManager::Initialize() {
    return Initialize(Utility::GetPlatformForAssetBundles());
}

std::shared_ptr<AssetBundleLoadManifestOperation> AssetBundleManager::Initialize(
    const std::string& manifestBundleName) {
    // The flag lets this load run without a manifest, which every other load needs.
    LoadAssetBundle(manifestBundleName, true);
    auto operation = std::make_shared<AssetBundleLoadManifestOperation>(
        manifestBundleName, std::string(AssetBundleManifest::kAssetName));
    m_InProgressOperations.push_back(operation);
    return operation;
}

std::shared_ptr<AssetBundleLoadAssetOperationFull> AssetBundleManager::LoadAssetAsync(
    const std::string& bundleName, const std::string& assetName) {
    // Remapped before anything else, so that the load and the operation polling for it use the
    // same key.
    const std::string name = RemapVariantName(bundleName);
    LoadAssetBundle(name, false);
    auto operation = std::make_shared<AssetBundleLoadAssetOperationFull>(name, assetName);
    m_InProgressOperations.push_back(operation);
    return operation;
}

void AssetBundleManager::LoadAssetBundle(const std::string& name, bool isLoadingAssetBundleManifest) {
    if (isLoadingAssetBundleManifest) {
        LoadAssetBundleInternal(name, true);
        return;
    }
    // Hashes, dependencies and variants all come from the manifest, so no ordinary bundle is
    // started before one is set.
    if (!m_AssetBundleManifest) return;
    // The result reads the other way round from what one might expect: false means a fresh load
    // has begun and dependencies must follow, true means there is nothing more to start.
    if (!LoadAssetBundleInternal(name, false)) LoadDependencies(name);
}

// Relies on the caller for a manifest that is set. It returns false both when there is no copy and
// when the copy had to be deleted, and in either case the caller goes on to download.
bool AssetBundleManager::OpenFromCache(const std::string& name) {
    const AssetBundleManifest::Bundle* entry = m_AssetBundleManifest->Find(name);
    if (!entry) return false;
    const std::filesystem::path file = CachePathOf(entry->sha256);
    // Separates a bundle that was simply never cached, which is no cause for a warning, from a
    // file that is there but cannot be used.
    if (!engine::io::Exists(file)) return false;
    const auto bytes = engine::io::ReadFile(file);
    std::string why;
    auto assets = bytes ? CheckBundle(*entry, *bytes, &why) : std::nullopt;
    if (!assets) {
        // A damaged copy is thrown away and fetched again.
        engine::Log::Warning("bundles: the cached copy of ", name, " is damaged (",
                             bytes ? why : "unreadable", "); fetching it again");
        engine::io::RemoveFile(file);
        return false;
    }
    LoadedAssetBundle loaded;
    loaded.m_AssetBundle = std::make_shared<const ContentAssetMap>(std::move(*assets));
    loaded.source = "cache";
    m_LoadedAssetBundles[name] = std::move(loaded);
    m_DownloadingErrors.erase(name);
    engine::Trace::Event("content.bundle", {{"name", name}, {"state", "loaded"}, {"source", "cache"}});
    return true;
}

bool AssetBundleManager::LoadAssetBundleInternal(const std::string& name, bool isLoadingAssetBundleManifest) {
    if (auto it = m_LoadedAssetBundles.find(name); it != m_LoadedAssetBundles.end()) {
        // Each repeated load adds a reference that UnloadAssetBundleInternal has to take back
        // before the bundle is dropped.
        ++it->second.m_ReferencedCount;
        return true;
    }
    if (m_DownloadingWWWs.contains(name)) return true;

    // A bundle that failed before is fetched again: its operations wait for this copy.
    m_DownloadingErrors.erase(name);
    Download download;
    download.isManifest = isLoadingAssetBundleManifest;
    download.url = m_BaseDownloadingURL + name;
    download.startTime = engine::Time::realtimeSinceStartup();
    if (!engine::io::IsAssetKeyPath(name)) {
        // The error is only noted in the Download. It is queued below without a request, and the
        // next Update reports it in the same way as a network failure, popup included.
        download.error = "the name is not a key path";
    } else if (!isLoadingAssetBundleManifest) {
        if (!m_AssetBundleManifest->Find(name)) {
            // Unlike the errors noted in a Download, this one is recorded at once and opens no
            // popup.
            RecordError(name, NotValid(name, "It is not in the manifest."));
            return true;
        }
        // A fresh load, from the cache: its dependencies load along.
        if (OpenFromCache(name)) return false;
    }
    // Tested after the cache, so a bundle held locally opens even with no content address.
    if (download.error.empty() && m_BaseDownloadingURL.empty()) download.error = "no content address";
    if (download.error.empty()) {
        download.request = engine::net::HttpClient::Global().Get(download.url);
        // Counts bundle requests only; fetching the manifest is left out.
        if (!isLoadingAssetBundleManifest) ++_requestsStarted;
    }
    engine::Trace::Event("content.bundle", {{"name", name}, {"state", "downloading"}, {"url", download.url}});
    m_DownloadingWWWs[name] = std::move(download);
    return false;
}

void AssetBundleManager::LoadDependencies(const std::string& name) {
    if (!m_AssetBundleManifest) return;
    std::vector<std::string> dependencies = m_AssetBundleManifest->GetAllDependencies(name);
    if (dependencies.empty()) return;
    // The recorded names have to be the ones actually loaded, since GetLoadedAssetBundle and
    // UnloadDependencies look them up as they stand.
    for (std::string& dependency : dependencies)
        dependency = RemapVariantName(dependency);
    m_Dependencies.try_emplace(name, dependencies);
    // Calls the internal load, which does not come back to this method, so exactly the names
    // listed by GetAllDependencies are loaded.
    for (const std::string& dependency : dependencies)
        LoadAssetBundleInternal(dependency, false);
}

// Picks, among the bundles sharing the name's part before the first dot, the one whose variant
// stands earliest in m_ActiveVariants. With "hd" and "sd" active in that order, a request for
// "ui.sd" scores "ui.sd" 1 and "ui.hd" 0 and yields "ui.hd". A name without variants comes back
// unchanged.
std::string AssetBundleManager::RemapVariantName(const std::string& name) const {
    if (!m_AssetBundleManifest) return name;
    const std::string base = name.substr(0, name.find('.'));
    int best = INT_MAX;
    int bestIndex = -1;
    const std::vector<std::string>& variants = m_AssetBundleManifest->GetAllAssetBundlesWithVariant();
    for (size_t i = 0; i < variants.size(); ++i) {
        const std::string& candidate = variants[i];
        const size_t dot = candidate.find('.');
        if (candidate.substr(0, dot) != base || dot == std::string::npos) continue;
        const size_t next = candidate.find('.', dot + 1);
        // The variant ends at a second dot or at the end of the name: "ui.hd.x" has dots at 2 and
        // 5, so 5 - 2 - 1 = 2 characters are taken, "hd".
        const std::string variant =
            candidate.substr(dot + 1, next == std::string::npos ? next : next - dot - 1);
        const auto at = std::find(m_ActiveVariants.begin(), m_ActiveVariants.end(), variant);
        // An inactive variant scores just below the starting value of best, so it is chosen only
        // when no active one matches. The strict comparison below keeps the first of equals.
        const int score =
            at == m_ActiveVariants.end() ? INT_MAX - 1 : static_cast<int>(at - m_ActiveVariants.begin());
        if (score < best) {
            best = score;
            bestIndex = static_cast<int>(i);
        }
    }
    return bestIndex < 0 ? name : variants[static_cast<size_t>(bestIndex)];
}

// Has three outcomes: the bundle once it and its recorded dependencies are loaded, null with error
// filled in after a failure, and null with error untouched while something is still missing. A
// recorded error wins even over a loaded copy, so each successful load must erase it.
const LoadedAssetBundle* AssetBundleManager::GetLoadedAssetBundle(const std::string& name,
                                                                  std::string* error) const {
    if (auto it = m_DownloadingErrors.find(name); it != m_DownloadingErrors.end()) {
        if (error) *error = it->second;
        return nullptr;
    }
    const auto loaded = m_LoadedAssetBundles.find(name);
    if (loaded == m_LoadedAssetBundles.end()) return nullptr;
    const auto deps = m_Dependencies.find(name);
    if (deps == m_Dependencies.end()) return &loaded->second;
    for (const std::string& dependency : deps->second) {
        // A failed dependency fails its bundle too (it would wait for ever otherwise).
        if (auto failed = m_DownloadingErrors.find(dependency); failed != m_DownloadingErrors.end()) {
            if (error) *error = failed->second;
            return nullptr;
        }
        if (!m_LoadedAssetBundles.contains(dependency)) return nullptr;
    }
    return &loaded->second;
}

// Starts no load and does not remap variants: the bundle must be ready already, under the exact
// name it was loaded with. Null covers an unready bundle and an unknown asset alike.
ContentAssetPtr AssetBundleManager::LoadingAssetNoAsync(const std::string& bundleName,
                                                        const std::string& assetName) const {
    const LoadedAssetBundle* bundle = GetLoadedAssetBundle(bundleName);
    if (!bundle) return nullptr;
    const auto it = bundle->m_AssetBundle->find(assetName);
    return it == bundle->m_AssetBundle->end() ? nullptr : it->second;
}

std::vector<ContentAssetPtr> AssetBundleManager::LoadingAssetsNoAsync(const std::string& bundleName,
                                                                      const std::string& assetName) const {
    // Our bundles keep one asset an entry: the asset is its own only sub-asset.
    if (ContentAssetPtr asset = LoadingAssetNoAsync(bundleName, assetName)) return {asset};
    return {};
}

// Refuses as a whole while any download or operation is pending; false means that nothing was
// unloaded and the call can be repeated later.
bool AssetBundleManager::RemoveWWWs(const std::vector<std::string>& names) {
    if (!m_DownloadingWWWs.empty() || !m_InProgressOperations.empty()) return false;
    for (const std::string& name : names) {
        UnloadAssetBundleInternal(name);
        UnloadDependencies(name);
    }
    return true;
}

void AssetBundleManager::UnloadAssetBundle(const std::string& name) {
    UnloadAssetBundleInternal(name);
    UnloadDependencies(name);
}

void AssetBundleManager::UnloadAssetBundleInternal(const std::string& name) {
    // A bundle that is still loading, has failed or lacks a dependency keeps its count. Past this
    // test the find below is sure to succeed.
    if (!GetLoadedAssetBundle(name)) return;
    auto it = m_LoadedAssetBundles.find(name);
    if (--it->second.m_ReferencedCount <= 0) m_LoadedAssetBundles.erase(it);
}

void AssetBundleManager::UnloadDependencies(const std::string& name) {
    const auto it = m_Dependencies.find(name);
    if (it == m_Dependencies.end()) return;
    // The iterator stays valid through the loop because UnloadAssetBundleInternal erases from
    // m_LoadedAssetBundles only, not from m_Dependencies.
    for (const std::string& dependency : it->second)
        UnloadAssetBundleInternal(dependency);
    m_Dependencies.erase(it);
}

// The answer does not matter: closing the failure popup ends the run.
void AssetBundleManager::OnResuntMessage(const std::string& /*result*/) {
    engine::World::Current().Quit();
}

bool AssetBundleManager::LoadLocalManifest() {
    const auto bytes = engine::io::ReadFile(LocalManifestPath());
    if (!bytes) return false;
    std::string why;
    auto manifest = AssetBundleManifest::FromBundle(*bytes, &why);
    if (!manifest) {
        engine::Log::Warning("bundles: the saved manifest is damaged (", why, ")");
        return false;
    }
    // Replaced only after the saved copy has parsed, so a missing or damaged file leaves the
    // manifest in use untouched.
    m_AssetBundleManifest = std::move(*manifest);
    return true;
}

void AssetBundleManager::RecordError(const std::string& name, const std::string& error) {
    // Keeps the first error under a name and logs it once; later ones are dropped until a new load
    // erases the entry.
    if (m_DownloadingErrors.try_emplace(name, error).second) {
        engine::Log::Error("bundles: ", error);
        engine::Trace::Event("content.bundleError", {{"name", name}, {"error", error}});
    }
}

void AssetBundleManager::ShowFailurePopup() {
    PopupManager::AddInfo addInfo{{"MOVE_TO", "HEAD"}};
    // The callback holds a Ref and not a plain pointer, since the manager may be gone by the time
    // the popup is answered.
    const engine::Ref<AssetBundleManager> self(this);
    PopupManager::GetInstance()->OpenPopup("COMMON", "", "349", "OK", &addInfo,
                                           [self](const std::string& result) {
                                               if (AssetBundleManager* manager = self.get())
                                                   manager->OnResuntMessage(result);
                                           });
}

void AssetBundleManager::FinishDownload(const std::string& name, Download& download) {
    // Set before any check, so that every early return below still lets Update remove the
    // download.
    download.finished = true;
    const std::string& bytes = download.request->response;
    std::string why;
    if (download.isManifest) {
        // The manifest has no entry giving its own size and hash, so being readable is the only
        // test it gets here.
        if (!AssetBundleManifest::FromBundle(bytes, &why)) {
            RecordError(name, NotValid(name, why));
            return;
        }
        // A failed save costs only later offline use, so it is a warning; a bundle that cannot be
        // stored is treated as an error further down.
        if (!engine::io::WriteFileAtomic(LocalManifestPath(), bytes))
            engine::Log::Warning("bundles: the manifest could not be saved for offline runs");
        LoadedAssetBundle loaded;
        loaded.m_AssetBundle = std::make_shared<const ContentAssetMap>(*AssetBundleFile::Read(bytes));
        loaded.source = "download";
        // Publishing the bundle does not yet make its manifest the current one. The waiting
        // AssetBundleLoadManifestOperation finds it here and calls SetManifest.
        m_LoadedAssetBundles[name] = std::move(loaded);
        m_DownloadingErrors.erase(name);
        return;
    }
    // Looked up afresh, as the manifest may have been replaced while the download ran; the bytes
    // must match the one in use now.
    const AssetBundleManifest::Bundle* entry =
        m_AssetBundleManifest ? m_AssetBundleManifest->Find(name) : nullptr;
    auto assets = entry ? CheckBundle(*entry, bytes, &why) : std::nullopt;
    if (!entry) why = "It is not in the manifest.";
    if (!assets) {
        RecordError(name, NotValid(name, why));
        return;
    }
    if (!engine::io::WriteFileAtomic(CachePathOf(entry->sha256), bytes)) {
        RecordError(name, NotValid(name, "It could not be stored in the cache."));
        return;
    }
    LoadedAssetBundle loaded;
    loaded.m_AssetBundle = std::make_shared<const ContentAssetMap>(std::move(*assets));
    loaded.source = "download";
    m_LoadedAssetBundles[name] = std::move(loaded);
    // A checked copy makes a bundle usable again after an earlier failure.
    m_DownloadingErrors.erase(name);
    engine::Trace::Event("content.bundle", {{"name", name}, {"state", "loaded"}, {"source", "download"}});
}

void AssetBundleManager::Update() {
    const float now = engine::Time::realtimeSinceStartup();
    for (auto& [name, download] : m_DownloadingWWWs) {
        engine::net::HttpRequest* request = download.request.get();
        std::string error = download.error;
        if (error.empty() && request) {
            if (request->done && !request->error.empty())
                error = request->error;
            else if (request->done && (request->status < 200 || request->status > 299))
                error = "HTTP status " + std::to_string(request->status);
            else if (!request->done && request->bytesReceived == 0 &&
                     now - download.startTime >= kStallSeconds) {
                request->Abort();
                error = "timed out";
            }
        }
        if (!error.empty()) {
            // The popup belongs to failures of the transfer itself; content refused in
            // FinishDownload is only recorded.
            ShowFailurePopup();
            RecordError(name, "Failed downloading bundle " + name + " from " + download.url + ": " + error);
            download.finished = true;
            continue;
        }
        const float progress = request ? request->progress : 0.0f;
        // Sends this download's own progress, not a total, so with several running the listeners
        // get one value for each in turn.
        Messenger::Broadcast<float>(MessengerEvent::SetBottomProgressBar, float(progress));
        if (!request || !request->done) continue;
        FinishDownload(name, download);
    }
    // Removed after the loop, because erasing an entry while the range-for stands on it would
    // invalidate its iterator.
    std::erase_if(m_DownloadingWWWs, [](const auto& entry) { return entry.second.finished; });
    for (size_t i = 0; i < m_InProgressOperations.size();) {
        // This copy keeps the operation alive through its own Update and the erase. The index
        // moves on only when the operation stays: if the first of three leaves, the second slides
        // to 0 and is next.
        const auto operation = m_InProgressOperations[i];
        if (operation->Update())
            ++i;
        else
            m_InProgressOperations.erase(m_InProgressOperations.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace AssetBundles
