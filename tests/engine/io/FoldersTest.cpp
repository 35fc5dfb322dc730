/*
 * Checks which folders are chosen for persistent data, cache and packaged assets, and which of
 * them get created. The choice depends on environment variables and on overrides held for the
 * whole process, so ScopedEnv restores each variable it sets and the fixture resets the overrides
 * before and after a test.
 */
#include "engine/io/Folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "TempFolder.h"

namespace engine::io {
namespace {

using test::TempFolder;

// Sets an environment variable for the life of the object and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before Apply runs, since setenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        Apply(value);
    }
    ~ScopedEnv() { Apply(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // nullopt removes the variable, which is not the same as setting it to empty text; the
    // destructor relies on this for variables that were unset before.
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override { Folders::Reset(); }
    void TearDown() override { Folders::Reset(); }
    TempFolder temp_;
};

struct EnvCase {
    const char* name;
    bool xdgSet;
    // Has an effect only when xdgSet is true.
    bool xdgRelative;
    const char* expectedData;   // relative to the temp folder
    const char* expectedCache;  // relative to the temp folder
};

class FoldersEnvTest : public FoldersTest, public ::testing::WithParamInterface<EnvCase> {};

TEST_P(FoldersEnvTest, DefaultsFollowXdgThenHome) {
    const auto& param = GetParam();
    // With xdgSet this gives an absolute path such as xdata inside the temp folder, or
    // relative/xdata, which the XDG rules say to ignore, so that the result falls back to HOME.
    const auto xdgValue = [&](const char* sub) -> std::optional<std::string> {
        if (!param.xdgSet) return std::nullopt;
        return param.xdgRelative ? std::string("relative/") + sub : (temp_ / sub).string();
    };
    ScopedEnv home("HOME", (temp_ / "home").string());
    ScopedEnv data("XDG_DATA_HOME", xdgValue("xdata"));
    ScopedEnv cache("XDG_CACHE_HOME", xdgValue("xcache"));

    EXPECT_EQ(Folders::PersistentPath(), temp_ / param.expectedData);
    EXPECT_EQ(Folders::CachePath(), temp_ / param.expectedCache);
    // The test creates neither folder, so asking for the path must have done it.
    EXPECT_TRUE(std::filesystem::is_directory(temp_ / param.expectedData));
    EXPECT_TRUE(std::filesystem::is_directory(temp_ / param.expectedCache));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FoldersEnvTest,
    ::testing::Values(EnvCase{"Xdg", true, false, "xdata/candy-puzzle", "xcache/candy-puzzle"},
                      EnvCase{"Home", false, false, "home/.local/share/candy-puzzle",
                              "home/.cache/candy-puzzle"},
                      EnvCase{"RelativeXdgIgnored", true, true, "home/.local/share/candy-puzzle",
                              "home/.cache/candy-puzzle"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FoldersTest, DataDirOverridesPersistentAndCarriesTheCache) {
    ScopedEnv home("HOME", (temp_ / "home").string());
    const auto dataDir = temp_ / "data";
    Folders::SetPersistent(dataDir);
    EXPECT_EQ(Folders::PersistentPath(), dataDir);
    EXPECT_EQ(Folders::CachePath(), dataDir / "cache");
    EXPECT_TRUE(std::filesystem::is_directory(dataDir / "cache"));

    // An empty path ends the override, and the cache goes back under HOME.
    Folders::SetPersistent({});
    EXPECT_EQ(Folders::CachePath(), temp_ / "home/.cache/candy-puzzle");
}

TEST_F(FoldersTest, PackagedDefaultsToBuiltInAssetsAndIsNeverCreated) {
    EXPECT_TRUE(std::filesystem::exists(Folders::PackagedPath() / "settings.json"));

    const auto assets = temp_ / "not-there";
    Folders::SetPackaged(assets);
    EXPECT_EQ(Folders::PackagedPath(), assets);
    // Unlike the other two, this getter leaves a missing folder missing.
    EXPECT_FALSE(std::filesystem::exists(assets));

    Folders::Reset();
    EXPECT_NE(Folders::PackagedPath(), assets);
}

}  // namespace
}  // namespace engine::io
