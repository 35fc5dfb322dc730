/*
 * Checks a tree of JSON settings that is read and changed through dotted paths, filled from files
 * and described for the log with secrets hidden. Getters take a default and return it when the
 * path or the type does not fit, and a failed load leaves the present values alone. Secrets are
 * recognised by key name: some names are built in, and MarkSecret adds more. The fixture collects
 * log lines of all levels, since a leaked value would matter at any of them.
 */
#include "engine/io/Settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"

namespace engine::io {
namespace {

using test::TempFolder;
using ::testing::HasSubstr;
using ::testing::Not;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetSink([this](LogLevel, std::string_view line) { logged_ += std::string(line) + "\n"; });
    }
    void TearDown() override { Log::SetSink({}); }

    TempFolder temp_;
    std::string logged_;
};

TEST_F(SettingsTest, DottedLookupsAreTypedWithDefaults) {
    Settings settings;
    ASSERT_TRUE(WriteFileAtomic(temp_ / "s.json", R"({
        "servers": {"alpha": "https://a", "nested": {"deep": 7}},
        "seed": 20261227, "ratio": 0.5, "whole": 50.0, "flag": true, "text": "12",
        "huge": 18446744073709551615
    })"));
    ASSERT_TRUE(settings.Load(temp_ / "s.json"));

    EXPECT_EQ(settings.GetString("servers.alpha"), "https://a");
    // Each part of the path goes one object deeper: servers, then nested, then deep, which holds
    // 7.
    EXPECT_EQ(settings.GetInt("servers.nested.deep"), 7);
    EXPECT_EQ(settings.GetInt("seed"), 20261227);
    // A float without a fraction is taken as an integer: 50.0 gives 50, while ratio, 0.5, gives
    // the default below.
    EXPECT_EQ(settings.GetInt("whole"), 50);
    EXPECT_EQ(settings.GetDouble("ratio"), 0.5);
    EXPECT_EQ(settings.GetDouble("seed"), 20261227.0);
    EXPECT_TRUE(settings.GetBool("flag"));
    EXPECT_TRUE(settings.Has("servers.nested"));

    // Missing, wrong type, or not reachable: the default.
    EXPECT_EQ(settings.GetString("servers.beta", "def"), "def");
    EXPECT_EQ(settings.GetString("seed", "def"), "def");
    EXPECT_EQ(settings.GetInt("text", -1), -1);
    EXPECT_EQ(settings.GetInt("ratio", -1), -1);
    // 2^64 - 1 is outside the range of int, so the default comes back instead of a wrapped number.
    EXPECT_EQ(settings.GetInt("huge", -1), -1);
    EXPECT_EQ(settings.GetBool("seed", false), false);
    EXPECT_EQ(settings.GetInt("servers.alpha.x", -1), -1);
    // Each of these has an empty part, and none may match.
    for (const char* bad : {"", ".", "servers.", ".servers", "servers..alpha"}) {
        EXPECT_FALSE(settings.Has(bad)) << bad;
    }
}

TEST_F(SettingsTest, SetCreatesIntermediatesAndReplacesLeaves) {
    Settings settings;
    settings.Set("server.override", "https://127.0.0.1:9000");
    settings.Set("seed", 5);
    settings.Set("seed.inner", 6);  // a leaf in the way becomes an object
    settings.Set("", 1);            // ignored
    EXPECT_EQ(settings.GetString("server.override"), "https://127.0.0.1:9000");
    EXPECT_EQ(settings.GetInt("seed.inner"), 6);
    // Just server and seed: the empty path added nothing, and seed.inner went into the existing
    // key.
    EXPECT_EQ(settings.Json().size(), 2u);
}

