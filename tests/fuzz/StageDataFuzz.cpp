// libFuzzer target over the readers of the stage data file.
//
// Byte 0 of an input selects the reader (tests/fuzz/FuzzModes.h). Each reader runs under
// AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer, and so do the writers and the
// readable (JSON) forms of whatever a reader accepts. Always checked: an encoded file decodes to
// its plain bytes, and a file loads exactly when its plain bytes load. With STAGEDATA_FUZZ_PROMISES
// set, also what the readers and writers promise each other: whatever a reader accepts, its
// writer writes back in a form that reads again and gives the same bytes a second time, the
// readable form gives the same bytes when it is accepted, and the derived state (wormhole links,
// bundle lists, the rules kept by the in-game read) follows from the record. A broken promise
// stops the run with a message and a trap, which libFuzzer reports as a crash.
//
// Every run starts from the same state: the stage list, texts, tuning tables, constants,
// preferences and the random source are put back first, and the loaded file version is set to
// the one the input asks for.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "board/CandyGenerator.h"
#include "board/GenerateInfo.h"
#include "board/PhaseInfo.h"
#include "board/StageFormat.h"
#include "board/StageInfo.h"
#include "board/StageRecord.h"
#include "core/DataReader.h"
#include "core/LocalData.h"
#include "core/StageArrData.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/VariableManager.h"
#include "engine/codec/Aes.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/scene/World.h"
#include "missions/FinishInfo.h"
#include "missions/LimitInfo.h"
#include "pieces/CandyType.h"
#include "pieces/ColorType.h"
#include "tests/fuzz/FuzzModes.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedString.h"

namespace {

using stagedata_fuzz::Mode;

// The key and IV when the packaged settings have none of 16 bytes (the corpus seeder then has
// none either, so the whole-file seeds only decode with a packaged settings file).
constexpr std::string_view kFallbackKey = "QAZWSXEDCRFVTGBY";
constexpr std::string_view kFallbackIv = "1357924680135792";

// Filled once by LLVMFuzzerInitialize and left alone by ResetState, so nothing that belongs to a
// single input may be kept here.
struct Fixture {
    std::unique_ptr<engine::World> world;
    std::filesystem::path folder;
    std::string key;
    std::string iv;
    bool checkPromises = false;
};

// A local static is built on the first call, so it does not matter which caller comes first.
Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

// Runs as an exit handler, so it takes the error code form of remove_all: a folder that is missing
// or cannot be removed is passed over without an exception.
void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(TheFixture().folder, ec);
}

// The text is printed with an explicit length because a string_view need not end in a zero byte.
// The trap comes last, so the message is out before the process stops.
[[noreturn]] void Broken(std::string_view promise) {
    std::fprintf(stderr, "stagedata_fuzz: broken promise: %.*s\n", static_cast<int>(promise.size()),
                 promise.data());
    std::fflush(stderr);
    __builtin_trap();
}

// Checked in every run, whatever STAGEDATA_FUZZ_PROMISES says. It guards what the harness itself
// relies on and the container's encode and decode.
void Expect(bool holds, std::string_view promise) {
    if (!holds) Broken(promise);
}

// A promise between readers, writers and readable forms (checked with STAGEDATA_FUZZ_PROMISES).
// Gives whether it holds, so that a caller can stop when it does not.
bool Promise(bool holds, std::string_view promise) {
    // Without the variable a broken promise only gives false and the run goes on. A caller that
    // would next use a null pointer or an empty optional has to test the result and return.
    if (!holds && TheFixture().checkPromises) Broken(promise);
    return holds;
}

// A stage record body of one sub-stage without phases, as the record loop reads it.
std::string MinimalStageBody(int fileVersion) {
    DataReader body;
    body.WriteByte(0);
    // Written with record version 0, which is the sub version ResetState sets before it loads this
    // body. The two have to stay in step, or the reset file may no longer read.
    StageInfo().WriteStageInfo(body, StageFormat{fileVersion, 0});
    body.WriteByte(1);
    body.WriteByte(0);
    return body.TakeBuffer();
}

// An update that empties every tuning table.
VariableManager::VariableUpdate EmptyTables() {
    // emplace() makes a table present but empty. A table left unset in the update would not say
    // that the old contents have to go.
    VariableManager::VariableUpdate update;
    update.scoreMultiplier.emplace();
    update.scorePivot.emplace();
    update.balanceScale.emplace();
    update.finishConvert.emplace();
    update.areaLock.emplace();
    update.loadingData.emplace();
    update.howToPlayInfos.emplace();
    update.howToPlayLists.emplace();
    update.tutorial.emplace();
    update.sideTooltip.emplace();
    update.startItemDisable.emplace();
    update.decorations.emplace();
    update.constData = {{"cRatingShowStageNumVec", ""},
                        {"cRatingPageIOS", ""},
                        {"cRatingPageAndroid", ""},
                        {"cBoosterUnlock", ""},
                        {"tnk_stage", ""}};
    return update;
}

