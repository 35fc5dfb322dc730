/*
 * Runs two steps in a chain of callbacks: the Start bundles are downloaded, and only a success
 * leads on to opening the Common bundles. The two public flags record how far the chain has come.
 */
#include "content/BackgroundDownLoadManager.h"

#include "content/DownLoadSetting.h"
#include "content/ResourceLoaderManager.h"

void BackgroundDownLoadManager::StartDownLoad(std::function<void(bool)> callback) {
    // Cleared first, so that a repeated download does not show the earlier one's success.
    isCompleteStartAsset = false;
    const std::vector<std::string> names =
        DownLoadSetting::GetBundleListByDownLoadType(DownLoadSetting::DownLoadType::Start);
    const engine::Ref<BackgroundDownLoadManager> self(this);
    ResourceLoaderManager::GetInstance()->AssetBundleDownLoad(names, [self, callback](bool success) {
        if (callback) callback(success);
        if (BackgroundDownLoadManager* manager = self.get()) manager->CompleteStartDownLoad(success);
    });
}

void BackgroundDownLoadManager::CompleteStartDownLoad(bool success) {
    // After a failure the flag stays false and the common bundles are not opened from here.
    if (!success) return;
    isCompleteStartAsset = true;
    OpenCommonAssetBundle();
}

void BackgroundDownLoadManager::OpenCommonAssetBundle() {
    const engine::Ref<BackgroundDownLoadManager> self(this);
    ResourceLoaderManager::GetInstance()->AssetBundleOpen(
        DownLoadSetting::GetBundleListByLoadSceneType(AssetSceneType::Common), true, true,
        [self](bool success) {
            if (BackgroundDownLoadManager* manager = self.get()) manager->isOpenCommonAsset = success;
        });
}
