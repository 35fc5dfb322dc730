/*
 * Loads the packaged stage data through the game's own managers and compares what their lookups
 * return with the JSON samples under kSampleDir. The fixture loads the file anew for each test and
 * clears the global managers afterwards. Expected values are mostly read from the samples, so an
 * edited text or score needs no change here, whereas stage counts, board sizes and a few finished
 * sentences are written out. The last test goes past the lookups and reads a stage record down to
 * its board.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolTestSupport.h"
#include "board/StageRecord.h"
#include "core/LocalData.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/VariableManager.h"
#include "engine/io/PreferenceStore.h"
#include "engine/scene/World.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedString.h"

namespace {

using namespace tool_test;
using nlohmann::json;

// Searches chapter 1 only, so a number from another chapter gives a JSON null. The stage is
// returned as a copy because the parsed chapter ends with the function.
json SampleStage(int stageNum) {
    const json chapter = ReadJson(kSampleDir / "chapters" / "chapter1.json");
    for (const json& stage : chapter["stages"]) {
        if (stage["stageNum"] == stageNum) return stage;
    }
    // The null pointer turns into a JSON null here, so a caller that indexes the result must ask
    // for a stage that exists.
    return nullptr;
}

// Gives a copy of the first section with this name, or a JSON null when there is none.
json SampleTuning(const std::string& name) {
    const json tuning = ReadJson(kSampleDir / "tuning.json");
    for (const json& section : tuning["tuning"]) {
        if (section["name"] == name) return section;
    }
    return nullptr;
}

// An unknown section gives an empty string, but the id must exist in the section found: reading an
// absent key of a const JSON object is not allowed by the library.
std::string SampleText(const std::string& section, const std::string& id) {
    const json english = ReadJson(kSampleDir / "texts" / "en.json");
    for (const json& texts : english["texts"]["en"]) {
        if (texts["name"] == section) return texts["texts"][id].get<std::string>();
    }
    return {};
}

// The game loads the packaged stage data file of the build: the device copy is missing (a fresh
// data folder), so LoadStageDataFromLocal falls back to the packaged one.
class PackagedStageDataTest : public ::testing::Test {
protected:
    // Folders, preferences and settings are put in place before any manager is used. A failed
    // ASSERT in here makes the framework skip the test body but still run TearDown, so the globals
    // are cleared in that case too.
    void SetUp() override {
        engine::io::Folders::Reset();
        engine::io::Folders::SetPersistent(data / "data");
        engine::io::PreferenceStore::ResetForTests(data / "prefs.json");
        engine::io::Settings::ResetForTests();
        ASSERT_TRUE(engine::io::Settings::Global().LoadPackaged());
        LocalData::Reset();
        LocalizedString::ResetForTests();
        VariableManager::ResetConstants();
        // The expected texts come from en.json, so the language is fixed before the texts are
        // loaded.
        LanguageManager::GetInstance()->SetLanguageChange(Language::ENG);

        StageDataManager* manager = StageDataManager::GetInstance();
        StageArrData bytes;
        // The callback copies the bytes out. The size check that follows depends on the callback
        // having run before this call returns.
        manager->LoadStageDataFromLocal([&](const StageArrData& found) { bytes = found; });
        ASSERT_GT(bytes._size, 0) << "the packaged stage data file is missing";
        ASSERT_TRUE(manager->LoadStageData(bytes));
    }
    // Clears what the load put into the global managers and lets go of the paths into the
    // temporary folder, which is removed only after this.
    void TearDown() override {
        LocalizedString::ResetForTests();
        VariableManager::ResetConstants();
        LocalData::Reset();
        engine::io::Settings::ResetForTests();
        engine::io::PreferenceStore::ResetForTests();
        engine::io::Folders::Reset();
    }

    StageDataManager& Manager() { return *StageDataManager::GetInstance(); }
    VariableManager& Variables() { return *VariableManager::GetInstance(); }

    // The framework creates a new fixture object for each test, so this folder starts out empty
    // every time.
    TempFolder data;
    engine::World world;
};

TEST_F(PackagedStageDataTest, StageListAndLookups) {
    // Chapters 1 to 5, 15 stages each (101 to 115, 201 to 215, ...), then event stages 100001 to
    // 100005, which the chapter arithmetic leaves out.
    EXPECT_EQ(Manager().GetStageCount(), 80);
    ASSERT_NE(Manager().GetStageDataByStageNum(100005), nullptr);
    // Sequences count from 0: five chapters of 15 stages take 0 to 74 and the five event stages
    // take 75 to 79.
    EXPECT_EQ(Manager().GetStageDataByStageNum(100005)->stageSequence, 79);
    EXPECT_EQ(Manager().GetVersion(), ReadJson(kSampleSource)["version"].get<int>());
    // An index divided by 15 gives the chapter and the remainder gives the stage in it. Index 59
    // is 3 * 15 + 14, so it is stage 15 of chapter 4, number 415; index 60 starts chapter 5 with
    // 501. The checks sit on both sides of chapter borders, where an error of one would show.
    EXPECT_EQ(Manager().GetStageIndexBySequenceNum(101), 0);
    EXPECT_EQ(Manager().GetStageIndexBySequenceNum(115), 14);
    EXPECT_EQ(Manager().GetStageNumByStageIndex(14), 115);
    EXPECT_EQ(Manager().GetStageNumByStageIndex(15), 201);
    EXPECT_EQ(Manager().GetStageNumByStageIndex(29), 215);
    EXPECT_EQ(Manager().GetStageNumByStageIndex(30), 301);
    EXPECT_EQ(Manager().GetStageIndexBySequenceNum(415), 59);
    EXPECT_EQ(Manager().GetStageNumByStageIndex(59), 415);
    EXPECT_EQ(Manager().GetStageNumByStageIndex(60), 501);
    EXPECT_EQ(Manager().GetStageNumByStageIndex(74), 515);

    const StageData* stage = Manager().GetStageDataByStageNum(107);
    ASSERT_NE(stage, nullptr);
    // Kept in a variable because info refers into it; a reference into the returned temporary
    // would dangle.
    const json stage107 = SampleStage(107);
    const json& info = stage107["subStages"][0]["stageInfo"];
    EXPECT_EQ(stage->stageNum, 107);
    EXPECT_EQ(stage->gradeScores(), info["gradeScoreVec"].get<std::vector<int>>());
    EXPECT_EQ(stage->stageInfo().GetFinishType(), Clear1Tag::COMPLETE1_BLOCKCOUNT);
    EXPECT_EQ(stage->stageInfo().GetLimitType(), Clear2Tag::COMPLETE2_TURN);
    EXPECT_EQ(stage->stageInfo().missionTitle(), info["_stageTitle"].get<std::string>());
    // The mission title is a text id and not the title itself, so it takes a second lookup to
    // reach the words.
    EXPECT_EQ(LocalizedString::GetString(stage->stageInfo().missionTitle()),
              SampleText("text", info["_stageTitle"].get<std::string>()));
}

TEST_F(PackagedStageDataTest, TextsOfTheSampleInEnglish) {
    for (const std::string id : {"339", "341", "2303"})
        EXPECT_EQ(LocalizedString::GetString(id), SampleText("text", id)) << id;
    // The arguments fill placeholders in the stored text, so the finished sentences are written
    // out here instead of being read from the sample.
    EXPECT_EQ(LocalizedString::GetString("702", {"1"}), "Chapter 1");
    EXPECT_EQ(LocalizedString::GetIngameMissionString("1", {"5"}), "Clear 5 more");
    // The same id "1" as in the line above, but from another table: each lookup searches its own
    // section.
    EXPECT_EQ(LocalizedString::GetLobbyMissionString("1"), SampleText("mission_message1", "1"));
}

TEST_F(PackagedStageDataTest, TuningLookupsGiveTheSampleValues) {
    const json pivots = SampleTuning("score_pivot");
    for (const json& row : pivots["rows"])
        EXPECT_EQ(Variables().GetScorePivot(row["missionKey"]), row["score"]) << row["missionKey"];
    const std::vector<int> multipliers = SampleTuning("score_multiplier")["values"];
    // The sample holds whole tenths, so a value of 15 would mean a factor of 1.5. Index 4 is the
    // fifth value, as the list counts from 0.
    EXPECT_FLOAT_EQ(Variables().GetScoreMultiplier(4), static_cast<float>(multipliers[4]) * 0.1f);

    const json constData = SampleTuning("const_data");
    const json& constants = constData["constants"];
    EXPECT_EQ(Variables().GetBoosterUnlock(), constants["cBoosterUnlock"].get<std::vector<int>>());
    // A static member that loading overwrites, which is why the fixture resets the constants
    // around each test.
    EXPECT_EQ(VariableManager::cConvertScore, constants["cConvertScore"].get<int>());

    const json tooltips = SampleTuning("side_tooltip");
    const json& tooltip = tooltips["rows"][0];
    const SideTooltipInfo* info = Variables().GetSideTooltipInfo(tooltip["map_id"]);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->text_id, tooltip["text_id"].get<std::string>());
    EXPECT_EQ(info->visible_interval, tooltip["visible_interval"].get<int>());

    EXPECT_TRUE(
        VariableManager::IsDisableStartItem(Variables().GetStartItemDisableList(101), "S_04_SQUEEZER"));
    // A stage with no disabled items gives an empty list.
    EXPECT_TRUE(Variables().GetStartItemDisableList(104).empty());
}

TEST_F(PackagedStageDataTest, TutorialOfStage101ReadsAsWritten) {
    std::vector<json> rows;
    const json tutorialSource = SampleTuning("tutorial");
    // Rows are gathered in file order, because step i of the tutorial is compared with row i.
    for (const json& row : tutorialSource["rows"]) {
        if (row["stageNum"] == 101) rows.push_back(row);
    }
    const TutorialData* tutorial = Variables().GetTutorialData(101);
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->GetSequenceCount(), static_cast<int>(rows.size()));
    // With two steps or more, the loop also proves their order.
    ASSERT_GE(rows.size(), 2u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const TutoSequence& step = *tutorial->GetSequence(static_cast<int>(i));
        const json& row = rows[i];
        EXPECT_EQ(static_cast<int>(step.GetTutoType()), row["_tutoType"].get<int>());
        EXPECT_EQ(step.GetTextId(), row["_textId"].get<std::string>());
        EXPECT_EQ(LocalizedString::GetString(step.GetTextId()), SampleText("text", row["_textId"]));
        // Only the first of the listed heights is compared with this getter.
        EXPECT_EQ(step.GetTextPosY(), row["_arrTextPosY"][0].get<int>());
        EXPECT_FLOAT_EQ(step.GetSleepTime(), row["_sleepTime"].get<float>());
        EXPECT_EQ(static_cast<int>(step.GetTutoPopup()), row["_tutoPopup"].get<int>());
        std::vector<TutoMatrix> highlight;
        // The list is optional in a row; when it is left out, the game must give an empty list.
        for (const json& cell : row.value("_highlightCandyVec", json::array()))
            highlight.emplace_back(cell["column"].get<int>(), cell["row"].get<int>());
        EXPECT_EQ(step.GetHighlightCandyVec(), highlight) << "step " << i;
        std::vector<engine::Vector2> arrows;
        for (const json& position : row.value("_arrowEmphasisPosVec", json::array()))
            arrows.emplace_back(position[0].get<float>(), position[1].get<float>());
        EXPECT_EQ(step.GetArrowEmphasisPosVec(), arrows) << "step " << i;
    }
}

TEST_F(PackagedStageDataTest, Stage101PlaysItsBoardWithTheTutorialCells) {
    // Follows the order that reading a record needs: header first, then the record's version
    // handed to the manager, then the phases from the same reader, which has moved past the header
    // by then.
    StageData* entry = Manager().GetStageDataByStageNum(101);
    ASSERT_NE(entry, nullptr);
    DataReader* reader = entry->GetPhaseReader();
    const auto header = StageRecord::ReadHeader(*reader);
    ASSERT_TRUE(header);
    // The record carries its own version, and it must be set before the phases are read.
    Manager().SetSubVersion(header->recordVersion);
    std::vector<PhaseInfo> phases;
    ASSERT_TRUE(StageRecord::LoadChosenSubStage(*reader, *header, 0, entry->stageSequence, 101,
                                                StageFormat::Current(), entry->stageInfo(), phases));
    // Fatal, since phases[0] is used right after.
    ASSERT_EQ(phases.size(), 1u);
    const PhaseInfo& phase = phases[0];
    EXPECT_EQ(phase.GetFixedRowCount(), 9);
    EXPECT_EQ(phase.GetFixedColumnCount(), 9);
    EXPECT_EQ(phase.GetGenerateType(), GenerateTag::REGEN_AUTO);
    // The highlighted group of the first tutorial step is fixed to red.
    const json tutorial = SampleTuning("tutorial");
    // The tutorial is held in a variable so that the list being walked stays alive for the whole
    // loop.
    for (const json& cell : tutorial["rows"][0]["_highlightCandyVec"]) {
        // This lookup takes the row first, the reverse of TutoMatrix; mixing them up would test
        // the mirrored cells.
        const int id = phase.GetFixedGenerateID(cell["row"], cell["column"]);
        ASSERT_NE(phase.GetCandyGenerator(id), nullptr);
        // Exactly one possible type, so these cells come out the same in every game and the
        // tutorial can point at them.
        EXPECT_THAT(phase.GetCandyGenerator(id)->GetPossibleGenerateCandyType(), ::testing::ElementsAre(113));
    }
    EXPECT_EQ(phase.GetFinishInfo()->GetFinishType(), Clear1Tag::COMPLETE1_BLOCKCOUNT) << "the stage goal";
}

}  // namespace
