#pragma once

#include <functional>
#include <string>

// The bridge to the app plug-in and the game activity, over the platform's app plug-in service:
// clipboard, API level and OS version, storage permission and its dialogs, advertising id,
// country code and the share sheet. One process-wide instance; its first use hands the plug-in
// the activity once.
class AndroidNative {
public:
    static AndroidNative& GetInstance();

    void Init();
    void ClipBoardCopy(const std::string& text);
    std::string GetHashkey() const { return {}; }
    bool GetVibrate() const { return false; }
    std::string GetSdkVersion() const;
    std::string GetOSVersion() const;
    bool GetStoragePermission() const;
    bool GetPrePermissionPopupCheck() const;
    // Shows the system permission dialog; `done` (when given) gets whether the permission is held.
    void SetPermissionPopup(std::function<void(bool granted)> done = {});
    // Opens the app's settings page, where the overlay permission is granted.
    void SetOverlayPermission();
    std::string GetAdvertiseID() const;
    std::string GetCountryCode() const;
    // Opens the share sheet with a plain text (empty texts too).
    void SetShareGameInfo(const std::string& text);

    int initCount() const { return _initCount; }
    // Forgets the instance (tests).
    static void ResetForTests();

private:
    int _initCount = 0;
};
