/*
 * Packs JSON sources into stage files and checks both sides of that work: bad sources are refused
 * with a message that leads to the value, and good ones survive the trip into the file and back.
 * Most tests write a source into a temporary folder and call Pack, which chains the loader and the
 * packer; others go through the command line or hand one tuning section straight to TuningSource.
 * Packed files are read back either by StageFileReader or by the game's own managers. The managers
 * are shared by the whole process, so the fixture that uses them resets them before and after each
 * test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ToolTestSupport.h"
#include "core/StageDataManager.h"
#include "core/TableText.h"
#include "core/VariableManager.h"
#include "engine/io/PreferenceStore.h"
#include "engine/scene/World.h"
#include "tools/stagetool/JsonDiff.h"
#include "tools/stagetool/SourceLoader.h"
#include "tools/stagetool/StageDumper.h"
#include "tools/stagetool/StageFileReader.h"
#include "tools/stagetool/StagePacker.h"
#include "tools/stagetool/TuningSource.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedString.h"

namespace {

using namespace tool_test;
using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;

// Sixteen characters, the length the tool demands of a key. The same pair packs a file and opens
// it again, and the command line tests also check that neither value turns up in an error message.
constexpr const char* kKey = "ZXCVBNMASDFGHJKL";
constexpr const char* kIv = "9081726354091827";

// Loads and packs a source in a folder; the file on success, the problem otherwise.
bool Pack(const std::filesystem::path& source, std::string& file, std::string& error) {
    // Both objects live only for this call; a caller sees nothing but the file bytes or the error.
    StageSource loaded;
    StagePacker::Summary summary;
    // The && stops at the first failure: a source that does not load is never packed, so error
    // keeps the loader's message.
    return SourceLoader::Load(source, loaded, error) &&
           StagePacker::BuildFile(loaded, kKey, kIv, file, summary, error);
}

// Takes the stages as raw JSON text, joined by commas and without the outer brackets. Nothing is
// checked here, so a test can pass in wrong values on purpose. The first stage given ends up at
// /stages/0.
std::string WithStages(const std::string& stages, int version = 6) {
    return "{\"version\": " + std::to_string(version) + ", \"stages\": [" + stages + "]}";
}

// The smallest stage that packs: a stage needs at least one sub-stage, and that one may be an
// empty object.
const std::string kStage101 = R"({"stageNum": 101, "subStages": [{}]})";

// Wraps one stageInfo object in stage 101, so a bad field in it is always reported below
// /stages/0/subStages/0/stageInfo. The version can be lowered to test fields that an older format
// has no room for.
std::string StageInfo(const std::string& info, int version = 6) {
    return WithStages(R"({"stageNum": 101, "subStages": [{"stageInfo": )" + info + "}]}", version);
}

// Puts the text into the tuning list next to one valid stage, so that the tuning is the only thing
// wrong. Two sections joined by a comma land at /tuning/0 and /tuning/1, which the repeated
// section case relies on.
std::string Tuning(const std::string& section) {
    return "{\"version\": 6, \"tuning\": [" + section + "], \"stages\": [" + kStage101 + "]}";
}

// One refused source. The files are written under their map keys, and src.json must be among them
// because it is the one that gets packed.
struct BadSource {
    const char* what;
    std::map<std::string, std::string> files;
    // The file and JSON pointer the message must name ("file: /pointer"), and what it says.
    std::string where;
    // A part of the message that gives the reason, kept short so that the rest of the wording can
    // change.
    std::string says;
};

// Each case should hold a single mistake, because packing stops at the first problem and a second
// one could hide the one under test. Pointers count from 0 within the file that holds the value,
// not within the merged source. In the case with more/first.json, the include brings stage 101 and
// src.json brings stage 102 with two grade scores instead of three; the error still says
// /stages/0, the place of stage 102 in src.json.
TEST(PackSource, AProblemNamesTheFileAndTheJsonPointerOfTheBadValue) {
    const std::vector<BadSource> cases{
        {"not JSON",
         {{"src.json", "{\"version\": 6,\n \"stages\": [\n  {\"stageNum\": 101,}\n ]}"}},
         "src.json: parse error at line 3",
         "syntax error"},
        {"a value of the wrong type",
         {{"src.json", StageInfo(R"({"_pLimitInfo": {"_limitType": 0, "_goalTurn": "20"}})")}},
         "src.json: /stages/0/subStages/0/stageInfo/_pLimitInfo/_goalTurn",
         "not an integer"},
        {"a value out of its range, deep in a list",
         {{"src.json", WithStages(R"({"stageNum": 101, "subStages": [{"phases": [{"_pCandyGenerator":
             {"_generatePresetVec": [{"_generateWeightVec": [{"candyType": 111}, {"candyType": 112,
             "weight": 40000}]}]}}]}]})")}},
         "src.json: "
         "/stages/0/subStages/0/phases/0/_pCandyGenerator/_generatePresetVec/0/_generateWeightVec/1/weight",
         "not an integer in range"},
        {"a misspelt field",
         {{"src.json", StageInfo(R"({"_pLimitInfo": {"_limitType": 0, "_goalTurns": 20}})")}},
         "src.json: /stages/0/subStages/0/stageInfo/_pLimitInfo/_goalTurns",
         "is not a field"},
        {"a goal target the record drops",
         {{"src.json", StageInfo(R"({"_pFinishInfo": {"_finishInfoType": 1, "_finishRemoveCollectVec":
             [{"taeget": 113, "count": 0}]}})")}},
         "src.json: /stages/0/subStages/0/stageInfo/_pFinishInfo/_finishRemoveCollectVec",
         "changed by the stage record"},
        {"a field the format version cannot carry",
         {{"src.json", StageInfo(R"({"_stageTitle": "80101"})", 2)}},
         "src.json: /stages/0/subStages/0/stageInfo/_stageTitle",
         "not carried by format version 2"},
        {"a boss field on a normal stage",
         {{"src.json", StageInfo(R"({"eGameMode": 0, "_bossMaxHp": 500})")}},
         "src.json: /stages/0/subStages/0/stageInfo/_bossMaxHp",
         "not carried"},
        {"a stage out of its place",
         {{"src.json", WithStages(kStage101 + R"(, {"stageNum": 103, "subStages": [{}]})")}},
         "src.json: /stages/1/stageNum",
         "must hold stage 102"},
        {"a stage without sub-stage",
         {{"src.json", WithStages(R"({"stageNum": 101})")}},
         "src.json: /stages/0/subStages",
         "at least one sub-stage"},
        {"a member given twice",
         {{"src.json",
           R"({"version": 6, "texts": {"en": [{"name": "text", "texts": {"5": "a", "5": "b"}}]}})"}},
         "src.json: /texts/en/0/texts/5",
         "given twice"},
        {"an unknown language",
         {{"src.json", R"({"version": 6, "texts": {"english": []}})"}},
         "src.json: /texts/english",
         "not a language code"},
        {"two text sections that fill one table, from two files",
         {{"src.json", R"({"include": ["texts.json"], "version": 6,
             "texts": {"en": [{"name": "text", "texts": {"1": "a"}}]}})"},
          {"texts.json", R"({"texts": {"en": [{"name": "text_more", "texts": {"2": "b"}}]}})"}},
         "src.json: /texts/en/0/name",
         "fills the same table as"},
        {"a tuning section given twice",
         {{"src.json",
           Tuning(R"({"name": "balance_scale", "values": [1]}, {"name": "balance_scale", "values": [2]})")}},
         "src.json: /tuning/1/name",
         "repeats the section of"},
        {"a bad value in an included file, at its own place there",
         {{"src.json", R"({"include": ["more/first.json"], "version": 6,
             "stages": [{"stageNum": 102, "subStages": [{"stageInfo": {"gradeScoreVec": [1, 2]}}]}]})"},
          {"more/first.json", "{\"stages\": [" + kStage101 + "]}"}},
         "src.json: /stages/0/subStages/0/stageInfo/gradeScoreVec",
         "three scores"},
        {"an include of itself",
         {{"src.json", R"({"include": ["b.json"], "version": 6})"},
          {"b.json", R"({"include": ["src.json"]})"}},
         "src.json: is included by itself",
         ""},
        {"an include that is missing",
         {{"src.json", R"({"include": ["gone.json"], "version": 6})"}},
         "src.json: /include/0",
         "cannot be read"},
        {"no version", {{"src.json", R"({"stages": []})"}}, "src.json", "\"version\""},
        {"a '|' inside a tutorial text",
         {{"src.json", Tuning(R"({"name": "tutorial", "rows": [{"stageNum": 101, "_textId": "1|2"}]})")}},
         "src.json: /tuning/0/rows/0/_textId",
         "'|'"},
        {"a negative cell in the tutorial",
         {{"src.json", Tuning(R"({"name": "tutorial", "rows": [{"stageNum": 101, "_touchCandyVec":
             [{"column": -1, "row": 2}]}]})")}},
         "src.json: /tuning/0/rows/0/_touchCandyVec/0/column",
         "from 0"},
        {"a constant the game does not read",
         {{"src.json", Tuning(R"({"name": "const_data", "constants": {"cConvertScroe": 5}})")}},
         "src.json: /tuning/0/constants/cConvertScroe",
         "not a constant the game reads"},
        {"a repeated key in a table",
         {{"src.json",
           Tuning(R"({"name": "score_pivot", "rows": [{"missionKey": 111}, {"missionKey": 111}]})")}},
         "src.json: /tuning/0/rows/1/missionKey",
         "repeats the key of row 0"},
        {"a typed section in the wrong shape",
         {{"src.json", Tuning(R"({"name": "score_multiplier", "values": [1, "2"]})")}},
         "src.json: /tuning/0/values/1",
         "not an integer"},
        {"a section without typed form",
         {{"src.json", Tuning(R"({"name": "area_spine"})")}},
         "src.json: /tuning/0/name",
         "\"entries\""},
    };
    for (const BadSource& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that a file left by an earlier case cannot satisfy an
        // include that is meant to fail.
        TempFolder folder;
        folder.Write(c.files);
        std::string file;
        std::string error;
        EXPECT_FALSE(Pack(folder / "src.json", file, error));
        // Joining the folder and the whole "file: /pointer" text gives the full path followed by
        // the pointer, so one search checks that they stand together in the message.
        EXPECT_THAT(error, HasSubstr((folder.Path() / c.where).string()));
        EXPECT_THAT(error, HasSubstr(c.says));
        // A refused source must leave the output as it was, so a caller cannot save half a file.
        EXPECT_TRUE(file.empty());
    }
}

TEST(PackSource, TheCommandLineRefusesADamagedSourceWithExitOneAndWritesNothing) {
    // One source breaks off in the middle of the JSON and the other parses but has text among its
    // scores, so parsing and checking are both shown to fail before any output is written.
    const std::map<std::string, std::string> sources{
        {"syntax.json", "{\"version\": 6, \"stages\": ["},
        {"type.json", StageInfo(R"({"gradeScoreVec": [1, 2, "3"]})")},
    };
    TempFolder folder;
    folder.Write(sources);
    // Plain text stands in for an older output file; it only has to be recognisable afterwards.
    folder.Write({{"kept.kwp", "the file of an earlier run"}});
    for (const auto& [name, text] : sources) {
        SCOPED_TRACE(name);
        // Each source is packed to a path that does not exist and to one that does, since a failed
        // run must neither create a file nor replace one.
        for (const std::string out : {"new.kwp", "kept.kwp"}) {
            const ToolRun run = RunTool(
                {"pack", (folder / name).string(), (folder / out).string(), "--key", kKey, "--iv", kIv},
                folder);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_THAT(run.err, HasSubstr((folder / name).string() + ":"));
            // The key and IV are given as arguments here, so an error that echoed the command line
            // would show them.
            EXPECT_THAT(run.err, Not(HasSubstr(kKey)));
            EXPECT_THAT(run.err, Not(HasSubstr(kIv)));
        }
        EXPECT_FALSE(std::filesystem::exists(folder / "new.kwp"));
        // Checked after both runs: opening the output for writing before the source is accepted
        // would already have emptied this file.
        EXPECT_EQ(ReadText(folder / "kept.kwp"), "the file of an earlier run");
    }
    // The loop checks only what both sources have in common. A syntax error has no JSON pointer,
    // so the pointer is checked here with the source that parses.
    const ToolRun typed = RunTool(
        {"pack", (folder / "type.json").string(), (folder / "new.kwp").string(), "--key", kKey, "--iv", kIv},
        folder);
    EXPECT_THAT(typed.err, HasSubstr("/stages/0/subStages/0/stageInfo/gradeScoreVec"));
}

// Exit code 2 means that the call itself is wrong, while 1 means that the call was understood and
// its files were not usable. Scripts can tell the two apart only as long as they stay separate.
TEST(PackSource, CommandLineMistakesExitWithTwo) {
    TempFolder folder;
    // In order: no command, an unknown command, a missing output path, a stage that is not a
    // number and an unknown option. None of the named files exists, so the arguments must be
    // judged before any file is opened; otherwise the dump calls would end with 1.
    const std::vector<std::vector<std::string>> calls{
        {},
        {"unpack", "a.json", "b.kwp"},
        {"pack", "only-one.json"},
        {"dump", "a.kwp", "--stage", "one"},
        {"dump", "a.kwp", "--colour", "red"},
    };
    for (const auto& arguments : calls) {
        const ToolRun run = RunTool(arguments, folder);
        // front() on an empty vector is undefined, so the call without arguments gets a label of
        // its own.
        EXPECT_EQ(run.exitCode, 2) << (arguments.empty() ? "(nothing)" : arguments.front());
        EXPECT_THAT(run.err, HasSubstr("usage: stagetool"));
    }
}

// A tutorial row of every field, as a source writes it.
const std::string kTutorialRow = R"({"stageNum": 101, "_tutoType": 6, "_tutoSpineName": "guide",
    "_tutoEmotion": 3, "_textId": "501", "_titleTextId": "502", "_arrTextPosY": [300, 40],
    "_tutoCover": 2, "_highlightCandyVec": [{"column": 1, "row": 2}, {"column": 3, "row": 4}],
    "_touchCandyVec": [{"column": 1, "row": 2}], "_tutoObject": 1, "_clippingTypeVec": [1, 0],
    "_lstPortraitClippingSize": [[100, 80]], "_lstPortraitClippingPos": [[-40, 120]],
    "_tutoEmphasis": 4, "_emphasisMatrix": {"column": 2, "row": 7}, "_arrowEmphasisVec": [3, 5],
    "_arrowEmphasisPosVec": [[10, -20]], "_stageItemType": 2, "_stageItemMatrix": {"column": 4, "row": 5},
    "_sleepTime": 1.25, "_tutoPopup": 1})";

// The same full row is built for several versions and only the number of columns is compared. The
// change falls between versions 1 and 2, so both sides of that step are tested, along with 0 and 6
// further out.
TEST(PackSource, TutorialRowsTakeTheColumnLayoutOfTheFormatVersion) {
    struct Layout {
        int version;
        // Columns in one packed row, counted by splitting the value at '|'.
        size_t fields;
    };
    for (const Layout layout : {Layout{0, 21}, Layout{1, 21}, Layout{2, 25}, Layout{6, 25}}) {
        SCOPED_TRACE(layout.version);
        // The section is built without the loader, so the origin that a loader would attach is
        // given by hand: a file name and the pointer of the section, which prefix any error.
        const SourceValue item{json::parse(R"({"name": "tutorial", "rows": [)" + kTutorialRow + "]}"),
                               {"tuning.json", "/tuning/0"}};
        VariableSection section;
        std::string error;
        ASSERT_TRUE(TuningSource::Build(item, layout.version, section, error)) << error;
        ASSERT_EQ(section.entries.size(), 1u);
        // The row is stored under its stage number, written as text.
        EXPECT_EQ(section.entries[0].key, "101");
        // The columns are joined by '|' with no escape, which is why a text holding that character
        // is refused when it is packed. An extra one would shift every later column.
        EXPECT_EQ(TableText::Split(section.entries[0].value, '|').size(), layout.fields);
    }
}

// A value that the older layout has no column for must be refused, not silently dropped. The same
// item is then accepted with version 2, which shows that the version alone caused the refusal.
TEST(PackSource, LandscapeAndWebListsNeedFormatVersionTwo) {
    const SourceValue item{
        json::parse(R"({"name": "tutorial", "rows": [{"stageNum": 101, "webClippingPos": [[1, 2]]}]})"),
        {"tuning.json", "/tuning/0"}};
    VariableSection section;
    std::string error;
    EXPECT_FALSE(TuningSource::Build(item, 1, section, error));
    // The prefix /tuning/0 comes from the origin given above, and the builder adds
    // /rows/0/webClippingPos to it.
    EXPECT_THAT(
        error, HasSubstr("tuning.json: /tuning/0/rows/0/webClippingPos: is not carried by format version 1"));
    // The refused build left its message here; without clearing it, a failure of the next check
    // would print the old text.
    error.clear();
    EXPECT_TRUE(TuningSource::Build(item, 2, section, error)) << error;
}

// The game loads a file of format version 1 with its tutorial in the older layout.
class OlderLayoutTest : public ::testing::Test {
protected:
    // Data folder and preferences are pointed into the temporary folder first, so the game code
    // touches no real user files. Texts and constants are then cleared, because a test that ran
    // earlier in this process may have loaded others.
    void SetUp() override {
        engine::io::Folders::SetPersistent(folder / "data");
        engine::io::PreferenceStore::ResetForTests(folder / "prefs.json");
        LocalizedString::ResetForTests();
        VariableManager::ResetConstants();
    }
    // Undoes SetUp. It runs before the fixture's members are destroyed, so the global paths stop
    // pointing into the temporary folder before that folder goes away.
    void TearDown() override {
        LocalizedString::ResetForTests();
        VariableManager::ResetConstants();
        engine::io::PreferenceStore::ResetForTests();
        engine::io::Folders::Reset();
    }

    // Declared before the world and therefore destroyed after it, so the folder outlasts anything
    // the world does while it shuts down.
    TempFolder folder;
    engine::World world;
};

TEST_F(OlderLayoutTest, TheGameReadsTheTutorialOfAVersionOneFileAsWritten) {
    // Written with version 1 so that the packer chooses the 21-column layout and the game has to
    // read that one.
    folder.Write(
        {{"src.json", R"({"version": 1, "stages": [)" + kStage101 +
                          R"(], "tuning": [{"name": "tutorial", "rows": [)" + kTutorialRow + "]}]}"}});
    std::string file;
    std::string error;
    ASSERT_TRUE(Pack(folder / "src.json", file, error)) << error;
    StageDataManager* manager = StageDataManager::GetInstance();
    // LoadStageData takes no key, so the manager must hold the pair used for packing before the
    // call.
    manager->SetCipherKey(kKey, kIv);
    ASSERT_TRUE(manager->LoadStageData(StageArrData(file)));
    // The manager outlives this test, so the test's pair is taken out again as soon as the file is
    // loaded.
    manager->SetCipherKey({}, {});
    EXPECT_EQ(manager->GetVersion(), 1);

    const TutorialData* tutorial = VariableManager::GetInstance()->GetTutorialData(101);
    // Both checks are fatal because the code below dereferences the tutorial and its first
    // sequence.
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->GetSequenceCount(), 1);
    const TutoSequence& step = *tutorial->GetSequence(0);
    // The source gives plain numbers and the game gives enum values: _tutoType 6 is
    // TutoType_StageItem, _tutoEmphasis 4 is TutoEmphasis_DelayHand, _stageItemType 2 is
    // StageItemType_DestroyWidth and _tutoPopup 1 is TutoPopup_HowToPlay. A column read one place
    // off would show up as a wrong value in this group of checks.
    EXPECT_EQ(step.GetTutoType(), TutoType::TutoType_StageItem);
    EXPECT_EQ(step.GetTutoSpine(), "guide");
    EXPECT_EQ(step.GetTextId(), "501");
    EXPECT_EQ(step.GetTitleTextId(), "502");
    // The source gives two heights for an array of three; the last one stays 0.
    EXPECT_EQ(step._arrTextPosY, (std::array<int, 3>{300, 40, 0}));
    // TutoMatrix takes the column first and the row second, so {"column": 1, "row": 2} is
    // TutoMatrix(1, 2).
    EXPECT_EQ(step.GetHighlightCandyVec(), (std::vector<TutoMatrix>{TutoMatrix(1, 2), TutoMatrix(3, 4)}));
    EXPECT_EQ(step.GetClippingPosVec(), (std::vector<engine::Vector2>{{-40, 120}}));
    EXPECT_EQ(step.GetTutoEmphasis(), TutoEmphasis::TutoEmphasis_DelayHand);
    EXPECT_EQ(step.GetEmphasisMatrix(), TutoMatrix(2, 7));
    EXPECT_EQ(step.GetArrowEmphasisPosVec(), (std::vector<engine::Vector2>{{10, -20}}));
    EXPECT_EQ(step.GetStageItemType(), StageItemType::StageItemType_DestroyWidth);
    EXPECT_EQ(step.GetStageItemMatrix(), TutoMatrix(4, 5));
    EXPECT_FLOAT_EQ(step.GetSleepTime(), 1.25f);
    EXPECT_EQ(step.GetTutoPopup(), TutoPopup::TutoPopup_HowToPlay);
}

// Stages that use the less common parts of the stage record, each of which must come back from
// the file as the source wrote it.
const std::string kRichStages = R"([
  {"stageNum": 101, "wrapped": true, "recordVersion": 6, "subStages": [
    {"stageTag": 0, "phaseTag": 1,
     "stageInfo": {"eGameMode": 3, "_bossIceNum": 2, "_bossMaxHp": 900, "_bossCounterType": 2,
       "_bossCounterNum": 4, "_bossSkinName": "boss_jelly",
       "_pFinishInfo": {"_finishInfoType": 3}, "_pLimitInfo": {"_limitType": 1, "_goalTime": 90},
       "gradeScoreVec": [100, 200, 300], "_stageTitle": "80101", "_lstHowToPlayIndex": [1, 3],
       "_lstSubStageSetting": [{"_failCount": 5, "_percent": 60, "_subStageIndex": 1},
                               {"_failCount": 2, "_percent": 30, "_subStageIndex": 1}]},
     "phases": [
       {"_fixedRowCount": 2, "_fixedColumnCount": 3, "_bossCounterPresetIndex": 4,
        "_pCandyGenerator": {"_generateType": 0, "_lstRatioData": [{"_count": 2, "_ration": 5}, {"_count": 4, "_ration": 1}],
          "_generatePresetVec": [
            {"_generateId": 4, "_bundleCount": 2, "_bundleSize": 3, "_generateWeightVec": [
              {"candyType": 111, "weight": 3, "iceCount": 1, "lifeCount": 2, "restrictType": 5, "restrictValue": 6,
               "_removeCandyType": 113, "_lstNewData": ["a", "b"], "_lstShardData": ["2"]},
              {"candyType": 20, "weight": 1, "restrictType": 4, "restrictValue": 5, "_lstShardData": [""]}]},
            {"_generateId": 5, "_generateWeightVec": [{"candyType": 2, "weight": 1, "iceCount": -1, "_lstShardData": ["x"]}]}],
          "_fixedGenerateVec": [4, 4, 5, 4, 4, 5], "_dropGenerateVec": [4, -1]},
        "_pFinishInfo": {"_finishInfoType": 0, "_removePercent": 70},
        "_wormholeVec": [{"enterance": {"row": 0, "column": 2}, "exit": {"row": 1, "column": 0}}],
        "_rescueMatrixVec": [{"row": 1, "column": 1}],
        "_bigMonsterMatrixVec": [{"row": 0, "column": 0, "presetIndex": 5}],
        "_coconutMatrixVec": [{"row": 1, "column": 2, "presetIndex": 4}]}]},
    {"stageTag": 0, "phaseTag": 1,
     "stageInfo": {"_pFinishInfo": {"_finishInfoType": 4, "goalScore": 5000},
       "_pLimitInfo": {"_limitType": 0, "_goalTurn": 30}, "gradeScoreVec": [1, 2, 3]},
     "phases": [{"_fixedRowCount": 1, "_fixedColumnCount": 1,
        "_pCandyGenerator": {"_generateType": 2, "_fixedGenerateVec": {"fill": 7}, "_dropGenerateVec": {"fill": -1}}}]}]},
  {"stageNum": 102, "wrapped": false, "subStages": [
    {"stageTag": 1, "stageInfo": {"eGameMode": 2,
       "_pFinishInfo": {"_finishInfoType": 2, "_diceNum": 6}, "gradeScoreVec": [7, 8, 9]}}]}
])";

// Reads the packed file with StageFileReader instead of the game's managers, so it needs no global
// state and no fixture. The side sections are checked one by one, and the stages are compared as
// whole JSON trees.
TEST(PackSource, EveryKindOfRecordComesBackFromTheFileAsWritten) {
    TempFolder folder;
    // The small sections hold values that are easily lost: a line break inside a text, a language
    // whose table is empty, a '|' in a raw tuning entry and a skip record.
    folder.Write({{"src.json", R"({"version": 6, "stages": )" + kRichStages + R"(,
        "texts": {"en": [{"name": "text", "texts": {"1": "one\ntwo"}}], "jp": [{"name": "text", "texts": {}}]},
        "tuning": [{"name": "area_spine", "entries": [["1", "a|b"]]}],
        "skip": ["not read by the game"]})"}});
    std::string file;
    std::string error;
    ASSERT_TRUE(Pack(folder / "src.json", file, error)) << error;

    StageFileReader::Contents contents;
    ASSERT_TRUE(StageFileReader::Read(file, kKey, kIv, contents, error)) << error;
    EXPECT_EQ(contents.headerVersion, 6);
    // Exactly one version record is expected, and it must agree with the header.
    EXPECT_EQ(contents.versionRecords, std::vector<int>{6});
    EXPECT_EQ(contents.skipRecords, 1);
    ASSERT_EQ(contents.texts.size(), 2u);
    // The line break must come back as a real line break, not as a backslash and a letter.
    EXPECT_EQ(contents.texts[0].sections[0].pairs[0].value, "one\ntwo");
    EXPECT_EQ(contents.texts[1].language, "jp");
    ASSERT_EQ(contents.tuning.size(), 1u);
    EXPECT_EQ(contents.tuning[0].name, "area_spine");

    json sources = json::parse(kRichStages);
    // This phase has one row and one column, so each fill turns into a list with a single id.
    sources[0]["subStages"][1]["phases"][0]["_pCandyGenerator"]["_fixedGenerateVec"] = {7};
    sources[0]["subStages"][1]["phases"][0]["_pCandyGenerator"]["_dropGenerateVec"] = {-1};
    // {"fill": id} reads back as one id per cell or row. The sub-stage rules are written in the order
    // the game keeps them (highest fail count first).
    for (const int stageNum : {101, 102}) {
        SCOPED_TRACE(stageNum);
        // The stages are listed in order from 101, so the number minus 101 is the position: 102 is
        // at index 1.
        json source = sources[stageNum - 101];
        // The number serves to find the stage in the dump and is not expected inside the record
        // itself.
        source.erase("stageNum");
        nlohmann::ordered_json dump;
        ASSERT_TRUE(StageDumper::Dump(contents, stageNum, dump, error)) << error;
        // The dump keeps its members in order and so has another JSON type; going through text
        // gives both sides of the comparison the same type.
        const json record = json::parse(dump["stage"]["record"].dump());
        const auto difference = JsonDiff::FirstMissing(source, record);
        // No result means that everything the source holds was found in the record; otherwise the
        // pointer leads to the first value that was not.
        EXPECT_FALSE(difference) << difference->pointer << ": " << difference->message;
    }
    // eGameMode 3 stands in the first sub-stage of stage 101; the second sub-stage names no mode.
    EXPECT_EQ(contents.stages[0].gameMode, GameMode::GAMEMODE_KILLGUARDIAN);
    EXPECT_EQ(contents.stages[1].gradeScores, (std::vector<int>{7, 8, 9}));
}

}  // namespace
