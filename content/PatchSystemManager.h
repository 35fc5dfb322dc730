#pragma once

#include "core/cSingletonDestroyObject.h"

// Decides when the content of later chapters must be downloaded. (Grows with the patch list.)
class PatchSystemManager : public cSingletonDestroyObject<PatchSystemManager> {
public:
    // Reads the all-stages flag from the preference "AllStageDownload" (set when it holds 1).
    void Awake() override;

    // True once the content of every stage has been downloaded.
    bool IsAllStageDownload() const { return _isAllDownAssetBundle; }
    // The first chapter that needs downloaded content.
    int GetDownloadChapter() const { return _downloadChapter; }

private:
    bool _isAllDownAssetBundle = false;
    int _downloadChapter = 15;
};
