#include "content/PatchSystemManager.h"

#include "engine/io/PreferenceStore.h"

void PatchSystemManager::Awake() {
    cSingletonDestroyObject<PatchSystemManager>::Awake();
    _isAllDownAssetBundle = engine::io::PreferenceStore::GetInt("AllStageDownload") == 1;
}

void PatchSystemManager::SaveAllStageDownload() {
    _isAllDownAssetBundle = true;
    engine::io::PreferenceStore::SetInt("AllStageDownload", 1);
}
