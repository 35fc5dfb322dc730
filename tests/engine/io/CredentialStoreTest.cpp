#include "engine/io/CredentialStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TempFolder.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"

namespace engine::io {
namespace {

using test::TempFolder;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kToken = "tok-8f2b1c0e9d7a";

unsigned ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

class CredentialStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetLevel(LogLevel::Debug);
        Log::SetSink([this](LogLevel, std::string_view line) { logged_ += std::string(line) + "\n"; });
        CredentialStore::ResetForTests(folder_);
    }
    void TearDown() override {
        io::faults::FailWritesAfterBytes(std::nullopt);
        CredentialStore::ResetForTests();
        Log::SetSink({});
        Log::SetLevel(LogLevel::Info);
    }

    TempFolder temp_;
    std::filesystem::path folder_ = temp_ / "data" / "credentials";
    std::string logged_;
};

TEST_F(CredentialStoreTest, StoredWithOwnerOnlyModesAndReadBackAfterFreshLoad) {
    const mode_t oldMask = ::umask(0);  // modes must not depend on the umask
    const bool stored = CredentialStore::Set("session", kToken) && CredentialStore::Set("refresh", "r-123");
    ::umask(oldMask);
    ASSERT_TRUE(stored);

    EXPECT_EQ(ModeOf(folder_), 0700u);
    EXPECT_EQ(ModeOf(CredentialStore::FilePath()), 0600u);
    EXPECT_EQ(CredentialStore::FilePath().parent_path(), folder_);

    CredentialStore::ResetForTests(folder_);
    EXPECT_EQ(CredentialStore::Get("session"), kToken);
    EXPECT_EQ(CredentialStore::Get("refresh"), "r-123");
    EXPECT_EQ(CredentialStore::Get("other"), std::nullopt);
    EXPECT_THAT(logged_, Not(HasSubstr(kToken)));
}

TEST_F(CredentialStoreTest, LooseModesAreTightenedOnLoad) {
    ASSERT_TRUE(CredentialStore::Set("session", kToken));
    ::chmod(CredentialStore::FilePath().c_str(), 0644);
    CredentialStore::ResetForTests(folder_);
    EXPECT_EQ(CredentialStore::Get("session"), kToken);
    EXPECT_EQ(ModeOf(CredentialStore::FilePath()), 0600u);
}

TEST_F(CredentialStoreTest, DeleteAndDeleteAllPersist) {
    ASSERT_TRUE(CredentialStore::Set("a", "1"));
    ASSERT_TRUE(CredentialStore::Set("b", "2"));
    EXPECT_TRUE(CredentialStore::Delete("a"));
    EXPECT_TRUE(CredentialStore::Delete("never-set"));
    CredentialStore::ResetForTests(folder_);
    EXPECT_EQ(CredentialStore::Get("a"), std::nullopt);
    EXPECT_EQ(CredentialStore::Get("b"), "2");

    EXPECT_TRUE(CredentialStore::DeleteAll());
    EXPECT_FALSE(Exists(CredentialStore::FilePath()));
    CredentialStore::ResetForTests(folder_);
    EXPECT_EQ(CredentialStore::Get("b"), std::nullopt);
}

TEST_F(CredentialStoreTest, FailedWriteKeepsOldSecretAndNeverLogsValues) {
    ASSERT_TRUE(CredentialStore::Set("session", "old-value-1"));
    io::faults::FailWritesAfterBytes(1);
    EXPECT_FALSE(CredentialStore::Set("session", kToken));
    EXPECT_FALSE(CredentialStore::Delete("session"));
    io::faults::FailWritesAfterBytes(std::nullopt);

    EXPECT_EQ(CredentialStore::Get("session"), "old-value-1");
    CredentialStore::ResetForTests(folder_);
    EXPECT_EQ(CredentialStore::Get("session"), "old-value-1");
    EXPECT_THAT(logged_, HasSubstr("session"));
    EXPECT_THAT(logged_, Not(HasSubstr(kToken)));
    EXPECT_THAT(logged_, Not(HasSubstr("old-value-1")));
}

TEST_F(CredentialStoreTest, DamagedFileStartsEmpty) {
    ASSERT_TRUE(WriteFileAtomic(CredentialStore::FilePath(), "{\"session\": \"tok-"));
    EXPECT_EQ(CredentialStore::Get("session"), std::nullopt);
    EXPECT_THAT(logged_, Not(HasSubstr("tok-")));
    ASSERT_TRUE(CredentialStore::Set("session", kToken));
    CredentialStore::ResetForTests(folder_);
    EXPECT_EQ(CredentialStore::Get("session"), kToken);
}

TEST_F(CredentialStoreTest, DefaultFolderIsUnderThePersistentFolder) {
    Folders::SetPersistent(temp_ / "persist");
    CredentialStore::ResetForTests();
    EXPECT_EQ(CredentialStore::FilePath(), temp_ / "persist" / "credentials" / "credentials.json");
    Folders::Reset();
}

}  // namespace
}  // namespace engine::io