// Puts the game's state back and makes `format` the loaded file version and record version.
void ResetState(const StageFormat& format) {
    // The managers and static stores outlive a run, as libFuzzer feeds many inputs to one process.
    // Whatever an earlier input left would make a result depend on the inputs before it, and a
    // saved crash input would not repeat on its own.
    StageDataManager* manager = StageDataManager::GetInstance();
    // The minimal body is written with record version 0, so the version the last run left must be
    // replaced before the load below, not after it.
    manager->SetSubVersion(0);
    // The loaded version only changes with a load: the smallest file the record loop takes, a
    // version record and one stage.
    DataReader plain;
    StageDataManager::WriteVersionRecord(plain, format.fileVersion);
    StageDataManager::WriteStageRecord(plain, 101, MinimalStageBody(format.fileVersion));
    DataReader reset(plain.GetBuffer());
    // These two are Expect and not Promise because the rest of the run depends on them: after a
    // failed load the version of the previous input would still be in force.
    Expect(manager->LoadStageData(reset), "the reset file loads");
    Expect(manager->GetVersion() == format.fileVersion, "the reset file sets the version");
    // Stage 101 was only there to carry the version, so it is dropped before the input's own
    // stages are loaded.
    manager->ClearStageDataVec();
    // The record version the input asks for can be set only now, as the load above needed 0.
    manager->SetSubVersion(format.recordVersion);

    LocalizedString::ResetForTests();
    VariableManager::ResetConstants();
    VariableManager::GetInstance()->ApplyVariableData(EmptyTables());
    engine::io::PreferenceStore::DeleteAll();
    LocalData::Reset();
    LanguageManager::GetInstance()->SetLanguageChange(Language::ENG);
    // With a fixed seed the random draws come out the same each time an input is run.
    engine::World::Current().random().Seed(1);
}

// The phase mission flag is flipped on the clone only. FuzzGoalsAndLimits writes the goal after
// this call and compares the bytes, so the goal itself must keep the flag it was read with.
void ExerciseGoal(FinishInfo& goal) {
    std::unique_ptr<FinishInfo> copy = goal.Clone();
    // The clone already holds a goal's data when it is set again from the same goal, so
    // SetFinishInfo is tried on a filled object and not only on a new one.
    copy->SetFinishInfo(goal);
    copy->SetPhaseMission(!goal.IsPhaseMission());
    (void)goal.GetFinishType();
    (void)goal.CheckFinishInfo();
    (void)goal.IsNeedWaitFinish();
    (void)goal.GetMissionData();
    (void)goal.GetLobbyMissionData();
    (void)goal.GetRemainMissionLog();
    (void)goal.GetMissionIndex(CandyType::CandyType_Empty, ColorType::ColorType_None);
    (void)goal.IsMissionCandyType(CandyType::CandyType_Empty);
}

void ExerciseLimit(LimitInfo& limit) {
    // The clone is destroyed at the end of this function while the callers go on using the
    // original. If the two shared something they both free, the later use or second release would
    // show up under AddressSanitizer.
    std::unique_ptr<LimitInfo> copy = limit.Clone();
    (void)copy->GetLimitType();
    (void)limit.CheckLimitInfo();
    (void)limit.GetRemain();
}

void ExerciseStageInfo(const StageInfo& info) {
    // Copy construction and copy assignment are separate paths, so both are taken. The assignment
    // lands on an object that already holds data and has to release or reuse it.
    StageInfo copy(info);
    copy = info;
    (void)info.GetFinishType();
    (void)info.GetMissionData();
    (void)info.GetLobbyMissionData();
    (void)info.GetRemainMissionLog();
    (void)info.CheckFinishInfo();
    (void)info.IsNeedWaitFinish();
    (void)info.GetMissionIndex(CandyType::CandyType_Empty, ColorType::ColorType_None);
    (void)info.GetLimitType();
    (void)info.CheckLimitInfo();
    (void)info.GetRemainLimitCount();
    (void)info.missionTitle();
    (void)info.lstHowToPlayIndex();
    // The choice looks at every rule once, so it is asked for the two ends and the middle only.
    if (!info._lstSubStageSetting.empty()) {
        (void)info.GetChoiceSubStageNum(info._lstSubStageSetting.front()._failCount);
        (void)info.GetChoiceSubStageNum(info._lstSubStageSetting.back()._failCount - 1);
    }
    (void)info.GetChoiceSubStageNum(0);
    // A stage may come without a goal or a limit, and the getter then gives null, so each is
    // tested before use.
    if (FinishInfo* goal = info.GetFinishInfo()) ExerciseGoal(*goal);
    if (LimitInfo* limit = info.GetLimitInfo()) ExerciseLimit(*limit);
}

