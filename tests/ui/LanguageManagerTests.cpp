#include <gtest/gtest.h>

#include "engine/io/Settings.h"
#include "engine/scene/World.h"
#include "engine/services/FakeDeviceInfo.h"
#include "ui/LanguageManager.h"

namespace {

using engine::services::DeviceLanguage;

class LanguageManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::services::DeviceInfo::SetCurrent(nullptr);
        BuildSetting::ResetForTests();
        engine::io::Settings::ResetForTests();
    }

    engine::World world;
    LanguageManager& manager = *LanguageManager::GetInstance();
};

TEST_F(LanguageManagerTest, EachLanguageAnswersToItsOwnCodeOnly) {
    struct Case {
        Language language;
        const char* code;
        const char* sprite;
    };
    const Case cases[] = {
        {Language::ENG, "en", "txt_cl_eng"},    {Language::GER, "ge", "txt_cl_ger"},
        {Language::JAP, "jp", "txt_cl_jap"},    {Language::KOR, "ko", "txt_cl_eng"},
        {Language::RUS, "ru", "txt_cl_rus"},    {Language::SPA, "sp", "txt_cl_spa"},
        {Language::CHIS, "chs", "txt_cl_chis"}, {Language::CHIT, "cht", "txt_cl_chit"},
    };
    EXPECT_EQ(manager.language(), Language::ENG) << "English at start";
    for (const Case& c : cases) {
        manager.SetLanguageChange(c.language);
        EXPECT_EQ(manager.language(), c.language);
        EXPECT_EQ(manager.GetChampionsLeagueName(), c.sprite);
        for (const Case& other : cases)
            EXPECT_EQ(manager.IsLanguage(other.code), other.language == c.language)
                << c.code << " vs " << other.code;
        EXPECT_FALSE(manager.IsLanguage(std::string(c.code) + " "));
        EXPECT_FALSE(manager.IsLanguage(""));
    }
    manager.SetLanguageChange(Language::NONE);
    EXPECT_FALSE(manager.IsLanguage(""));
    EXPECT_FALSE(manager.IsLanguage("en"));
    EXPECT_EQ(manager.GetChampionsLeagueName(), "");
    EXPECT_EQ(manager._korealLanguage, "ko");
    EXPECT_EQ(manager._chinese_traditional, "cht");
}

TEST_F(LanguageManagerTest, OnlyALiveBuildTakesTheDeviceLanguage) {
    struct Case {
        SERVER target;
        DeviceLanguage device;
        Language expected;
    };
    const Case cases[] = {
        {SERVER::real, DeviceLanguage::German, Language::GER},
        {SERVER::real, DeviceLanguage::ChineseTraditional, Language::CHIT},
        {SERVER::real, DeviceLanguage::Korean, Language::SPA},
        {SERVER::real, DeviceLanguage::Unknown, Language::SPA},
        {SERVER::alpha, DeviceLanguage::German, Language::SPA},
        {SERVER::beta, DeviceLanguage::Japanese, Language::SPA},
    };
    for (const Case& c : cases) {
        manager.SetLanguageChange(Language::SPA);
        manager.SetCurrentLangue(c.target, c.device);
        EXPECT_EQ(manager.language(), c.expected)
            << ServerText(c.target) << " " << engine::services::DeviceLanguageText(c.device);
    }
}

TEST_F(LanguageManagerTest, StartUpChoiceReadsTheBuildTargetAndTheDevice) {
    auto device = std::make_unique<engine::services::FakeDeviceInfo>();
    device->SetLanguage(DeviceLanguage::Russian);
    engine::services::DeviceInfo::SetCurrent(std::move(device));

    BuildSetting::instance().targetServer = SERVER::beta;
    manager.SetCurrentLangue();
    EXPECT_EQ(manager.language(), Language::ENG);

    BuildSetting::instance().targetServer = SERVER::real;
    manager.SetCurrentLangue();
    EXPECT_EQ(manager.language(), Language::RUS);
}

}  // namespace