TEST_F(SettingsTest, FailedLoadKeepsValuesAndSaysWhy) {
    Settings settings;
    settings.Set("kept", 1);
    // The bare word makes the JSON invalid, and parser messages can quote the text they stopped
    // at. It stands where a secret would be, so the last check wants it absent from the log.
    ASSERT_TRUE(WriteFileAtomic(temp_ / "bad.json", R"({"stageKey": QWKRTZ)"));
    ASSERT_TRUE(WriteFileAtomic(temp_ / "array.json", "[1]"));

    EXPECT_FALSE(settings.Load(temp_ / "missing.json"));
    EXPECT_FALSE(settings.Load(temp_ / "bad.json"));
    EXPECT_FALSE(settings.Load(temp_ / "array.json"));
    EXPECT_FALSE(settings.Loaded());
    EXPECT_EQ(settings.GetInt("kept"), 1);
    EXPECT_THAT(logged_, HasSubstr("missing.json"));
    EXPECT_THAT(logged_, HasSubstr("not valid JSON"));
    EXPECT_THAT(logged_, Not(HasSubstr("QWKRTZ")));
}

TEST_F(SettingsTest, PackagedSettingsHoldTheDefaults) {
    Folders::Reset();
    Settings settings;
    ASSERT_TRUE(settings.LoadPackaged());
    EXPECT_EQ(settings.GetString("buildTarget"), "alpha");
    EXPECT_EQ(settings.GetString("servers.alpha"), "https://127.0.0.1:7443");
    EXPECT_EQ(settings.GetInt("seed"), 20261227);
    EXPECT_EQ(settings.GetInt("targetFrameRate"), 50);
    EXPECT_TRUE(settings.Has("caFile"));
    EXPECT_THAT(settings.DescribeForLog(), Not(HasSubstr(settings.GetString("stageKey"))));
    EXPECT_THAT(settings.DescribeForLog(), Not(HasSubstr(settings.GetString("stageIv"))));
}

TEST_F(SettingsTest, DescribeForLogHidesEverySecret) {
    Settings settings;
    settings.Set("stageKey", "S1-stage-key");
    settings.Set("stageIv", "S2-stage-iv");
    settings.Set("auth.accessToken", "S3-token");
    settings.Set("auth.DB_PASSWORD", "S4-password");
    // A secret key hides its whole value, even an object whose inner name is harmless.
    settings.Set("clientSecret", nlohmann::json{{"nested", "S5-object"}});
    // The search for secret names has to go into arrays as well.
    settings.Set("list", nlohmann::json::array({nlohmann::json{{"refreshToken", "S6-in-array"}}}));
    settings.Set("custom.apiKey", "S7-marked");
    // Only the last part of the path counts: marking whatever.apiKey also hides custom.apiKey.
    settings.MarkSecret("whatever.apiKey");
    settings.Set("servers.alpha", "https://visible");
    settings.Set("tokenless", false);  // contains "token": hidden too, by rule

    const std::string described = settings.DescribeForLog();
    for (const char* secret : {"S1", "S2", "S3", "S4", "S5", "S6", "S7"}) {
        EXPECT_THAT(described, Not(HasSubstr(secret)));
    }
    EXPECT_THAT(described, HasSubstr("https://visible"));
    EXPECT_THAT(described, HasSubstr(R"("stageKey":"***")"));
    EXPECT_EQ(settings.GetString("auth.accessToken"), "S3-token");  // the values themselves stay
    // No such path was set; the name alone decides.
    EXPECT_TRUE(settings.IsSecret("a.b.stageIv"));
    EXPECT_FALSE(settings.IsSecret("servers.alpha"));
}

TEST_F(SettingsTest, GlobalResets) {
    Settings::Global().Set("x", 1);
    Settings::Global().MarkSecret("plain");
    // Clears the values and the added marks, while the built-in names stay secret.
    Settings::ResetForTests();
    EXPECT_FALSE(Settings::Global().Has("x"));
    EXPECT_FALSE(Settings::Global().IsSecret("plain"));
    EXPECT_TRUE(Settings::Global().IsSecret("stageKey"));
}

}  // namespace
}  // namespace engine::io
