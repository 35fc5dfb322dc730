/*
 * Checks a store of typed values that lives in memory and is backed by one JSON file with a copy
 * beside it. The file is read on first use, changes stay in memory until Save or SaveChanges
 * writes the whole store, and ResetForTests drops the memory, so the next getter shows what really
 * reached the disk. Many tests follow that path: set, save, reset, get. The store, the log sink
 * and the write fault belong to the process, so the fixture points the store at a temporary file
 * and undoes all three at the end.
 */
#include "engine/io/PreferenceStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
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
        // The comparison adds 1 for a message of Warning or above and 0 for others.
        Log::SetSink([this](LogLevel level, std::string_view) { warnings_ += level >= LogLevel::Warning; });
        // Nothing is read here yet, so a test can still write file_ before its first access.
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
    // This value is beyond 2^53, so a detour through double would change it.
    PreferenceStore::SetInt64("big", std::numeric_limits<std::int64_t>::max());
    PreferenceStore::SetFloat("volume", 0.1f);
    // Must be written with its fraction: a bare 3 would load as an integer, and GetFloat gives the
    // default for integers.
    PreferenceStore::SetFloat("whole", 3.0f);
    ASSERT_TRUE(PreferenceStore::Save());

    // Stands for a restart: memory is dropped and the values come from the file.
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
    // No conversion takes place: the text 7 is not parsed, and an integer is not widened to a
    // float.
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
    // An empty store has to be written too, or b would come back with the next load.
    ASSERT_TRUE(PreferenceStore::Save());
    PreferenceStore::ResetForTests(file_);
    EXPECT_FALSE(PreferenceStore::HasKey("b"));
}

// SaveChanges (the game's end of every frame) writes only after a value really changed: a
// value set to what it holds, a delete of a missing key or an empty store cleared change nothing,
// so the file is not touched (here: not made again after it was removed).
TEST_F(PreferenceStoreTest, SaveChangesWritesOnlyAfterAValueChanged) {
    ASSERT_TRUE(WriteFileAtomic(file_, R"({"count": 5, "name": "a", "volume": 0.5})"));
    // This first getter loads the file, so the cases below compare with values that came from
    // disk.
    ASSERT_EQ(PreferenceStore::GetInt("count"), 5);
    EXPECT_FALSE(PreferenceStore::HasChanges()) << "a read changes nothing";
    // Both files go, so a file found after SaveChanges can only have been written by it. A case
    // that wrote nothing leaves nothing to remove, which remove accepts.
    const auto removed = [this] {
        std::filesystem::remove(file_);
        std::filesystem::remove(folder_ / "prefs.json.bak");
    };
    // The order counts, since each case starts from the store the one before it left: count is 5
    // and then 6, other is added and then deleted, and the last DeleteAll meets a store already
    // empty.
    const struct {
        const char* what;
        std::function<void()> change;
        bool writes;
    } cases[] = {
        {"the same integer as the file's", [] { PreferenceStore::SetInt("count", 5); }, false},
        {"the same text", [] { PreferenceStore::SetString("name", "a"); }, false},
        {"the same float", [] { PreferenceStore::SetFloat("volume", 0.5f); }, false},
        {"a missing key deleted", [] { PreferenceStore::DeleteKey("never-set"); }, false},
        {"a new integer", [] { PreferenceStore::SetInt("count", 6); }, true},
        {"an integer where a float was", [] { PreferenceStore::SetInt("volume", 0); }, true},
        {"a new key", [] { PreferenceStore::SetString("other", "b"); }, true},
        {"a key deleted", [] { PreferenceStore::DeleteKey("other"); }, true},
        {"everything deleted", [] { PreferenceStore::DeleteAll(); }, true},
        {"an empty store cleared", [] { PreferenceStore::DeleteAll(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        removed();
        c.change();
        EXPECT_EQ(PreferenceStore::HasChanges(), c.writes);
        ASSERT_TRUE(PreferenceStore::SaveChanges());
        EXPECT_EQ(Exists(file_), c.writes);
        EXPECT_FALSE(PreferenceStore::HasChanges());
    }
    PreferenceStore::SetInt("count", 7);
    ASSERT_TRUE(PreferenceStore::SaveChanges());
    PreferenceStore::ResetForTests(file_);
    EXPECT_EQ(PreferenceStore::GetInt("count"), 7);
}

// A write that fails keeps the values in memory and is not tried again at every frame; the next
// change writes them all.
TEST_F(PreferenceStoreTest, AFailedWriteWaitsForTheNextChange) {
    PreferenceStore::SetInt("first", 1);
    io::faults::FailWritesAfterBytes(0);
    EXPECT_FALSE(PreferenceStore::SaveChanges());
    // The failed attempt clears the change mark; this is what keeps the next frame from trying
    // again. HasChanges being false therefore does not prove that the values are on disk.
    EXPECT_FALSE(PreferenceStore::HasChanges());
    const int warned = warnings_;
    // True here means only that no write was needed; first is still in memory alone.
    EXPECT_TRUE(PreferenceStore::SaveChanges()) << "nothing new: no write, no message";
    EXPECT_EQ(warnings_, warned);
    io::faults::FailWritesAfterBytes(std::nullopt);
    PreferenceStore::SetInt("second", 2);
    ASSERT_TRUE(PreferenceStore::SaveChanges());
    PreferenceStore::ResetForTests(file_);
    EXPECT_EQ(PreferenceStore::GetInt("first"), 1);
    EXPECT_EQ(PreferenceStore::GetInt("second"), 2);
}

TEST_F(PreferenceStoreTest, SaveBeforeAnyReadKeepsWhatTheFileHad) {
    ASSERT_TRUE(WriteFileAtomic(file_, R"({"kept": 5})"));
    // No getter ran before this, so the store has to load the file on its own; otherwise the save
    // would replace kept with a store holding just added.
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

    // Drops 250 and second from memory, so the values of the last good save are read.
    PreferenceStore::ResetForTests(file_);
    EXPECT_EQ(PreferenceStore::GetInt("coins"), 100);
    EXPECT_EQ(PreferenceStore::GetString("player"), "first");
    EXPECT_FALSE(Exists(folder_ / "prefs.json.corrupt"));
}

TEST_F(PreferenceStoreTest, DamagedFileWithoutAGoodCopyStartsEmptyAndIsKeptBeside) {
    // A cut-off object, valid JSON that is not an object, and an empty file all count as damaged.
    for (const std::string_view damaged : {R"({"coins": 1)", "[1, 2]", ""}) {
        SCOPED_TRACE(std::string(damaged));
        ASSERT_TRUE(WriteFileAtomic(file_, damaged));
        // The Save of the round before made a good copy with coins 3; left there, it would be
        // restored and the store would not start empty.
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
    // Written past the store, so only the main file is damaged and the copy still holds G42.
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
    // Loading an absent file also empties the store, so x from the file before is gone.
    EXPECT_TRUE(PreferenceStore::Load(folder_ / "absent.json"));  // nothing yet is not an error
    EXPECT_FALSE(PreferenceStore::HasKey("x"));
}

TEST_F(PreferenceStoreTest, DefaultFileLivesInThePersistentFolder) {
    Folders::SetPersistent(folder_ / "data");
    // Without a path the store goes back to its default file, found through the folder set just
    // above.
    PreferenceStore::ResetForTests();
    PreferenceStore::SetInt("n", 1);
    ASSERT_TRUE(PreferenceStore::Save());
    EXPECT_TRUE(Exists(folder_ / "data" / "prefs.json"));
    // The fixture does not reset Folders, so the test does it itself.
    Folders::Reset();
}

}  // namespace
}  // namespace engine::io
