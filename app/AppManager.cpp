#include "app/AppManager.h"

#include <algorithm>
#include <limits>

#include "app/SceneManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/SaveFiles.h"
#include "core/TimeData.h"
#include "core/Util.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/scene/World.h"

void AppManager::Update() {
    SyncClientTime();
}

void AppManager::SyncClientTime() {
    if (!syncClientTime) return;
    secondTick += engine::Time::deltaTime();
    if (secondTick < 1.0f) return;
    secondTick = 0.0f;
    if (LocalData::timeData) LocalData::timeData->SetCurrentTime();
}

void AppManager::OnApplicationPause(bool paused) {
    if (paused) {
        if (LocalData::timeData) LocalData::timeData->SetPauseDeviceTick();
        devicePauseTime = Util::GetDeviceUTCTime();
        return;
    }
    const SceneManager* scenes = SceneManager::PeekInstance();
    const bool inLobby = scenes && scenes->currentScene() == SceneManager::SceneName::Lobby;
    if (inLobby) {
        // The life tick's reply brings the server's time; the request layer sends it.
        engine::Log::Debug("resumed in the lobby: the clock waits for the next server time");
        return;
    }
    deviceResumeTime = Util::GetDeviceUTCTime();
    const int64_t away = deviceResumeTime - devicePauseTime;
    if (away >= 1 && LocalData::timeData)
        LocalData::timeData->SetInterpolationTime(
            static_cast<int>(std::min<int64_t>(away, std::numeric_limits<int>::max())));
}

void AppManager::OnApplicationQuit() {
    if (!_dontSave) SaveFiles::SaveAll();
}

void AppManager::CancelAllAlarms() {
    ++_cancelAllAlarmsCount;
}

void AppManager::DeleteDatas() {
    SaveFiles::DeleteSaveFiles();
    SaveFiles::DeletePriceData();
    SaveFiles::DeletePriceTime();
    engine::io::PreferenceStore::DeleteAll();
    PlayerData::DeleteGuestAccessToken();
    _dontSave = true;
}
