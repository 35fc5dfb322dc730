#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/cSingletonDestroyObject.h"
#include "engine/scene/Routine.h"
#include "ui/UIPnlView.h"

class PatchSystemManager;

// The decoration content check and download: it fetches the server's patch list into its own
// lists (saved as "decorationPatch.data"), offers view 70 with the size still to download, and on
// OK fetches the setting file again, starts the bundle manager, shows the progress popup (view 68)
// and downloads the start bundles. Only once they are all in does the fetched list become the
// device's new list ("newPatchFile.data") and every stage count as downloaded; a failed list
// download ends the check with the restart popup and offers nothing.
//
// Traces "deco.patch" {what, ...}.
class DecorationPatchSystemManager : public cSingletonDestroyObject<DecorationPatchSystemManager> {
public:
    static constexpr const char* _decorationFileName = "decorationPatch.data";

    // The stored manager, else one in the scene, else a new object "DecorationPatchSystemManager".
    static DecorationPatchSystemManager* GetInstance();

    void Awake() override;

    // The check; the caller runs it as a routine of its own object.
    engine::Routine OnCheckShowPatchPopup(std::function<void()> completion);
    // Bytes still to download: the new and changed files, else 1 when only the version differs.
    int64_t GetPatchSize() const;
    // The update popup's OK: the download routine on the manager.
    void StartPatch();
    // Makes the fetched list the device's new list, atomically; false on a file error.
    bool RenamePatchFile();
    bool settingFileDownload() const { return _settingFileDownload; }
    PatchSystemManager* lists() const { return _lists.get(); }

private:
    engine::Routine DownloadRoutine();

    engine::Ref<PatchSystemManager> _lists;
    bool _settingFileDownload = false;
    bool _listOk = false;
    std::function<void()> _successCallback;
};

// The decoration update popup (view 70): "6818" with the size in megabytes, "6819" on its download
// button; OK starts the download, cancel leaves everything as it was.
class DecorationUpdatePopup : public UIPnlView {
public:
    static constexpr const char* kTemplateName = "DecorationUpdatePopup";

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
    // The size shown: whole kilobytes times 1/1024, at least 0.1, with one decimal.
    static std::string SizeText(int64_t bytes);

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Hide() override;
    void SetData(int64_t size, std::function<void()> callback);
    void OnClickOk();
    void OnClickCancel();

private:
    engine::Ref<engine::GameObject> _spineObj;
    std::function<void()> _okCallback;
};
