#include "engine/io/CommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"

namespace engine::io {
namespace {

using test::TempFolder;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

using Flag = std::pair<std::string, std::optional<std::string>>;

struct ParseCase {
    std::vector<std::string> arguments;
    std::vector<Flag> flags;
    std::vector<std::string> positional;
};

class CommandLineParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParseTest, SplitsFlagsValuesAndPositional) {
    const auto& param = GetParam();
    const CommandLine commandLine(param.arguments);
    std::vector<std::string> names;
    for (const auto& [name, value] : param.flags) {
        names.push_back(name);
        EXPECT_TRUE(commandLine.Has(name)) << name;
        EXPECT_EQ(commandLine.Value(name), value) << name;
    }
    std::sort(names.begin(), names.end());
    EXPECT_THAT(commandLine.FlagNames(), ElementsAreArray(names));
    EXPECT_THAT(commandLine.Positional(), ElementsAreArray(param.positional));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineParseTest,
    ::testing::Values(
        ParseCase{{"--a", "1"}, {{"a", "1"}}, {}}, ParseCase{{"--a=1"}, {{"a", "1"}}, {}},
        ParseCase{{"--a=x=y", "--b="}, {{"a", "x=y"}, {"b", ""}}, {}},
        ParseCase{{"--headless", "--frames", "10"}, {{"headless", std::nullopt}, {"frames", "10"}}, {}},
        ParseCase{{"--frames", "10", "--headless"}, {{"headless", std::nullopt}, {"frames", "10"}}, {}},
        ParseCase{{"stage1", "--seed", "-5", "extra"}, {{"seed", "-5"}}, {"stage1", "extra"}},
        ParseCase{{"-x", "file", "--a", "1", "--a", "2"}, {{"a", "2"}}, {"-x", "file"}},
        ParseCase{{"--v", "--", "--not-a-flag", "p"}, {{"v", std::nullopt}}, {"--not-a-flag", "p"}},
        ParseCase{{"--unknown-flag", "value"}, {{"unknown-flag", "value"}}, {}}, ParseCase{{}, {}, {}}));

struct CheckCase {
    std::vector<std::string> arguments;
    std::optional<std::string> problem;
};

class CheckFlagsTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckFlagsTest, RefusesUnknownFlagsMissingValuesAndValuedSwitches) {
    static constexpr FlagSpec kTool[] = {
        {"dump", FlagKind::Switch}, {"out", FlagKind::Value}, {"taps", FlagKind::OptionalValue}};
    const CommandLine commandLine(GetParam().arguments);
    EXPECT_EQ(CheckFlags(commandLine, {StandardFlags(), kTool}), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(Table, CheckFlagsTest,
                         ::testing::Values(CheckCase{{}, std::nullopt},
                                           CheckCase{{"--dump", "--out", "f", "--frames", "3", "--headless"},
                                                     std::nullopt},
                                           CheckCase{{"--headless=false", "--taps", "--taps="}, std::nullopt},
                                           CheckCase{{"--dump", "--bogus"}, "unknown option --bogus"},
                                           CheckCase{{"--out"}, "--out needs a value"},
                                           CheckCase{{"--out="}, "--out needs a value"},
                                           CheckCase{{"--seed"}, "--seed needs a value"},
                                           CheckCase{{"--dump", "yes"}, "--dump takes no value, got 'yes'"}));

TEST(CommandLineTest, ArgvSkipsProgramAndIntValuesAreStrict) {
    const char* argv[] = {"game",  "--frames", "120", "--seed=+7", "--bad",
                          "12abc", "--neg",    "-3",  "--over",    "99999999999999999999",
                          "--flag"};
    const CommandLine commandLine(static_cast<int>(std::size(argv)), argv);
    EXPECT_EQ(commandLine.IntValue("frames"), 120);
    EXPECT_EQ(commandLine.IntValue("--frames"), 120);  // dashes are optional when asking
    EXPECT_EQ(commandLine.IntValue("seed"), 7);
    EXPECT_EQ(commandLine.IntValue("neg"), -3);
    EXPECT_EQ(commandLine.IntValue("bad"), std::nullopt);
    EXPECT_EQ(commandLine.IntValue("over"), std::nullopt);
    EXPECT_EQ(commandLine.IntValue("flag"), std::nullopt);
    EXPECT_EQ(commandLine.IntValue("absent"), std::nullopt);
    EXPECT_FALSE(commandLine.Has("game"));
    EXPECT_TRUE(commandLine.Positional().empty());
}

class OverridesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Folders::Reset();
        Log::SetSink([this](LogLevel, std::string_view line) { logged_ += std::string(line) + "\n"; });
    }
    void TearDown() override {
        Folders::Reset();
        Log::SetSink({});
        Log::SetLevel(LogLevel::Info);
    }

