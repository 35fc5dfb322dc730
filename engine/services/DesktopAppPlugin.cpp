/*
 * Answers questions about the device from the settings, the locale variables and the current
 * DeviceInfo, and appends shared texts to a log file. Its only state is the count of settings page
 * requests.
 */
#include "engine/services/DesktopAppPlugin.h"

#include <cstdlib>
#include <fstream>
#include <utility>

#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "engine/services/DeviceInfo.h"
#include "engine/services/ServiceCallbacks.h"

namespace engine::services {

void DesktopAppPlugin::CopyString(const std::string& text) {
    DeviceInfo::Current().SetClipboard(text);
}

std::string DesktopAppPlugin::GetClipboard() const {
    return DeviceInfo::Current().GetClipboard();
}

std::string DesktopAppPlugin::GetSdkLevel() const {
    return std::to_string(io::Settings::Global().GetInt("sdkLevel", 30));
}

std::string DesktopAppPlugin::GetOsVersion() const {
    return DeviceInfo::Current().OperatingSystemText();
}

void DesktopAppPlugin::RequestStoragePermission(std::function<void(bool granted)> done) {
    if (done) CallNextFrame([done = std::move(done)] { done(true); });
}

void DesktopAppPlugin::OpenSettingsPage() {
    ++settingsPageOpened_;
    Log::Info("app plug-in: the system settings page would open here");
}

// Takes what follows the first '_' or '-', up to an encoding or modifier, in upper case: "pt-br"
// gives "BR". Longer regions such as the "Hans_CN" of "zh_Hans_CN" give an empty text.
std::string DesktopAppPlugin::RegionOfLocale(const std::string& locale) {
    const std::string::size_type sep = locale.find_first_of("_-");
    if (sep == std::string::npos) return {};
    std::string region;
    for (std::string::size_type i = sep + 1; i < locale.size(); ++i) {
        const char c = locale[i];
        if (c == '.' || c == '@') break;
        region += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    // This also rejects "C.UTF-8", where the first separator lies inside the encoding and leaves
    // "8".
    if (region.size() != 2) return {};
    for (const char c : region)
        if (c < 'A' || c > 'Z') return {};
    return region;
}

std::string DesktopAppPlugin::GetCountryCode() const {
    for (const char* name : {"LC_ALL", "LANG"})
        if (const char* value = std::getenv(name); value && *value) {
            const std::string region = RegionOfLocale(value);
            // A variable that is set but names no region, such as "C", does not end the search:
            // the next one is tried.
            if (!region.empty()) return region;
        }
    return "US";
}

void DesktopAppPlugin::ShareText(const std::string& text) {
    const std::filesystem::path file = io::Folders::PersistentPath() / "shared.log";
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::app);
    std::string line = text;
    // Line breaks become blanks so that one share stays one line: "a\nb" is written as "a b".
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    out << line << '\n';
    if (!out) Log::Warning("share: cannot append to ", file.string());
}

}  // namespace engine::services