void ExerciseGenerator(const CandyGenerator& generator, int bossCounterPreset) {
    // Calls that change state go to the clone. The generator passed in is written out later by
    // FuzzGenerator and has to stay as it was read.
    std::unique_ptr<CandyGenerator> copy = generator.Clone();
    copy->SetLastGenerateTurn(3);
    copy->InitCandyGenerator();
    (void)copy->CheckDropGenerate();
    int min = 0;
    int max = 0;
    generator.GetGenerateInfo(min, max);
    (void)generator.GetGenerateInfo();
    (void)generator.GetPossibleGenerateCandyTypeVec();
    (void)generator.IsPossibleGenerate();
    (void)generator.GetListBundleBaseData();
    const int rows = generator._fixedRowCount;
    const int columns = generator._fixedColumnCount;
    // Both loops run from one before the first cell to one past the last. For a grid of 9 by 9
    // they go from -1 to 9, which makes 121 lookups, 40 of them outside the grid.
    for (int row = -1; row <= rows; ++row) {
        (void)generator.GetDropInfo(row);
        for (int column = -1; column <= columns; ++column) {
            (void)generator.GetFixedGenerateID(row, column);
            (void)generator.HaveFixedCandyFixedGenerate(row, column);
        }
    }
    // The ids come from the presets themselves, so GetPreset is asked for ids that exist; the call
    // with -1 after the loop adds one from outside the list.
    for (const GenerateInfo& preset : generator._generatePresetVec) {
        (void)generator.GetPreset(preset.GetGenerateId());
        (void)preset.HaveFixedCandy();
        (void)preset.GetPossibleGenerateCandyType();
        (void)preset.IsPossibleGenerate();
        // The size is cast to int to keep the comparison signed: against an unsigned size, -1
        // would turn into a huge number and the loop would never start. With 3 weights the index
        // runs from -1 to 3, both ends being outside the list.
        for (int index = -1; index <= static_cast<int>(preset._generateWeightVec.size()); ++index)
            (void)preset.GetNewData(index);
    }
    (void)generator.GetPreset(-1);
    // The sum is not checked; it only makes the callback read each amount it is handed.
    int tally = 0;
    generator.TallyPossibleCandyTypes(bossCounterPreset,
                                      [&tally](CandyType, int amount) { tally += amount; });
}

// The stage is null when FuzzPhases reads phases on their own, and the Reset at the end is then
// left out.
void ExercisePhase(PhaseInfo& phase, const StageInfo* stage) {
    // The copy is taken before the calls below change the phase, so it still holds the state that
    // came from the reader.
    PhaseInfo copy(phase);
    copy = phase;
    (void)phase.GetGenerateType();
    int min = 0;
    int max = 0;
    phase.GetGenerateInfo(min, max);
    (void)phase.GetGenerateInfo();
    // This and InitPhaseInfo act on the phase itself. FuzzPhases and CheckRecordRoundTrip write
    // the phase afterwards, so their reference bytes are those of an initialised phase.
    phase.SetLastGenerateTurn(2);
    phase.InitPhaseInfo();
    (void)phase.GetPossibleGenerateCandyTypeVec();
    (void)phase.GetCandyGenerator(phase.GetBossCounterPresetIndex());
    (void)phase.GetFixedGenerateID(0, 0);
    (void)phase.CheckFinishInfo();
    (void)phase.IsNeedWaitFinish();
    // The copy already has the link map it was copied with, so the rebuild has to replace it. A
    // rebuild that added to the old links, or a reader that built them in another way, would make
    // the maps differ.
    copy.RebuildWormholeLinkMap();
    Promise(copy.GetWormholeLinkMap() == phase.GetWormholeLinkMap(),
            "a phase's wormhole links follow from its wormholes");
    if (phase._pCandyGenerator) ExerciseGenerator(*phase._pCandyGenerator, phase.GetBossCounterPresetIndex());
    if (FinishInfo* goal = phase.GetFinishInfo()) ExerciseGoal(*goal);
    // Reset goes last and to the copy, which nothing reads after it; the caller's phase keeps its
    // contents.
    if (stage) copy.Reset(*stage);
}

std::string WriteRecord(const StageRecord& record, const StageFormat& format) {
    DataReader writer;
    record.Write(writer, format);
    return writer.TakeBuffer();
}

// A record read, written, read and written again gives the same bytes both times; its readable
// form, when accepted, gives them as well.
void CheckRecordRoundTrip(const StageRecord& record, const StageFormat& format) {
    // The first write is the reference for the rest, not the input's bytes: a reader may accept a
    // form that the writer would put differently, and that breaks no promise.
    const std::string first = WriteRecord(record, format);
    DataReader again(first);
    StageRecord reread;
    // The sequence 0 and stage number 101 are the ones FuzzStageRecord read the record with, so
    // the two records can differ only through the bytes.
    Promise(reread.Read(again, 0, 101, format), "a written stage record reads back");
    // A reader that stopped early would still report success, so the bytes left over are checked
    // on their own.
    Promise(!again.isBytesAvailable(), "a written stage record reads back whole");
    Promise(WriteRecord(reread, format) == first, "a stage record written twice gives the same bytes");

    std::optional<StageRecord> fromJson = StageRecord::FromJson(record.ToJson(), format.fileVersion);
    if (fromJson) {
        Promise(WriteRecord(*fromJson, format) == first,
                "a stage record's readable form writes the same bytes");
    }
}

