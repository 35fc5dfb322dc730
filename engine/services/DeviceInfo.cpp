#include "engine/services/DeviceInfo.h"

#include <array>
#include <utility>

#include "engine/services/DesktopDeviceInfo.h"
#include "engine/services/ServiceSlot.h"

namespace engine::services {

namespace {

constexpr std::array<std::pair<DeviceLanguage, std::string_view>, 9> kLanguageTexts{{
    {DeviceLanguage::Unknown, "unknown"},
    {DeviceLanguage::English, "english"},
    {DeviceLanguage::German, "german"},
    {DeviceLanguage::Japanese, "japanese"},
    {DeviceLanguage::Russian, "russian"},
    {DeviceLanguage::Spanish, "spanish"},
    {DeviceLanguage::ChineseSimplified, "chinese-simplified"},
    {DeviceLanguage::ChineseTraditional, "chinese-traditional"},
    {DeviceLanguage::Korean, "korean"},
}};

using Slot = ServiceSlot<DeviceInfo, DesktopDeviceInfo>;

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string_view DeviceLanguageText(DeviceLanguage language) {
    for (const auto& [value, text] : kLanguageTexts)
        if (value == language) return text;
    return "unknown";
}

DeviceLanguage DeviceLanguageFromLocale(std::string_view locale) {
    // "zh-Hant-TW" and "zh_Hant_TW" read alike.
    std::string text(locale);
    for (char& c : text)
        if (c == '-') c = '_';
    const std::string_view view(text);
    if (StartsWith(view, "zh_")) {
        for (std::string_view tag : {"zh_CN", "zh_SG", "zh_Hans"})
            if (StartsWith(view, tag)) return DeviceLanguage::ChineseSimplified;
        for (std::string_view tag : {"zh_TW", "zh_HK", "zh_Hant"})
            if (StartsWith(view, tag)) return DeviceLanguage::ChineseTraditional;
        return DeviceLanguage::Unknown;
    }
    static constexpr std::array<std::pair<std::string_view, DeviceLanguage>, 6> kPrefixes{{
        {"en", DeviceLanguage::English},
        {"de", DeviceLanguage::German},
        {"ja", DeviceLanguage::Japanese},
        {"ru", DeviceLanguage::Russian},
        {"es", DeviceLanguage::Spanish},
        {"ko", DeviceLanguage::Korean},
    }};
    for (const auto& [prefix, language] : kPrefixes)
        if (StartsWith(view, prefix)) return language;
    return DeviceLanguage::Unknown;
}

DeviceInfo& DeviceInfo::Current() {
    return Slot::Get();
}

void DeviceInfo::SetCurrent(std::unique_ptr<DeviceInfo> device) {
    Slot::Set(std::move(device));
}

}  // namespace engine::services
