#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine::services {

// The app plug-in and the game activity of the phone platform: clipboard, API level and OS
// version, the storage permission and its dialogs, the advertising id, the country and the
// system share sheet. One instance is current: the desktop stand-in unless a test installs a
// double. Main thread only; answers that take time come on a later frame.
class AppPlugin {
public:
    virtual ~AppPlugin() = default;

    virtual void CopyString(const std::string& text) = 0;
    virtual std::string GetClipboard() const = 0;
    // The API level as digits.
    virtual std::string GetSdkLevel() const = 0;
    virtual std::string GetOsVersion() const = 0;
    // The storage permission is held.
    virtual bool GetStoragePermission() const = 0;
    // The system permission dialog may still be shown.
    virtual bool GetPrePermissionPopupCheck() const = 0;
    // Shows the system permission dialog; `done` gets whether the permission is now held.
    virtual void RequestStoragePermission(std::function<void(bool granted)> done) = 0;
    // Opens the app's page of the system settings (the overlay permission lives there).
    virtual void OpenSettingsPage() = 0;
    virtual std::string GetAdvertisingId() const = 0;
    virtual std::string GetCountryCode() const = 0;
    // Opens the share sheet with a plain text.
    virtual void ShareText(const std::string& text) = 0;

    static AppPlugin& Current();
    // Installs a plug-in (tests); null restores the desktop stand-in.
    static void SetCurrent(std::unique_ptr<AppPlugin> plugin);
};

}  // namespace engine::services