// The in-game read of a stage list entry: the record copy's header, then every sub-stage up to
// the last, with the record version of the record's wrapper.
void InGameRead(StageData& entry, const StageFormat& fileFormat) {
    // The entry hands out the same reader each time. An earlier read may have left it anywhere,
    // with its overrun mark set, so both are put back before the header is read.
    DataReader* reader = entry.GetPhaseReader();
    reader->SetPosition(0);
    reader->ClearOverran();
    const std::optional<StageRecord::Header> header = StageRecord::ReadHeader(*reader);
    if (!header) return;
    // The file version stays as given and only the record version can change. With {5, 0} for the
    // file and a wrapper that says 3, the record is read as {5, 3}; a record without a wrapper
    // keeps {5, 0}.
    StageFormat format = fileFormat;
    if (header->wrapped) format.recordVersion = header->recordVersion;
    // The load below works on a copy of the lobby read's info, which leaves the entry's own info
    // untouched for the comparison after it.
    StageInfo info = entry.stageInfo();
    std::vector<PhaseInfo> phases;
    // The last sub-stage; a damaged count (down to INT_MIN) is refused by the loader, not here.
    const int chosen = header->subStageCount > 0 ? header->subStageCount - 1 : 0;
    // A count of 4 asks for sub-stage 3, while counts of 0 and -5 both ask for sub-stage 0. A
    // refusal returns with the reader wherever the load stopped, which is why this function
    // rewinds at its start as well as at its end.
    if (!StageRecord::LoadChosenSubStage(*reader, *header, chosen, entry.stageSequence, entry.stageNum,
                                         format, info, phases))
        return;
    Promise(info._lstSubStageSetting == entry.stageInfo()._lstSubStageSetting,
            "the in-game read keeps the sub-stage rules of the lobby read");
    ExerciseStageInfo(info);
    // The phases get the stage they were loaded with, so ExercisePhase also resets its copy
    // against it.
    for (PhaseInfo& phase : phases)
        ExercisePhase(phase, &info);
    reader->SetPosition(0);
    reader->ClearOverran();
}

// What the game asks of a loaded stage list, and the in-game read of every entry.
void ExerciseLoadedList(const StageFormat& recordFormat) {
    StageDataManager* manager = StageDataManager::GetInstance();
    // The file version is the one the load settled on, as FuzzFile has no format to pass and gives
    // {0, 0}. Only the record version comes from the caller, and it counts for records without a
    // wrapper.
    const StageFormat fileFormat{manager->GetVersion(), recordFormat.recordVersion};
    const int count = manager->GetStageCount();
    for (int index = 0; index < count; ++index) {
        StageData* entry = manager->GetStageData(index);
        // The pointer is used on the next lines, so a missing entry has to stop the run here. With
        // 3 stages the loop asks for 0 to 2; index 3 and index -1 are asked for after it, with the
        // results ignored.
        Expect(entry != nullptr, "every index of the list has an entry");
        (void)manager->GetStageIndexBySequenceNum(entry->stageNum);
        (void)manager->GetStageDataByStageNum(entry->stageNum);
        (void)manager->GetStageNumByStageIndex(index);
        (void)manager->GetStageSequenceByStageIndex(index);
        (void)entry->chapterNum();
        ExerciseStageInfo(entry->stageInfo());
        InGameRead(*entry, fileFormat);
    }
    (void)manager->GetStageData(count);
    (void)manager->GetStageNumByStageIndex(-1);
}

// The sections only supply the ids. The lookups go to the table LocalizedString holds at that
// moment, so an id may or may not be found, and the argument lists have the same one or two
// entries whatever the text asks for.
void ExerciseTexts(const std::vector<LocalizedSection>& sections) {
    for (const LocalizedSection& section : sections) {
        for (const LocalizedPair& pair : section.pairs) {
            (void)LocalizedString::GetString(pair.id);
            (void)LocalizedString::GetString(pair.id, {"1", "two"});
            (void)LocalizedString::ExistString(pair.id);
            (void)LocalizedString::GetLobbyMissionString(pair.id);
            (void)LocalizedString::GetIngameMissionString(pair.id, {"3"});
        }
    }
    (void)LocalizedString::ToJson();
}

