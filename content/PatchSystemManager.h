#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/PatchFileInfo.h"
#include "core/cSingletonDestroyObject.h"
#include "engine/scene/Routine.h"

class PatchSettingFile;
class StageData;

// Decides when the content of later chapters must be downloaded, and keeps the patch list: which
// bundle files the server offers ("newPatchFile.data", its last list) and which the device holds
// ("patchFile.data"). At start-up it fetches the server's list, compares it with the stored one,
// fetches the setting file again when they differ and tells the player the size; it records each
// bundle once downloaded, holds the chapter gate rules, and resets the content on the connect
// reply's demand. Every kept file is checked before it replaces the old one and written atomically.
class PatchSystemManager : public cSingletonDestroyObject<PatchSystemManager> {
public:
    static inline const std::string _AosSettingFileName = "setting_aos.data";
    static inline const std::string _IosSettingFileName = "setting_ios.data";
    static inline const std::string _settingFileName = "setting.data";
    static constexpr float kPatchListSeconds = 10.0f;

    std::string _jsonFileName = "patchFile.data";
    std::string _newJsonFileName = "newPatchFile.data";
    std::string _version;
    std::string _newVersion;
    std::vector<stFileInfo> _lstLocalPatch;
    std::vector<stFileInfo> _lstNewPatchData;
    int _maxStageNum = 0;
    bool _isDownloadSizePopup = false;
    std::vector<std::string> _listExtensionNotAdd = {".manifest"};

    // Reads the all-stages flag from the preference "AllStageDownload" (set when it holds 1).
    void Awake() override;

    // ---- The patch list ----
    // Fetches content base + "Android/patchFile.data" after reading the stored list; the caller
    // waits for the routine.
    engine::RoutineHandle StartPatchSystem();
    bool LoadCurrentPatchFile();
    engine::Routine DownLoadPatchFile(std::string url, std::string localName, std::function<void()> callback);
    // Reads a fetched list into the new-list fields; false when it is not a patch list.
    bool LoadNewData(std::string_view bytes);
    // Counts the bundles the device list lacks that sit in the cache, checked against the saved
    // manifest and of the size the new list gives, as held: they join the device list (rewritten).
    // A start-up download before any patch list was read leaves its bundles so.
    void AdoptCachedBundles();
    void OnFinishDown();
    std::vector<stFileInfo> GetNewFileList() const;
    std::vector<stFileInfo> GetUpdatePatchFileList() const;
    int64_t GetPatchFileSave() const;
    void ShowPatchFileSizePopup();
    void OnClosePopup(const std::string& result);
    void OnSuccessSettingDown(const std::string& settingText);
    // Records a downloaded bundle in the device's list (rewriting "patchFile.data" when it changed).
    void SuccessPatchFile(const std::string& fileName);
    bool SetPatchUpdate(const std::string& fileName);
    // Writes a list file: the version, the entries and their last map id.
    static bool CreateJsonFile(const std::filesystem::path& path, const std::vector<stFileInfo>& list,
                               const std::string& version);
    // Keeps bytes under a name in the patch folder, atomically; false (the old file stays) on failure.
    static bool SaveBytes(const std::string& fileName, std::string_view bytes);
    static std::filesystem::path GetPatchFilePath();
    // The stored setting file's text ("setting.data" without a name); empty when it is missing or
    // does not decode.
    static std::string LoadCurrectZipSetting(const std::string& fileName = _settingFileName);

    // Where the patch routine stands, for the tools: whether the setting file was fetched again and
    // whether the size popup opened.
    bool settingDownloadStarted() const { return _settingDownloadStarted; }
    bool sizePopupShown() const { return _sizePopupShown; }

    // ---- The chapter gate ----
    bool IsAllStageDownload() const { return _isAllDownAssetBundle; }
    int GetDownloadChapter() const { return _downloadChapter; }
    bool IsNextChapterDownload_HeadStage(int stageNum) const {
        return stageNum >= _nextChapterDownload_HeadStage;
    }
    bool CheckNextChapterDownload_HeadStage() const;
    bool CheckNexhChapterDownload_StageSequence(const StageData* stage) const;
    int GetNextChapterDownload_HeadStage() const { return _nextChapterDownload_HeadStage; }
    int GetMaxStgaeNum() const { return _maxStageNum; }
    // Marks every stage's content as downloaded: the flag, and the preference "AllStageDownload" = 1.
    void SaveAllStageDownload();

    // ---- Cache reset ----
    // True for a non-empty key list when the build version differs from the one of the last reset
    // or a key is not among the stored keys (both compared exactly).
    static bool IsCleanClearCache(const std::vector<std::string>& keys);
    static bool IsNewVersion();
    static bool IsNewKay(const std::string& key, const std::vector<std::string>& storedKeys);
    static void SaveClearCacheData(const std::vector<std::string>& keys);
    // Empties the bundle cache and deletes the patch lists and the setting file.
    void DeletePatchFile();
    static bool DeleteFile(const std::string& fileName);
    void OnResuntMessage(const std::string& result);

    // ---- Build side ----
    // Lists every file of the folder's first-level subfolders (not ".svn" folders, not names
    // holding an excluded part) with its size and UTC write time, and writes "patchFile.data" in
    // the folder. The version is `version`, else the local time as "yyMMddHHmmss".
    static bool MakePatchFile(const std::filesystem::path& folder, const std::string& version = {});

private:
    void OpenFailurePopup();

    bool _isAllDownAssetBundle = false;
    int _downloadChapter = 15;
    int _nextChapterDownload_StageSequence = 209;
    int _nextChapterDownload_HeadStage = 1502;
    engine::Ref<PatchSettingFile> _patchSettingFile;
    std::string _pendingNewList;  // the fetched list, stored once its setting file is in
    bool _settingDownloadStarted = false;
    bool _sizePopupShown = false;
};
