/*
 * Forwards calls to the current notification service, gated by one flag that Init takes from the
 * service's Start result. The service is looked up again on each call, so no pointer to it is kept
 * here.
 */
#include "app/DeviceHelperBridge.h"

#include <memory>

#include "engine/io/Log.h"
#include "engine/services/NotificationService.h"

namespace {

// Returned by reference so that instance() can fill the pointer and ResetForTests can empty it.
std::unique_ptr<DeviceHelperBridge>& Instance() {
    static std::unique_ptr<DeviceHelperBridge> bridge;
    return bridge;
}

engine::services::NotificationService& Helper() {
    return engine::services::NotificationService::Current();
}

}  // namespace

DeviceHelperBridge& DeviceHelperBridge::instance() {
    std::unique_ptr<DeviceHelperBridge>& bridge = Instance();
    if (!bridge) bridge = std::make_unique<DeviceHelperBridge>();
    return *bridge;
}

// References taken from instance() earlier dangle after this. The next instance() makes a new
// bridge that needs its own Init.
void DeviceHelperBridge::ResetForTests() {
    Instance().reset();
}

void DeviceHelperBridge::Init() {
    // Only a successful start is remembered: after a failed one the flag stays false, and a later
    // Init tries again.
    if (_init) return;
    _init = Helper().Start();
    if (!_init) engine::Log::Warning("device helper: not available; local notifications are off");
}

std::optional<int32_t> DeviceHelperBridge::SetAlarm(int32_t delayMs, const std::string& title,
                                                    const std::string& message, const std::string& imageUrl,
                                                    int32_t id, const std::string& launchParam) {
    if (!_init) return std::nullopt;
    return Helper().SetAlarm(delayMs, title, message, imageUrl, id, launchParam);
}

void DeviceHelperBridge::CancelAlarm(int32_t id) {
    if (_init) Helper().CancelAlarm(id);
}

void DeviceHelperBridge::ClearAlarm() {
    if (_init) Helper().ClearAlarms();
}

bool DeviceHelperBridge::InitNotificationService() {
    return _init && Helper().InitPush();
}

// An empty result can simply mean the bridge is not started; IsInit tells.
std::string DeviceHelperBridge::GetDeviceToken() const {
    return _init ? Helper().GetPushToken() : std::string();
}

std::string DeviceHelperBridge::GetDeviceInfo() const {
    return _init ? Helper().GetDeviceInfo() : std::string();
}

std::string DeviceHelperBridge::GetExecParam() const {
    return _init ? Helper().GetLaunchParameter() : std::string();
}

void DeviceHelperBridge::SetClipboardData(const std::string& data, const std::string& message) {
    if (_init) Helper().SetClipboardData(data, message);
}