// Uses two kinds of keys: those taken from the loaded tables, which reach the rows that exist, and
// fixed ones, which also reach rows that do not.
void ExerciseTuning() {
    VariableManager* variables = VariableManager::GetInstance();
    // The sizes run from -1 to 11, and 1073741824 (1 << 30) is asked for below. A lookup that used
    // the size as an index without a bound would read outside its table.
    for (int size = -1; size < 12; ++size)
        (void)variables->GetScoreMultiplier(size);
    for (int difference = -1; difference < 12; ++difference)
        (void)variables->GetBalanceScaleFactor(difference);
    (void)variables->GetScoreMultiplier(1 << 30);
    (void)variables->GetBalanceScaleFactor(1 << 30);
    (void)variables->GetFinishConvertCandyType();
    (void)variables->GetScorePivot(113);
    for (int& unlock : variables->GetBoosterUnlock())
        (void)unlock;
    for (const HowToPlayInfo& page : variables->GetHowToPlayInfos())
        (void)variables->GetHowToPlayList(page.unlock_stage);
    for (const auto& [id, row] : variables->GetDecorationShop()) {
        for (const DecorationTableData& deco : row)
            (void)variables->GetDecoTableDataByLayer(deco.decoId);
    }
    // The order list is walked apart from the shop, so an id that stands in one and not in the
    // other is looked up too.
    for (const std::string& id : variables->GetDecorationIdOrder())
        (void)variables->GetDecoTableDataByLayer(id);
    // These numbers come from the input and are used as keys into other tables, so they need not
    // match any row there.
    for (const int stageNum : variables->GetRatingShowStageNumVec()) {
        (void)variables->GetTutorialData(stageNum);
        (void)variables->GetSideTooltipInfo(stageNum);
        const std::vector<StartItemType> disabled = variables->GetStartItemDisableList(stageNum);
        (void)VariableManager::IsDisableStartItem(disabled, "S_01_LADYBUG");
    }
    // Tries stages 100 to 103 whatever the tables hold. GetTutorialData gives null for a stage
    // without a tutorial, and steps -1 to 2 may fall before or after its sequences.
    for (int stageNum = 100; stageNum < 104; ++stageNum) {
        if (const TutorialData* tutorial = variables->GetTutorialData(stageNum)) {
            for (int step = -1; step < 3; ++step)
                (void)tutorial->GetSequence(step);
        }
        (void)variables->GetSideTooltipInfo(stageNum);
        (void)variables->GetStartItemDisableList(stageNum);
    }
    (void)variables->GetAreaLockData();
    (void)variables->GetLoadingDataMap();
    (void)variables->GetTnkStage();
}

// The modes.

void FuzzFile(std::string_view data) {
    // This mode is handed no format, so the reset uses version 0 and the file's own version takes
    // over when it loads.
    ResetState({0, 0});
    StageDataManager* manager = StageDataManager::GetInstance();
    // The bytes are copied into a string because the view only points into libFuzzer's buffer.
    if (manager->LoadStageData(StageArrData(std::string(data)))) ExerciseLoadedList({0, 0});
}

void FuzzPlainRecords(const StageFormat& format, std::string_view data) {
    // LoadStageData takes no format here; it reaches the load through the version and sub version
    // this reset leaves in the manager.
    ResetState(format);
    DataReader plain(data);
    if (StageDataManager::GetInstance()->LoadStageData(plain)) ExerciseLoadedList(format);
}

void FuzzStageRecord(const StageFormat& format, std::string_view data) {
    ResetState(format);
    // The lobby read of the record loop, then the in-game read of its copy.
    {
        // The inner scope ends the entry and its copy of the record before the whole record is
        // read from the same bytes with a new reader.
        StageData entry(0, 101);
        DataReader reader(data);
        if (entry.LoadLobbyData(reader, static_cast<int>(data.size()), format)) {
            // The body is all that is left of the input, so its end is data.size(). In a file, the
            // next record begins where this one ends, and a reader left short or beyond would
            // misread it.
            Promise(reader.Position() == data.size(), "the lobby read leaves the reader at the body's end");
            ExerciseStageInfo(entry.stageInfo());
            InGameRead(entry, format);
        }
    }
    // The whole record, every sub-stage with its rules and phases.
    DataReader reader(data);
    StageRecord record;
    if (!record.Read(reader, 0, 101, format)) return;
    // The loop works on the record's own sub-stages and phases, not on copies, so the round trip
    // below writes them as these calls left them.
    for (SubStageRecord& subStage : record.subStages) {
        ExerciseStageInfo(subStage.stageInfo);
        for (PhaseInfo& phase : subStage.phases)
            ExercisePhase(phase, &subStage.stageInfo);
    }
    CheckRecordRoundTrip(record, format);
}

void FuzzPhases(const StageFormat& format, std::string_view data) {
    ResetState(format);
    DataReader reader(data);
    // Phases follow one another without a count until the bytes run out. The first one refused
    // ends the run, as there is no telling where the next would begin.
    for (int index = 0; reader.isBytesAvailable(); ++index) {
        PhaseInfo phase(index);
        if (!phase.LoadPhaseInfo(reader, format)) return;
        ExercisePhase(phase, nullptr);

        DataReader first;
        phase.WritePhaseInfo(first, format);
        DataReader again(first.GetBuffer());
        // The index is not part of what is compared, so the second phase is given the same one.
        PhaseInfo reread(index);
        Promise(reread.LoadPhaseInfo(again, format), "a written phase record reads back");
        Promise(!again.isBytesAvailable(), "a written phase record reads back whole");
        DataReader second;
        reread.WritePhaseInfo(second, format);
        Promise(second.GetBuffer() == first.GetBuffer(), "a phase record written twice gives the same bytes");

        // An empty result only means the readable form was refused, which is allowed; a form that
        // is accepted has to write the reference bytes.
        if (std::optional<PhaseInfo> fromJson = PhaseInfo::FromJson(phase.ToJson(), format)) {
            DataReader json;
            fromJson->WritePhaseInfo(json, format);
            Promise(json.GetBuffer() == first.GetBuffer(),
                    "a phase record's readable form writes the same bytes");
        }
    }
}

