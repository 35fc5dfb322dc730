/*
 * Checks how build settings, server names and web addresses are resolved from the global settings
 * store, and that the Managers instance outlives a scene load. BuildSetting copies its values out
 * of the store on first use and then keeps them, so a test has to set them before it first touches
 * BuildSetting. WEB_URL addresses instead follow a setting changed between two calls. Both stores
 * are process-wide, so the fixture resets them around each of its tests.
 */
#include <gtest/gtest.h>

#include "app/BuildSetting.h"
#include "app/Managers.h"
#include "app/WEB_URL.h"
#include "engine/io/Settings.h"
#include "engine/scene/World.h"

namespace {

class BuildSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::io::Settings::ResetForTests();
        BuildSetting::ResetForTests();
    }
    void TearDown() override {
        engine::io::Settings::ResetForTests();
        BuildSetting::ResetForTests();
    }
    // Bound while the fixture is constructed, before SetUp runs, so the reset there must leave the
    // object behind Global() in place.
    engine::io::Settings& settings = engine::io::Settings::Global();
};

TEST_F(BuildSettingTest, WithoutValuesTheBuildIsTheFirstVersionAgainstAlpha) {
    const BuildSetting& build = BuildSetting::instance();
    EXPECT_EQ(build.buildVersion, "0.1.0");
    EXPECT_EQ(build.buildTime, "");
    EXPECT_TRUE(build.useOffLineMode);
    EXPECT_EQ(build.limitChapter, -1);
    EXPECT_EQ(build.targetServer, SERVER::alpha);
    // Not built from 0.1.0; the tests that expect a code made from the version set buildTarget to
    // "real" first.
    EXPECT_EQ(BuildSetting::GetAndroidVersionCode(), 989);
}

TEST_F(BuildSettingTest, ValuesComeFromTheSettingsOnFirstUse) {
    settings.Set("buildVersion", "1.120.45");
    settings.Set("buildTime", "2024-01-02 03:04");
    settings.Set("useOffLineMode", false);
    settings.Set("limitChapter", 12);
    settings.Set("buildTarget", "real");
    EXPECT_EQ(BuildSetting::GetBuildVersion(), "1.120.45");
    EXPECT_EQ(BuildSetting::GetBuildTime(), "2024-01-02 03:04");
    EXPECT_FALSE(BuildSetting::instance().useOffLineMode);
    EXPECT_EQ(BuildSetting::instance().limitChapter, 12);
    EXPECT_EQ(BuildSetting::instance().targetServer, SERVER::real);
    EXPECT_EQ(BuildSetting::GetAndroidVersionCode(), 12045);

    // Kept once loaded.
    settings.Set("buildVersion", "9.9.9");
    EXPECT_EQ(BuildSetting::GetBuildVersion(), "1.120.45");
}

// An unknown target name, text for a number and a number for text each fall back to that field's
// own default.
TEST_F(BuildSettingTest, BadValuesKeepTheDefaults) {
    settings.Set("buildTarget", "gamma");
    settings.Set("limitChapter", "five");
    settings.Set("buildVersion", 3);
    EXPECT_EQ(BuildSetting::instance().targetServer, SERVER::alpha);
    EXPECT_EQ(BuildSetting::instance().limitChapter, -1);
    EXPECT_EQ(BuildSetting::GetBuildVersion(), "0.1.0");
}

TEST_F(BuildSettingTest, VersionCodeAndVersionUp) {
    settings.Set("buildTarget", "real");
    settings.Set("buildVersion", "1.2.3");
    // Here 1 * 10000 + 2 * 100 + 3.
    EXPECT_EQ(BuildSetting::GetAndroidVersionCode(), 10203);
    BuildSetting::LastVersionUp();
    EXPECT_EQ(BuildSetting::GetBuildVersion(), "1.2.4");
    // Written straight into the loaded instance, since a changed setting would no longer be read.
    // Parts that aren't numbers count as 0 in the code, giving 2 * 10000.
    BuildSetting::instance().buildVersion = "2.x.y";
    EXPECT_EQ(BuildSetting::GetAndroidVersionCode(), 20000);
    BuildSetting::LastVersionUp();
    // Only the last part is rewritten: "y" counts as 0 and becomes 1, while "x" stays.
    EXPECT_EQ(BuildSetting::GetBuildVersion(), "2.x.1");
    BuildSetting::instance().buildVersion = "3";
    BuildSetting::LastVersionUp();
    // Absent parts are filled with 0 before the last one is raised.
    EXPECT_EQ(BuildSetting::GetBuildVersion(), "3.0.1");
}

TEST_F(BuildSettingTest, ServerTargetsByText) {
    for (SERVER server : {SERVER::alpha, SERVER::beta, SERVER::real})
        EXPECT_EQ(ServerFromText(ServerText(server)), server);
    // Matching is case-sensitive, and unknown text gives no value rather than a default server.
    EXPECT_EQ(ServerFromText("Real"), std::nullopt);
}

TEST_F(BuildSettingTest, WebAddressesKeepTheirPathsOnTheConfiguredBase) {
    // The double slash is part of the expected path.
    EXPECT_EQ(WEB_URL::cAssetBundleUrlMin(), "https://127.0.0.1:7443/common/Fenwold//AssetBundlesMin/");
    settings.Set("webBase", "https://web.test");
    EXPECT_EQ(WEB_URL::cAssetBundleUrl(), "https://web.test/common/Fenwold/AssetBundles/");
    EXPECT_EQ(WEB_URL::UserDataTermsViewEng(), "https://web.test/policy/eng#tab2");
    // A webUrls entry replaces the whole address, so webBase plays no part in it.
    settings.Set("webUrls.twitterPage", "https://social.test/game");
    EXPECT_EQ(WEB_URL::twitterPage(), "https://social.test/game");
}

TEST(ManagersTest, KeptAcrossSceneLoads) {
    engine::World world;
    // The scene is built empty, so nothing in it can supply a Managers.
    world.RegisterScene("Next", [](engine::Scene&) {});
    Managers* managers = Managers::GetInstance();
    world.LoadScene("Next");
    world.Step();
    EXPECT_EQ(Managers::GetInstance(), managers);
}

}  // namespace
