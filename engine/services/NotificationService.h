#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine::services {

// The device helper of the phone platform: local notifications (alarms) delivered after a delay
// under a fixed id, its push-messaging set-up with the token and message events, the device's
// information and the launch parameter. One instance is current: the desktop stand-in unless a
// test installs a double. Main thread only.
class NotificationService {
public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const std::string& sender)>;

    virtual ~NotificationService() = default;

    // Obtains and initialises the helper; false when there is none.
    virtual bool Start() = 0;
    virtual bool IsStarted() const = 0;
    // Schedules one notification `delayMs` from now under `id` (replacing one of that id): the
    // helper's result, or nothing when the call failed.
    virtual std::optional<int32_t> SetAlarm(int32_t delayMs, const std::string& title,
                                            const std::string& message, const std::string& imageUrl,
                                            int32_t id, const std::string& launchParam) = 0;
    virtual void CancelAlarm(int32_t id) = 0;
    virtual void ClearAlarms() = 0;
    // Sets up push messaging; false when the platform has none.
    virtual bool InitPush() = 0;
    // The push registration token; empty until it arrived.
    virtual std::string GetPushToken() const = 0;
    // Where the token and message events go (one handler each; null removes it). Called on a
    // later frame.
    virtual void SetTokenHandler(TokenHandler handler) = 0;
    virtual void SetMessageHandler(MessageHandler handler) = 0;
    virtual std::string GetDeviceInfo() const = 0;
    // The parameter the app was launched with (from a notification); empty for a plain launch.
    virtual std::string GetLaunchParameter() const = 0;
    virtual void SetClipboardData(const std::string& data, const std::string& message) = 0;

    static NotificationService& Current();
    // Installs a service (tests); null restores the desktop stand-in.
    static void SetCurrent(std::unique_ptr<NotificationService> service);
};

}  // namespace engine::services
