/*
 * Keeps the alarm schedule in a JSON file and holds no copy of it between calls. SetAlarm and
 * CancelAlarm read all entries into a map by id, change the map and write it back whole;
 * ClearAlarms writes an empty list without reading. Start only sets a flag, which the alarm
 * methods do not check.
 */
#include "engine/services/DesktopNotificationService.h"

#include <chrono>
#include <ctime>
#include <utility>

#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/KeptFile.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "engine/services/DeviceInfo.h"

namespace engine::services {

namespace {

int64_t DeviceNowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string UtcText(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

}  // namespace

std::filesystem::path DesktopNotificationService::FilePath() {
    return io::Folders::PersistentPath() / "alarms.json";
}

io::KeptFile DesktopNotificationService::File() {
    return io::KeptFile(FilePath(), "notifications");
}

std::map<int32_t, nlohmann::ordered_json> DesktopNotificationService::ReadSchedule() {
    std::map<int32_t, nlohmann::ordered_json> entries;
    // A file that is not a list of entries with whole-number ids is damaged (the kept-file rule).
    File().Read([&entries](std::string_view text) {
        // The reader may run a second time, on the last good copy, after a damaged text has
        // already filled part of the map. Those entries must not mix with the good ones.
        entries.clear();
        // With exceptions off, a text that does not parse gives a discarded value, which is no
        // array and so counts as damaged.
        const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, false);
        if (!doc.is_array()) return false;
        for (const nlohmann::ordered_json& entry : doc) {
            // The order matters: the const operator[] needs a key that exists. Comparing both
            // widths refuses ids beyond 32 bits: 4294967297 would narrow to 1 and take the place
            // of alarm 1.
            if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_number_integer() ||
                entry["id"].get<int64_t>() != entry["id"].get<int32_t>())
                return false;
            if (entry.contains("delayMs") && !entry["delayMs"].is_number()) return false;
            for (const char* text : {"fireAtUtc", "title", "message"})
                if (entry.contains(text) && !entry[text].is_string()) return false;
            // If an id occurs twice, the later entry wins.
            entries[entry["id"].get<int32_t>()] = entry;
        }
        return true;
    });
    return entries;
}

bool DesktopNotificationService::WriteSchedule(const std::map<int32_t, nlohmann::ordered_json>& entries) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::array();
    for (const auto& [id, entry] : entries)
        doc.push_back(entry);
    if (File().Write(doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n")) return true;
    Log::Warning("notifications: cannot write ", FilePath().string());
    return false;
}

bool DesktopNotificationService::Start() {
    started_ = true;
    return true;
}

std::optional<int32_t> DesktopNotificationService::SetAlarm(int32_t delayMs, const std::string& title,
                                                            const std::string& message, const std::string&,
                                                            int32_t id, const std::string&) {
    std::map<int32_t, nlohmann::ordered_json> entries = ReadSchedule();
    nlohmann::ordered_json entry;
    entry["id"] = id;
    entry["delayMs"] = delayMs;
    // The delay is cut to whole seconds: 1999 ms adds 1 second, while delayMs keeps the exact
    // value.
    entry["fireAtUtc"] = UtcText(DeviceNowSeconds() + delayMs / 1000);
    entry["title"] = title;
    entry["message"] = message;
    // An alarm with the same id is replaced.
    entries[id] = std::move(entry);
    if (!WriteSchedule(entries)) return std::nullopt;
    return id;
}

void DesktopNotificationService::CancelAlarm(int32_t id) {
    std::map<int32_t, nlohmann::ordered_json> entries = ReadSchedule();
    // An unknown id leaves the file untouched.
    if (entries.erase(id) > 0) WriteSchedule(entries);
}

void DesktopNotificationService::ClearAlarms() {
    WriteSchedule({});
}

std::string DesktopNotificationService::GetDeviceInfo() const {
    const DeviceInfo& device = DeviceInfo::Current();
    return nlohmann::json{{"model", device.DeviceModel()}, {"os", device.OperatingSystemText()}}.dump();
}

std::string DesktopNotificationService::GetLaunchParameter() const {
    return io::Settings::Global().GetString("launchParameter");
}

void DesktopNotificationService::SetClipboardData(const std::string& data, const std::string&) {
    DeviceInfo::Current().SetClipboard(data);
}

}  // namespace engine::services
