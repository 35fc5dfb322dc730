/*
 * Checks how the client state reaches the disk and comes back: one folder per account under
 * datafiles, with a file for each kept kind, and two files for prices and sale periods that belong
 * to no account. A test picks a user with Account, changes state through LocalData or a server
 * reply, then reads the bytes on disk or makes the state anew and loads it again. The user id
 * decides the folder, so it has to be set before anything is saved. Failed writes, damaged files,
 * the data wipe and quitting are covered as well.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ClientStateTestSupport.h"
#include "core/SaveFiles.h"
#include "deco/DecoNotiData.h"
#include "engine/codec/JsonRecord.h"
#include "events/EventStageData.h"
#include "popups/NoticePopupNoviewData.h"
#include "social/TournamentRankData.h"

namespace {

using client_state_test::ClientStateTest;
namespace fs = std::filesystem;

class SaveFilesTest : public ClientStateTest {
protected:
    void SetUp() override {
        ClientStateTest::SetUp();
        MakeStages(3);
    }
    // Choosing the account also reads its files into the client state, replacing what was there.
    // Tests that rebuild the state therefore call this after LocalData::Init.
    void Account(const std::string& userId) { Player().InitAccount(userId, "", ""); }
    // Zero stars count as a failed try and one or more as a win: Finish(102, 0) raises failCount,
    // Finish(101, 3) raises successCount.
    static void Finish(int stageNum, int star) { LocalData::FinishGame(stageNum, 100, star, true, true); }
    // A state of every saved kind.
    void FillEveryKind() {
        Finish(101, 3);
        Finish(102, 0);
        LocalData::_tournamentInfo->SetTournament({P_TournamentInfo{1, "u9", "nine", "F", 30, 205, 7}});
        LocalData::_noticeNoviewData->SetNoticeNoView("popup-1", std::to_string(Util::GetCurrentUTCTime()));
        SaveDecoNotiDataDictionary notices;
        notices.items["3"] = {SaveDecoNotiData{"deco_7"}};
        LocalData::_decoNotiData->LoadSaveData(notices);
        // Saving all kinds at the end means the files do not depend on which of the setters above
        // write by themselves.
        SaveFiles::SaveAll();
    }
    // Sorted because directory iteration has no fixed order and the tests compare with a literal
    // list. With the error code overload a missing folder gives an empty list instead of an
    // exception.
    std::vector<std::string> FilesIn(const fs::path& relative) const {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(DataPath(relative), ignored))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A file that cannot be read comes back as empty text, so a test that relies on the file has
    // to check for that or parse the text, which throws when it is empty.
    std::string Text(const fs::path& relative) const {
        return engine::io::ReadFile(DataPath(relative)).value_or("");
    }
    // The file's inode: a file written again (through a temporary and a rename) gets a new one.
    ino_t Inode(const fs::path& relative) const {
        // Gives 0 when the file is missing. Comparing inodes shows a rewrite even when the bytes
        // are equal, which comparing Text cannot.
        struct stat info {};
        return ::stat(DataPath(relative).c_str(), &info) == 0 ? info.st_ino : 0;
    }
};

TEST_F(SaveFilesTest, EveryKindRoundTripsThroughTheUsersFolder) {
    Account("u1");
    FillEveryKind();
    // Each kind has its file and a .bak twin, the copy that a damaged file is restored from.
    EXPECT_EQ(FilesIn("datafiles/u1"),
              (std::vector<std::string>{"decoNotiFileName", "decoNotiFileName.bak", "noticeNoviewFilename",
                                        "noticeNoviewFilename.bak", "stageProcess", "stageProcess.bak",
                                        "tournamentrank", "tournamentrank.bak"}));
    const nlohmann::json progress = nlohmann::json::parse(Text("datafiles/u1/stageProcess"));
    EXPECT_EQ(progress["items"]["101"]["successCount"], 1);
    EXPECT_EQ(progress["items"]["102"]["failCount"], 1);

    // Another account starts with empty progress.
    Account("u2");
    EXPECT_EQ(Progress().GetStageProcess(101), nullptr);

    // A fresh client state of the first account reads it all back.
    LocalData::Reset();
    LocalData::Init();
    // The holders were just made anew, so whatever is found from here on was read from u1's files.
    Account("u1");
    ASSERT_NE(Progress().GetStageProcess(102), nullptr);
    EXPECT_EQ(Progress().GetStageProcess(102)->failCount, 1);
    // The file does hold successCount 1 for stage 101, as checked above, yet loading leaves it at
    // 0, while failCount is taken from the file.
    EXPECT_EQ(Progress().GetStageProcess(101)->successCount, 0) << "wins return with the server's list";
    ASSERT_NE(LocalData::_tournamentInfo->GetTournamentList(), nullptr);
    EXPECT_EQ(LocalData::_tournamentInfo->GetTournamentList()->front().user_id, "u9");
    EXPECT_TRUE(LocalData::_noticeNoviewData->isNotiNoViewData("popup-1"));
    ASSERT_NE(LocalData::_decoNotiData->GetDecoNotiList("3"), nullptr);
    // The id is also kept in the preferences, outside the user's folder.
    EXPECT_EQ(engine::io::PreferenceStore::GetString("UserID"), "u1");
}

TEST_F(SaveFilesTest, AFinishedStageIsSavedAtOnce) {
    Account("u1");
    Finish(101, 0);
    Finish(101, 0);
    // No SaveAll has run, so the finishes themselves must have written the file. A count of 2
    // shows that the second one did so too.
    const nlohmann::json progress = nlohmann::json::parse(Text("datafiles/u1/stageProcess"));
    EXPECT_EQ(progress["items"]["101"]["failCount"], 2)
        << "the fail count that picks sub-stages survives a crash";
}

TEST_F(SaveFilesTest, UserIdsAreCleanedIntoFolderNames) {
    struct Case {
        const char* userId;
        const char* folder;
        const char* rankFile;
    };
    // Dots, bars, slashes, backslashes, brackets, colons, stars, question marks, angle brackets
    // and line ends are dropped, while underscore and hyphen stay: "a/b\\c[1]:2*?<>\r\n" becomes
    // abc12. The one id here that begins with G gets the tournamentrankGuest file name.
    for (const Case c : {Case{"Gab.c|1", "datafiles/Gabc1", "tournamentrankGuest"},
                         Case{"ab.c", "datafiles/abc", "tournamentrank"},
                         Case{"a/b\\c[1]:2*?<>\r\n", "datafiles/abc12", "tournamentrank"},
                         Case{"user_name-64", "datafiles/user_name-64", "tournamentrank"}}) {
        EXPECT_EQ(SaveFiles::GetDirectoryName(c.userId), c.folder) << c.userId;
        Player().userId(c.userId);
        SaveFiles::Save(SaveFileType::TournamentRankData);
        EXPECT_TRUE(engine::io::Exists(DataPath(fs::path(c.folder) / c.rankFile))) << c.userId;
    }
    // 64 characters is the longest name accepted; the next test shows 65 refused.
    EXPECT_EQ(SaveFiles::GetDirectoryName(std::string(64, 'a')), "datafiles/" + std::string(64, 'a'));
}

TEST_F(SaveFilesTest, UserIdsWithoutASafeFolderWriteNothing) {
    // These ids fail in three ways. "..." and "..|//" have nothing left once the dropped
    // characters are gone. Space, tab, percent sign, a non-ASCII letter and a zero byte are not
    // dropped but make the whole id unusable. 65 letters are one too many. The zero byte case
    // passes its length of 3, as the text would otherwise end after the "a".
    for (const std::string& userId :
         {std::string("a b"), std::string("\xC3\xBC"), std::string(65, 'a'), std::string("..."),
          std::string("a%b"), std::string("a\tb"), std::string("..|//"), std::string("a\0b", 3)}) {
        EXPECT_EQ(SaveFiles::GetDirectoryName(userId), "") << userId;
        Player().userId(userId);
        // Both ways of saving are tried, the one inside a finish and the explicit SaveAll, and
        // neither may write.
        Finish(101, 1);
        SaveFiles::SaveAll();
    }
    Player().userId("");
    SaveFiles::SaveAll();
    // Looks at the parent folder, so even an empty folder left behind would fail the test.
    EXPECT_FALSE(engine::io::Exists(DataPath("datafiles"))) << "no folder, no file";
    EXPECT_FALSE(warnings.empty()) << "the refusal is logged";
}

TEST_F(SaveFilesTest, OnlyTheKeptKindsHaveFiles) {
    Account("u1");
    // Saving and loading these kinds is allowed and has no effect on the disk. FilesIn is also
    // empty when the folder was never made, so the check holds in either case.
    for (const SaveFileType kind : {SaveFileType::Player, SaveFileType::Friends, SaveFileType::Guests,
                                    SaveFileType::Mails, SaveFileType::StarRewardData}) {
        SaveFiles::Save(kind);
        SaveFiles::Load(kind);
    }
    EXPECT_TRUE(FilesIn("datafiles/u1").empty());
    EXPECT_EQ(SaveFileTypeName(SaveFileType::NoticeNoviewTimeData), "NoticeNoviewTimeData");
}

// The event run's progress is kept in the user's folder: after a restart (the client state made
// anew, the account read again) the run goes on at the stage the player reached; the same run's
// event info keeps it, a run of another period starts again.
TEST_F(SaveFilesTest, TheEventRunsProgressSurvivesARestart) {
    // Builds an event whose runs differ only in their period. The period sits under the key
    // PREIOD, spelled that way, and the five stages take the indexes 0 to 4.
    const auto event = [](const char* period) {
        P_EventInfo info;
        info.event_code = "EVENT_STAGE";
        info.add_info = {{"PREIOD", period},   {"STAGE1", "100001"}, {"STAGE2", "100002"},
                         {"STAGE3", "100003"}, {"STAGE4", "100004"}, {"STAGE5", "100005"},
                         {"REWARD", "RUBY:30"}};
        return info;
    };
    const P_EventInfo run = event("2020-09-01 00:00:00~2020-09-30 23:59:59");  // holds deviceNow
    Account("u1");
    LocalData::eventStageData->LoadData(run);
    Finish(100001, 2);
    Finish(100002, 1);
    // Finishing the stages at indexes 0 and 1 moves the run to index 2, which is stage 100003.
    ASSERT_EQ(LocalData::eventStageData->currentStageIndex(), 2);
    ASSERT_TRUE(engine::io::Exists(DataPath("datafiles/u1/eventStageData")));

    LocalData::Reset();
    LocalData::Init();
    MakeStages(3);
    Account("u1");
    EventStageData& again = *LocalData::eventStageData;
    EXPECT_EQ(again.currentStageIndex(), 2);
    // One entry for each finished stage, in the order played, so index 1 is the second finish.
    ASSERT_EQ(again.eventStageProcessList.size(), 2u);
    EXPECT_EQ(again.eventStageProcessList[1].stageNum, 100002);
    EXPECT_TRUE(again.firstDownEvent) << "the how-to notice, never closed, is still to show";
    again.firstDownEvent = false;  // as its close does
    again.LoadData(run);
    EXPECT_EQ(again.currentStageIndex(), 2) << "the same run's event info keeps the progress";
    EXPECT_TRUE(again.ExistEvent());

    // This period overlaps the first one from 10 to 30 September and has the same stages and
    // reward. The changed period alone makes it another run.
    again.LoadData(event("2020-09-10 00:00:00~2020-10-10 23:59:59"));
    EXPECT_EQ(again.currentStageIndex(), 0) << "another run starts again";
    EXPECT_TRUE(again.eventStageProcessList.empty());
}

TEST_F(SaveFilesTest, EmptyFilesLeaveTheHolderAsItWas) {
    Account("u1");
    Finish(103, 0);
    // A file of zero length must not wipe the holder: stage 103, finished before the load, has to
    // be there after it.
    ASSERT_TRUE(engine::io::WriteFileAtomic(DataPath("datafiles/u1/stageProcess"), ""));
    SaveFiles::LoadAll();
    EXPECT_NE(Progress().GetStageProcess(103), nullptr);
}

TEST_F(SaveFilesTest, AWriteThatFailsMidwayLeavesThePreviousFileWhole) {
    Account("u1");
    Finish(101, 1);
    Finish(102, 0);
    const std::string before = Text("datafiles/u1/stageProcess");
    ASSERT_FALSE(before.empty());
    // From here on writes break off after ten bytes, so the save inside Finish and the SaveAll
    // both fail midway. The fault stays on until nullopt is passed, and without that the Save at
    // the end would fail too.
    engine::io::faults::FailWritesAfterBytes(10);
    Finish(103, 0);
    SaveFiles::SaveAll();
    engine::io::faults::FailWritesAfterBytes(std::nullopt);
    EXPECT_EQ(Text("datafiles/u1/stageProcess"), before);
    // SaveAll also tried the kinds that had no file yet. They are absent from the list, so a
    // failed first write leaves nothing under the final name either.
    EXPECT_EQ(FilesIn("datafiles/u1"), (std::vector<std::string>{"stageProcess", "stageProcess.bak"}))
        << "no temporary left behind";
    EXPECT_NE(Progress().GetStageProcess(103), nullptr) << "the state stays in memory";
    SaveFiles::Save(SaveFileType::StageProcess);
    EXPECT_NE(Text("datafiles/u1/stageProcess"), before) << "the next save writes it";
}

TEST_F(SaveFilesTest, ADamagedFileIsKeptAsideAndReadFromItsLastGoodCopyOrStartsEmpty) {
    Account("u1");
    FillEveryKind();
    const std::string progress = Text("datafiles/u1/stageProcess");
    // The stage progress has its last good copy; the decoration marks have none left.
    ASSERT_TRUE(engine::io::WriteFileAtomic(DataPath("datafiles/u1/stageProcess"), "{\"items\": {\"101\": "));
    // "[1, 2]" parses as JSON but is not an object, so a file with the wrong shape counts as
    // damaged just like one cut short. Its .bak is broken too, which leaves nothing to restore
    // from.
    ASSERT_TRUE(engine::io::WriteFileAtomic(DataPath("datafiles/u1/decoNotiFileName"), "[1, 2]"));
    ASSERT_TRUE(engine::io::WriteFileAtomic(DataPath("datafiles/u1/decoNotiFileName.bak"), "{\"x"));
    LocalData::Reset();
    LocalData::Init();
    // Finished before an account is chosen. Loading u1 replaces the progress in memory instead of
    // merging with it, so stage 105 is gone afterwards.
    Finish(105, 0);
    Account("u1");
    EXPECT_NE(Progress().GetStageProcess(101), nullptr) << "read from the last good copy";
    EXPECT_EQ(Progress().GetStageProcess(105), nullptr);
    EXPECT_EQ(Text("datafiles/u1/stageProcess"), progress) << "the good copy is put back";
    EXPECT_EQ(Text("datafiles/u1/stageProcess.corrupt"), "{\"items\": {\"101\": ");
    EXPECT_EQ(LocalData::_decoNotiData->GetDecoNotiList("3"), nullptr);
    EXPECT_NE(LocalData::_tournamentInfo->GetTournamentList(), nullptr) << "the other kinds still load";
    EXPECT_EQ(Text("datafiles/u1/decoNotiFileName.corrupt"), "[1, 2]");
    // The damaged file was moved to the .corrupt name, and with no good copy nothing takes its
    // place until the next save.
    EXPECT_FALSE(engine::io::Exists(DataPath("datafiles/u1/decoNotiFileName")));

    // The game goes on and the next save writes a good file.
    Finish(106, 2);
    SaveStageProcessDictionary saved;
    ASSERT_TRUE(engine::codec::ParseRecord(Text("datafiles/u1/stageProcess"), saved));
    EXPECT_EQ(saved.items.at("106").successCount, 1);
    // The restored progress is carried into the new file: stage 106 is added beside 101, not
    // written in its stead.
    EXPECT_EQ(saved.items.count("101"), 1u);
}

TEST_F(SaveFilesTest, PricesAndSalePeriodsAreSharedFiles) {
    Reply("ToC_GET_PRICE", {{"price_data",
                             {{"BOOSTER",
                               {{"B_01_HAMMER", nlohmann::json::array({{{"price", 20},
                                                                        {"amount", 3},
                                                                        {"original_price", 30},
                                                                        {"original_amount", 2},
                                                                        {"price_type", ""},
                                                                        {"add_info", {{"x", "y"}}}}})}}}}},
                            {"price_time", {{"LIFE", "2023-11-01 00:00:00~2023-11-08 00:00:00"}}}});
    std::vector<SavePriceCategory> saved;
    ASSERT_TRUE(engine::codec::detail::ReadValue(nlohmann::json::parse(Text("datafiles/price")), saved));
    ASSERT_EQ(saved.size(), 1u);
    // The reply nests maps: category, then item, then a list of price steps. The saved form has
    // lists instead, so BOOSTER is saved[0], its item is priceList 0 and the item's only step is
    // priceList 0 of that.
    const SavePrice& step = saved[0].priceList.at(0).priceList.at(0);
    EXPECT_EQ(step.price_type, "");
    EXPECT_EQ(step.price, 20);
    EXPECT_EQ(step.amount, 3);
    EXPECT_EQ(step.original_price, 30);
    EXPECT_EQ(step.original_amount, 2);
    // Turning the saved lists back into a table restores the lookup by category and item name.
    const PriceTable back = SaveFiles::GetPriceDataFromSavePriceDataList(saved);
    EXPECT_EQ(back.at("BOOSTER").at("B_01_HAMMER").at(0).price, 20);

    // The sale periods read back into the client state.
    LocalData::_priceTimeData.clear();
    // The table was emptied just before, so LIFE can only come from the file.
    SaveFiles::LoadGameInfo();
    ASSERT_NE(LocalData::GetPriceTime("LIFE"), nullptr);
    EXPECT_EQ(LocalData::GetPriceTime("LIFE")->endTime.day, 8);

    SaveFiles::DeletePriceData();
    SaveFiles::DeletePriceTime();
    EXPECT_FALSE(SaveFiles::IsExistsPriceData());
    EXPECT_FALSE(SaveFiles::IsExistsPriceTime());
}

// A reply with the same prices leaves the price file alone; changed prices, or a file gone or
// tampered with, are written again.
TEST_F(SaveFilesTest, ThePriceFileIsWrittenOnlyWhenItsBytesChange) {
    // The price is the only thing that varies between two replies, so any change in the file comes
    // from it.
    const auto prices = [](int price) {
        return nlohmann::json{
            {"price_data",
             {{"LIFE", {{"L_01", nlohmann::json::array({{{"price", price}, {"amount", 1}}})}}}}}};
    };
    Reply("ToC_GET_PRICE", prices(5));
    const std::string first = Text("datafiles/price");
    const ino_t written = Inode("datafiles/price");
    Reply("ToC_GET_PRICE", prices(5));
    EXPECT_EQ(Inode("datafiles/price"), written) << "the same bytes are not written again";

    Reply("ToC_GET_PRICE", prices(6));
    EXPECT_NE(Text("datafiles/price"), first);
    // The new file is made beside the old one before the rename, so the two cannot share an inode.
    EXPECT_NE(Inode("datafiles/price"), written);

    // A tampered file of the same size, and a deleted one, get the state's bytes again.
    std::string tampered = Text("datafiles/price");
    // One digit is swapped for another, so the size stays equal and a comparison by size alone
    // would miss it. The search must find a 6, which the reply with price 6 has just put there.
    tampered[tampered.find('6')] = '7';
    ASSERT_TRUE(engine::io::WriteFileAtomic(DataPath("datafiles/price"), tampered));
    // The same reply as the one before, so the prices in memory do not change. The write happens
    // only if the bytes on disk are compared, not the two replies.
    Reply("ToC_GET_PRICE", prices(6));
    EXPECT_NE(Text("datafiles/price"), tampered);
    SaveFiles::DeletePriceData();
    Reply("ToC_GET_PRICE", prices(6));
    EXPECT_TRUE(SaveFiles::IsExistsPriceData());
    EXPECT_NE(Text("datafiles/price").find("6"), std::string::npos);
}

TEST_F(SaveFilesTest, TheDataWipeDeletesTheAccountFilesAndQuitSavesNothing) {
    App();  // made with the first scene, before any account
    Account("u1");
    FillEveryKind();
    for (const char* kept : {"tournamentrankGuest", "stageClearDataFileName", "starRewardDataFileName"})
        ASSERT_TRUE(engine::io::WriteFileAtomic(DataPath(fs::path("datafiles/u1") / kept), "{}"));
    App()->DeleteDatas();
    // The wipe takes stageProcess, tournamentrank and noticeNoviewFilename with their .bak files.
    // The decoration marks and the three files added above stay.
    EXPECT_EQ(FilesIn("datafiles/u1"),
              (std::vector<std::string>{"decoNotiFileName", "decoNotiFileName.bak", "stageClearDataFileName",
                                        "starRewardDataFileName", "tournamentrankGuest"}));
    // Quitting normally saves, as the next test shows. After a wipe that would bring the deleted
    // progress back.
    world.Quit();
    EXPECT_FALSE(engine::io::Exists(DataPath("datafiles/u1/stageProcess")));
}

TEST_F(SaveFilesTest, TheServiceObjectSavesAtQuit) {
    App();
    Account("u1");
    Finish(101, 1);
    // Finish has already written this file, so it is removed to make sure that its return is the
    // work of the save at quit.
    ASSERT_TRUE(engine::io::RemoveFile(DataPath("datafiles/u1/stageProcess")));
    world.Quit();
    EXPECT_TRUE(engine::io::Exists(DataPath("datafiles/u1/stageProcess")));
    // No decoration mark was set, so a kind with nothing in it is written as well.
    EXPECT_TRUE(engine::io::Exists(DataPath("datafiles/u1/decoNotiFileName")));
}

}  // namespace
