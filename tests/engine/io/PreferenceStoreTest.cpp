#include "engine/io/PreferenceStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "TempFolder.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"

namespace engine::io {
namespace {

using test::EntryNames;
using test::TempFolder;
using ::testing::ElementsAre;

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetSink([this](LogLevel level, std::string_view) { warnings_ += level >= LogLevel::Warning; });
        PreferenceStore::ResetForTests(file_);
    }
    void TearDown() override {
        io::faults::FailWritesAfterBytes(std::nullopt);
        PreferenceStore::ResetForTests();
        Log::SetSink({});
    }

    TempFolder folder_;
    std::filesystem::path file_ = folder_ / "prefs.json";
    int warnings_ = 0;
};

TEST_F(PreferenceStoreTest, TypedValuesSurviveSaveAndFreshLoad) {
    PreferenceStore::SetString("name", "Ünïcode \"quoted\"");
    PreferenceStore::SetInt("level", -42);
    PreferenceStore::SetInt64("big", std::numeric_limits<std::int64_t>::max());
    PreferenceStore::SetFloat("volume", 0.1f);
    PreferenceStore::SetFloat("whole", 3.0f);
    ASSERT_TRUE(PreferenceStore::Save());

    PreferenceStore::ResetForTests(file_);
    EXPECT_EQ(PreferenceStore::GetString("name"), "Ünïcode \"quoted\"");
    EXPECT_EQ(PreferenceStore::GetInt("level"), -42);
    EXPECT_EQ(PreferenceStore::GetInt64("big"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(PreferenceStore::GetFloat("volume"), 0.1f);
    EXPECT_EQ(PreferenceStore::GetFloat("whole"), 3.0f);  // stays a float across the file
    EXPECT_EQ(warnings_, 0);
}

TEST_F(PreferenceStoreTest, GettersReturnDefaultForMissingOrOtherType) {
    PreferenceStore::SetString("s", "7");
    PreferenceStore::SetInt("i", 7);
    PreferenceStore::SetFloat("f", 7.0f);
    PreferenceStore::SetInt64("huge", std::int64_t{1} << 40);

    EXPECT_EQ(PreferenceStore::GetString("missing", "def"), "def");
    EXPECT_EQ(PreferenceStore::GetString("i", "def"), "def");
    EXPECT_EQ(PreferenceStore::GetInt("s", -1), -1);
    EXPECT_EQ(PreferenceStore::GetInt("f", -1), -1);
    EXPECT_EQ(PreferenceStore::GetInt("huge", -1), -1);  // does not fit an int
    EXPECT_EQ(PreferenceStore::GetInt64("huge"), std::int64_t{1} << 40);
    EXPECT_EQ(PreferenceStore::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(PreferenceStore::GetFloat("s", -1.0f), -1.0f);

    // Setting a key again changes its type.
    PreferenceStore::SetString("i", "now text");
    EXPECT_EQ(PreferenceStore::GetInt("i", -1), -1);
    EXPECT_EQ(PreferenceStore::GetString("i"), "now text");
}

TEST_F(PreferenceStoreTest, HasDeleteAndDeleteAllReachTheFileOnSave) {
    PreferenceStore::SetInt("a", 1);
    PreferenceStore::SetInt("b", 2);
    ASSERT_TRUE(PreferenceStore::Save());

    PreferenceStore::DeleteKey("a");
    PreferenceStore::DeleteKey("never-set");
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    EXPECT_TRUE(PreferenceStore::HasKey("b"));
    ASSERT_TRUE(PreferenceStore::Save());
    PreferenceStore::ResetForTests(file_);
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    EXPECT_EQ(PreferenceStore::GetInt("b"), 2);

    PreferenceStore::DeleteAll();
    EXPECT_FALSE(PreferenceStore::HasKey("b"));
    ASSERT_TRUE(PreferenceStore::Save());
    PreferenceStore::ResetForTests(file_);
    EXPECT_FALSE(PreferenceStore::HasKey("b"));
}

TEST_F(PreferenceStoreTest, SaveBeforeAnyReadKeepsWhatTheFileHad) {
    ASSERT_TRUE(WriteFileAtomic(file_, R"({"kept": 5})"));
    PreferenceStore::SetInt("added", 6);
    ASSERT_TRUE(PreferenceStore::Save());
    PreferenceStore::ResetForTests(file_);
    EXPECT_EQ(PreferenceStore::GetInt("kept"), 5);
    EXPECT_EQ(PreferenceStore::GetInt("added"), 6);
}

TEST_F(PreferenceStoreTest, FailedSaveMidwayLeavesPreviousFileReadable) {
    PreferenceStore::SetInt("coins", 100);
    PreferenceStore::SetString("player", "first");
    ASSERT_TRUE(PreferenceStore::Save());

    PreferenceStore::SetInt("coins", 250);
    PreferenceStore::SetString("player", "second");
    io::faults::FailWritesAfterBytes(10);
    EXPECT_FALSE(PreferenceStore::Save());
    io::faults::FailWritesAfterBytes(std::nullopt);

    EXPECT_EQ(PreferenceStore::GetInt("coins"), 250);  // memory keeps the new values
    EXPECT_THAT(EntryNames(folder_.Path()), ElementsAre("prefs.json", "prefs.json.bak"));

    PreferenceStore::ResetForTests(file_);
    EXPECT_EQ(PreferenceStore::GetInt("coins"), 100);
    EXPECT_EQ(PreferenceStore::GetString("player"), "first");
    EXPECT_FALSE(Exists(folder_ / "prefs.json.corrupt"));
}

TEST_F(PreferenceStoreTest, DamagedFileWithoutAGoodCopyStartsEmptyAndIsKeptBeside) {
    for (const std::string_view damaged : {R"({"coins": 1)", "[1, 2]", ""}) {
        SCOPED_TRACE(std::string(damaged));
        ASSERT_TRUE(WriteFileAtomic(file_, damaged));
        ASSERT_TRUE(RemoveFile(folder_ / "prefs.json.bak"));
        PreferenceStore::ResetForTests(file_);
        warnings_ = 0;

        EXPECT_FALSE(PreferenceStore::HasKey("coins"));
        EXPECT_EQ(warnings_, 1);
        EXPECT_EQ(ReadFile(folder_ / "prefs.json.corrupt"), damaged);
        EXPECT_FALSE(Exists(file_));

        PreferenceStore::SetInt("coins", 3);
        ASSERT_TRUE(PreferenceStore::Save());
        PreferenceStore::ResetForTests(file_);
        EXPECT_EQ(PreferenceStore::GetInt("coins"), 3);
    }
}

TEST_F(PreferenceStoreTest, DamagedFileIsReadFromItsLastGoodCopy) {
    PreferenceStore::SetString("GuestUserID", "G42");
    ASSERT_TRUE(PreferenceStore::Save());
    ASSERT_TRUE(WriteFileAtomic(file_, R"({"GuestUserID": "G)"));
    PreferenceStore::ResetForTests(file_);
    warnings_ = 0;

    EXPECT_EQ(PreferenceStore::GetString("GuestUserID"), "G42");
    EXPECT_EQ(warnings_, 1);
    EXPECT_EQ(ReadFile(folder_ / "prefs.json.corrupt"), R"({"GuestUserID": "G)");
    EXPECT_EQ(ReadFile(file_), ReadFile(folder_ / "prefs.json.bak")) << "the good copy is put back";
}

TEST_F(PreferenceStoreTest, ExplicitLoadSwitchesFile) {
    const auto other = folder_ / "other" / "prefs.json";
    ASSERT_TRUE(WriteFileAtomic(other, R"({"x": "y"})"));
    EXPECT_TRUE(PreferenceStore::Load(other));
    EXPECT_EQ(PreferenceStore::FilePath(), other);
    EXPECT_EQ(PreferenceStore::GetString("x"), "y");
    EXPECT_TRUE(PreferenceStore::Load(folder_ / "absent.json"));  // nothing yet is not an error
    EXPECT_FALSE(PreferenceStore::HasKey("x"));
}

TEST_F(PreferenceStoreTest, DefaultFileLivesInThePersistentFolder) {
    Folders::SetPersistent(folder_ / "data");
    PreferenceStore::ResetForTests();
    PreferenceStore::SetInt("n", 1);
    ASSERT_TRUE(PreferenceStore::Save());
    EXPECT_TRUE(Exists(folder_ / "data" / "prefs.json"));
    Folders::Reset();
}

}  // namespace
}  // namespace engine::io
