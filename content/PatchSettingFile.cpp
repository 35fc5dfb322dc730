/*
 * Downloads the setting file, checks it, stores it and hands its decoded text to a callback.
 * StartSettingDown keeps the callback and starts DownloadRoutine, which gathers what goes wrong
 * into one failure text. A failure opens a popup whose answer starts the same routine again
 * through OnFailSettingDown, so the callback waits for the attempt that succeeds.
 * _isDownloadSetting stays true through the retries, and the patch manager's routine waits on it.
 */
#include "content/PatchSettingFile.h"

#include "app/AppManager.h"
#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "app/TitleLoading.h"
#include "content/PatchSystemManager.h"
#include "content/SettingData.h"
#include "content/SettingFile.h"
#include "engine/io/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/services/WebView.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"

PatchSettingFile* PatchSettingFile::CreateObject() {
    return engine::GameObject::Create("PatchSettingFile")->AddComponent<PatchSettingFile>();
}

void PatchSettingFile::StartSettingDown(std::function<void(const std::string&)> callback) {
    _callBackSettingDown = std::move(callback);
    _isDownloadSetting = true;
    StartCoroutine(DownloadRoutine());
}

// The callback and the running flag are still set from the first start, so a retry needs only the
// routine.
void PatchSettingFile::OnFailSettingDown(const std::string& /*result*/) {
    StartCoroutine(DownloadRoutine());
}

engine::Routine PatchSettingFile::DownloadRoutine() {
    Messenger::Broadcast(MessengerEvent::SetBottomLog,
                         TitleLoading::LogText(TitleLoading::LOG_ID::DownloadNewSettingFile));
    co_await engine::WaitFrame{};
    const std::string url =
        AppManager::GetInstance()->GetAssetBundleUrl() + "Android/" + PatchSystemManager::_AosSettingFileName;
    const std::string caption = TitleLoading::LogText(TitleLoading::LOG_ID::SettingFileDownLoad);
    std::string failure;
    std::string text;
    std::string bytes;
    // A refused address skips the request but joins the common failure path, so it gets the same
    // popup and retry.
    if (!engine::services::IsHttpsAddressWithHost(url)) {
        failure = "the content address is not https with a host";
    } else {
        auto request = engine::net::HttpClient::Global().Get(url);
        const float start = engine::Time::realtimeSinceStartup();
        while (!request->done) {
            // The limit covers the wait for the first byte; once bytesReceived is above 0, this
            // test no longer ends the transfer.
            if (request->bytesReceived == 0 &&
                engine::Time::realtimeSinceStartup() - start >= kStallSeconds) {
                request->Abort();
                break;
            }
            Messenger::Broadcast(
                MessengerEvent::SetBottomLog,
                caption + " " + std::to_string(static_cast<int>(request->progress * 100)) + "%");
            co_await engine::WaitFrame{};
        }
        Messenger::Broadcast(MessengerEvent::SetBottomLog, caption + " 100%");
        co_await engine::WaitFrame{};
        // The checks go from transport error to status to content, since status and body tell
        // little when the request itself failed. An abort is reported as a timeout because the
        // stall test above is what aborts the request.
        if (!request->error.empty())
            failure = request->error == engine::net::kAbortedError ? "timed out" : request->error;
        else if (request->status < 200 || request->status > 299)
            failure = "HTTP status " + std::to_string(request->status);
        else {
            bytes = request->response;
            // The decoded text serves the check and the callback. The bytes are stored as
            // received, because LoadCurrectZipSetting decodes the file when it reads it.
            text = SettingFile::Decode(bytes);
            std::string why;
            if (text.empty())
                failure = "the file does not decode";
            else if (!ReadJsonSettingData(text, &why))
                failure = why;
        }
    }
    // Checked first, then stored in place of the old copy.
    if (failure.empty() && !PatchSystemManager::SaveBytes(PatchSystemManager::_settingFileName, bytes))
        failure = "it could not be stored";
    if (!failure.empty()) {
        ++_failures;
        engine::Log::Error("setting file download failed: ", failure);
        engine::Trace::Event("content.setting", {{"source", "download"}, {"ok", false}, {"error", failure}});
        // The popup can outlive this object, so its answer goes through a Ref that is tested first
        // rather than through a bare this.
        const engine::Ref<PatchSettingFile> self(this);
        PopupManager::GetInstance()->OpenPopup("COMMON", "", kFailText, "OK", nullptr,
                                               [self](const std::string& result) {
                                                   if (PatchSettingFile* file = self.get())
                                                       file->OnFailSettingDown(result);
                                               });
        co_return;
    }
    Messenger::Broadcast(MessengerEvent::SetBottomLog,
                         TitleLoading::LogText(TitleLoading::LOG_ID::SaveSetting));
    // Nothing is awaited between clearing the flag and running the callback, so the manager's
    // waiting routine does not find the download finished before the callback has raised the size
    // popup's flag.
    _isDownloadSetting = false;
    engine::Trace::Event("content.setting", {{"source", "download"}, {"ok", true}, {"bytes", bytes.size()}});
    if (_callBackSettingDown) _callBackSettingDown(text);
}
