/*
 * Checks how a locale text maps to a language, and how the current device is read and replaced.
 * Settings and the current device are global, so the cases that change them put them back at the
 * end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/io/Settings.h"
#include "engine/services/DesktopDeviceInfo.h"
#include "engine/services/DeviceInfo.h"
#include "engine/services/FakeDeviceInfo.h"

namespace {

using engine::services::DeviceLanguage;

TEST(DeviceInfoTest, LanguageFromTheLocaleText) {
    // The encoding after the dot plays no part, and both "_" and "-" separate the parts. Chinese
    // needs a region or script to choose the writing: CN, SG and Hans are simplified; TW, HK and
    // Hant are traditional. A bare "zh" therefore stays Unknown, as do languages outside the list
    // and the empty text.
    const std::pair<const char*, DeviceLanguage> cases[] = {
        {"en_US.UTF-8", DeviceLanguage::English},
        {"de_DE", DeviceLanguage::German},
        {"ja_JP.UTF-8", DeviceLanguage::Japanese},
        {"ru_RU", DeviceLanguage::Russian},
        {"es_MX", DeviceLanguage::Spanish},
        {"ko_KR.UTF-8", DeviceLanguage::Korean},
        {"zh_CN.UTF-8", DeviceLanguage::ChineseSimplified},
        {"zh_SG", DeviceLanguage::ChineseSimplified},
        {"zh_Hans_CN", DeviceLanguage::ChineseSimplified},
        {"zh-Hans", DeviceLanguage::ChineseSimplified},
        {"zh_TW.Big5", DeviceLanguage::ChineseTraditional},
        {"zh_HK", DeviceLanguage::ChineseTraditional},
        {"zh_Hant", DeviceLanguage::ChineseTraditional},
        {"zh", DeviceLanguage::Unknown},
        {"fr_FR", DeviceLanguage::Unknown},
        {"C", DeviceLanguage::Unknown},
        {"POSIX", DeviceLanguage::Unknown},
        {"", DeviceLanguage::Unknown},
    };
    for (const auto& [locale, language] : cases)
        EXPECT_EQ(engine::services::DeviceLanguageFromLocale(locale), language) << locale;
    EXPECT_EQ(engine::services::DeviceLanguageText(DeviceLanguage::ChineseTraditional),
              "chinese-traditional");
}

TEST(DeviceInfoTest, DesktopStandInReadsTheSettings) {
    engine::io::Settings::ResetForTests();
    engine::services::DesktopDeviceInfo desktop;
    EXPECT_TRUE(desktop.IsInternetReachable());
    EXPECT_EQ(desktop.DeviceModel(), "Linux desktop");
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix
    // and leaves the rest of the text open.
    EXPECT_EQ(desktop.OperatingSystemText().rfind("Linux", 0), 0u);
    // The same object answers differently after this, so the setting must be read on each call and
    // not once at construction.
    engine::io::Settings::Global().Set("offline", true);
    EXPECT_FALSE(desktop.IsInternetReachable());
    desktop.SetClipboard("copied");
    EXPECT_EQ(desktop.GetClipboard(), "copied");
    engine::io::Settings::ResetForTests();
}

TEST(DeviceInfoTest, ATestDoubleReplacesTheCurrentDevice) {
    auto fake = std::make_unique<engine::services::FakeDeviceInfo>();
    fake->SetDeviceModel("Scripted");
    fake->SetLanguage(DeviceLanguage::Korean);
    // The double is set up first because the move hands over ownership and leaves the local
    // pointer null.
    engine::services::DeviceInfo::SetCurrent(std::move(fake));
    EXPECT_EQ(engine::services::DeviceInfo::Current().DeviceModel(), "Scripted");
    EXPECT_EQ(engine::services::DeviceInfo::Current().Language(), DeviceLanguage::Korean);
    // Null brings the desktop device back. Without it, later tests in the process would still see
    // the scripted model and language.
    engine::services::DeviceInfo::SetCurrent(nullptr);
    EXPECT_EQ(engine::services::DeviceInfo::Current().DeviceModel(), "Linux desktop");
}

}  // namespace
