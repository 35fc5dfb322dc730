/*
 * Works out what content the device lacks by comparing its own patch list with the server's.
 * StartPatchSystem loads the stored list and starts DownLoadPatchFile, which fetches the new one,
 * credits bundles already in the cache and calls OnFinishDown; that fetches the setting file when
 * anything differs, and a popup then shows the download size. Afterwards SuccessPatchFile carries
 * entries from the server's list to the device's, one bundle at a time. The same class also resets
 * the cache and, on the build side, writes the patch list of a folder.
 */
#include "content/PatchSystemManager.h"

#include <chrono>
#include <ctime>
#include <sstream>

#include "app/AppManager.h"
#include "app/BuildSetting.h"
#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "app/TitleLoading.h"
#include "content/AssetBundleManager.h"
#include "content/PatchSettingFile.h"
#include "content/ResourceLoaderManager.h"
#include "content/SettingFile.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageData.h"
#include "core/Util.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/services/WebView.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"

namespace {

// Two digits for each of six fields make 12 characters, which fit the buffer with their
// terminator. The width is fixed and the year comes first, so within a century two stamps compared
// as integers are in time order.
std::string TimeStamp(std::time_t seconds, bool utc) {
    std::tm parts{};
    if (utc)
        gmtime_r(&seconds, &parts);
    else
        localtime_r(&seconds, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%y%m%d%H%M%S", &parts);
    return text;
}

std::vector<std::string> SplitSpaces(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The end position itself is allowed, so a trailing space yields a last empty part: "a " gives
    // "a" and "". Two spaces in a row give an empty part between them.
    while (start <= text.size()) {
        const size_t space = text.find(' ', start);
        parts.push_back(text.substr(start, space == std::string::npos ? std::string::npos : space - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    return parts;
}

void OpenPatchListFailure(const std::string& why) {
    engine::Log::Error("patch list download failed: ", why);
    engine::Trace::Event("content.patchList", {{"ok", false}, {"error", why}});
    std::string text = LocalizedString::GetString("337");
    // A timeout shows the general text alone; other reasons are appended for the player. The log
    // and the trace get the reason in both cases.
    if (why.find("timed out") == std::string::npos) text += " " + why;
    PopupManager::OpenRestartPopup(text, "CONFIRM");
}

}  // namespace

void PatchSystemManager::Awake() {
    cSingletonDestroyObject<PatchSystemManager>::Awake();
    // Takes up the flag that SaveAllStageDownload stored in an earlier run.
    _isAllDownAssetBundle = engine::io::PreferenceStore::GetInt("AllStageDownload") == 1;
}

std::filesystem::path PatchSystemManager::GetPatchFilePath() {
    return engine::io::Folders::PersistentPath();
}

bool PatchSystemManager::SaveBytes(const std::string& fileName, std::string_view bytes) {
    return engine::io::WriteFileAtomic(GetPatchFilePath() / fileName, bytes);
}

// ---- The patch list ----

engine::RoutineHandle PatchSystemManager::StartPatchSystem() {
    const std::string url = AppManager::GetInstance()->GetAssetBundleUrl() +
                            AssetBundles::Utility::GetPlatformForAssetBundles() + "/" + _jsonFileName;
    // Has to come before the download routine, which compares the server's list with this one.
    LoadCurrentPatchFile();
    return StartCoroutine(DownLoadPatchFile(url, _newJsonFileName, [this] { OnFinishDown(); }));
}

// The last stored server list is preferred, and the device's own list is read only when that file
// does not exist. If the chosen file is unreadable, the other is not tried. On a false result the
// list is empty and _version keeps its earlier value.
bool PatchSystemManager::LoadCurrentPatchFile() {
    _lstLocalPatch.clear();
    std::filesystem::path file = GetPatchFilePath() / _newJsonFileName;
    if (!engine::io::Exists(file)) file = GetPatchFilePath() / _jsonFileName;
    if (!engine::io::Exists(file)) return false;
    const auto bytes = engine::io::ReadFile(file);
    if (!bytes) return false;
    std::string why;
    const auto info = SaveInfo::Read(*bytes, &why);
    if (!info) {
        engine::Log::Warning("the stored patch list ", file.string(), " is unreadable (", why,
                             "); counted as none");
        return false;
    }
    _version = info->_version;
    _lstLocalPatch = info->_lstLocalPatch;
    return true;
}

// The old entries go first, so after a false result the new list is empty while _newVersion and
// _maxStageNum keep their earlier values.
bool PatchSystemManager::LoadNewData(std::string_view bytes) {
    _lstNewPatchData.clear();
    const auto info = SaveInfo::Read(bytes);
    if (!info) return false;
    _newVersion = info->_version;
    _lstNewPatchData = info->_lstLocalPatch;
    _maxStageNum = info->_lastMapID;
    return true;
}

// Each failure before the callback opens the restart popup and ends the routine without storing
// anything, so the next start compares against the same stored list.
engine::Routine PatchSystemManager::DownLoadPatchFile(std::string url, std::string localName,
                                                      std::function<void()> callback) {
    Messenger::Broadcast(MessengerEvent::SetBottomLog,
                         TitleLoading::LogText(TitleLoading::LOG_ID::DownloadPatchList));
    co_await engine::WaitFrame{};
    if (!engine::services::IsHttpsAddressWithHost(url)) {
        OpenPatchListFailure("the content address is not https with a host");
        co_return;
    }
    auto request = engine::net::HttpClient::Global().Get(url);
    // A deadline for the whole transfer, fixed once, unlike the setting file's limit, which looks
    // only at the wait for the first byte.
    const float timeout = engine::Time::realtimeSinceStartup() + kPatchListSeconds;
    const std::string caption = TitleLoading::LogText(TitleLoading::LOG_ID::PatchListDownload);
    while (true) {
        if (engine::Time::realtimeSinceStartup() > timeout) {
            request->Abort();
            OpenPatchListFailure("timed out");
            co_return;
        }
        Messenger::Broadcast(MessengerEvent::SetBottomLog,
                             caption + " " + std::to_string(static_cast<int>(request->progress * 100)) + "%");
        // One round takes two frames, with the end of the request tested between them, so the
        // deadline and the progress text are renewed every second frame.
        co_await engine::WaitFrame{};
        if (request->done) break;
        co_await engine::WaitFrame{};
    }
    if (!request->error.empty()) {
        OpenPatchListFailure(request->error);
        co_return;
    }
    if (request->status < 200 || request->status > 299) {
        OpenPatchListFailure("HTTP status " + std::to_string(request->status));
        co_return;
    }
    Messenger::Broadcast(MessengerEvent::SetBottomLog,
                         TitleLoading::LogText(TitleLoading::LOG_ID::SavePatchList));
    co_await engine::WaitFrame{};
    // Checked before it replaces the stored list.
    std::string why;
    if (!SaveInfo::Read(request->response, &why)) {
        OpenPatchListFailure("the patch list is damaged: " + why);
        co_return;
    }
    // The result needs no test: Read has just accepted the same bytes.
    LoadNewData(request->response);
    // Must run before the callback and the trace, as adopted bundles lower the size that both work
    // out.
    AdoptCachedBundles();
    // Kept as received, because OnSuccessSettingDown stores it only after the setting file has
    // arrived, long after this request's frame.
    _pendingNewList = request->response;
    engine::Trace::Event("content.patchList", {{"ok", true},
                                               {"version", _newVersion},
                                               {"new", GetNewFileList().size()},
                                               {"updated", GetUpdatePatchFileList().size()},
                                               {"size", GetPatchFileSave()}});
    // OnFinishDown may set _settingDownloadStarted in here, and the next condition reads it to
    // decide who stores the list; the order matters.
    if (callback) callback();
    // Stored once the setting file it calls for is in (at once when it calls for none), so an
    // interrupted update is taken up again at the next start.
    if (!_settingDownloadStarted && !SaveBytes(localName, _pendingNewList)) {
        OpenPatchListFailure("the patch list could not be stored");
        co_return;
    }
    // Holds the routine open until the setting file is in and the size popup is closed, so code
    // waiting on the handle goes on only then. A failed setting download keeps its flag set and
    // the wait continues through the retries. Without a setting download the pointer is null and
    // the wait ends at once.
    engine::WaitUntil settled([this] {
        PatchSettingFile* file = _patchSettingFile.get();
        return !(file && file->IsDownloadSetting()) && !_isDownloadSizePopup;
    });
    co_await settled;
}

// Counts bundles as held when the device's list does not name them but the verified cache has
// them, for example after the list was lost, so they are not counted for download again.
void PatchSystemManager::AdoptCachedBundles() {
    const std::map<std::string, int64_t> cached = AssetBundles::AssetBundleManager::VerifiedCachedBundles();
    if (cached.empty()) return;
    bool added = false;
    // GetNewFileList returns a separate list, so adding to _lstLocalPatch inside the loop does not
    // disturb the walk.
    for (const stFileInfo& entry : GetNewFileList()) {
        const auto it = cached.find(entry._strFileName);
        // The name alone is not enough: a cached size of 2048 matches an entry of "2048", while an
        // entry of "4096" stays in the new files.
        if (it == cached.end() || it->second != Util::StringToInt64(entry._fileSize)) continue;
        _lstLocalPatch.push_back(entry);
        added = true;
    }
    if (added && !CreateJsonFile(GetPatchFilePath() / _jsonFileName, _lstLocalPatch, _version))
        engine::Log::Error("the device's patch list could not be written");
}

// Compares by name alone. An entry whose name is held belongs to GetUpdatePatchFileList if it is
// newer, so no entry appears in both lists.
std::vector<stFileInfo> PatchSystemManager::GetNewFileList() const {
    std::vector<stFileInfo> list;
    for (const stFileInfo& entry : _lstNewPatchData) {
        bool held = false;
        for (const stFileInfo& local : _lstLocalPatch)
            held = held || local._strFileName == entry._strFileName;
        if (!held) list.push_back(entry);
    }
    return list;
}

std::vector<stFileInfo> PatchSystemManager::GetUpdatePatchFileList() const {
    std::vector<stFileInfo> list;
    for (const stFileInfo& entry : _lstNewPatchData) {
        for (const stFileInfo& local : _lstLocalPatch) {
            if (local._strFileName != entry._strFileName) continue;
            // Strictly older only: a local stamp of 100 against 200 is an update, while 200
            // against 200 is not. The break below keeps an entry from being listed twice.
            if (Util::StringToInt64(local._lastWriteTime) < Util::StringToInt64(entry._lastWriteTime)) {
                list.push_back(entry);
                break;
            }
        }
    }
    return list;
}

// The bytes still to fetch: new files of 3000 and updates of 500 give 3500. The two lists share no
// entry, so nothing is counted twice.
int64_t PatchSystemManager::GetPatchFileSave() const {
    int64_t total = 0;
    for (const stFileInfo& entry : GetNewFileList())
        total += Util::StringToInt64(entry._fileSize);
    for (const stFileInfo& entry : GetUpdatePatchFileList())
        total += Util::StringToInt64(entry._fileSize);
    return total;
}

void PatchSystemManager::OnFinishDown() {
    // Both conditions are needed to stop here. A changed version with no bundle to fetch still
    // brings in the setting file, since the settings may differ.
    if (GetPatchFileSave() <= 0 && _version == _newVersion) return;
    // Tells DownLoadPatchFile, which continues when this returns, to leave storing the new list to
    // OnSuccessSettingDown.
    _settingDownloadStarted = true;
    PatchSettingFile* file = PatchSettingFile::CreateObject();
    // The wait at the end of DownLoadPatchFile watches the download through this reference.
    _patchSettingFile = file;
    file->StartSettingDown([this](const std::string& text) { OnSuccessSettingDown(text); });
}

void PatchSystemManager::OnSuccessSettingDown(const std::string& settingText) {
    // Parsed before the list is stored: if the app stops before this point, the old list is still
    // on the device and the next start finds the same differences again.
    ResourceLoaderManager::GetInstance()->DownLoadSettingDataParse(settingText);
    if (!_pendingNewList.empty() && !SaveBytes(_newJsonFileName, _pendingNewList))
        engine::Log::Error(
            "the fetched patch list could not be stored; it is fetched again at the next start");
    ShowPatchFileSizePopup();
}

void PatchSystemManager::ShowPatchFileSizePopup() {
    const int64_t bytes = GetPatchFileSave();
    // The integer division drops the part of a kilobyte: 1572864 bytes are 1536 KB and show as
    // 1.5. Anything that comes out below 0.1 is shown as 0.1, so the popup does not offer "0.0".
    float megabytes = static_cast<float>(bytes / 1024) * (1.0f / 1024.0f);
    if (megabytes < 0.1f) megabytes = 0.1f;
    std::ostringstream size;
    size.setf(std::ios::fixed);
    size.precision(1);
    size << megabytes;
    // Below one kilobyte there is no popup, and _isDownloadSizePopup stays false so that the patch
    // routine can finish.
    if (bytes < 1024) return;
    // Raised before the popup opens and lowered in OnClosePopup; between the two the patch routine
    // keeps waiting.
    _isDownloadSizePopup = true;
    _sizePopupShown = true;
    const engine::Ref<PatchSystemManager> self(this);
    PopupManager::GetInstance()->OpenPopup("COMMON", "", LocalizedString::GetString("6018", {size.str()}),
                                           "OK", nullptr, [self](const std::string& result) {
                                               if (PatchSystemManager* patches = self.get())
                                                   patches->OnClosePopup(result);
                                           });
}

void PatchSystemManager::OnClosePopup(const std::string& /*result*/) {
    _isDownloadSizePopup = false;
}

void PatchSystemManager::SuccessPatchFile(const std::string& fileName) {
    SetPatchUpdate(fileName);
}

// Copies the server's entry over the device's, or adds it, once a bundle has been fetched. False
// means that nothing changed: the server's list lacks the name, or the held stamp is equal or
// newer.
bool PatchSystemManager::SetPatchUpdate(const std::string& fileName) {
    const stFileInfo* server = nullptr;
    for (const stFileInfo& entry : _lstNewPatchData)
        if (entry._strFileName == fileName) {
            server = &entry;
            break;
        }
    if (!server) return false;
    bool changed = false;
    bool found = false;
    for (stFileInfo& local : _lstLocalPatch) {
        if (local._strFileName != fileName) continue;
        found = true;
        if (Util::StringToInt64(local._lastWriteTime) < Util::StringToInt64(server->_lastWriteTime)) {
            local = *server;
            changed = true;
        }
        break;
    }
    if (!found) {
        _lstLocalPatch.push_back(*server);
        changed = true;
    }
    // The version is written empty here, whereas AdoptCachedBundles writes _version. A list loaded
    // from this file therefore differs from a server list that has a version, and OnFinishDown
    // then fetches the setting file.
    if (changed && !CreateJsonFile(GetPatchFilePath() / _jsonFileName, _lstLocalPatch, ""))
        engine::Log::Error("the device's patch list could not be written");
    return changed;
}

bool PatchSystemManager::CreateJsonFile(const std::filesystem::path& path,
                                        const std::vector<stFileInfo>& list, const std::string& version) {
    SaveInfo info;
    info._version = version;
    info._lstLocalPatch = list;
    // Derived from the names at each write, so it follows the entries without being passed in.
    info._lastMapID = SaveInfo::LastMapID(list);
    return engine::io::WriteFileAtomic(path, info.Write());
}

std::string PatchSystemManager::LoadCurrectZipSetting(const std::string& fileName) {
    const auto bytes = engine::io::ReadFile(GetPatchFilePath() / fileName);
    // An empty text stands both for a file that cannot be read and for one that does not decode.
    return bytes ? SettingFile::Decode(*bytes) : std::string();
}

// ---- The chapter gate ----

bool PatchSystemManager::CheckNextChapterDownload_HeadStage() const {
    // Without player data the head stage counts as 0. A head stage equal to the limit still
    // passes.
    const int headStage = LocalData::playerData ? LocalData::playerData->headStage() : 0;
    return headStage <= _nextChapterDownload_HeadStage;
}

bool PatchSystemManager::CheckNexhChapterDownload_StageSequence(const StageData* stage) const {
    return stage && stage->stageSequence == _nextChapterDownload_StageSequence;
}

void PatchSystemManager::SaveAllStageDownload() {
    _isAllDownAssetBundle = true;
    // Stored as well as kept in the member, since Awake restores it from here and DownLoadSetting
    // reads the key directly when there is no world.
    engine::io::PreferenceStore::SetInt("AllStageDownload", 1);
}

// ---- Cache reset ----

bool PatchSystemManager::IsCleanClearCache(const std::vector<std::string>& keys) {
    // No keys means no reset, even after a version change. Otherwise a new build version or a
    // single unknown key is enough: with "a b" stored, the keys a and c ask for a reset, while a
    // alone does not, so dropping a key has no effect.
    if (keys.empty()) return false;
    if (IsNewVersion()) return true;
    const std::vector<std::string> stored =
        SplitSpaces(engine::io::PreferenceStore::GetString("ClearCacheVersionList"));
    for (const std::string& key : keys)
        if (IsNewKay(key, stored)) return true;
    return false;
}

bool PatchSystemManager::IsNewVersion() {
    return BuildSetting::GetBuildVersion() != engine::io::PreferenceStore::GetString("ClearCacheVersion");
}

bool PatchSystemManager::IsNewKay(const std::string& key, const std::vector<std::string>& storedKeys) {
    for (const std::string& stored : storedKeys)
        if (stored == key) return false;
    return true;
}

void PatchSystemManager::SaveClearCacheData(const std::vector<std::string>& keys) {
    std::string joined;
    // Joined by single spaces, which SplitSpaces undoes, so a key must not contain a space: "a b"
    // would come back as two keys and count as new on each check.
    for (const std::string& key : keys)
        joined += (joined.empty() ? "" : " ") + key;
    engine::io::PreferenceStore::SetString("ClearCacheVersion", BuildSetting::GetBuildVersion());
    engine::io::PreferenceStore::SetString("ClearCacheVersionList", joined);
}

// Ends in leaving the app: the answer goes to OnResuntMessage, which quits the world.
void PatchSystemManager::OpenFailurePopup() {
    PopupManager::AddInfo addInfo{{"MOVE_TO", "HEAD"}};
    const engine::Ref<PatchSystemManager> self(this);
    PopupManager::GetInstance()->OpenPopup("COMMON", "", "349", "OK", &addInfo,
                                           [self](const std::string& result) {
                                               if (PatchSystemManager* patches = self.get())
                                                   patches->OnResuntMessage(result);
                                           });
}

void PatchSystemManager::DeletePatchFile() {
    AssetBundles::AssetBundleManager* bundles = AssetBundles::AssetBundleManager::PeekInstance();
    // Refused before anything is removed, so bundles that are loading or loaded keep their files
    // and the lists still match the cache.
    if (bundles && (bundles->downloadsInFlight() > 0 || !bundles->loadedBundles().empty())) {
        // The cache is in use.
        OpenFailurePopup();
        return;
    }
    std::error_code ec;
    // The cache goes before the lists. If this fails, the early return leaves the lists describing
    // what was there. A folder that does not exist is no error for remove_all.
    std::filesystem::remove_all(engine::io::Folders::CachePath() / "bundles", ec);
    if (ec) {
        OpenFailurePopup();
        return;
    }
    // From here a failure does not stop the rest: each list that cannot be removed opens the
    // popup, and the other files are still tried.
    if (!DeleteFile(_jsonFileName)) OpenFailurePopup();
    if (!DeleteFile(_newJsonFileName)) OpenFailurePopup();
    DeleteFile(_settingFileName);
    engine::Trace::Event("content.cacheReset");
}

bool PatchSystemManager::DeleteFile(const std::string& fileName) {
    return engine::io::RemoveFile(GetPatchFilePath() / fileName);
}

void PatchSystemManager::OnResuntMessage(const std::string& /*result*/) {
    engine::World::Current().Quit();
}

// ---- Build side ----

bool PatchSystemManager::MakePatchFile(const std::filesystem::path& folder, const std::string& version) {
    std::error_code ec;
    if (!engine::io::EnsureDirectory(folder)) return false;
    std::vector<stFileInfo> list;
    auto upper = [](std::string text) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which bytes of non-ASCII names can be where char is signed.
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    const std::vector<std::string> excluded = {".manifest"};
    std::vector<std::filesystem::path> subfolders;
    // Only direct subfolders are taken, so files lying in the folder itself, among them the
    // patchFile.data written at the end, do not enter the list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_directory() && entry.path().filename().string().find(".manifest") == std::string::npos)
            subfolders.push_back(entry.path());
    // Directory iteration has no fixed order; sorting here and inside each subfolder gives the
    // same folder the same list order on each run.
    std::sort(subfolders.begin(), subfolders.end());
    for (const std::filesystem::path& sub : subfolders) {
        std::vector<std::filesystem::path> files;
        for (auto it = std::filesystem::recursive_directory_iterator(sub, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) return false;
            if (it->is_directory() && it->path().filename().string().find(".svn") != std::string::npos) {
                // Keeps the walk out of the folder's contents; continue alone would skip the
                // folder's own entry but still descend into it.
                it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file()) files.push_back(it->path());
        }
        std::sort(files.begin(), files.end());
        for (const std::filesystem::path& file : files) {
            bool skip = false;
            for (const std::string& part : excluded)
                skip = skip || upper(file.string()).find(upper(part)) != std::string::npos;
            if (skip) continue;
            stFileInfo info;
            // Relative to the folder and with '/' on every platform, as the name is the key that
            // both sides compare: lobby/a inside the subfolder spine becomes "spine/lobby/a".
            info._strFileName = std::filesystem::relative(file, folder).generic_string();
            info._fileSize = std::to_string(std::filesystem::file_size(file, ec));
            const auto written = std::filesystem::last_write_time(file, ec);
            // to_time_t below belongs to the system clock, so the file clock's time has to be
            // converted first.
            const auto system = std::chrono::file_clock::to_sys(written);
            // In UTC, so stamps written on machines in different time zones stay comparable when
            // GetUpdatePatchFileList orders them.
            info._lastWriteTime = TimeStamp(std::chrono::system_clock::to_time_t(system), true);
            list.push_back(std::move(info));
        }
    }
    // Local time will do for the default version, because OnFinishDown tests versions only for
    // equality and never orders them.
    const std::string listVersion =
        version.empty()
            ? TimeStamp(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()), false)
            : version;
    return CreateJsonFile(folder / "patchFile.data", list, listVersion);
}