void FuzzGenerator(const StageFormat& format, std::string_view data) {
    ResetState(format);
    DataReader reader(data);
    // The first byte selects the kind of generator, and the sections after it are read by that
    // kind, so their order has to match the writes further down: drop info, presets, then the
    // generate bytes.
    std::unique_ptr<CandyGenerator> generator = CandyGenerator::Create(reader.ReadByte());
    if (!generator->SetDropGenerateInfoBytes(reader, format)) return;
    if (!generator->SetPresetBytes(reader, format)) return;
    // The grid size and boss counter preset stand between the sections in this mode's input only.
    // The generator does not write them, so the second read below is given the same values as
    // arguments.
    const int rows = reader.ReadByte();
    const int columns = reader.ReadByte();
    const int bossCounterPreset = reader.ReadShort();
    if (!generator->SetGenerateBytes(reader, rows, columns, bossCounterPreset)) return;
    // The generator read back further down gets neither this call nor the parent index, yet it has
    // to write the same bytes. What these two set must therefore stay out of the written form.
    generator->MakePossibleGenerate();
    generator->SetParentPhaseIndex(0);
    ExerciseGenerator(*generator, bossCounterPreset);

    // The clone already carries a bundle list, so collecting again has to give that list and not a
    // doubled one.
    std::unique_ptr<CandyGenerator> bundles = generator->Clone();
    bundles->CollectBundleSettings(format);
    Promise(bundles->GetListBundleBaseData() == generator->GetListBundleBaseData(),
            "a generator's bundle list follows from its presets");

    DataReader first;
    // The kind goes first because Create takes it from the first byte when the bytes are read
    // back.
    first.WriteByte(static_cast<int>(generator->GetGenerateType()));
    generator->WriteDropGenerateInfoBytes(first, format);
    generator->WritePresetBytes(first, format);
    generator->WriteGenerateBytes(first, rows, columns);
    DataReader again(first.GetBuffer());
    std::unique_ptr<CandyGenerator> reread = CandyGenerator::Create(again.ReadByte());
    // The && chain stops at the first section that fails, so a later one is not read from a wrong
    // position.
    Promise(reread->SetDropGenerateInfoBytes(again, format) && reread->SetPresetBytes(again, format) &&
                reread->SetGenerateBytes(again, rows, columns, bossCounterPreset),
            "a written generator reads back");
    Promise(!again.isBytesAvailable(), "a written generator reads back whole");
    DataReader second;
    second.WriteByte(static_cast<int>(reread->GetGenerateType()));
    reread->WriteDropGenerateInfoBytes(second, format);
    reread->WritePresetBytes(second, format);
    reread->WriteGenerateBytes(second, rows, columns);
    Promise(second.GetBuffer() == first.GetBuffer(), "a generator written twice gives the same bytes");

    // Unlike phases and goals, the readable form is compared here by its bundle list and not by
    // its written bytes.
    if (std::unique_ptr<CandyGenerator> fromJson =
            CandyGenerator::FromJson(generator->ToJson(), rows, columns, format)) {
        Promise(fromJson->GetListBundleBaseData() == generator->GetListBundleBaseData(),
                "a generator's readable form gives the same bundle list");
    }

    // The preset reader alone, over what is left.
    std::vector<BundleToolData> settings;
    // Goes on from where the generator's sections ended, so bytes that follow a valid generator
    // are still put to use. The settings list is shared by all presets of this loop and grows as
    // they are read.
    while (reader.isBytesAvailable()) {
        GenerateInfo preset;
        if (!preset.LoadGenerateInfo(reader, settings, format)) break;
        DataReader written;
        preset.WriteGenerateInfo(written, format);
        DataReader back(written.GetBuffer());
        GenerateInfo reread2;
        // The second read gets a list of its own, so that the bundle settings of a preset are not
        // added twice to the shared one.
        std::vector<BundleToolData> ignored;
        Promise(reread2.LoadGenerateInfo(back, ignored, format), "a written preset reads back");
        DataReader rewritten;
        reread2.WriteGenerateInfo(rewritten, format);
        Promise(rewritten.GetBuffer() == written.GetBuffer(), "a preset written twice gives the same bytes");
    }
}

