/*
 * Checks file reading, atomic writing, folder creation and cleanup against a real temporary
 * folder. Writes are judged by the bytes read back, the exact list of names left in the folder,
 * and the warnings logged. The fixture sends the process-wide log sink into a string and undoes
 * both the sink and the write fault afterwards, so that one test does not disturb the next.
 */
#include "engine/io/Files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempFolder.h"
#include "engine/io/Log.h"

namespace engine::io {
namespace {

using test::EntryNames;
using test::TempFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this, so it has to be cleared before the fixture is destroyed. Lines
        // below Warning are dropped: an empty logged_ means no warnings, not no output.
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning) logged_ += std::string(line) + "\n";
        });
    }
    void TearDown() override {
        io::faults::FailWritesAfterBytes(std::nullopt);
        Log::SetSink({});
    }

    TempFolder folder_;
    std::string logged_;
};

TEST_F(FilesTest, AtomicWriteCreatesFoldersReplacesContentAndLeavesNoTemporary) {
    const auto file = folder_ / "a" / "b" / "data.bin";
    // The length is given because a plain C string would end at the embedded zero byte, after 5 of
    // the 12 bytes.
    const std::string binary("line\n\0\xff tail", 12);
    // 37 bytes first and 12 after, so a tail left from the longer content would show in the
    // comparison.
    ASSERT_TRUE(WriteFileAtomic(file, "first version, longer than the second"));
    ASSERT_TRUE(WriteFileAtomic(file, binary));

    EXPECT_EQ(ReadFile(file), binary);
    EXPECT_THAT(EntryNames(file.parent_path()), ElementsAre("data.bin"));
    EXPECT_TRUE(Exists(file));
    EXPECT_EQ(logged_, "");
}

TEST_F(FilesTest, FailureMidwayKeepsPreviousFileRemovesTemporaryAndLogsWhy) {
    const auto file = folder_ / "save.json";
    ASSERT_TRUE(WriteFileAtomic(file, "previous"));

    // The write stops after 3 of the 15 bytes. The fault stays armed for the fresh.json write too,
    // until it is cleared with nullopt.
    io::faults::FailWritesAfterBytes(3);
    EXPECT_FALSE(WriteFileAtomic(file, "the new content"));
    EXPECT_EQ(ReadFile(file), "previous");
    EXPECT_THAT(EntryNames(folder_.Path()), ElementsAre("save.json"));
    EXPECT_THAT(logged_, HasSubstr(file.string()));
    EXPECT_THAT(logged_, HasSubstr("No space left on device"));

    // A new file that fails never appears at all.
    EXPECT_FALSE(WriteFileAtomic(folder_ / "fresh.json", "0123456789"));
    EXPECT_FALSE(Exists(folder_ / "fresh.json"));

    io::faults::FailWritesAfterBytes(std::nullopt);
    EXPECT_TRUE(WriteFileAtomic(file, "the new content"));
    EXPECT_EQ(ReadFile(file), "the new content");
}

TEST_F(FilesTest, ModeIsAppliedToTheWrittenFileEvenOverAStaleTemporary) {
    const auto file = folder_ / "secret.json";
    auto stale = file;
    // This is the name this process uses for its own temporary: the target name, .tmp- and the
    // pid. A mode passed to open counts only for a file it creates, so a reused 0644 leftover
    // would keep its wider mode.
    stale += ".tmp-" + std::to_string(::getpid());
    ASSERT_TRUE(WriteFileAtomic(stale, "stale"));
    ::chmod(stale.c_str(), 0644);

    ASSERT_TRUE(
        WriteFileAtomic(file, "x", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(Exists(stale));
}

TEST_F(FilesTest, WritingOverAFolderFailsAndKeepsIt) {
    const auto target = folder_ / "taken";
    // The inner folder shows that the target is neither replaced nor emptied; the entry list then
    // proves that the failed write left no temporary beside it.
    ASSERT_TRUE(EnsureDirectory(target / "inner"));
    EXPECT_FALSE(WriteFileAtomic(target, "bytes"));
    EXPECT_TRUE(std::filesystem::is_directory(target / "inner"));
    EXPECT_THAT(EntryNames(folder_.Path()), ElementsAre("taken"));
}

TEST_F(FilesTest, ReadMissingIsEmptyAndQuiet) {
    EXPECT_EQ(ReadFile(folder_ / "missing"), std::nullopt);
    EXPECT_EQ(ReadFile(folder_.Path()), std::nullopt);  // a folder is not a file
    EXPECT_EQ(logged_.find("missing"), std::string::npos);
}

TEST_F(FilesTest, RemoveAndEnsureDirectory) {
    const auto file = folder_ / "f";
    ASSERT_TRUE(WriteFileAtomic(file, "x"));
    EXPECT_TRUE(RemoveFile(file));
    EXPECT_FALSE(Exists(file));
    EXPECT_TRUE(RemoveFile(file));  // nothing left is still success

    const auto dir = folder_ / "p" / "q";
    ASSERT_TRUE(EnsureDirectory(dir, std::filesystem::perms::owner_all));
    ASSERT_TRUE(EnsureDirectory(dir, std::filesystem::perms::owner_all));
    EXPECT_EQ(std::filesystem::status(dir).permissions(), std::filesystem::perms::owner_all);

    ASSERT_TRUE(WriteFileAtomic(file, "x"));
    EXPECT_FALSE(EnsureDirectory(file));
    EXPECT_FALSE(EnsureDirectory(file / "below"));
}

// What a run killed in the middle of its writes leaves: its temporaries, here and in a folder
// below. They go; this run's own temporaries, a running writer's, and names that only look
// alike stay.
TEST_F(FilesTest, LeftoverTemporariesOfAnEndedRunAreRemovedAndNothingElse) {
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) ::_exit(0);
    // Until it is reaped, an ended child stays a zombie and its pid still counts as existing, so
    // the wait must come before the cleanup.
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const std::string gone = ".tmp-" + std::to_string(ended);
    ASSERT_TRUE(WriteFileAtomic(folder_ / "prefs.json", "{}"));
    ASSERT_TRUE(WriteFileAtomic(folder_ / ("prefs.json" + gone), "{\"half"));
    ASSERT_TRUE(WriteFileAtomic(folder_ / "datafiles" / "u1" / ("stageProcess.bak" + gone), "{"));
    ASSERT_TRUE(WriteFileAtomic(folder_ / ("mine.json.tmp-" + std::to_string(::getpid())), "kept"));
    ASSERT_TRUE(WriteFileAtomic(folder_ / ("parent.json.tmp-" + std::to_string(::getppid())), "kept"));
    ASSERT_TRUE(WriteFileAtomic(folder_ / "notes.tmp-draft", "kept"));
    // Nothing stands before the marker here, so it is not the temporary of a file.
    ASSERT_TRUE(WriteFileAtomic(folder_ / ".tmp-1", "kept"));

    // Two go: the half-written prefs.json and the one two folders down. The folder u1 itself
    // stays.
    EXPECT_EQ(RemoveLeftoverTemporaries(folder_.Path()), 2u);
    EXPECT_THAT(
        EntryNames(folder_.Path()),
        ElementsAre(".tmp-1", "datafiles", "mine.json.tmp-" + std::to_string(::getpid()), "notes.tmp-draft",
                    "parent.json.tmp-" + std::to_string(::getppid()), "prefs.json"));
    EXPECT_TRUE(EntryNames(folder_ / "datafiles" / "u1").empty());
    EXPECT_EQ(RemoveLeftoverTemporaries(folder_ / "missing"), 0u);
    EXPECT_EQ(logged_, "");
}

}  // namespace
}  // namespace engine::io
