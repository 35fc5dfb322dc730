/*
 * Forwards device requests to the current app plug-in through one lazily created object.
 * GetInstance builds the object and runs Init on first use; the forwarding methods keep no state
 * and hand their arguments or results straight through.
 */
#include "app/AndroidNative.h"

#include <utility>

#include <memory>

#include "engine/services/AppPlugin.h"

namespace {

// The holder is returned by reference so that GetInstance can fill it and ResetForTests can empty
// it.
std::unique_ptr<AndroidNative>& Instance() {
    static std::unique_ptr<AndroidNative> instance;
    return instance;
}

// Looked up on every call instead of being kept, so a change of the current plug-in takes effect
// at the next request.
engine::services::AppPlugin& Plugin() {
    return engine::services::AppPlugin::Current();
}

}  // namespace

AndroidNative& AndroidNative::GetInstance() {
    std::unique_ptr<AndroidNative>& instance = Instance();
    if (!instance) {
        instance = std::make_unique<AndroidNative>();
        instance->Init();
    }
    return *instance;
}

// References obtained earlier dangle after this; the next GetInstance builds a new object whose
// init count starts again.
void AndroidNative::ResetForTests() {
    Instance().reset();
}

void AndroidNative::Init() {
    // The plug-in takes the activity here; the desktop plug-in needs none.
    ++_initCount;
}

void AndroidNative::ClipBoardCopy(const std::string& text) {
    Plugin().CopyString(text);
}

std::string AndroidNative::GetSdkVersion() const {
    return Plugin().GetSdkLevel();
}

std::string AndroidNative::GetOSVersion() const {
    return Plugin().GetOsVersion();
}

bool AndroidNative::GetStoragePermission() const {
    return Plugin().GetStoragePermission();
}

bool AndroidNative::GetPrePermissionPopupCheck() const {
    return Plugin().GetPrePermissionPopupCheck();
}

void AndroidNative::SetPermissionPopup(std::function<void(bool granted)> done) {
    Plugin().RequestStoragePermission(std::move(done));
}

void AndroidNative::SetOverlayPermission() {
    Plugin().OpenSettingsPage();
}

std::string AndroidNative::GetAdvertiseID() const {
    return Plugin().GetAdvertisingId();
}

std::string AndroidNative::GetCountryCode() const {
    return Plugin().GetCountryCode();
}

void AndroidNative::SetShareGameInfo(const std::string& text) {
    Plugin().ShareText(text);
}