void FuzzGoalsAndLimits(std::string_view data) {
    ResetState({0, 0});
    DataReader reader(data);
    // Blocks take turns: the first is a goal, the second a limit, the third a goal again. A
    // refused block ends the run, since the start of the next one is then unknown.
    for (bool goalTurn = true; reader.isBytesAvailable(); goalTurn = !goalTurn) {
        DataReader first;
        if (goalTurn) {
            std::unique_ptr<FinishInfo> goal = FinishInfo::ReadFinishBlock(reader);
            if (!goal) return;
            ExerciseGoal(*goal);
            goal->WriteFinishBlock(first);
            DataReader again(first.GetBuffer());
            std::unique_ptr<FinishInfo> reread = FinishInfo::ReadFinishBlock(again);
            // The return matters when promises are not checked: the goal read back may be null,
            // and the next lines use it.
            if (!Promise(reread != nullptr && !again.isBytesAvailable(),
                         "a written goal block reads back whole"))
                return;
            DataReader second;
            reread->WriteFinishBlock(second);
            Promise(second.GetBuffer() == first.GetBuffer(),
                    "a goal block written twice gives the same bytes");
            if (std::unique_ptr<FinishInfo> fromJson = FinishInfo::FromJson(goal->ToJson())) {
                DataReader json;
                fromJson->WriteFinishBlock(json);
                Promise(json.GetBuffer() == first.GetBuffer(),
                        "a goal's readable form writes the same bytes");
            }
        } else {
            // The limit's turn goes through the same steps as the goal's: read, exercise, write,
            // read back, write again, then the readable form.
            std::unique_ptr<LimitInfo> limit = LimitInfo::ReadLimitBlock(reader);
            if (!limit) return;
            ExerciseLimit(*limit);
            limit->WriteLimitBlock(first);
            DataReader again(first.GetBuffer());
            std::unique_ptr<LimitInfo> reread = LimitInfo::ReadLimitBlock(again);
            // As with goals, a null limit must not reach the second write.
            if (!Promise(reread != nullptr && !again.isBytesAvailable(),
                         "a written limit block reads back whole"))
                return;
            DataReader second;
            reread->WriteLimitBlock(second);
            Promise(second.GetBuffer() == first.GetBuffer(),
                    "a limit block written twice gives the same bytes");
            if (std::unique_ptr<LimitInfo> fromJson = LimitInfo::FromJson(limit->ToJson())) {
                DataReader json;
                fromJson->WriteLimitBlock(json);
                Promise(json.GetBuffer() == first.GetBuffer(),
                        "a limit's readable form writes the same bytes");
            }
        }
    }
}

void FuzzLanguage(std::string_view data) {
    ResetState({0, 0});
    DataReader reader(data);
    std::optional<std::vector<LocalizedSection>> sections = LocalizedString::ReadBlock(reader);
    // Load gets a reader of its own because ReadBlock has already moved the first one.
    DataReader load(data);
    LocalizedString::Load(&load);
    // A null reader is an input Load has to cope with. It comes after the real load, so it meets a
    // table that may be filled.
    LocalizedString::Load(nullptr);
    // Tested only after both loads, so that Load also sees the bytes ReadBlock refuses.
    if (!sections) return;
    ExerciseTexts(*sections);

    DataReader first;
    LocalizedString::WriteBlock(first, *sections);
    DataReader again(first.GetBuffer());
    std::optional<std::vector<LocalizedSection>> reread = LocalizedString::ReadBlock(again);
    // The sections read back are dereferenced below, so the run has to stop here when there are
    // none, even with promises unchecked.
    if (!Promise(reread.has_value() && !again.isBytesAvailable(),
                 "a written language block reads back whole"))
        return;
    DataReader second;
    LocalizedString::WriteBlock(second, *reread);
    Promise(second.GetBuffer() == first.GetBuffer(), "a language block written twice gives the same bytes");
}

void FuzzTuning(const StageFormat& format, std::string_view data) {
    // The only reset of this mode. The four loaders below each read the same bytes from the start,
    // and each works on the tables the ones before it left.
    ResetState(format);
    {
        DataReader reader(data);
        VariableManager::VariableUpdate update;
        std::string error;
        // Reading and applying are two steps: the reader fills an update, and the manager's tables
        // change only when the whole read succeeded.
        if (VariableManager::ReadVariableData(reader, format.fileVersion, update, error)) {
            VariableManager::GetInstance()->ApplyVariableData(std::move(update));
            ExerciseTuning();
        }
    }
    VariableManager* variables = VariableManager::GetInstance();
    DataReader again(data);
    // LoadVariableData is given no version, unlike the read above, where the version is an
    // argument.
    if (variables->LoadVariableData(again)) ExerciseTuning();
    // The two in-game section loaders read a section's entry count and entries.
    DataReader tutorial(data);
    if (variables->LoadTutorialData(tutorial)) ExerciseTuning();
    DataReader tooltips(data);
    if (variables->LoadSideTooltip(tooltips)) ExerciseTuning();
}

