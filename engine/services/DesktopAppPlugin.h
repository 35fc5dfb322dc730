#pragma once

#include <functional>
#include <string>

#include "engine/services/AppPlugin.h"

namespace engine::services {

// The desktop stand-in: the clipboard is the device's; the API level is the setting "sdkLevel"
// (30 by default) and the OS version the device's OS text; the storage permission is held and
// may be asked for (a request is granted on the next frame); the settings page is only logged
// and counted; there is no advertising id; the country is the region of the locale (LC_ALL,
// then LANG; "US" when neither names one); shared texts are appended to "shared.log" in the
// persistent data folder, one line each.
class DesktopAppPlugin : public AppPlugin {
public:
    void CopyString(const std::string& text) override;
    std::string GetClipboard() const override;
    std::string GetSdkLevel() const override;
    std::string GetOsVersion() const override;
    bool GetStoragePermission() const override { return true; }
    bool GetPrePermissionPopupCheck() const override { return true; }
    void RequestStoragePermission(std::function<void(bool granted)> done) override;
    void OpenSettingsPage() override;
    std::string GetAdvertisingId() const override { return {}; }
    std::string GetCountryCode() const override;
    void ShareText(const std::string& text) override;

    int settingsPageOpened() const { return settingsPageOpened_; }

    // The region of a locale text such as "de_DE.UTF-8" ("DE"); empty when it names none.
    static std::string RegionOfLocale(const std::string& locale);

private:
    int settingsPageOpened_ = 0;
};

}  // namespace engine::services
