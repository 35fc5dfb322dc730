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
    // The head stage from which the later chapters' content is due: stage 1502 or above.
    bool IsNextChapterDownload_HeadStage(int stageNum) const {
        return stageNum >= cNextChapterDownloadHeadStage;
    }
    int GetNextChapterDownload_HeadStage() const { return cNextChapterDownloadHeadStage; }
    // Marks every stage's content as downloaded: the flag, and the preference "AllStageDownload" = 1.
    void SaveAllStageDownload();

private:
    static constexpr int cNextChapterDownloadHeadStage = 1502;

    bool _isAllDownAssetBundle = false;
    int _downloadChapter = 15;
};
