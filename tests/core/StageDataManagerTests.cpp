/*
 * Checks how the stage file is decoded, verified and turned into a stage list and tuning tables,
 * and how stage numbers map to places in that list. Tests write a plain stream of records, File
 * packs it behind a header, and LoadStageData unpacks and reads it. The header gives the version
 * the records are read under, and a version record changes it for those that follow. A load takes
 * effect as a whole or not at all. Each entry keeps its body bytes, and its full definition is
 * read from them only on demand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageDataTestSupport.h"
#include "core/StageDataManager.h"
#include "engine/io/Files.h"
#include "missions/RemoveFinishInfo.h"
#include "missions/TurnLimitInfo.h"

namespace {

using namespace stagedata_test;
using ::testing::HasSubstr;
using ::testing::Not;

std::vector<int> StageNumbers(const StageDataManager& manager) {
    std::vector<int> numbers;
    for (const auto& stage : manager.stageDataList)
        numbers.push_back(stage->stageNum);
    return numbers;
}

// Stages 101 to 115, 201 to 215, ... for the given chapter count.
DataReader Chapters(int chapters) {
    DataReader plain;
    for (int chapter = 1; chapter <= chapters; ++chapter) {
        for (int n = 1; n <= 15; ++n)
            Stage(plain, chapter * 100 + n);
    }
    return plain;
}

using StageDataManagerTest = StageDataTest;

TEST_F(StageDataManagerTest, StageArithmetic) {
    // Two chapters of fifteen give 30 entries, at indexes 0 to 29.
    DataReader plain = Chapters(2);
    ASSERT_TRUE(Manager()->LoadStageData(File(plain)));
    StageDataManager& m = *Manager();
    EXPECT_EQ(m.GetStageIndexBySequenceNum(101), 0);
    EXPECT_EQ(m.GetStageIndexBySequenceNum(115), 14);
    EXPECT_EQ(m.GetStageIndexBySequenceNum(201), 15);
    // Pure arithmetic, (15 - 1) * 15 + 0 = 210, although the list ends at index 29. Callers must
    // expect an index with no entry behind it.
    EXPECT_EQ(m.GetStageIndexBySequenceNum(1501), 210);
    // Chapter 3 begins after two chapters of fifteen, at 30, and ends fourteen later. It is not
    // loaded either. Chapter 0 has no start and gives -1.
    EXPECT_EQ(m.GetStartStageIndex(3), 30);
    EXPECT_EQ(m.GetEndStageIndex(3), 44);
    EXPECT_EQ(m.GetStartStageIndex(0), -1);
    // Fifteen stages with three stars each; chapter 7 need not be in the file.
    EXPECT_EQ(m.GetMaxStar(7), 45);

    // Two rules for an index out of range: the stage number is clamped to the nearest entry, while
    // GetStageData gives null.
    EXPECT_EQ(m.GetStageNumByStageIndex(-5), 101) << "clamped to the first entry";
    EXPECT_EQ(m.GetStageNumByStageIndex(29), 215);
    EXPECT_EQ(m.GetStageNumByStageIndex(500), 215) << "clamped to the last entry";
    EXPECT_EQ(m.GetStageData(-1), nullptr);
    EXPECT_EQ(m.GetStageData(30), nullptr);
    ASSERT_NE(m.GetStageDataByStageNum(203), nullptr);
    EXPECT_EQ(m.GetStageDataByStageNum(203)->stageNum, 203);
    EXPECT_EQ(m.GetStageDataByStageNum(203)->chapterNum(), 2);
    EXPECT_EQ(m.GetStageDataByStageNum(301), nullptr) << "index 30 is past the end";
    // Despite its name this returns the stage number, 202 for the second stage of chapter 2, and
    // it does not clamp: index 99 gives -1. The entry's own stageSequence field is its place in
    // the list.
    EXPECT_EQ(m.GetStageSequenceByStageIndex(16), 202);
    EXPECT_EQ(m.GetStageSequenceByStageIndex(99), -1);
}

// Before any load there is no entry to clamp to, so the number lookups give -1. Even stage 101,
// whose index would be 0 by arithmetic, gives -1.
TEST_F(StageDataManagerTest, EmptyListAnswersWithoutIndexing) {
    StageDataManager& m = *Manager();
    EXPECT_EQ(m.GetStageIndexBySequenceNum(101), -1);
    EXPECT_EQ(m.GetStageNumByStageIndex(0), -1);
    EXPECT_EQ(m.GetStageData(0), nullptr);
    EXPECT_EQ(m.GetStageDataByStageNum(101), nullptr);
    EXPECT_EQ(m.GetMaxChapter(), 0);
    EXPECT_EQ(m.GetMaxStageNum(), -1);
}

// Two entries with a wide gap, so an answer taken from the last stage (chapter 40) cannot be
// confused with one taken from the download chapter or the number of entries.
DataReader FirstAndFortiethChapter() {
    DataReader plain;
    Stage(plain, 101);
    Stage(plain, 4015);
    return plain;
}

TEST_F(StageDataManagerTest, MaxChapterWhileNotEveryStageIsDownloaded) {
    ASSERT_TRUE(Manager()->LoadStageData(File(FirstAndFortiethChapter())));
    EXPECT_EQ(Manager()->GetMaxChapter(), 14) << "the download chapter - 1";
    LocalData::maxChapter = 30;
    EXPECT_EQ(Manager()->GetMaxChapter(), 14) << "whatever the server limit says";
    // The last stage of chapter 14 has index 14 * 15 - 1 = 209. Only two entries exist, so the
    // clamp lands on the second.
    EXPECT_EQ(Manager()->GetMaxStageNum(), 4015) << "index 209 clamped to the last entry";
}

TEST_F(StageDataManagerTest, MaxChapterWithEveryStageDownloaded) {
    // The all-stages flag is read when the scene-bound patch manager is made.
    engine::io::PreferenceStore::SetInt("AllStageDownload", 1);
    ASSERT_TRUE(Manager()->LoadStageData(File(FirstAndFortiethChapter())));
    // The chapter now comes from the last stage in the file: 4015 / 100 = 40.
    EXPECT_EQ(Manager()->GetMaxChapter(), 40);
    EXPECT_EQ(Manager()->GetMaxStageNum(), 4015);
    // With every stage present the server limit counts too, and the smaller number wins: 30
    // against 40 gives 30, 50 against 40 gives 40.
    LocalData::maxChapter = 30;
    EXPECT_EQ(Manager()->GetMaxChapter(), 30);
    LocalData::maxChapter = 50;
    EXPECT_EQ(Manager()->GetMaxChapter(), 40);
}

TEST_F(StageDataManagerTest, HeaderVersion) {
    struct Case {
        std::string header;
        int version;
    };
    // A version is read only from the capitals QX followed by four decimal digits. Other letters,
    // lower case or a hex digit give version 0.
    const std::vector<Case> cases{{"QX0005", 5}, {"AB0005", 0}, {"QX00a1", 0}, {"QX0002", 2}, {"qx0004", 0}};
    for (const Case& c : cases) {
        DataReader plain;
        // The body is written for the version the loader will settle on, so the stage is readable
        // even where the header is not understood.
        Stage(plain, 101, c.version);
        std::string bytes = Encode(plain);
        // The six header bytes lie in front of the encrypted part, so they can be replaced without
        // spoiling the rest.
        bytes.replace(0, 6, c.header);
        EXPECT_TRUE(Manager()->LoadStageData(StageArrData(bytes))) << c.header;
        EXPECT_EQ(Manager()->GetVersion(), c.version) << c.header;
        EXPECT_EQ(Manager()->GetStageCount(), 1) << c.header << " still decodes";
    }
}

TEST_F(StageDataManagerTest, VersionRecordReplacesTheHeaderVersionAndIsStored) {
    DataReader plain;
    Stage(plain, 101, 5);
    StageDataManager::WriteVersionRecord(plain, 6);
    Stage(plain, 102, 6);
    // The header says 5, so stage 101 is read as version 5. The record then raises it to 6 for
    // stage 102, and 6 is also what remains after the load.
    ASSERT_TRUE(Manager()->LoadStageData(File(plain, 5)));
    EXPECT_EQ(Manager()->GetStageCount(), 2) << "each stage is read under the version met before it";
    EXPECT_EQ(Manager()->GetVersion(), 6);
    EXPECT_TRUE(Manager()->IsVersion(VersionList::cVersion0006));
    // The default of -1 would show if nothing had been stored.
    EXPECT_EQ(engine::io::PreferenceStore::GetInt("StageFileVersion", -1), 6);
}

TEST_F(StageDataManagerTest, RecordLoop) {
    DataReader plain;
    Stage(plain, 101);
    StageDataManager::WriteStageRecord(plain, 102, "");  // no body: no entry
    plain.WriteByte(9);                                  // unknown tag: one byte
    plain.WriteByte(255);                                // reads as -1: one byte
    StageDataManager::WriteParticleRecord(plain, std::string("\x01\x00\x00\x00\x00\x00\x00\x00\x00", 9));
    // A text record of another language whose body looks like a stage record: skipped by its size.
    DataReader lookalike;
    Stage(lookalike, 777);
    // If a text record were skipped by a wrong length, the loop would run into the stage record
    // inside it and 777 would turn up in the list.
    StageDataManager::WriteTextRecord(plain, "xx", lookalike.GetBuffer());
    StageDataManager::WriteTextRecord(plain, "en", lookalike.GetBuffer());
    StageDataManager::WriteTextRecord(plain, "en", "");
    Stage(plain, 103);
    ASSERT_TRUE(Manager()->LoadStageData(File(plain)));

    EXPECT_EQ(StageNumbers(*Manager()), (std::vector<int>{101, 103}));
    // 101 takes sequence 0 and 103 takes 1; the empty 102 between them leaves no gap.
    EXPECT_EQ(Manager()->GetStageData(1)->stageSequence, 1) << "a record without a body takes no sequence";
    EXPECT_EQ(Manager()->GetStageSequenceByStageIndex(1), 103);
}

TEST_F(StageDataManagerTest, StageEntryKeepsItsWholeBodyForTheBoardEngine) {
    StageInfo info;
    info.eGameMode = GameMode::GAMEMODE_BALANCE;
    info.gradeScoreVec = {1000, 2000, 3500};
    DataReader body;
    StageData::WriteBodyHead(body, 4, 1, 0);
    info.WriteStageInfo(body, StageFormat{2, 4});
    // Bytes after the definition belong to the board engine. Loading must carry them along without
    // reading them.
    body.WriteString("the phases");
    DataReader plain;
    StageDataManager::WriteStageRecord(plain, 101, body.GetBuffer());
    Stage(plain, 102);  // a plain body
    ASSERT_TRUE(Manager()->LoadStageData(File(plain)));

    StageData* stage = Manager()->GetStageData(0);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->eGameMode, GameMode::GAMEMODE_BALANCE);
    EXPECT_EQ(stage->gradeScores(), (std::vector<int>{1000, 2000, 3500}));
    EXPECT_FALSE(stage->IsEmpty());
    // The reader covers the whole body and stands at its start, not behind the definition, so the
    // board engine reads the head itself: a byte 2, then the 4 and the 1 given to WriteBodyHead.
    DataReader* phases = stage->GetPhaseReader();
    EXPECT_EQ(phases->GetBuffer(), body.GetBuffer());
    EXPECT_EQ(phases->Position(), 0u);
    EXPECT_EQ(phases->ReadByte(), 2);
    EXPECT_EQ(phases->ReadInt(), 4);
    EXPECT_EQ(phases->ReadInt(), 1);
    EXPECT_EQ(Manager()->GetStageData(1)->eGameMode, GameMode::GAMEMODE_NORMAL);
}

TEST_F(StageDataManagerTest, TablesAndTextsComeFromTheFileAndMissingSectionsKeepTheirContent) {
    DataReader plain;
    Stage(plain, 101);
    Tuning(plain, {VariableManager::MakeScorePivotSection({{113, 40}}),
                   VariableManager::MakeSideTooltipSection({{101, "55", 3000, 10000, 2}})});
    ASSERT_TRUE(Manager()->LoadStageData(File(plain)));
    EXPECT_EQ(Variables()->GetScorePivot(113), 40);

    DataReader later;
    Stage(later, 201);
    // Only the score pivots are in the second file. The side tooltip section is left out on
    // purpose.
    Tuning(later, {VariableManager::MakeScorePivotSection({{114, 60}})});
    ASSERT_TRUE(Manager()->LoadStageData(File(later)));
    EXPECT_EQ(StageNumbers(*Manager()), (std::vector<int>{201})) << "the stage list is replaced";
    // Replacing is not merging: stage 113 is missing from the new section and falls back to 0.
    EXPECT_EQ(Variables()->GetScorePivot(113), 0) << "a section in the file replaces its table";
    EXPECT_EQ(Variables()->GetScorePivot(114), 60);
    ASSERT_NE(Variables()->GetSideTooltipInfo(101), nullptr) << "a table the file lacks keeps its content";
}

TEST_F(StageDataManagerTest, TutorialLayoutFollowsTheVersionMetBeforeTheTuningRecord) {
    TutorialRow row;
    row.stageNum = 105;
    row.step._textId = "700";
    row.step._tutoEmphasis = TutoEmphasis::TutoEmphasis_DelayHand;
    DataReader plain;
    Stage(plain, 101, 1);
    StageDataManager::WriteVersionRecord(plain, 2);
    // The tuning record comes after the version record, so it is read under version 2 although the
    // header says 1. The order of the two records is what makes the layout written here the
    // expected one.
    Tuning(plain, {VariableManager::MakeTutorialSection({row}, true)});
    ASSERT_TRUE(Manager()->LoadStageData(File(plain, 1)));
    const TutorialData* tutorial = Variables()->GetTutorialData(105);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->GetSequence(0)->GetTutoEmphasis(), TutoEmphasis::TutoEmphasis_DelayHand);
}

// Each damaged file is refused with a logged reason and leaves the loaded data as it was.
TEST_F(StageDataManagerTest, DamagedFilesAreRefusedAndChangeNothing) {
    DataReader good;
    Stage(good, 101, 5);
    Stage(good, 102, 5);
    StageDataManager::WriteVersionRecord(good, 5);
    Tuning(good, {VariableManager::MakeScorePivotSection({{113, 40}})});
    // Version 5, stages 101 and 102 and pivot 40 are the state that each refused file below must
    // leave in place.
    ASSERT_TRUE(Manager()->LoadStageData(File(good, 5)));

    // Every damaged file carries a new version, stage and pivot, so a partial take would show.
    DataReader next;
    // Version and tuning come first, and the appended damage sits at the end. A loader that
    // applied records while reading would already have taken version 6 and pivot 99 by the time it
    // met the fault.
    StageDataManager::WriteVersionRecord(next, 6);
    Tuning(next, {VariableManager::MakeScorePivotSection({{113, 99}})});
    Stage(next, 201, 6);
    const std::string whole = Encode(next, 6);

    std::string flipped = whole;
    // The middle of the file lies well past the header, and XOR with a value other than zero is
    // certain to change the byte.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5A);

    DataReader oversized = next;
    // Writing goes on at the current position, so the copy is moved to its end first. Otherwise
    // the new bytes would overwrite the good records.
    oversized.SetPosition(oversized.Length());
    oversized.WriteByte(1);
    oversized.WriteInt(202);
    // The record announces 1000 bytes and three follow, which is what the expected message quotes.
    oversized.WriteInt(1000);
    oversized.WriteBytes("abc");

    // Its records are in order by themselves, but a file without a single stage is refused so that
    // it cannot empty the list.
    DataReader noStage;
    StageDataManager::WriteVersionRecord(noStage, 6);
    Tuning(noStage, {VariableManager::MakeScorePivotSection({{113, 99}})});

    DataReader cutHead = next;
    cutHead.SetPosition(cutHead.Length());
    cutHead.WriteByte(1);
    // Two bytes stand where the four of the stage number should be.
    cutHead.WriteShort(3);

    DataReader badTuning = next;
    badTuning.SetPosition(badTuning.Length());
    DataReader tuningBody;
    tuningBody.WriteShort(20);  // 20 sections in 6 bytes
    tuningBody.WriteString("abcd");
    StageDataManager::WriteVariableRecord(badTuning, tuningBody.GetBuffer());

    DataReader negativeSkip = next;
    negativeSkip.SetPosition(negativeSkip.Length());
    negativeSkip.WriteByte(2);
    // A negative size would move the reader backwards, so it has to be refused before anything is
    // skipped.
    negativeSkip.WriteInt(-4);

    struct Case {
        std::string name;
        std::string bytes;
        std::string reason;
    };
    const std::vector<Case> cases{
        {"flipped byte in the zlib stream", flipped, "zlib stream"},
        {"cut file", whole.substr(0, whole.size() - 7), "zlib stream"},
        {"wrong key", StageDataManager::EncodeFile(next.GetBuffer(), 6, "ZZZZZZZZZZZZZZZZ", kIv).value(),
         "decrypt"},
        {"oversized record", Encode(oversized, 6), "has a body of 1000 bytes but only 3 are left"},
        {"no stage record", Encode(noStage, 6), "no stage record"},
        {"cut record head", Encode(cutHead, 6), "is cut off"},
        {"tuning counts past its record", Encode(badTuning, 6), "tuning record"},
        {"negative skip size", Encode(negativeSkip, 6), "negative size"},
        {"shorter than the header", "QX00", "header"},
        {"header only", "QX0006", "zlib stream"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that exactly one error belongs to this file.
        logs.clear();
        EXPECT_FALSE(Manager()->LoadStageData(StageArrData(c.bytes))) << c.name;
        ASSERT_EQ(Errors().size(), 1u) << c.name << "\n" << AllLogs();
        EXPECT_THAT(Errors()[0], HasSubstr("Stage data file not loaded")) << c.name;
        EXPECT_THAT(Errors()[0], HasSubstr(c.reason)) << c.name;
        // The key and the IV must not appear in any log line, not even when decryption fails.
        EXPECT_THAT(AllLogs(), Not(HasSubstr(kKey))) << c.name;
        EXPECT_THAT(AllLogs(), Not(HasSubstr(kIv))) << c.name;

        EXPECT_EQ(StageNumbers(*Manager()), (std::vector<int>{101, 102})) << c.name;
        EXPECT_EQ(Manager()->GetVersion(), 5) << c.name;
        EXPECT_EQ(engine::io::PreferenceStore::GetInt("StageFileVersion"), 5) << c.name;
        EXPECT_EQ(Variables()->GetScorePivot(113), 40) << c.name;
    }
    // Loading the undamaged bytes proves that the refusals came from the damage and not from the
    // file the cases are built on.
    EXPECT_TRUE(Manager()->LoadStageData(StageArrData(whole))) << "the undamaged file loads";
    EXPECT_EQ(Variables()->GetScorePivot(113), 99);
}

// Loading the file reads of each stage only what the lobby needs (its game mode); the definition
// is read from the record when first asked for. A definition damaged past its game mode leaves
// the file loadable and that stage without a definition (logged), the others whole.
TEST_F(StageDataManagerTest, DefinitionsAreReadWhenFirstAskedFor) {
    StageInfo boss;
    boss.eGameMode = GameMode::GAMEMODE_KILLGUARDIAN;
    boss.gradeScoreVec = {100, 200, 300};
    std::string body = StageBody(boss, 4);
    DataReader plain;
    StageDataManager::WriteStageRecord(plain, 101, body);
    // The same record cut off inside its boss numbers.
    StageDataManager::WriteStageRecord(plain, 102, body.substr(0, 5));
    ASSERT_TRUE(Manager()->LoadStageData(File(plain, 4)));
    // The load looks no further than the game mode, so the cut record is not noticed yet.
    EXPECT_TRUE(Errors().empty()) << AllLogs();
    ASSERT_EQ(StageNumbers(*Manager()), (std::vector<int>{101, 102}));
    StageData* whole = Manager()->GetStageDataByStageNum(101);
    StageData* cut = Manager()->GetStageDataByStageNum(102);
    EXPECT_EQ(whole->eGameMode, GameMode::GAMEMODE_KILLGUARDIAN);
    EXPECT_EQ(cut->eGameMode, GameMode::GAMEMODE_KILLGUARDIAN);

    // The first call to stageInfo() is what reads the definition from the kept bytes.
    EXPECT_TRUE(whole->stageInfo().IsStageLoaded());
    EXPECT_EQ(whole->gradeScores(), (std::vector<int>{100, 200, 300}));
    EXPECT_EQ(whole->stageInfo().GetStageNum(), 101);
    EXPECT_TRUE(Errors().empty()) << AllLogs();

    EXPECT_FALSE(cut->stageInfo().IsStageLoaded());
    EXPECT_TRUE(cut->gradeScores().empty());
    ASSERT_EQ(Errors().size(), 1u) << AllLogs();
    EXPECT_THAT(Errors()[0], HasSubstr("Stage 102: its definition cannot be read"));
    // Asked again, it is not read again.
    EXPECT_FALSE(cut->stageInfo().IsStageLoaded());
    // A failed read is remembered, so the error is logged once however often the definition is
    // asked for.
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(StageDataManagerTest, KeyComesFromTheSettingsOrTheSetter) {
    DataReader plain;
    Stage(plain, 101);
    // Packed before the settings are dropped, so only the loading side is left without a key.
    const StageArrData file = File(plain);

    engine::io::Settings::ResetForTests();
    EXPECT_FALSE(Manager()->LoadStageData(file));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_THAT(Errors()[0], HasSubstr("stage key or IV setting"));

    // With no settings at all, the key and IV given here are enough.
    Manager()->SetCipherKey(kKey, kIv);
    EXPECT_TRUE(Manager()->LoadStageData(file));
}

TEST_F(StageDataManagerTest, LocalCopyThenPackagedCopyAndSaving) {
    std::vector<StageArrData> seen;
    // The callback is called before the loader returns, once for each request, even when there is
    // nothing to hand over. An empty result has size 0.
    auto collect = [&seen](const StageArrData& data) { seen.push_back(data); };

    Manager()->LoadStageDataFromLocal(collect);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]._size, 0) << "neither copy exists";
    EXPECT_TRUE(std::filesystem::is_directory(temp / "data" / "MapFile")) << "the device folder is made";

    ASSERT_TRUE(engine::io::WriteFileAtomic(temp / "assets" / "MapFile" / "stage.kwp", "packaged"));
    Manager()->LoadStageDataFromLocal(collect);
    ASSERT_EQ(seen.size(), 2u);
    // The bytes are handed over as they are. "packaged" is no stage file, and decoding is left to
    // LoadStageData.
    EXPECT_EQ(seen[1]._arrData, "packaged");
    EXPECT_EQ(seen[1]._size, 8);

    DataReader plain;
    Stage(plain, 101);
    const StageArrData downloaded = File(plain);
    ASSERT_TRUE(Manager()->SaveStageFileInLocalSpace(downloaded));
    Manager()->LoadStageDataFromLocal(collect);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2]._arrData, downloaded._arrData) << "the device copy wins, written unchanged";
    EXPECT_TRUE(Manager()->LoadStageData(seen[2]));
    // Empty data is not saved, so it cannot replace a good device copy.
    EXPECT_FALSE(Manager()->SaveStageFileInLocalSpace(StageArrData()));
}

TEST_F(StageDataManagerTest, DeveloperRenumbering) {
    DataReader plain;
    for (int i = 0; i < 20; ++i)
        Stage(plain, 9000 + i);
    ASSERT_TRUE(Manager()->LoadStageData(File(plain)));
    // Numbers are given out by place in the list, whatever they were: the first fifteen become 101
    // to 115, and the other five, indexes 15 to 19, become 201 to 205.
    Manager()->ResetTestStageDataToBastData();
    const std::vector<int> numbers = StageNumbers(*Manager());
    EXPECT_EQ(numbers.front(), 101);
    EXPECT_EQ(numbers[14], 115);
    EXPECT_EQ(numbers[15], 201);
    EXPECT_EQ(numbers.back(), 205);
}

TEST_F(StageDataManagerTest, RecordLoopOnPlainBytesStartsFromTheLoadedVersion) {
    DataReader first;
    Stage(first, 101, 4);
    ASSERT_TRUE(Manager()->LoadStageData(File(first, 4)));
    DataReader plain;
    Stage(plain, 301, 4);
    // Writing leaves the position at the end, so without the rewind the loop would find no record.
    plain.SetPosition(0);
    // This overload takes bare records without a header, so the version 4 left by the load before
    // is what stage 301 is read under.
    ASSERT_TRUE(Manager()->LoadStageData(plain));
    EXPECT_EQ(StageNumbers(*Manager()), (std::vector<int>{301}));
    EXPECT_EQ(Manager()->GetVersion(), 4);
}

// A reload reuses the entries of the list it replaces: each must read as a new entry would.
TEST_F(StageDataManagerTest, ReloadedEntriesReadAsNewOnes) {
    // Makes definitions that differ in every field a reused entry could carry over. The texts are
    // long so that they do not fit the small buffer inside a string, and only mode 3 has a boss
    // skin, so another mode in its place must end up with none.
    auto stageInfo = [](int mode, std::unique_ptr<FinishInfo> goal, std::unique_ptr<LimitInfo> limit) {
        StageInfo info;
        info.eGameMode = static_cast<GameMode>(mode);
        info._bossSkinName = mode == 3 ? "a boss skin name longer than a short text" : "";
        info._pFinishInfo = std::move(goal);
        info._pLimitInfo = std::move(limit);
        info.gradeScoreVec = {10 * mode, 20 * mode, 30 * mode};
        info._stageTitle = "a stage title longer than a short text";
        info._lstHowToPlayIndex = std::vector<int>{4, 5, 6};
        info._lstSubStageSetting = {{3, 50, 1}, {1, 20, 2}};
        return info;
    };
    auto remove = [](int target) {
        auto goal = std::make_unique<RemoveFinishInfo>();
        goal->_finishRemoveCollectVec = {{true, target, 5}, {true, target + 1, 7}};
        return goal;
    };
    // Swapping trades the definitions of stages 101 and 102 while the stage numbers stay in order.
    // Reused entries then meet a goal and a limit of another class than they held.
    auto file = [&](int fileVersion, bool swapped) {
        DataReader plain;
        std::vector<StageInfo> infos;
        infos.push_back(stageInfo(3, remove(111), std::make_unique<TurnLimitInfo>()));
        infos.push_back(stageInfo(0, FinishInfo::Create(4), LimitInfo::Create(1)));
        infos.push_back(stageInfo(1, remove(211), LimitInfo::Create(2)));
        if (swapped) std::swap(infos[0], infos[1]);
        for (size_t i = 0; i < infos.size(); ++i)
            StageDataManager::WriteStageRecord(plain, 101 + static_cast<int>(i),
                                               StageBody(infos[i], fileVersion));
        return File(plain, fileVersion);
    };
    int callbacks = 0;
    // Turns a manager into JSON so that a reused list and a new one can be compared as a whole. A
    // callback left on a goal would not show in the data, so each goal is fired once and the
    // counter tells whether anything answered.
    auto state = [&](const StageDataManager& manager) {
        nlohmann::json entries = nlohmann::json::array();
        for (const auto& stage : manager.stageDataList) {
            const int before = callbacks;
            stage->stageInfo().GetFinishInfo()->OnFinishMission(ReservedFinishType::FinishNone);
            entries.push_back({{"callback", callbacks != before},
                               {"sequence", stage->stageSequence},
                               {"stageNum", stage->stageNum},
                               {"mode", static_cast<int>(stage->eGameMode)},
                               {"grades", stage->gradeScores()},
                               {"league", stage->isChampionLeagueStage},
                               {"info", stage->stageInfo().ToJson()},
                               {"body", stage->GetPhaseReader()->GetBuffer()}});
        }
        return entries;
    };

    // What the game sets on entries and goals after a load.
    auto mark = [&] {
        // Leaves traces on every entry: the league flag, the phase mark and a callback. An entry
        // that is reused without being reset would show them.
        for (const auto& stage : Manager()->stageDataList) {
            stage->isChampionLeagueStage = true;
            stage->stageInfo().GetFinishInfo()->SetPhaseMission(true);
            stage->stageInfo().GetFinishInfo()->AddFinishMissionCallback(
                [&callbacks](ReservedFinishType) { ++callbacks; });
        }
    };
    // A load reuses the entries of the load before the last one. Titles and rules (version 4),
    // then a file without them (version 2) of other kinds at two of the places, then one that is
    // refused, then the first again.
    ASSERT_TRUE(Manager()->LoadStageData(file(4, false)));
    mark();
    ASSERT_TRUE(Manager()->LoadStageData(file(4, true)));
    mark();
    const StageArrData older = file(2, true);
    // The third load takes the entries of the first one, which are marked and hold titles and
    // rules that a version 2 file does not set.
    ASSERT_TRUE(Manager()->LoadStageData(older));
    // A new manager has nothing to reuse, so its state is the reference.
    StageDataManager fresh;
    ASSERT_TRUE(fresh.LoadStageData(older));
    EXPECT_EQ(state(*Manager()), state(fresh));
    EXPECT_TRUE(state(fresh)[0]["info"]["_stageTitle"].is_null()) << "a version 2 file holds no title";

    // Two entries are read into reused ones before the third body turns out cut short.
    DataReader damaged;
    Stage(damaged, 101, 4);
    Stage(damaged, 102, 4);
    // The body is a single byte, so the fault is met only after stages 101 and 102 were read into
    // spare entries.
    StageDataManager::WriteStageRecord(damaged, 103, std::string(1, '\x03'));
    EXPECT_FALSE(Manager()->LoadStageData(File(damaged, 4)));
    EXPECT_EQ(state(*Manager()), state(fresh)) << "a refused file changes nothing";

    // The spare entries now include some filled by the refused file, and these too must read like
    // new ones.
    const StageArrData newer = file(4, false);
    ASSERT_TRUE(Manager()->LoadStageData(newer));
    StageDataManager freshNewer;
    ASSERT_TRUE(freshNewer.LoadStageData(newer));
    EXPECT_EQ(state(*Manager()), state(freshNewer));
}

TEST(StageFileContainer, EncodeDecodeRoundTripAndLimits) {
    // The container does not look inside its content, so any text will do for the round trip.
    const std::string plain = "records";
    const auto file = StageDataManager::EncodeFile(plain, 3, kKey, kIv);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->substr(0, 6), "QX0003");
    const StageDataManager::DecodedFile decoded = StageDataManager::DecodeFile(*file, kKey, kIv);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.plain, plain);
    EXPECT_EQ(decoded.version, 3);

    // The header has room for four digits, so versions run from 0 to 9999. A key of the wrong
    // length gives no file either.
    EXPECT_FALSE(StageDataManager::EncodeFile(plain, 10000, kKey, kIv));
    EXPECT_FALSE(StageDataManager::EncodeFile(plain, -1, kKey, kIv));
    EXPECT_FALSE(StageDataManager::EncodeFile(plain, 2, "short", kIv));
}

}  // namespace

TEST_F(StageDataManagerTest, EventStagesAfterTheChaptersStayOutOfTheChapterArithmetic) {
    // Lets the chapter limit follow the file instead of the download chapter.
    engine::io::PreferenceStore::SetInt("AllStageDownload", 1);
    DataReader plain;
    Stage(plain, 101);
    Stage(plain, 102);
    Stage(plain, 201);
    Stage(plain, 100001);
    Stage(plain, 100002);
    ASSERT_TRUE(Manager()->LoadStageData(File(plain)));
    StageDataManager& m = *Manager();
    EXPECT_EQ(m.GetMaxChapter(), 2) << "the last stage below 100000, not 100002 / 100";
    // Chapter arithmetic would send 100002 to (1000 - 1) * 15 + 1 = 14986, far past the five
    // entries, so event stages have to be found by their number. Its sequence is its place in the
    // list, 4.
    ASSERT_NE(m.GetStageDataByStageNum(100002), nullptr);
    EXPECT_EQ(m.GetStageDataByStageNum(100002)->stageSequence, 4);
    EXPECT_EQ(m.GetStageDataByStageNum(100001)->stageNum, 100001);
    EXPECT_EQ(m.GetStageDataByStageNum(100003), nullptr);
    EXPECT_EQ(m.GetStageDataByStageNum(102)->stageSequence, 1) << "chapter stages by their arithmetic";
}
