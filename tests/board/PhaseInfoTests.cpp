/*
 * Writes phase records to a byte stream, reads them back and compares the results, across file and
 * record versions and through the readable JSON form. One richly filled phase serves as the common
 * source, while small records written byte by byte reach single branches of the reader. Further
 * tests check the tables computed on reading, the count table of the quantity generator, the goal
 * given by a reset, and that damaged input is refused without changing the phase. Positions matter
 * throughout: a record has to be rewound before it is read.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "board/CandyGeneratorAuto.h"
#include "board/CandyGeneratorRandomNumber.h"
#include "board/PhaseInfo.h"
#include "board/StageInfo.h"
#include "missions/KillBossFinishInfo.h"
#include "missions/RemoveFinishInfo.h"

namespace {

GenerateWeight Entry(int key, int weight) {
    GenerateWeight entry;
    entry.candyType = key;
    entry.weight = weight;
    return entry;
}

// A 3-row, 2-column phase with every kind of content.
PhaseInfo RichPhase() {
    // Only stored fields are set here. Link map, drop flags and bundle list are left to the
    // reader, so a test can tell that reading computed them.
    PhaseInfo phase(2);
    auto generator = std::make_unique<CandyGeneratorAuto>();
    GenerateInfo mixed;
    mixed._generateId = 1;
    GenerateWeight red = Entry(113, 3);
    red.iceCount = 1;
    red.lifeCount = 2;
    red.restrictType = RestrictType::RestrictType_Turn;
    red.restrictValue = 5;
    red._lstNewData = {"a", "bc"};
    red._lstShardData = {"2"};
    mixed._generateWeightVec = {Entry(111, 1), red};
    GenerateInfo fixed;
    fixed._generateId = 2;
    fixed._generateWeightVec = {Entry(2, 1)};
    GenerateInfo bundled;
    // The bundle numbers are stored from file version 3 on; reading then lists this preset as {3,
    // 3, 2}, with the count last.
    bundled._generateId = 3;
    bundled._bundleCount = 2;
    bundled._bundleSize = 3;
    GenerateWeight purple = Entry(112, 1);
    purple._removeCandyType = 113;
    // A negative layer count has to come back as -1, so the stored number must keep its sign.
    purple.iceCount = -1;
    bundled._generateWeightVec = {purple};
    generator->_generatePresetVec = {mixed, fixed, bundled};
    // Rows 0 and 1 drop from preset 1, and row 2 has no drop preset. The first two values of each
    // row are placeholders that reading replaces where pieces can enter.
    generator->_dropGenerateVec = {DropInfo{false, -1, 1}, DropInfo{false, -1, 1}, DropInfo{false, -1, -1}};
    generator->_fixedGenerateVec = {1, 2, 1, 1, 2, 3};
    phase._pCandyGenerator = std::move(generator);
    phase._fixedRowCount = 3;
    phase._fixedColumnCount = 2;
    phase._bossCounterPresetIndex = 3;
    // Two wormholes share entrance row 0 to show which one is linked. The exit row -1 of the third
    // is stored as 0, because rows and columns are written one higher than they are in memory.
    phase._wormholeVec = {{CandyMatrix(0, 0), CandyMatrix(1, 1)},
                          {CandyMatrix(0, 1), CandyMatrix(2, 1)},
                          {CandyMatrix(2, 0), CandyMatrix(-1, 0)}};
    phase._rescueMatrixVec = {CandyMatrix(1, 0)};
    phase._bigMonsterMatrixVec = {CandyMatrix(1, 1, 3)};
    phase._fiveColorMatrixVec = {CandyMatrix(0, 1, 1)};
    phase._canBoxMatrixVec = {CandyMatrix(2, 1, 2)};
    phase._coconutMatrixVec = {CandyMatrix(0, 0, 3)};
    auto goal = std::make_unique<RemoveFinishInfo>();
    goal->_finishRemoveCollectVec = {{true, 113, 5}};
    goal->SetPhaseMission(true);
    phase._pFinishInfo = std::move(goal);
    return phase;
}

// Returns the bytes alone, so the caller's new reader starts at position 0 whatever the writer's
// position was.
std::string Write(const PhaseInfo& phase, const StageFormat& format) {
    DataReader writer;
    phase.WritePhaseInfo(writer, format);
    return writer.TakeBuffer();
}

// What a read under format gives back of a phase's readable form: the fields that the format
// does not carry return as their defaults.
nlohmann::json AfterRoundTrip(nlohmann::json json, const StageFormat& format) {
    // Works on a copy, since the JSON is passed by value; the phase under test stays the reference
    // for the next format.
    for (nlohmann::json& preset : json["_pCandyGenerator"]["_generatePresetVec"]) {
        // File version and record version gate different fields, so each is asked separately:
        // bundles and the removal key depend on the first, texts and cell presets on the second.
        if (!format.IsVersion(VersionList::cVersion0003)) {
            preset["_bundleCount"] = 0;
            preset["_bundleSize"] = 0;
        }
        for (nlohmann::json& entry : preset["_generateWeightVec"]) {
            if (!format.IsVersion(VersionList::cVersion0003)) entry["_removeCandyType"] = 0;
            nlohmann::json& share = entry["_lstShardData"];
            if (!format.IsSubVersion(VersionList::cVersion0006)) {
                share = nlohmann::json::array();
            } else if (share.empty()) {
                // From record version 6 on, an empty list returns as a list with one empty text,
                // while a list such as {"2"} returns unchanged.
                share = {""};
            }
        }
    }
    if (!format.IsSubVersion(VersionList::cVersion0005)) {
        // Coconuts are missing from this list on purpose: their preset index survives in every
        // format tested.
        for (const char* key : {"_bigMonsterMatrixVec", "_fiveColorMatrixVec", "_canBoxMatrixVec"}) {
            for (nlohmann::json& cell : json[key])
                cell["presetIndex"] = 0;
        }
    }
    return json;
}

TEST(PhaseInfoTest, RecordWrittenThenReadGivesTheSamePhaseAcrossVersions) {
    const PhaseInfo phase = RichPhase();
    // Each pair is file version, then record version. Together they cross each gate: {2, 4} to {3,
    // 4} brings the bundles, {3, 4} to {3, 5} the cell presets, and {4, 6} the texts.
    const StageFormat formats[] = {{2, 0}, {2, 4}, {3, 4}, {3, 5}, {4, 6}};
    for (const StageFormat& format : formats) {
        DataReader reader(Write(phase, format));
        PhaseInfo read(2);
        ASSERT_TRUE(read.LoadPhaseInfo(reader, format)) << format.fileVersion << "/" << format.recordVersion;
        // The reader has to stop exactly at the end; a field that is written but not read would
        // leave bytes behind even if the values compared looked right.
        EXPECT_EQ(reader.Position(), reader.Length());
        EXPECT_EQ(read.ToJson(), AfterRoundTrip(phase.ToJson(), format))
            << format.fileVersion << "/" << format.recordVersion;
        EXPECT_TRUE(read.GetFinishInfo()->IsPhaseMission());
    }
}

TEST(PhaseInfoTest, ReadComputesTheDerivedTables) {
    DataReader reader(Write(RichPhase(), {3, 6}));
    PhaseInfo read(2);
    ASSERT_TRUE(read.LoadPhaseInfo(reader, {3, 6}));

    EXPECT_EQ(read.GetWormholeVec().size(), 3u);
    // Entrance row 0 appears twice, leading to rows 1 and 2; the map keeps the first link, 0 to 1.
    EXPECT_EQ(read.GetWormholeLinkMap(), (std::map<int, int>{{0, 1}}))
        << "the first wormhole of an entrance row wins; an exit row of 0 on file is not linked";

    // Cell tables are stored column by column: (0,0), (1,0), (2,0), (0,1), (1,1), (2,1).
    const int ids[3][2] = {{1, 1}, {2, 2}, {1, 3}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(read.GetFixedGenerateID(row, column), ids[row][column]) << row << "," << column;
    }
    // Outside the 3 x 2 table the answer is -1, the same value that stands for a cell without a
    // preset.
    EXPECT_EQ(read.GetFixedGenerateID(0, 2), -1);
    EXPECT_EQ(read.GetFixedGenerateID(-1, 0), -1);

    const CandyGenerator& generator = *read._pCandyGenerator;
    EXPECT_EQ(generator.GetGenerateType(), GenerateTag::REGEN_AUTO);
    EXPECT_TRUE(generator.IsPossibleGenerate());
    EXPECT_EQ(*generator.GetDropInfo(0), (DropInfo{true, 1, 1}));
    EXPECT_EQ(*generator.GetDropInfo(1), (DropInfo{false, -1, 1})) << "fixed cells down to column 0";
    // Neither cell of row 2 is fixed, yet nothing can drop there, because the row names no drop
    // preset.
    EXPECT_EQ(*generator.GetDropInfo(2), (DropInfo{false, -1, -1}));
    EXPECT_EQ(generator.GetDropInfo(3), nullptr);
    // Cell (1, 0) uses preset 2, whose only key is 2, the fixed block. A cell outside the table
    // answers false rather than failing.
    EXPECT_TRUE(generator.HaveFixedCandyFixedGenerate(1, 0));
    EXPECT_FALSE(generator.HaveFixedCandyFixedGenerate(0, 0));
    EXPECT_FALSE(generator.HaveFixedCandyFixedGenerate(5, 5));
    EXPECT_EQ(generator.GetPreset(-1), nullptr);
    EXPECT_EQ(generator.GetPreset(7), nullptr);
    // Presets are found by id, not by position: of three presets the last has index 2 but answers
    // to 3.
    EXPECT_EQ(generator.GetPreset(3)->GetGenerateId(), 3);
    EXPECT_FALSE(generator.GetPreset(2)->IsPossibleGenerate());
    // The argument is the position of the entry within the preset. Entry 1 is the red one with
    // texts, and position 2 is past the end, which gives null.
    EXPECT_EQ(*generator.GetPreset(1)->GetNewData(1), (std::vector<std::string>{"a", "bc"}));
    EXPECT_EQ(generator.GetPreset(1)->GetNewData(2), nullptr);
    // Keys stand in the order of their first appearance through the presets, not sorted.
    EXPECT_EQ(read.GetPossibleGenerateCandyTypeVec(), (std::vector<int>{111, 113, 2, 112}));
    EXPECT_EQ(generator.GetListBundleBaseData(), (std::vector<BundleToolData>{{3, 3, 2}}));

    std::map<CandyType, int> tally;
    // The callback adds up instead of assigning, so the total is right however the amounts are
    // split between calls: colour gathers 6 + 1 + 4 + 3 = 14.
    generator.TallyPossibleCandyTypes(read.GetBossCounterPresetIndex(),
                                      [&tally](CandyType kind, int amount) { tally[kind] += amount; });
    // Cells: three of preset 1 (two plain keys each), two of preset 2, one of preset 3; rows:
    // two of preset 1; the boss counter preset 3 counts 3.
    EXPECT_EQ(tally, (std::map<CandyType, int>{{CandyType::CandyType_Color, 6 + 1 + 4 + 3},
                                               {CandyType::CandyType_FixedCandy, 2}}));

    DataReader older(Write(RichPhase(), {2, 6}));
    PhaseInfo readOlder;
    ASSERT_TRUE(readOlder.LoadPhaseInfo(older, {2, 6}));
    EXPECT_TRUE(readOlder._pCandyGenerator->GetListBundleBaseData().empty())
        << "bundles come with file version 3";
}

// A phase record by hand up to the level byte: plain generator, no presets, one cell.
DataReader HeadToLevel(int level) {
    // The result is left at its write position, so a caller can append the level's blocks and the
    // goal. It must then call SetPosition(0), or reading would start at the end.
    DataReader writer;
    writer.WriteByte(2);    // plain generator
    writer.WriteShort(0);   // no presets
    writer.WriteByte(1);    // rows
    writer.WriteByte(1);    // columns
    writer.WriteShort(-1);  // boss counter preset
    writer.WriteShort(-1);  // drop preset of row 0
    writer.WriteShort(-1);  // preset of cell (0, 0)
    writer.WriteByte(level);
    return writer;
}

// Writes one cell as stored: row and column counted from 1, then the preset index.
void Triple(DataReader& writer, int a, int b, int c) {
    writer.WriteShort(a);
    writer.WriteShort(b);
    writer.WriteShort(c);
}

TEST(PhaseInfoTest, LevelDecidesWhichCellBlocksFollow) {
    // Level 0 has no cell blocks, so the goal follows the level byte at once.
    DataReader level0 = HeadToLevel(0);
    level0.WriteByte(4);  // goal kind: score
    level0.WriteInt(500);
    level0.SetPosition(0);
    PhaseInfo phase;
    ASSERT_TRUE(phase.LoadPhaseInfo(level0, {3, 6}));
    EXPECT_EQ(phase.GetFinishInfo()->GetFinishType(), Clear1Tag::COMPLETE1_SCORE);
    EXPECT_EQ(phase.GetFinishInfo()->ToJson()["goalScore"], 500);

    DataReader level7 = HeadToLevel(7);
    // Levels add up: level 7 carries the blocks of levels 1 to 6 as well. A count byte of 0 makes
    // each of the first five an empty list.
    for (int block = 1; block <= 5; ++block)
        level7.WriteByte(0);
    level7.WriteByte(1);  // level 6: coconuts
    // Stored as 2, 3, 9 and read as row 1, column 2, preset 9; the preset index is not shifted.
    Triple(level7, 2, 3, 9);
    level7.WriteByte(2);  // level 7: read and dropped
    Triple(level7, 1, 1, 1);
    Triple(level7, 2, 2, 2);
    level7.WriteByte(3);  // goal kind: boss
    level7.SetPosition(0);
    // Reads into the phase used before, so the score goal has to be replaced by the new one.
    ASSERT_TRUE(phase.LoadPhaseInfo(level7, {3, 6}));
    EXPECT_EQ(phase.GetCoconutMatrixVec(), (std::vector<CandyMatrix>{CandyMatrix(1, 2, 9)}));
    EXPECT_EQ(phase.GetFinishInfo()->GetFinishType(), Clear1Tag::COMPLETE1_KILLGUARDIAN);
    // The two triples of level 7 are not kept, but they must be consumed, or the goal kind would
    // be read from the middle of them.
    EXPECT_EQ(level7.Position(), level7.Length());

    // A level byte of 255 counts as no level at all, so the goal comes next and the coconuts of
    // the previous read have to be gone.
    DataReader noLevel = HeadToLevel(255);
    // An unknown goal kind is not an error: the record loads and the phase gets a goal of kind
    // none.
    noLevel.WriteByte(9);  // goal kind outside 0 to 4
    noLevel.SetPosition(0);
    ASSERT_TRUE(phase.LoadPhaseInfo(noLevel, {3, 6}));
    EXPECT_TRUE(phase.GetCoconutMatrixVec().empty());
    EXPECT_EQ(phase.GetFinishInfo()->GetFinishType(), Clear1Tag::COMPLETE1_NONE);
}

TEST(PhaseInfoTest, BigMonsterEntriesCarryAPresetFromRecordVersion5) {
    // Versions 4 and 5 lie on either side of the change. Without the third number the preset is 0.
    for (int recordVersion : {4, 5}) {
        DataReader writer = HeadToLevel(3);
        writer.WriteByte(0);  // wormholes
        writer.WriteByte(0);  // rescue targets
        writer.WriteByte(1);  // big monsters
        writer.WriteShort(2);
        writer.WriteShort(3);
        if (recordVersion >= 5) writer.WriteShort(8);
        writer.WriteByte(5);  // goal kind: none
        writer.SetPosition(0);
        PhaseInfo phase;
        ASSERT_TRUE(phase.LoadPhaseInfo(writer, {3, recordVersion}));
        EXPECT_EQ(phase.GetBigMonsterMatrixVec(),
                  (std::vector<CandyMatrix>{CandyMatrix(1, 2, recordVersion >= 5 ? 8 : 0)}));
        // Reading a preset from a version 4 record would swallow the goal byte, which this
        // position check would reveal.
        EXPECT_EQ(writer.Position(), writer.Length());
    }
}

TEST(PhaseInfoTest, PresetIsPossibleWithAKeyAbove2AndAWeight) {
    struct Case {
        std::vector<GenerateWeight> entries;
        bool possible;
    };
    // Key and weight have to qualify in the same entry: key 2 with weight 5 beside key 111 with
    // weight 0 is not enough. The keys that do not qualify are 0, 1 and 2, while -5 does.
    const Case cases[] = {
        {{Entry(0, 1)}, false},
        {{Entry(1, 1)}, false},
        {{Entry(2, 1)}, false},
        {{Entry(-5, 1)}, true},
        {{Entry(111, 1)}, true},
        {{Entry(111, 0), Entry(112, -2)}, false},
        {{Entry(2, 5), Entry(111, 0)}, false},
        {{Entry(2, 5), Entry(111, 1)}, true},
    };
    for (const Case& c : cases) {
        for (const StageFormat format : {StageFormat{2, 0}, StageFormat{3, 6}}) {
            GenerateInfo preset;
            preset._generateId = 4;
            preset._generateWeightVec = c.entries;
            DataReader stream;
            // Passes through the stream, so the flag tested is the one that reading computes and
            // not one set by hand.
            preset.WriteGenerateInfo(stream, format);
            stream.SetPosition(0);
            GenerateInfo read;
            std::vector<BundleToolData> bundles;
            ASSERT_TRUE(read.LoadGenerateInfo(stream, bundles, format));
            EXPECT_EQ(read.IsPossibleGenerate(), c.possible) << nlohmann::json(c.entries).dump();
            // Entries with no weight still belong to the preset; they are left out of the
            // decision, not out of the table.
            EXPECT_EQ(read._generateWeightVec.size(), c.entries.size());
        }
    }
}

TEST(PhaseInfoTest, QuantityGeneratorReadsItsCountTable) {
    DataReader version3;
    version3.WriteShort(3);
    // From file version 3 on, each count is stored with its own ratio.
    for (auto [count, ratio] : {std::pair{2, 10}, std::pair{0, 5}, std::pair{4, 20}}) {
        version3.WriteShort(count);
        version3.WriteInt(ratio);
    }
    version3.SetPosition(0);
    CandyGeneratorRandomNumber table;
    ASSERT_TRUE(table.SetDropGenerateInfoBytes(version3, {3, 0}));
    EXPECT_EQ(table._lstRatioData, (std::vector<CandyGeneratorRandomNumber::RatioData>{{2, 10}, {4, 20}}))
        << "entries of count 0 are skipped";
    // The ratio of the skipped entry does not count either: 10 + 20 = 30, not 35.
    EXPECT_EQ(table._rationSum, 30);
    EXPECT_EQ(table.GetGenerateInfo(), "2~4");

    DataReader older;
    older.WriteShort(1);
    // Before version 3 only the lowest and highest count are stored, and 1 to 3 becomes three
    // counts with a ratio of 1 each. The table is reused, so the earlier entries must be replaced.
    older.WriteShort(3);
    older.SetPosition(0);
    ASSERT_TRUE(table.SetDropGenerateInfoBytes(older, {2, 0}));
    EXPECT_EQ(table._lstRatioData,
              (std::vector<CandyGeneratorRandomNumber::RatioData>{{1, 1}, {2, 1}, {3, 1}}));
    // Starting at -1 shows that both outputs are really written.
    int min = -1;
    int max = -1;
    table.GetGenerateInfo(min, max);
    EXPECT_EQ(min, 1);
    EXPECT_EQ(max, 3);

    PhaseInfo phase = RichPhase();
    // Takes a copy of the table, which holds the run 1 to 3 at this point, a content that both
    // formats can express.
    phase._pCandyGenerator = std::make_unique<CandyGeneratorRandomNumber>(table);
    for (const StageFormat format : {StageFormat{2, 0}, StageFormat{3, 6}}) {
        DataReader reader(Write(phase, format));
        PhaseInfo read;
        ASSERT_TRUE(read.LoadPhaseInfo(reader, format));
        EXPECT_EQ(read.GetGenerateType(), GenerateTag::REGEN_QUANTITY);
        EXPECT_EQ(read.GetGenerateInfo(), "1~3");
    }

    DataReader oversized;
    // Claims 20000 entries with two bytes to follow; the count has to be refused rather than
    // believed.
    oversized.WriteShort(20000);
    oversized.WriteShort(1);
    oversized.SetPosition(0);
    EXPECT_FALSE(table.SetDropGenerateInfoBytes(oversized, {3, 0}));
}

// Files before version 3 store the counts as a run, which keeps a count of 0; the readable form
// keeps it too, so it writes the same bytes.
TEST(PhaseInfoTest, QuantityGeneratorKeepsCountZeroThroughItsReadableFormBeforeVersion3) {
    // The explicit length is needed because the literal contains zero bytes, and without it the
    // string would end at the first one.
    const std::string bytes("\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\xff\x00\x05", 13);
    const StageFormat format{0, 0};
    DataReader reader{std::string_view(bytes)};
    PhaseInfo phase(0);
    ASSERT_TRUE(phase.LoadPhaseInfo(reader, format));
    const std::string written = Write(phase, format);

    // Makes sure that the count of 0 is really in the readable form; otherwise equal bytes below
    // would say nothing about it.
    ASSERT_NE(phase.ToJson().dump().find("\"_count\":0,"), std::string::npos);
    const std::optional<PhaseInfo> fromJson = PhaseInfo::FromJson(phase.ToJson(), format);
    ASSERT_TRUE(fromJson.has_value());
    EXPECT_EQ(Write(*fromJson, format), written);
}

TEST(PhaseInfoTest, ResetGivesThePhaseAGoalOfTheStageGoalsKind) {
    StageInfo stage;
    auto stageGoal = std::make_unique<RemoveFinishInfo>();
    stageGoal->_finishRemoveCollectVec = {{true, 113, 20}, {true, 4, 6}};
    stage._pFinishInfo = std::move(stageGoal);

    PhaseInfo phase = RichPhase();
    // Starts with a goal of another kind, so a reset that only copied values into the existing
    // goal would not pass.
    phase._pFinishInfo = std::make_unique<KillBossFinishInfo>();
    phase.Reset(stage);
    // Has to stop the test on a mismatch, because the casts below rely on this kind.
    ASSERT_EQ(phase.GetFinishInfo()->GetFinishType(), Clear1Tag::COMPLETE1_BLOCKCOUNT);
    EXPECT_TRUE(phase.GetFinishInfo()->IsPhaseMission());
    EXPECT_EQ(static_cast<RemoveFinishInfo*>(phase.GetFinishInfo())->GetFinishRemoveCollectVec(),
              static_cast<RemoveFinishInfo*>(stage.GetFinishInfo())->GetFinishRemoveCollectVec());

    // A stage without a goal still leaves the phase with a goal object, of kind none, so
    // GetFinishInfo can be dereferenced.
    phase.Reset(StageInfo());
    EXPECT_EQ(phase.GetFinishInfo()->GetFinishType(), Clear1Tag::COMPLETE1_NONE) << "a stage without a goal";
}

TEST(PhaseInfoTest, DamagedRecordsAreRefusedAndChangeNothing) {
    const StageFormat format{3, 6};
    const std::string full = Write(RichPhase(), format);
    const nlohmann::json before = RichPhase().ToJson();
    // Cuts the record after each possible number of bytes, from none to all but the last, so the
    // end of data falls within every field once.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        DataReader prefix(full.substr(0, cut));
        PhaseInfo phase = RichPhase();
        ASSERT_FALSE(phase.LoadPhaseInfo(prefix, format)) << "cut at " << cut;
        // A refused read may not leave half of its values behind, so the phase has to stay as it
        // was until the whole record has been accepted.
        ASSERT_EQ(phase.ToJson(), before) << "cut at " << cut;
    }

    DataReader sizeByte255;
    sizeByte255.WriteByte(1);
    sizeByte255.WriteShort(0);
    sizeByte255.WriteByte(255);
    sizeByte255.WriteByte(255);
    sizeByte255.WriteShort(-1);
    // Zero bytes follow so that the data does not end right after the size bytes.
    sizeByte255.WriteBytes(std::string(64, '\0'));
    sizeByte255.SetPosition(0);
    PhaseInfo phase;
    EXPECT_FALSE(phase.LoadPhaseInfo(sizeByte255, format)) << "a size of 255 never sizes the board";

    DataReader manyPresets;
    manyPresets.WriteByte(1);
    // The count promises far more presets than the 100 bytes that follow could hold, as do the
    // wormhole and entry counts in the next two records.
    manyPresets.WriteShort(30000);
    manyPresets.WriteBytes(std::string(100, '\0'));
    manyPresets.SetPosition(0);
    EXPECT_FALSE(phase.LoadPhaseInfo(manyPresets, format));

    DataReader manyWormholes = HeadToLevel(1);
    manyWormholes.WriteByte(200);
    manyWormholes.WriteBytes(std::string(16, '\0'));
    manyWormholes.SetPosition(0);
    EXPECT_FALSE(phase.LoadPhaseInfo(manyWormholes, format));

    DataReader manyEntries;
    manyEntries.WriteShort(1);      // preset id
    manyEntries.WriteShort(0);      // single key
    manyEntries.WriteShort(32000);  // entries
    manyEntries.WriteBytes(std::string(40, '\0'));
    manyEntries.SetPosition(0);
    GenerateInfo preset;
    std::vector<BundleToolData> bundles;
    EXPECT_FALSE(preset.LoadGenerateInfo(manyEntries, bundles, format));
}

TEST(PhaseInfoTest, ReadableFormRoundTripsAndRefusesWhatTheRecordCannotCarry) {
    const PhaseInfo phase = RichPhase();
    // The format is passed because the readable form is held to the same limits as the record that
    // it stands for.
    std::optional<PhaseInfo> fromJson = PhaseInfo::FromJson(phase.ToJson(), {3, 6});
    ASSERT_TRUE(fromJson.has_value());
    EXPECT_EQ(fromJson->ToJson(), phase.ToJson());
    // Building from JSON computes the link map, bundle list and drop flags just as reading a
    // record does.
    EXPECT_EQ(fromJson->GetWormholeLinkMap(), (std::map<int, int>{{0, 1}}));
    EXPECT_EQ(fromJson->_pCandyGenerator->GetListBundleBaseData(), (std::vector<BundleToolData>{{3, 3, 2}}));
    EXPECT_TRUE(fromJson->_pCandyGenerator->GetDropInfo(0)->isPossibleGenerate);

    // Only the size is given. Missing members take defaults: cells without a preset and a
    // generator that makes nothing.
    std::optional<PhaseInfo> minimal = PhaseInfo::FromJson(nlohmann::json::parse(R"({"_fixedRowCount": 2,
        "_fixedColumnCount": 1})"),
                                                           {3, 6});
    ASSERT_TRUE(minimal.has_value());
    EXPECT_EQ(minimal->GetFixedGenerateID(1, 0), -1);
    EXPECT_EQ(minimal->GetGenerateType(), GenerateTag::REGEN_NONE);

    // Each text breaks one rule: a size of 255, two cell ids for a board of one cell, a negative
    // life count, a wormhole without an exit, a row of 40000 where a signed short ends at 32767,
    // and a percentage of -2.
    const char* refused[] = {
        R"({"_fixedRowCount": 255})",
        R"({"_fixedRowCount": 1, "_fixedColumnCount": 1, "_pCandyGenerator": {"_fixedGenerateVec": [1, 2]}})",
        R"({"_pCandyGenerator": {"_generatePresetVec": [{"_generateWeightVec": [{"lifeCount": -1}]}]}})",
        R"({"_wormholeVec": [{"enterance": {"row": 1, "column": 1}}]})",
        R"({"_coconutMatrixVec": [{"row": 40000, "column": 0}]})",
        R"({"_pFinishInfo": {"_finishInfoType": 0, "_removePercent": -2}})",
    };
    for (const char* text : refused)
        EXPECT_FALSE(PhaseInfo::FromJson(nlohmann::json::parse(text), {3, 6}).has_value()) << text;
}

}  // namespace
