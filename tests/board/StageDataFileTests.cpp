/*
 * Writes stage data with the program's own writers, loads it back and checks which texts, goals
 * and phases come out. A record goes from StageRecord::Write through WriteStageRecord into a plain
 * stream, which is rewound and given to StageDataManager; the entry found by stage number then
 * supplies the reader for the in-game load. The second test goes one level up and lets
 * StageManager pick a sub-stage from the fail counts in LocalData. The fixture points folders,
 * preferences and texts at a temporary place and resets them afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "board/StageManager.h"
#include "board/StageRecord.h"
#include "core/LocalData.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/StageProcessData.h"
#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"
#include "engine/scene/World.h"
#include "missions/RemoveFinishInfo.h"
#include "social/ChampionsLeagueData.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedString.h"

namespace {

// A sub-stage of one 9-column phase of the rows given, refilled automatically, whose goal is 30
// red candies.
SubStageRecord RedGoalSubStage(int rows) {
    SubStageRecord subStage;
    auto goal = std::make_unique<RemoveFinishInfo>();
    goal->_finishRemoveCollectVec = {{true, 113, 30}};
    subStage.stageInfo._pFinishInfo = std::move(goal);
    subStage.stageInfo.gradeScoreVec = {500, 1500, 4000};
    PhaseInfo phase(0);
    phase._pCandyGenerator = CandyGenerator::Create(static_cast<int>(GenerateTag::REGEN_AUTO));
    // The row count is also what tells two otherwise equal sub-stages apart after loading.
    phase._fixedRowCount = rows;
    phase._fixedColumnCount = 9;
    subStage.phases.push_back(std::move(phase));
    return subStage;
}

// Texts and a stage record written by their writers, in a plain record stream, read by the
// stage data file's own record loop.
class StageDataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        folder = std::filesystem::temp_directory_path() / ("board_tests-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        engine::io::Folders::SetPersistent(folder / "data");
        engine::io::Folders::SetPackaged(folder / "assets");
        engine::io::PreferenceStore::ResetForTests(folder / "prefs.json");
        LocalizedString::ResetForTests();
    }
    void TearDown() override {
        LocalizedString::ResetForTests();
        engine::io::PreferenceStore::ResetForTests();
        engine::io::Folders::Reset();
        // The overload with an error code reports a failed deletion through ec instead of throwing
        // out of the teardown. The deletion comes last, after the stores have been reset away from
        // this folder.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // Appends the texts of one language as a record of their own. The test reads the first text
    // back by its key 1; the second, under key 9, has a placeholder that the reading call fills,
    // so "3" gives "3 left".
    static void Texts(DataReader& plain, const char* code, const char* text) {
        DataReader block;
        LocalizedString::WriteBlock(block,
                                    {{"text", {{"1", text}}}, {"mission_message2", {{"9", "{0} left"}}}});
        StageDataManager::WriteTextRecord(plain, code, block.GetBuffer());
    }

    std::filesystem::path folder;
    engine::World world;
};

TEST_F(StageDataFileTest, TextsAndStagesOfTheWritersLoadThroughTheStageDataFile) {
    StageRecord record;
    record.recordVersion = 6;
    record.subStages.push_back(RedGoalSubStage(9));

    const int fileVersion = 2;
    DataReader plain;
    StageDataManager::WriteVersionRecord(plain, fileVersion);
    Texts(plain, "jp", "not this one");
    Texts(plain, "en", "Start");
    DataReader body;
    // The body is written in the layout of the same file version that the version record
    // announces, since the loader goes by that record.
    record.Write(body, StageFormat{fileVersion, 0});
    StageDataManager::WriteStageRecord(plain, 101, body.GetBuffer());
    // The stream has just been written, so it goes back to the start before it is read.
    plain.SetPosition(0);

    // Chosen before the load, because the language decides which text record counts: "Start" from
    // the en record is expected, although the jp record comes first in the stream.
    LanguageManager::GetInstance()->SetLanguageChange(Language::ENG);
    StageDataManager* manager = StageDataManager::GetInstance();
    ASSERT_TRUE(manager->LoadStageData(plain));
    EXPECT_EQ(LocalizedString::GetString("1"), "Start");
    EXPECT_EQ(LocalizedString::GetIngameMissionString("9", {"3"}), "3 left");

    StageData* entry = manager->GetStageDataByStageNum(101);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->stageInfo().GetFinishType(), Clear1Tag::COMPLETE1_BLOCKCOUNT);
    EXPECT_EQ(entry->gradeScores(), (std::vector<int>{500, 1500, 4000}));

    // The in-game read of the entry's record copy.
    DataReader* reader = entry->GetPhaseReader();
    const auto header = StageRecord::ReadHeader(*reader);
    ASSERT_TRUE(header.has_value());
    // The record version comes from the header, so it is handed over between reading the header
    // and loading the phases. StageFormat::Current() then supplies both versions, 2 from the file
    // and 6 from the record.
    manager->SetSubVersion(header->recordVersion);
    std::vector<PhaseInfo> phases;
    ASSERT_TRUE(StageRecord::LoadChosenSubStage(*reader, *header, 0, entry->stageSequence, 101,
                                                StageFormat::Current(), entry->stageInfo(), phases));
    EXPECT_EQ(StageFormat::Current().fileVersion, fileVersion);
    EXPECT_EQ(StageFormat::Current().recordVersion, 6);
    ASSERT_EQ(phases.size(), 1u);
    EXPECT_EQ(phases[0].GetFixedRowCount(), 9);
    EXPECT_EQ(phases[0].GetGenerateType(), GenerateTag::REGEN_AUTO);
    EXPECT_EQ(phases[0].GetFinishInfo()->GetFinishType(), Clear1Tag::COMPLETE1_BLOCKCOUNT);
}

// The sub-stage of a play: the regular stage follows the player's fail count on it, the league's
// stage the league's own fail count when the league allows boosters, else the first sub-stage.
TEST_F(StageDataFileTest, TheSubStageFollowsTheFailCountOfTheRegularStageOrOfTheLeague) {
    StageRecord record;
    record.recordVersion = 6;
    // Sub-stage 0 gets 9 rows and sub-stage 1 gets 7, so the row count shows which one was loaded.
    for (const int rows : {9, 7})
        record.subStages.push_back(RedGoalSubStage(rows));
    DataReader plain;
    StageDataManager::WriteVersionRecord(plain, 4);
    DataReader body;
    record.Write(body, StageFormat{4, 0});
    StageDataManager::WriteStageRecord(plain, 101, body.GetBuffer());
    plain.SetPosition(0);
    StageDataManager* stages = StageDataManager::GetInstance();
    ASSERT_TRUE(stages->LoadStageData(plain));
    StageData* entry = stages->GetStageDataByStageNum(101);
    ASSERT_NE(entry, nullptr);
    // From two fails on, sub-stage 1 always.
    entry->stageInfo()._lstSubStageSetting = {{2, 100, 1}};

    LocalData::Init();
    SaveStageProcessDictionary saved;
    // Three fails saved for stage 101, enough for the rule that starts at two.
    saved.items["101"] = {101, 0, 3};
    LocalData::stageProcessData->LoadSaveData(saved);
    struct Case {
        bool league;
        bool boosters;
        int leagueFails;
        int subStage;
    };
    // The regular play uses the 3 saved fails and gets sub-stage 1. In the league, 0 fails stay
    // below the rule and 2 fails meet it; without boosters the same 2 fails are ignored and
    // sub-stage 0 is played.
    for (const Case& c : {Case{false, false, 0, 1}, Case{true, true, 0, 0}, Case{true, true, 2, 1},
                          Case{true, false, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << c.league << c.boosters << c.leagueFails);
        // Called for its effect: despite its name it takes the case's flag and switches the league
        // mode on or off.
        LocalData::championsData->GetChampionsIngameMode(c.league);
        LocalData::championsData->m_use_tan = c.boosters;
        ChampionsLeagueData::SetMissionFailCount(c.leagueFails);
        StageManager* manager = StageManager::GetInstance();
        ASSERT_TRUE(manager->Loading_StageDataAndPhaseInfo(101, -1, -1));
        EXPECT_EQ(manager->subStageIndex(), c.subStage);
        EXPECT_EQ(manager->GetPhaseInfoVec().front().GetFixedRowCount(), c.subStage == 1 ? 7 : 9);
    }
    // Ends what Init began above, so the fail counts and the league mode are not left for later
    // tests.
    LocalData::Reset();
}

}  // namespace
