/*
 * Checks how the patch manager compares the device's file list with the server's, what it then
 * downloads, announces and saves, and when it resets its cache. Most list tests put both lists
 * straight into the manager through Lists, so no download or file is needed first. The remaining
 * tests cover reading a saved list, the chapter gate and the stored cache version and keys,
 * working through player data or preferences instead.
 */
#include <gtest/gtest.h>

#include "app/BuildSetting.h"
#include "content/PatchFileInfo.h"
#include "content/PatchSystemManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "tests/content/ContentTestSupport.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"

namespace {

// All three values are text: the name as a key path, the size as decimal bytes, and the write
// time.
stFileInfo File(std::string name, std::string size, std::string time) {
    return {std::move(name), std::move(size), std::move(time)};
}

class PatchListTest : public contenttest::ContentFixture {
protected:
    // Bound while the fixture is constructed, after the base class has made the world but before
    // SetUp has set the folders and preferences.
    PatchSystemManager& patches = *PatchSystemManager::GetInstance();

    // Replaces both lists and both versions. The versions are equal by default, so a test that
    // passes just the lists sees the effect of their rows alone.
    void Lists(std::vector<stFileInfo> local, std::vector<stFileInfo> server, std::string localVersion = "1",
               std::string serverVersion = "1") {
        patches._lstLocalPatch = std::move(local);
        patches._lstNewPatchData = std::move(server);
        patches._version = std::move(localVersion);
        patches._newVersion = std::move(serverVersion);
    }
    int Popups() { return PopupManager::GetInstance()->GetPopupCount(); }
};

TEST_F(PatchListTest, EqualListsAskForNothing) {
    Lists({File("spine/lobby/15_a", "2000", "261227120000")},
          {File("spine/lobby/15_a", "2000", "261227120000")});
    // The result is the number of bytes to fetch, so equal lists give zero.
    EXPECT_EQ(patches.GetPatchFileSave(), 0);
    patches.OnFinishDown();
    EXPECT_FALSE(patches.settingDownloadStarted());
    EXPECT_EQ(Popups(), 0);
}

TEST_F(PatchListTest, ANewSmallFileFetchesTheSettingFileButShowsNoSize) {
    // At 500 bytes the file is enough to start the setting download but too small for the size
    // popup.
    Lists({}, {File("effect/lobby_a", "500", "261227120000")});
    EXPECT_EQ(patches.GetNewFileList().size(), 1u);
    patches.OnFinishDown();
    EXPECT_TRUE(patches.settingDownloadStarted());
    patches.ShowPatchFileSizePopup();
    EXPECT_FALSE(patches.sizePopupShown());
}

TEST_F(PatchListTest, LaterWriteTimesCountAsUpdatesAndTheSizeShowsInMegabytes) {
    // a_a is one second later on the server, so it counts as an update. b_a differs in size but
    // not in time, so it doesn't. c_a is missing on the device and counts as new, whatever its
    // time text says.
    Lists({File("a_a", "10", "261227120000"), File("b_a", "10", "261227120000")},
          {File("a_a", "1048576", "261227120001"), File("b_a", "99", "261227120000"),
           File("c_a", "524288", "x")});
    EXPECT_EQ(patches.GetUpdatePatchFileList().size(), 1u);
    // The updated a_a and the new c_a add up: 1048576 + 524288 = 1572864 bytes, which is 1.5 times
    // 1048576 and so shows as 1.5 MB below.
    EXPECT_EQ(patches.GetPatchFileSave(), 1572864);
    DataReader block;
    LocalizedString::WriteBlock(block, {{"text", {{"6018", "{0} MB to download"}}}});
    // Writing leaves the position at the end of the block, so it goes back to the start before
    // Load reads it.
    block.SetPosition(0);
    LocalizedString::Load(&block);
    patches.ShowPatchFileSizePopup();
    ASSERT_TRUE(patches.sizePopupShown());
    const auto queue = PopupManager::GetInstance()->GetQueue();
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(queue.back().message, "1.5 MB to download");
    LocalizedString::ResetForTests();
}

TEST_F(PatchListTest, RecordedBundlesRewriteTheDevicesListOnlyWhenItChanges) {
    // The device's a_a is four seconds later than the server's, and b_a is missing on the device.
    // Recording a_a therefore changes nothing, while recording b_a adds a row.
    Lists({File("a_a", "10", "261227120005")},
          {File("a_a", "10", "261227120001"), File("b_a", "7", "261227120001")});
    patches.SuccessPatchFile("a_a");   // the device's copy is as new
    patches.SuccessPatchFile("zz_a");  // not offered
    const auto file = PatchSystemManager::GetPatchFilePath() / "patchFile.data";
    EXPECT_FALSE(engine::io::Exists(file));
    // This is the first call that changes the list, so it is the one that creates the file.
    patches.SuccessPatchFile("b_a");
    const auto bytes = engine::io::ReadFile(file);
    ASSERT_TRUE(bytes);
    // The saved text starts with a UTF-8 byte order mark and holds exactly one line break. Read
    // has to accept the mark.
    EXPECT_TRUE(bytes->starts_with("\xEF\xBB\xBF"));
    EXPECT_EQ(std::count(bytes->begin(), bytes->end(), '\n'), 1);
    const auto info = SaveInfo::Read(*bytes);
    ASSERT_TRUE(info);
    // The list was set up with version 1, yet the saved version is empty: recording a bundle
    // doesn't write the version along.
    EXPECT_EQ(info->_version, "");
    ASSERT_EQ(info->_lstLocalPatch.size(), 2u);
    EXPECT_EQ(info->_lstLocalPatch[1]._strFileName, "b_a");
    // The stored list is read back as the device's list.
    EXPECT_TRUE(patches.LoadCurrentPatchFile());
    EXPECT_EQ(patches._lstLocalPatch.size(), 2u);
}

TEST_F(PatchListTest, ListsThatNameAnythingButKeyPathsAreRefusedWhole) {
    // The names try a step to the parent folder, an absolute path, a backslash and an empty path
    // segment. Each is paired with a good name to show that one bad row refuses the whole list.
    for (const char* name : {"../x", "/etc/x", "a\\b", "a//b"}) {
        SaveInfo info;
        info._lstLocalPatch = {File("fine_a", "1", "1"), File(name, "1", "1")};
        EXPECT_FALSE(SaveInfo::Read(info.Write())) << name;
    }
    // Empty text is a valid list without rows, whereas broken JSON gives no result at all.
    EXPECT_TRUE(SaveInfo::Read("")->_lstLocalPatch.empty());
    EXPECT_FALSE(SaveInfo::Read("{not json"));
    SaveInfo lobby;
    // The higher number stands first, so the answer 16 can't come from simply taking the last row.
    lobby._lstLocalPatch = {File("spine/lobby/16_a", "1", "1"), File("spine/lobby/15_a", "1", "1")};
    EXPECT_EQ(SaveInfo::LastMapID(lobby._lstLocalPatch), 16);
}

TEST_F(PatchListTest, TheChapterGate) {
    // Init has to come first, because the next line already uses playerData.
    LocalData::Init();
    LocalData::playerData->headStage(1502);
    EXPECT_TRUE(patches.CheckNextChapterDownload_HeadStage());
    EXPECT_TRUE(patches.IsNextChapterDownload_HeadStage(1502));
    // One stage further, 1503 instead of 1502, closes the gate. The second check passes 1501 as
    // its argument and is refused as well.
    LocalData::playerData->headStage(1503);
    EXPECT_FALSE(patches.CheckNextChapterDownload_HeadStage());
    EXPECT_FALSE(patches.IsNextChapterDownload_HeadStage(1501));
    LocalData::Reset();
}

TEST_F(PatchListTest, TheCacheResetComparesVersionsAndKeysExactly) {
    // With nothing stored and no keys asked for, no reset is due.
    EXPECT_FALSE(PatchSystemManager::IsCleanClearCache({}));
    engine::io::PreferenceStore::SetString("ClearCacheVersion", "1.2.1");
    engine::io::PreferenceStore::SetString("ClearCacheVersionList", "k1 k2");
    // The stored 1.2.1 is a prefix of 1.2.10, so a prefix comparison would miss the change. The
    // key k1 is already stored, which leaves the version as the sole reason for the reset.
    BuildSetting::instance().buildVersion = "1.2.10";
    EXPECT_TRUE(PatchSystemManager::IsCleanClearCache({"k1"}));
    BuildSetting::instance().buildVersion = "1.2.1";
    EXPECT_FALSE(PatchSystemManager::IsCleanClearCache({"k1", "k2"}));
    // The key k is part of both stored keys but is not stored itself. A plain substring search in
    // "k1 k2" would wrongly find it.
    EXPECT_TRUE(PatchSystemManager::IsCleanClearCache({"k"}));
    // Saving replaces the stored keys instead of adding to them: k1 and k2 are gone, and the new
    // ones are joined by a space.
    PatchSystemManager::SaveClearCacheData({"k", "k3"});
    EXPECT_EQ(engine::io::PreferenceStore::GetString("ClearCacheVersionList"), "k k3");
    EXPECT_FALSE(PatchSystemManager::IsCleanClearCache({"k3"}));
    // The reset takes the lists, the setting file and the bundle cache.
    for (const char* name : {"patchFile.data", "newPatchFile.data", "setting.data"})
        ASSERT_TRUE(PatchSystemManager::SaveBytes(name, "x"));
    ASSERT_TRUE(engine::io::WriteFileAtomic(engine::io::Folders::CachePath() / "bundles" / "abc", "x"));
    patches.DeletePatchFile();
    for (const char* name : {"patchFile.data", "newPatchFile.data", "setting.data"})
        EXPECT_FALSE(engine::io::Exists(PatchSystemManager::GetPatchFilePath() / name));
    EXPECT_FALSE(engine::io::Exists(engine::io::Folders::CachePath() / "bundles" / "abc"));
    // The build setting is shared by the whole process, so the version is put back for the tests
    // that follow.
    BuildSetting::instance().buildVersion = "0.1.0";
}

}  // namespace
