#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

// Fetches the setting file "Android/setting_aos.data" from the content server and keeps it as
// "setting.data" in the patch folder, on a scene object "PatchSettingFile" of its own (one per
// download). A file is stored only once it decodes to a setting record the loader takes; a
// failure (an error, a status other than 2xx, 15 s of real time with nothing received, or bytes
// that do not decode) opens "Setting File Down Fail", whose OK tries again.
class PatchSettingFile : public engine::Component {
public:
    static constexpr float kStallSeconds = 15.0f;
    static constexpr const char* kFailText = "Setting File Down Fail";

    static PatchSettingFile* CreateObject();
    // Stores the callback, marks the download running and starts it.
    void StartSettingDown(std::function<void(const std::string& settingText)> callback);
    void OnFailSettingDown(const std::string& result);
    bool IsDownloadSetting() const { return _isDownloadSetting; }
    int failures() const { return _failures; }

    bool _isDownloadSetting = false;
    std::function<void(const std::string&)> _callBackSettingDown;

private:
    engine::Routine DownloadRoutine();
    int _failures = 0;
};
