/*
 * Describes the machine from the settings, uname and the locale variables. These are read anew on
 * each call; only the clipboard text is held in the object.
 */
#include "engine/services/DesktopDeviceInfo.h"

#include <sys/utsname.h>

#include <cstdlib>

#include "engine/io/Settings.h"

namespace engine::services {

bool DesktopDeviceInfo::IsInternetReachable() const {
    return !io::Settings::Global().GetBool("offline", false);
}

std::string DesktopDeviceInfo::DeviceModel() const {
    return io::Settings::Global().GetString("deviceModel", "Linux desktop");
}

std::string DesktopDeviceInfo::GraphicsDeviceText() const {
    return io::Settings::Global().GetString("graphicsDevice", "Desktop renderer");
}

std::string DesktopDeviceInfo::OperatingSystemText() const {
    utsname info{};
    if (uname(&info) != 0) return "Linux";
    std::string text = info.sysname;
    text += ' ';
    text += info.release;
    text += ' ';
    text += info.machine;
    return text;
}

DeviceLanguage DesktopDeviceInfo::Language() const {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable that is not empty decides, even if its text leads to no known
        // language: with LC_ALL=C, a LANG of de_DE is not looked at.
        if (value && *value) return DeviceLanguageFromLocale(value);
    }
    return DeviceLanguage::Unknown;
}

}  // namespace engine::services
