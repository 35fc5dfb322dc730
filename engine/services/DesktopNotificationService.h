#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/KeptFile.h"
#include "engine/services/NotificationService.h"

namespace engine::services {

// The desktop stand-in: the schedule is the file "alarms.json" in the persistent data folder, a
// JSON array with one entry per id {id, delayMs, fireAtUtc, title, message}, in id order,
// rewritten whole (atomically) on every change. `fireAtUtc` is the device's UTC time of firing
// ("YYYY-MM-DDTHH:MM:SSZ"). Nothing ever fires. The file is a kept file (engine::io::KeptFile): a
// damaged one is kept aside and its last good copy read, else the schedule starts empty.
// There is no push service, so there is never a token. The launch parameter is the setting
// "launchParameter" (empty by default).
class DesktopNotificationService : public NotificationService {
public:
    bool Start() override;
    bool IsStarted() const override { return started_; }
    std::optional<int32_t> SetAlarm(int32_t delayMs, const std::string& title, const std::string& message,
                                    const std::string& imageUrl, int32_t id,
                                    const std::string& launchParam) override;
    void CancelAlarm(int32_t id) override;
    void ClearAlarms() override;
    bool InitPush() override { return false; }
    std::string GetPushToken() const override { return {}; }
    void SetTokenHandler(TokenHandler) override {}
    void SetMessageHandler(MessageHandler) override {}
    std::string GetDeviceInfo() const override;
    std::string GetLaunchParameter() const override;
    void SetClipboardData(const std::string& data, const std::string& message) override;

    static std::filesystem::path FilePath();
    // The file under the kept-file rule (written with its last good copy beside it).
    static io::KeptFile File();
    // The entries of the file as they stand (its last good copy when it is damaged); empty when
    // neither is good.
    static std::map<int32_t, nlohmann::ordered_json> ReadSchedule();

private:
    static bool WriteSchedule(const std::map<int32_t, nlohmann::ordered_json>& entries);
    bool started_ = false;
};

}  // namespace engine::services
