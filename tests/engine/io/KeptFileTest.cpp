/*
 * Checks a file that is kept together with a copy: writes go to the file first and then to the
 * copy, and a read falls back to the copy when the caller's check rejects the file. The rejected
 * bytes are moved to a third, corrupt path, and the good copy is put back as the file. One test
 * goes through the states on disk, another stops a write at each step and reads the result. The
 * fixture collects warnings in a string, and clears the fault and the sink after each test.
 */
#include "engine/io/KeptFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/io/Files.h"
#include "engine/io/Log.h"

namespace engine::io {
namespace {

using test::EntryNames;
using test::TempFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Source = KeptFile::Source;

// Good content is text that starts with "ok".
bool IsGood(std::string_view bytes) {
    // Empty text fails this check, so an empty file counts as damaged.
    return bytes.starts_with("ok");
}

class KeptFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning) logged_ += std::string(line) + "\n";
        });
    }
    void TearDown() override {
        faults::FailWrite(std::nullopt);
        Log::SetSink({});
    }

    // Lays the file and its copy as given (nullopt: absent).
    void Lay(const std::optional<std::string>& file, const std::optional<std::string>& backup) {
        // The corrupt file goes too, or the one kept aside by an earlier case would be taken for
        // this case's.
        RemoveFile(kept_.path());
        RemoveFile(kept_.BackupPath());
        RemoveFile(kept_.CorruptPath());
        if (file) {
            ASSERT_TRUE(WriteFileAtomic(kept_.path(), *file));
        }
        if (backup) {
            ASSERT_TRUE(WriteFileAtomic(kept_.BackupPath(), *backup));
        }
    }

    TempFolder folder_;
    // Built from folder_, so it must be declared after it.
    KeptFile kept_{folder_ / "store.json", "test store"};
    std::string logged_;
};

TEST_F(KeptFileTest, EveryStateOfTheFileAndItsCopyReadsByOneRule) {
    struct Case {
        std::string what;
        std::optional<std::string> file;
        std::optional<std::string> backup;
        Source source;
        // nullopt when neither the file nor the copy is good.
        std::optional<std::string> bytes;
        std::optional<std::string> corrupt;  // what is kept aside
        std::optional<std::string> fileAfter;
        bool warned;
    };
    // Take the damaged file: the read returns the copy's "ok old", the bytes "damaged" go to the
    // corrupt path, and the file then holds "ok old". With no good copy the file is gone
    // afterwards.
    const std::vector<Case> cases = {
        {"a good file", "ok new", "ok old", Source::File, "ok new", std::nullopt, "ok new", false},
        {"a good file without a copy", "ok new", std::nullopt, Source::File, "ok new", std::nullopt, "ok new",
         false},
        {"a damaged file", "damaged", "ok old", Source::Restored, "ok old", "damaged", "ok old", true},
        {"an empty file", "", "ok old", Source::Restored, "ok old", "", "ok old", true},
        {"a deleted file", std::nullopt, "ok old", Source::Restored, "ok old", std::nullopt, "ok old", true},
        {"both damaged", "damaged", "also damaged", Source::Damaged, std::nullopt, "damaged", std::nullopt,
         true},
        {"a damaged file and no copy", "damaged", std::nullopt, Source::Damaged, std::nullopt, "damaged",
         std::nullopt, true},
        {"a first start", std::nullopt, std::nullopt, Source::Missing, std::nullopt, std::nullopt,
         std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lay(c.file, c.backup);
        // Cleared after Lay, so that only messages from Read count.
        logged_.clear();
        const KeptFile::ReadResult read = kept_.Read(IsGood);
        EXPECT_EQ(read.source, c.source);
        EXPECT_EQ(read.bytes, c.bytes);
        // For the empty file this is empty text and not nullopt: even zero bytes are kept aside.
        EXPECT_EQ(ReadFile(kept_.CorruptPath()), c.corrupt);
        EXPECT_EQ(ReadFile(kept_.path()), c.fileAfter);
        EXPECT_EQ(!logged_.empty(), c.warned) << logged_;
        if (c.source == Source::Damaged) {
            EXPECT_THAT(logged_, HasSubstr("starting it empty"));
        }
    }
}

TEST_F(KeptFileTest, WritesTheFileAndItsCopyAndRemovesBoth) {
    ASSERT_TRUE(kept_.Write("ok 1"));
    EXPECT_EQ(ReadFile(kept_.path()), "ok 1");
    EXPECT_EQ(ReadFile(kept_.BackupPath()), "ok 1");
    EXPECT_THAT(EntryNames(folder_.Path()), ElementsAre("store.json", "store.json.bak"));

    // The copy is brought up to date even when the file already holds the bytes.
    ASSERT_TRUE(WriteFileAtomic(kept_.BackupPath(), "ok 0"));
    ASSERT_TRUE(kept_.Write("ok 1"));
    EXPECT_EQ(ReadFile(kept_.BackupPath()), "ok 1");

    EXPECT_TRUE(kept_.Exists());
    EXPECT_TRUE(kept_.Remove());
    EXPECT_FALSE(kept_.Exists());
    EXPECT_THAT(EntryNames(folder_.Path()), ElementsAre());
}

TEST_F(KeptFileTest, SecretFilesKeepTheirModeInTheCopy) {
    const KeptFile secret(folder_ / "secret.json", "secrets",
                          std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(secret.Write("ok token"));
    // The copy holds the same bytes, so a wider mode there would expose them.
    for (const auto& path : {secret.path(), secret.BackupPath()}) {
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << path;
    }
}

// A write stopped at any step of either atomic write leaves the old or the new content to read.
TEST_F(KeptFileTest, AnInterruptedWriteReadsTheOldOrTheNewContent) {
    const std::string before = "ok before, the older content";
    const std::string after = "ok after: the newer and longer content";
    // Write 0 is the file's own and write 1 the copy's. Each has 7 stopping points, three steps
    // plus four byte counts, which makes 14 rounds.
    for (std::size_t write = 0; write < 2; ++write) {
        for (const faults::WriteStep step : {faults::WriteStep::Create, faults::WriteStep::Bytes,
                                             faults::WriteStep::Flush, faults::WriteStep::Rename}) {
            // For the 38 bytes of after this stops at 0, 1, 19 and 37: nothing, the first byte,
            // half, and all but the last.
            for (const std::size_t bytes :
                 {std::size_t{0}, std::size_t{1}, after.size() / 2, after.size() - 1}) {
                // The byte count matters only to the Bytes step; the other steps run once.
                if (step != faults::WriteStep::Bytes && bytes > 0) continue;
                SCOPED_TRACE(testing::Message() << "write " << write << " step " << static_cast<int>(step)
                                                << " bytes " << bytes);
                Lay(before, before);
                faults::FailWrite(faults::WriteFault{write, step, bytes});
                const bool written = kept_.Write(after);
                // Disarmed before the read, which may itself write when it restores the file.
                faults::FailWrite(std::nullopt);
                EXPECT_EQ(written, write == 1) << "only a failure of the file's own write fails the write";
                const KeptFile::ReadResult read = kept_.Read(IsGood);
                // Not Restored: even when write 0 fails, the old file is still in place and good.
                EXPECT_EQ(read.source, Source::File);
                EXPECT_EQ(read.bytes, write == 0 ? before : after);
                EXPECT_THAT(EntryNames(folder_.Path()), ElementsAre("store.json", "store.json.bak"));
            }
        }
    }
}

}  // namespace
}  // namespace engine::io
