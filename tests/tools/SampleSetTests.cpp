/*
 * Runs the built stage tool on the sample stage set and checks the result against the sample's own
 * JSON files, which the tests read without the tool. The fixture packs the sources into a
 * temporary file, dumps that file as JSON and hands the parsed dump to the tests. One test
 * compares the packed bytes with the packaged stage file instead, and the last one leaves the tool
 * out and looks at the sources alone. Stages, text sections and tuning sections are matched by
 * position, so their order matters as much as their content.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ToolTestSupport.h"
#include "pieces/MissionKey.h"
#include "pieces/PieceFactory.h"
#include "tools/stagetool/JsonDiff.h"

namespace {

using namespace tool_test;
using nlohmann::json;

// The sample's sources, read directly.
// The stages of every chapter file, in the order stages.json includes them.
inline json Chapters() {
    // The position in this array is compared with the dump's "sequence", so the order of the file
    // names must follow the includes. The names are written out here: a new chapter file needs an
    // entry in this list and new stage counts in the tests.
    json stages = json::array();
    for (const char* chapter : {"chapter1.json", "chapter2.json", "chapter3.json", "chapter4.json",
                                "chapter5.json", "events.json"}) {
        // The named copy keeps the parsed file alive during the loop. Before C++23, looping over
        // ReadJson(...)["stages"] directly would walk a reference into a temporary that is already
        // destroyed.
        const json file = ReadJson(kSampleDir / "chapters" / chapter);
        for (const json& stage : file["stages"])
            stages.push_back(stage);
    }
    return stages;
}

// The fixture holds one of these, so the sources are read again for each test. ReadText turns an
// unreadable file into empty text, which is not valid JSON, so a missing source throws here and
// the test fails before its body runs.
struct Sample {
    json top = ReadJson(kSampleSource);
    json stages = Chapters();
    // The subscript gives a reference into the temporary document; the member copies that part
    // before the temporary goes away.
    json texts = ReadJson(kSampleDir / "texts" / "en.json")["texts"];
    json tuning = ReadJson(kSampleDir / "tuning.json")["tuning"];
};

// The entries a tuning section of the source becomes.
size_t EntryCount(const json& section) {
    // The first of the three lists that is present gives the count. A section with none of them
    // must have "rows", because a const json may not be subscripted with a key it lacks.
    for (const char* list : {"values", "constants", "entries"}) {
        if (section.contains(list)) return section[list].size();
    }
    // Rows are counted one by one, since a row whose "items" is empty has no counterpart in the
    // packed file. A row with no "items" at all does count: {"items": [1]}, {"items": []} and {}
    // give 2.
    size_t rows = 0;
    for (const json& row : section["rows"]) {
        // A stage without disabled start items gets no row.
        if (!(row.contains("items") && row["items"].empty())) ++rows;
    }
    return rows;
}

class SampleSetTest : public ::testing::Test {
protected:
    // Packs the sample with the packaged settings and dumps the result.
    json PackAndDump(const std::vector<std::string>& dumpFlags = {}) {
        // ASSERT_ macros return without a value and cannot be used in a function that returns
        // json. A failed pack is therefore recorded and the run goes on to the dump.
        const ToolRun pack = RunTool({"pack", kSampleSource.string(), packed.string()}, scratch);
        EXPECT_EQ(pack.exitCode, 0) << pack.err;
        std::vector<std::string> dumpArgs{"dump", packed.string()};
        dumpArgs.insert(dumpArgs.end(), dumpFlags.begin(), dumpFlags.end());
        const ToolRun dump = RunTool(dumpArgs, scratch);
        EXPECT_EQ(dump.exitCode, 0) << dump.err;
        const Cipher cipher = PackagedCipher();
        // The raw output is searched before it is parsed, so the key would be found in a field
        // name as well as in a value.
        EXPECT_EQ(dump.out.find(cipher.key), std::string::npos) << "the key is never printed";
        EXPECT_EQ(dump.out.find(cipher.iv), std::string::npos) << "the IV is never printed";
        return json::parse(dump.out);
    }

    // Members are built in the order of their declaration, and `packed` is made from `scratch`, so
    // the folder has to stay first.
    TempFolder scratch;
    std::filesystem::path packed = scratch / "out" / "stage.kwp";
    Sample sample;
};

TEST_F(SampleSetTest, PackThenDumpGivesEveryStageTextAndTuningSectionOfTheSource) {
    const json dump = PackAndDump();
    EXPECT_EQ(dump["formatVersion"], sample.top["version"]);
    EXPECT_EQ(dump["headerVersion"], sample.top["version"]);

    // Five chapters of 15, then the five event stages.
    ASSERT_EQ(dump["stages"].size(), 80u);
    // Both sizes are asserted before the loop, because the loop indexes both arrays up to 79
    // without further checks.
    ASSERT_EQ(sample.stages.size(), 80u);
    for (size_t i = 0; i < 80; ++i) {
        const json& entry = dump["stages"][i];
        const json& info = sample.stages[i]["subStages"][0]["stageInfo"];
        EXPECT_EQ(entry["stageNum"], sample.stages[i]["stageNum"]);
        EXPECT_EQ(entry["sequence"], i);
        // Integer division takes the chapter from the stage number: 107 / 100 is 1.
        EXPECT_EQ(entry["chapter"], sample.stages[i]["stageNum"].get<int>() / 100);
        EXPECT_EQ(entry["gameMode"], info["eGameMode"]);
        EXPECT_EQ(entry["gradeScores"], info["gradeScoreVec"]) << entry["stageNum"];
    }

    ASSERT_EQ(dump["texts"].size(), 1u);
    EXPECT_EQ(dump["texts"][0]["language"], "en");
    const json& sections = dump["texts"][0]["sections"];
    ASSERT_EQ(sections.size(), sample.texts["en"].size());
    // The dump gives the number of texts in a section, so this compares names and counts and not
    // the wording.
    for (size_t s = 0; s < sections.size(); ++s) {
        EXPECT_EQ(sections[s]["name"], sample.texts["en"][s]["name"]);
        EXPECT_EQ(sections[s]["entries"], sample.texts["en"][s]["texts"].size());
    }

    EXPECT_EQ(dump["tuningRecords"], 1);
    ASSERT_EQ(dump["tuning"].size(), sample.tuning.size());
    // As with the texts, a section is compared by name and count. EntryCount works the count out
    // from the source, whichever list form the section uses.
    for (size_t s = 0; s < sample.tuning.size(); ++s) {
        EXPECT_EQ(dump["tuning"][s]["name"], sample.tuning[s]["name"]);
        EXPECT_EQ(dump["tuning"][s]["entries"], EntryCount(sample.tuning[s])) << sample.tuning[s]["name"];
    }
    EXPECT_EQ(dump["skipRecords"], 0);
    EXPECT_EQ(dump["unknownTags"], 0);
}

TEST_F(SampleSetTest, ThePackagedFileIsTheSampleAsItStandsNow) {
    const ToolRun pack = RunTool({"pack", kSampleSource.string(), packed.string()}, scratch);
    ASSERT_EQ(pack.exitCode, 0) << pack.err;
    const std::string fresh = ReadText(packed);
    // ReadText gives an empty string for an unreadable file, so without this check two unreadable
    // files would compare as equal.
    ASSERT_FALSE(fresh.empty());
    // Deflate and AES-CBC with a fixed IV are deterministic, so the build's file is byte for byte
    // what the current sources give.
    EXPECT_EQ(ReadText(PackagedStageFile()), fresh) << "the build's assets target packs data/stages";
}

TEST_F(SampleSetTest, DumpOfOneStageShowsItsWholeRecordAsWritten) {
    const json dump = PackAndDump({"--stage", "107"});
    // The assertion on the next line ties index 6 to stage 107. If the sources are reordered, the
    // test stops there and not in a long list of differences between two unrelated stages.
    const json& source = sample.stages[6];
    ASSERT_EQ(source["stageNum"], 107);
    ASSERT_TRUE(dump.contains("stage"));
    EXPECT_EQ(dump["stage"]["stageNum"], 107);
    EXPECT_EQ(dump["stage"]["sequence"], 6);
    const json& record = dump["stage"]["record"];
    EXPECT_EQ(record["wrapped"], source["wrapped"]);
    EXPECT_EQ(record["recordVersion"], source["recordVersion"]);
    ASSERT_EQ(record["subStages"].size(), 1u);

    const json& subStage = record["subStages"][0];
    const json& sourceSubStage = source["subStages"][0];
    const auto infoDifference = JsonDiff::FirstMissing(sourceSubStage["stageInfo"], subStage["stageInfo"]);
    // The streamed part is evaluated only when the expectation fails, so an empty result is not
    // dereferenced here.
    EXPECT_FALSE(infoDifference) << infoDifference->pointer << " " << infoDifference->message;

    ASSERT_EQ(subStage["phases"].size(), 1u);
    const json& phase = subStage["phases"][0];
    const json& sourcePhase = sourceSubStage["phases"][0];
    // These two counts give the vector sizes checked below: 9 x 9 = 81 board cells, and 9 cells in
    // the drop row.
    EXPECT_EQ(phase["_fixedRowCount"], 9);
    EXPECT_EQ(phase["_fixedColumnCount"], 9);
    const json& generator = phase["_pCandyGenerator"];
    EXPECT_EQ(generator["_generateType"], sourcePhase["_pCandyGenerator"]["_generateType"]);
    const auto presetDifference = JsonDiff::FirstMissing(
        sourcePhase["_pCandyGenerator"]["_generatePresetVec"], generator["_generatePresetVec"]);
    EXPECT_FALSE(presetDifference) << presetDifference->pointer << " " << presetDifference->message;
    // {"fill": 1} gives every cell and every drop row the preset.
    EXPECT_EQ(generator["_fixedGenerateVec"], json(std::vector<int>(81, 1)));
    EXPECT_EQ(generator["_dropGenerateVec"], json(std::vector<int>(9, 1)));
}

// The kinds a shipped stage places: its generators' entries (a key stands for its kind), the 2x2
// pieces of its phases with their cells, and the pieces that those bring with them.
std::set<int> PlacedKinds(const json& stages) {
    // One set serves all stages, so the popcorn check in the loop holds from the phase that brings
    // the popcorn box onward.
    std::set<int> kinds;
    const auto place = [&kinds](CandyType kind) { kinds.insert(static_cast<int>(kind)); };
    for (const json& stage : stages)
        for (const json& subStage : stage["subStages"])
            for (const json& phase : subStage["phases"]) {
                // value() returns an array of its own, which the range-for keeps alive. A
                // generator without presets gives an empty array and adds no kinds.
                for (const json& preset :
                     phase["_pCandyGenerator"].value("_generatePresetVec", json::array()))
                    for (const json& entry : preset["_generateWeightVec"])
                        place(MissionKey::ConvertCandyType(entry["candyType"].get<int>()));
                // Only the presence of an entry counts, not its content: one big monster in a
                // phase adds the monster, its egg and the egg's null cell together. The other
                // matrix lists below work the same way.
                if (!phase.value("_bigMonsterMatrixVec", json::array()).empty())
                    for (CandyType kind :
                         {CandyType::CandyType_BigMonster, CandyType::CandyType_BigMonsterEgg,
                          CandyType::CandyType_BigMonsterEggNull})
                        place(kind);
                if (!phase.value("_fiveColorMatrixVec", json::array()).empty())
                    for (CandyType kind :
                         {CandyType::CandyType_BigFiveColor, CandyType::CandyType_BigFiveColorPassable})
                        place(kind);
                if (!phase.value("_canBoxMatrixVec", json::array()).empty())
                    for (CandyType kind : {CandyType::CandyType_CanBox, CandyType::CandyType_CanBoxNull,
                                           CandyType::CandyType_CanBoxMission})
                        place(kind);
                if (!phase.value("_coconutMatrixVec", json::array()).empty())
                    for (CandyType kind : {CandyType::CandyType_Coconut, CandyType::CandyType_CoconutNull})
                        place(kind);
                // The popcorn box sends out popcorn.
                if (kinds.contains(static_cast<int>(CandyType::CandyType_PopcornBox)))
                    place(CandyType::CandyType_Popcorn);
            }
    return kinds;
}

// Every kind of the kind table that makes a piece appears in a stage a player meets, but those
// that only play makes: the specials of big groups and their fusions' flying pieces.
TEST_F(SampleSetTest, EveryPieceKindIsPlacedInAShippedStage) {
    json shipped = json::array();
    // The include list of stages.json decides what is shipped here, not the fixed list in
    // Chapters(), so a chapter file that is not included does not count as placing anything.
    for (const json& include : sample.top["include"]) {
        const std::string name = include.get<std::string>();
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test: "chapters/events.json" passes, while a name in another folder is skipped.
        if (name.rfind("chapters/", 0) != 0) continue;
        const json chapter = ReadJson(kSampleDir / name);
        for (const json& stage : chapter["stages"])
            shipped.push_back(stage);
    }
    const std::set<int> placed = PlacedKinds(shipped);
    const std::set<CandyType> madeByPlay{CandyType::CandyType_Bomb,
                                         CandyType::CandyType_WidthDestroyer,
                                         CandyType::CandyType_HeightDestroyer,
                                         CandyType::CandyType_Butterfly,
                                         CandyType::CandyType_Balloon,
                                         CandyType::Fusion_WidthFlying,
                                         CandyType::Fusion_HeightFlying,
                                         CandyType::Fusion_FlyingBomb};
    // Missing kinds are collected and checked once at the end, so a failure names all of them in
    // one run.
    std::vector<int> missing;
    for (int value = 1; value <= PieceFactory::kHighestKind; ++value) {
        const auto kind = static_cast<CandyType>(value);
        // A kind has to be in a stage only if the factory can place it and it is not in the
        // made-by-play list. A new kind that only play creates must be added to that list, or this
        // test fails.
        if (!PieceFactory::IsPlaceableKind(kind) || madeByPlay.contains(kind)) continue;
        if (!placed.contains(value)) missing.push_back(value);
    }
    EXPECT_TRUE(missing.empty()) << "kinds in no shipped stage: " << json(missing).dump();
}

}  // namespace