    OverrideResult Apply(const std::vector<std::string>& arguments) {
        return ApplyStandardOverrides(CommandLine(arguments), settings_);
    }

    TempFolder temp_;
    Settings settings_;
    std::string logged_;
};

TEST_F(OverridesTest, StandardFlagsLandInSettingsFoldersAndLog) {
    ASSERT_TRUE(WriteFileAtomic(temp_ / "custom.json", R"({"seed": 1, "buildTarget": "beta"})"));
    const auto result = Apply(
        {"--settings", (temp_ / "custom.json").string(), "--assets", temp_.Path().string(), "--data-dir",
         (temp_ / "data").string(), "--server", "https://127.0.0.1:9443", "--ca-file", "ca.pem", "--seed",
         "99", "--frames=300", "--trace", "trace.json", "--log-level", "debug", "--headless"});
    ASSERT_TRUE(result) << result.message;

    EXPECT_EQ(settings_.GetString("buildTarget"), "beta");  // from the --settings file
    EXPECT_EQ(settings_.GetInt("seed"), 99);                // the flag wins over the file
    EXPECT_EQ(settings_.GetString("server.override"), "https://127.0.0.1:9443");
    EXPECT_EQ(settings_.GetString("caFile"), "ca.pem");
    EXPECT_EQ(settings_.GetInt("frames"), 300);
    EXPECT_EQ(settings_.GetString("trace"), "trace.json");
    EXPECT_EQ(settings_.GetString("logLevel"), "debug");
    EXPECT_TRUE(settings_.GetBool("headless"));
    EXPECT_EQ(Log::Level(), LogLevel::Debug);
    EXPECT_EQ(Folders::PackagedPath(), temp_.Path());
    EXPECT_EQ(Folders::PersistentPath(), temp_ / "data");
    EXPECT_EQ(Folders::CachePath(), temp_ / "data" / "cache");
}

TEST_F(OverridesTest, WithoutSettingsFlagThePackagedFileIsLoadedOnce) {
    ASSERT_TRUE(Apply({"--headless=false"}));
    EXPECT_EQ(settings_.GetString("buildTarget"), "alpha");
    EXPECT_FALSE(settings_.GetBool("headless", true));

    // Values already loaded are not replaced by the packaged file again.
    settings_.Set("buildTarget", "real");
    ASSERT_TRUE(Apply({}));
    EXPECT_EQ(settings_.GetString("buildTarget"), "real");
}

// The command line's level already holds while the settings load: a quiet run stays quiet.
TEST_F(OverridesTest, TheLogLevelFlagHoldsWhileTheSettingsLoad) {
    ASSERT_TRUE(WriteFileAtomic(temp_ / "custom.json", R"({"logLevel": "debug"})"));
    ASSERT_TRUE(Apply({"--settings", (temp_ / "custom.json").string(), "--log-level", "warning"}));
    EXPECT_EQ(logged_, "");
    EXPECT_EQ(Log::Level(), LogLevel::Warning);
}

TEST_F(OverridesTest, MalformedValuesFailWithoutChangingAnything) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"--frames", "abc"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--seed", "1.5"}, "--seed"},
        {{"--seed"}, "--seed needs a value"},
        {{"--server", "--headless"}, "--server needs a value"},
        {{"--log-level", "loud"}, "--log-level"},
        {{"--headless=maybe"}, "--headless"},
        {{"--assets", (temp_ / "nowhere").string()}, "--assets"},
        {{"--settings", (temp_ / "nowhere.json").string()}, "--settings"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.message);
        Settings fresh;
        logged_.clear();
        const auto result = ApplyStandardOverrides(CommandLine(testCase.arguments), fresh);
        EXPECT_FALSE(result);
        EXPECT_THAT(result.message, HasSubstr(testCase.message));
        EXPECT_THAT(logged_, HasSubstr(result.message));
        EXPECT_TRUE(fresh.Json().empty());
        EXPECT_NE(Folders::PackagedPath(), temp_ / "nowhere");
    }
}

}  // namespace
}  // namespace engine::io