void FuzzContainer(const StageFormat& format, std::string_view data) {
    const Fixture& fixture = TheFixture();
    // The data may be empty: an input of two bytes is used up by its mode and format. Such a file
    // has to encode and decode like any other.
    std::optional<std::string> file =
        StageDataManager::EncodeFile(data, format.fileVersion, fixture.key, fixture.iv);
    Expect(file.has_value(), "plain bytes encode");
    StageDataManager::DecodedFile decoded = StageDataManager::DecodeFile(*file, fixture.key, fixture.iv);
    Expect(decoded.ok, "an encoded file decodes");
    Expect(decoded.plain == data, "an encoded file decodes to its plain bytes");
    Expect(decoded.version == format.fileVersion, "an encoded file keeps its version");

    // The whole file and its plain bytes load alike.
    ResetState(format);
    // The result and the count are kept in locals because the second reset clears the stage list.
    DataReader plain(data);
    const bool plainLoaded = StageDataManager::GetInstance()->LoadStageData(plain);
    const int plainCount = StageDataManager::GetInstance()->GetStageCount();
    // Without this second reset the file would load on top of what the plain bytes left, and the
    // two results could not be compared.
    ResetState(format);
    // The file's bytes are moved away here, after their last use above. This load is not passed a
    // key: it relies on the cipher key LLVMFuzzerInitialize gave the manager, the same pair
    // EncodeFile used.
    const bool fileLoaded = StageDataManager::GetInstance()->LoadStageData(StageArrData(std::move(*file)));
    Expect(fileLoaded == plainLoaded, "a file loads exactly when its plain bytes load");
    // The counts are compared only after a successful load, as nothing is promised about the list
    // a refused one leaves.
    if (fileLoaded) {
        Expect(StageDataManager::GetInstance()->GetStageCount() == plainCount,
               "a file and its plain bytes give the same stage list");
        ExerciseLoadedList(format);
    }
}

}  // namespace

// libFuzzer calls this once, before the first input. The folders have to be set before the
// settings are loaded, and the key has to be settled before it goes to the manager.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fixture& fixture = TheFixture();
    // Only the presence of the variable counts, so setting it to 0 also turns the checks on.
    fixture.checkPromises = std::getenv("STAGEDATA_FUZZ_PROMISES") != nullptr;
    // Damaged inputs can make the readers log on every run, so the lines are dropped unless
    // STAGEDATA_FUZZ_LOG is set.
    if (!std::getenv("STAGEDATA_FUZZ_LOG")) engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    // The process id keeps fuzzers that run side by side from sharing, or removing, each other's
    // folder.
    fixture.folder =
        std::filesystem::temp_directory_path() / ("stagedata_fuzz-" + std::to_string(::getpid()));
    engine::io::Folders::SetPersistent(fixture.folder / "data");
    engine::io::PreferenceStore::ResetForTests(fixture.folder / "prefs.json");
    // Registered after TheFixture() was first called. Exit handlers and static destructors run in
    // reverse order, so RemoveFolder still finds the folder's path intact.
    std::atexit(RemoveFolder);

    // The corpus seeder's settings, when the caller names their folder.
    if (const char* assets = std::getenv("STAGEDATA_FUZZ_ASSETS")) engine::io::Folders::SetPackaged(assets);
    // The result is not looked at: when no settings load, the size test below leads to the
    // fallback pair.
    engine::io::Settings::Global().LoadPackaged();
    fixture.key = engine::io::Settings::Global().GetString("stageKey");
    fixture.iv = engine::io::Settings::Global().GetString("stageIv");
    // If either one has the wrong size both are replaced, so a packaged key is never paired with
    // the fallback IV.
    if (fixture.key.size() != engine::codec::kAesKeySize ||
        fixture.iv.size() != engine::codec::kAesBlockSize) {
        fixture.key = kFallbackKey;
        fixture.iv = kFallbackIv;
    }
    // Made before any input runs, as ResetState seeds the random source of the current world, and
    // kept for the life of the process.
    fixture.world = std::make_unique<engine::World>();
    StageDataManager::GetInstance()->SetCipherKey(fixture.key, fixture.iv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // An empty input has no mode byte to read.
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const Mode mode = stagedata_fuzz::ModeFromByte(bytes[0]);
    // For an input of 10 bytes, 9 are left after the mode byte, and 8 for the reader when the mode
    // also has a format byte.
    std::string_view data = input.substr(1);
    StageFormat format;
    if (stagedata_fuzz::HasFormatByte(mode)) {
        // A mode that needs a format byte cannot run without one. An input with only that byte
        // does run, with empty data.
        if (data.empty()) return 0;
        // char may be signed, in which case a byte of 200 would be read as -56; the cast gives
        // back 200.
        format = stagedata_fuzz::FormatFromByte(static_cast<uint8_t>(data[0]));
        data.remove_prefix(1);
    }
    // The modes without a format byte leave the format at its defaults, and their functions are
    // not passed it.
    switch (mode) {
        case Mode::File:
            FuzzFile(data);
            break;
        case Mode::PlainRecords:
            FuzzPlainRecords(format, data);
            break;
        case Mode::StageRecord:
            FuzzStageRecord(format, data);
            break;
        case Mode::Phase:
            FuzzPhases(format, data);
            break;
        case Mode::Generator:
            FuzzGenerator(format, data);
            break;
        case Mode::GoalAndLimit:
            FuzzGoalsAndLimits(data);
            break;
        case Mode::Language:
            FuzzLanguage(data);
            break;
        case Mode::Tuning:
            FuzzTuning(format, data);
            break;
        case Mode::Container:
            FuzzContainer(format, data);
            break;
    }
    return 0;
}
