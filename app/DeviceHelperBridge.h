#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The bridge to the device helper, over the platform's notification service: local
// notifications, its push registration, device information, the launch parameter and the
// clipboard. One process-wide instance, made on first use without starting it. It counts as
// started only once the helper exists: before that every call does nothing (SetAlarm fails).
class DeviceHelperBridge {
public:
    static DeviceHelperBridge& instance();

    // Obtains and initialises the helper; the bridge is started only when that succeeded.
    void Init();
    bool IsInit() const { return _init; }
    // The helper's result; nothing when the bridge is not started or the call failed.
    std::optional<int32_t> SetAlarm(int32_t delayMs, const std::string& title, const std::string& message,
                                    const std::string& imageUrl, int32_t id, const std::string& launchParam);
    void CancelAlarm(int32_t id);
    void ClearAlarm();
    bool InitNotificationService();
    std::string GetDeviceToken() const;
    std::string GetDeviceInfo() const;
    std::string GetExecParam() const;
    void SetClipboardData(const std::string& data, const std::string& message);

    // Forgets the instance (tests).
    static void ResetForTests();

private:
    bool _init = false;
};
