#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine::services {

// The language the device is set to.
enum class DeviceLanguage : int {
    Unknown = 0,
    English = 1,
    German = 2,
    Japanese = 3,
    Russian = 4,
    Spanish = 5,
    ChineseSimplified = 6,
    ChineseTraditional = 7,
    Korean = 8,
};

// Text form of a language ("unknown", "english", ...), from the one table of the enum.
std::string_view DeviceLanguageText(DeviceLanguage language);

// The language of a locale text such as "de_DE.UTF-8", "zh_Hant_TW" or "ko-KR": "en", "de",
// "ja", "ru", "es" and "ko" by their first two letters; Chinese by region or script ("zh_CN",
// "zh_SG", "zh_Hans" simplified; "zh_TW", "zh_HK", "zh_Hant" traditional); anything else,
// "C" and "POSIX" included, is Unknown.
DeviceLanguage DeviceLanguageFromLocale(std::string_view locale);

// What the game asks of the device: internet reachability, model, graphics device and OS texts,
// its language and the clipboard. One instance is current: the desktop stand-in unless a test
// installs a double.
class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;

    virtual bool IsInternetReachable() const = 0;
    virtual std::string DeviceModel() const = 0;
    virtual std::string GraphicsDeviceText() const = 0;
    virtual std::string OperatingSystemText() const = 0;
    virtual DeviceLanguage Language() const = 0;
    virtual std::string GetClipboard() const = 0;
    virtual void SetClipboard(std::string text) = 0;

    static DeviceInfo& Current();
    // Installs a device (tests); null restores the desktop stand-in.
    static void SetCurrent(std::unique_ptr<DeviceInfo> device);
};

}  // namespace engine::services
