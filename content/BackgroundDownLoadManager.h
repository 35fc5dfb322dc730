#pragma once

#include <functional>
#include <string>

#include "core/cSingletonObject.h"

// The start-up bundle download: fetches the bundles the download list marks Start, one after
// another, then opens the common bundles.
class BackgroundDownLoadManager : public cSingletonObject<BackgroundDownLoadManager> {
public:
    bool isCompleteStartAsset = false;
    bool isOpenCommonAsset = false;
    bool isDebug = true;

    // The caller's callback runs first, then this manager's own completion, both with the flag.
    void StartDownLoad(std::function<void(bool success)> callback);
    void CompleteStartDownLoad(bool success);
    void OpenCommonAssetBundle();
    void SetProgessBarGuage(float value) { _progressGuage = value; }
    void SetDownLoadAsset(const std::string& name) { _downLoadAsset = name; }

private:
    float _progressGuage = 0.0f;
    std::string _downLoadAsset;
};
