/*
 * Checks how the tuning tables are read from their byte form, looked up and written back. In most
 * tests named sections of text entries are written into a DataReader, rewound and loaded into the
 * manager, and the getters are then asked for the result. Many rows pack several fields into one
 * text split by bars, so much of the checking is about text that is missing, repeated, unreadable
 * or of the wrong field count. Damaged bytes must leave the tables already loaded as they were.
 * The last tests call the static readers and writers directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageDataTestSupport.h"
#include "core/VariableManager.h"
#include "engine/scene/Random.h"

namespace {

using namespace stagedata_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Load sends its sections through the byte form instead of setting the tables directly, so a test
// that uses it depends on the writer and the reader agreeing on the format.
class VariableManagerTest : public StageDataTest {
protected:
    bool Load(const std::vector<VariableSection>& sections, int version = 2) {
        DataReader body;
        VariableManager::WriteVariableData(body, sections);
        // The same object is written and then read, with one position for both. Without the rewind
        // the read would start behind the last section.
        body.SetPosition(0);
        return Variables()->LoadVariableData(body, version);
    }
    // Builds a section from plain text, so a test can spell out words in place of numbers and rows
    // with too few fields, which typed rows such as DecorationTableData cannot express.
    static VariableSection Raw(std::string_view name, std::vector<VariableEntry> entries) {
        return {std::string(name), std::move(entries)};
    }
};

// Score multipliers are stored in tenths: entry 2 holds 10 and reads as 1.0, entry 4 holds 15 and
// reads as 1.5. Multipliers and balance factors are looked up by position, pivots by key. Position
// 9 of five multipliers and position 40 of three factors both give the last entry, while a
// negative position gives 0 and not the first entry.
TEST_F(VariableManagerTest, ScoreTables) {
    ASSERT_TRUE(Load({VariableManager::MakeScoreMultiplierSection({0, 0, 10, 12, 15}),
                      Raw(VariableManager::cSectionScorePivot, {{"113", "50"}, {"114", "x"}, {"113", "70"}}),
                      VariableManager::MakeBalanceScaleSection({1, 4, 9})}));
    VariableManager& v = *Variables();
    EXPECT_FLOAT_EQ(v.GetScoreMultiplier(2), 1.0f);
    EXPECT_FLOAT_EQ(v.GetScoreMultiplier(4), 1.5f);
    EXPECT_FLOAT_EQ(v.GetScoreMultiplier(9), 1.5f) << "past the end: the last entry";
    EXPECT_FLOAT_EQ(v.GetScoreMultiplier(-1), 0.0f);
    EXPECT_EQ(v.GetScorePivot(113), 70) << "a repeated key replaces";
    EXPECT_EQ(v.GetScorePivot(114), 0) << "a value that is not a number";
    EXPECT_EQ(v.GetScorePivot(999), 0) << "missing";
    EXPECT_EQ(v.GetBalanceScaleFactor(1), 4);
    EXPECT_EQ(v.GetBalanceScaleFactor(40), 9);
    EXPECT_EQ(v.GetBalanceScaleFactor(-1), 0);
}

// Nothing is loaded here, so these are the answers a caller gets before the tuning data arrives.
// Row lookups return a null pointer in that case, which callers must test before they use it.
TEST_F(VariableManagerTest, EmptyTablesAnswerZeroOrNone) {
    VariableManager& v = *Variables();
    EXPECT_FLOAT_EQ(v.GetScoreMultiplier(3), 0.0f);
    EXPECT_EQ(v.GetBalanceScaleFactor(0), 0);
    // With no weights to draw from, the answer falls back to 50 and not to 0 as in the number
    // tables.
    EXPECT_EQ(v.GetFinishConvertCandyType(), 50);
    EXPECT_TRUE(v.GetStartItemDisableList(101).empty());
    EXPECT_EQ(v.GetSideTooltipInfo(101), nullptr);
    EXPECT_EQ(v.GetTutorialData(101), nullptr);
    EXPECT_EQ(v.GetHowToPlayList(1), nullptr);
    EXPECT_EQ(v.GetDecoTableDataByLayer("deco"), nullptr);
    // The list has five entries even without data, so reading places 0 to 4 is valid before the
    // first load.
    EXPECT_THAT(v.GetBoosterUnlock(),
                ElementsAre(VariableManager::cBoosterLocked, VariableManager::cBoosterLocked,
                            VariableManager::cBoosterLocked, VariableManager::cBoosterLocked,
                            VariableManager::cBoosterLocked));
}

// The weights that count are 3 for type 50 and 1 for type 54, a total of 4, so draws 1 to 3 give
// 50 and draw 4 gives 54. Rows with a weight of zero or less must stay out of the total: adding
// the -5 would bring it down to -1.
TEST_F(VariableManagerTest, FinishConversionDrawsByWeight) {
    // 60 and 61 can never be drawn; 54's repeated row replaces its weight in its first place.
    ASSERT_TRUE(Load({Raw(VariableManager::cSectionFinishConvert,
                          {{"60", "0"}, {"50", "3"}, {"54", "7"}, {"61", "-5"}, {"54", "1"}})}));
    // Both generators start from the same seed, so the local one predicts each number that the
    // manager draws from the world's generator.
    world.random().Seed(1234);
    engine::Random expected(1234);
    int drawn54 = 0;
    for (int i = 0; i < 400; ++i) {
        // The upper bound is exclusive, hence total plus one. The manager must draw exactly one
        // number per call with the same range, or the two sequences drift apart and the type check
        // below fails.
        const int r = expected.Range(1, 5);  // 1 to 4, the total weight
        const int type = Variables()->GetFinishConvertCandyType();
        ASSERT_EQ(type, r <= 3 ? 50 : 54) << "draw " << r;
        drawn54 += type == 54;
    }
    // Makes sure the run reached the second row at all. With a weight of 1 in 4, about 100 of the
    // 400 draws should give 54.
    EXPECT_GT(drawn54, 0);
}

TEST_F(VariableManagerTest, StartItemDisable) {
    // The text "1||3" splits into three items, 1, an empty one read as 0, and 3, and the order of
    // the text is kept. The later row "2" for the same stage is ignored, unlike a repeated pivot
    // key, where the last row wins.
    ASSERT_TRUE(Load(
        {Raw(VariableManager::cSectionStartItemDisable, {{"105", "1||3"}, {"105", "2"}, {"abc", "0"}})}));
    VariableManager& v = *Variables();
    const std::vector<StartItemType> list = v.GetStartItemDisableList(105);
    EXPECT_THAT(list,
                ElementsAre(StartItemType::StartItemType_RandomFork, StartItemType::StartItemType_LadyBug,
                            StartItemType::StartItemType_Squeezer))
        << "the first row wins; an empty item is 0";
    EXPECT_EQ(v.GetStartItemDisableList(0).size(), 1u) << "a key that is not a number is stage 0";
    // Items are looked up by name in the list just read. A name whose item is not in the list
    // answers false, and so does RUBY, which lacks the form of the other names.
    EXPECT_TRUE(VariableManager::IsDisableStartItem(list, "S_02_RANDOM_FORK"));
    EXPECT_TRUE(VariableManager::IsDisableStartItem(list, "S_04_SQUEEZER"));
    EXPECT_FALSE(VariableManager::IsDisableStartItem(list, "S_03_LIGHTNINGBALL"));
    EXPECT_FALSE(VariableManager::IsDisableStartItem(list, "RUBY"));

    // The writer skips a stage without items (its empty value would read back as item 0).
    ASSERT_TRUE(Load({VariableManager::MakeStartItemDisableSection(
        {{201, {StartItemType::StartItemType_LightningBall}}, {202, {}}})}));
    EXPECT_THAT(v.GetStartItemDisableList(201), ElementsAre(StartItemType::StartItemType_LightningBall));
    EXPECT_TRUE(v.GetStartItemDisableList(202).empty());
    EXPECT_TRUE(v.GetStartItemDisableList(105).empty()) << "the section replaced its table";
}

// Constants are matched by name. A named constant with unreadable text becomes 0, while one that
// is not named keeps its value, so bad text and a left out row have different effects. An unknown
// name does not fail the load.
TEST_F(VariableManagerTest, ConstantsReplaceOnlyWhatTheyName) {
    ASSERT_TRUE(Load({VariableManager::MakeConstDataSection({{"cConvertScore", "1500"},
                                                             {"cMovingMaxSpeed", "fast"},
                                                             {"cRatingShowStageNumVec", "110|120"},
                                                             {"cRatingPageAndroid", "market://page"},
                                                             {"cBoosterUnlock", "107|112|abc|120"},
                                                             {"tnk_stage", "301"},
                                                             {"unknownConstant", "1"}})}));
    VariableManager& v = *Variables();
    EXPECT_EQ(VariableManager::cConvertScore, 1500);
    EXPECT_EQ(VariableManager::cMovingMaxSpeed, 0) << "text that is not a number";
    EXPECT_EQ(VariableManager::cMovingAcceleration, 100) << "not named: default kept";
    EXPECT_THAT(v.GetRatingShowStageNumVec(), ElementsAre(110, 120));
    EXPECT_EQ(v.GetRatingPageAndroid(), "market://page");
    EXPECT_THAT(v.GetTnkStage(), ElementsAre(301));
    // Missing and unreadable unlock stages keep their boosters locked.
    const int locked = VariableManager::cBoosterLocked;
    // Four items are given for five boosters. Places 2 and 4 stay locked, one for "abc" and one
    // for the missing fifth item, and 120 keeps place 3 instead of moving up into the gap.
    EXPECT_THAT(v.GetBoosterUnlock(), ElementsAre(107, 112, locked, 120, locked));
    // The getter hands out the manager's own list and not a copy, so this write is seen by later
    // calls.
    v.GetBoosterUnlock()[0] = 0;
    EXPECT_EQ(v.GetBoosterUnlock()[0], 0) << "callers may overwrite the shared list";

    // If the list were not emptied first, this load would leave 110, 120 and 130 in it.
    ASSERT_TRUE(Load({VariableManager::MakeConstDataSection({{"cRatingShowStageNumVec", "130"}})}));
    EXPECT_THAT(v.GetRatingShowStageNumVec(), ElementsAre(130)) << "a list constant is emptied first";
    EXPECT_EQ(VariableManager::cConvertScore, 1500) << "a later const_data keeps what it does not name";
}

// Side tooltips and how-to-play pages need exactly four fields and loading data exactly three;
// stage 102 has one field too few and stage 103 one too many. Only the field count drops a row:
// with the right count, an unreadable number becomes 0 and the row stays.
TEST_F(VariableManagerTest, RowsWithTheWrongFieldCountAreSkipped) {
    ASSERT_TRUE(Load({Raw(VariableManager::cSectionSideTooltip, {{"101", "55|3000|10000|2"},
                                                                 {"102", "55|3000|10000"},
                                                                 {"103", "56|x|1|2|3"},
                                                                 {"104", "57|abc|1|2"}}),
                      Raw(VariableManager::cSectionLoadingData,
                          {{"1", "bg_a|5"}, {"2", "bg_b|5|10,20"}, {"3", "bg_c|7|255,0,51"}}),
                      Raw(VariableManager::cSectionHowToPlayList,
                          {{"1", "title|105|comment|anim"}, {"2", "title|105|comment"}})}));
    VariableManager& v = *Variables();
    // This has to be an ASSERT, since the next line dereferences the pointer.
    ASSERT_NE(v.GetSideTooltipInfo(101), nullptr);
    EXPECT_EQ(*v.GetSideTooltipInfo(101), (SideTooltipInfo{101, "55", 3000, 10000, 2}));
    EXPECT_EQ(v.GetSideTooltipInfo(102), nullptr);
    EXPECT_EQ(v.GetSideTooltipInfo(103), nullptr);
    ASSERT_NE(v.GetSideTooltipInfo(104), nullptr);
    EXPECT_EQ(v.GetSideTooltipInfo(104)->visible_time, 0) << "a number that does not parse";

    EXPECT_EQ(v.GetLoadingDataMap().count("1"), 0u);
    // "10,20" has two of the three colour parts. The row is kept, but its background is black
    // instead of a partly read colour.
    EXPECT_EQ(v.GetLoadingDataMap().at("2").backgroundColor, engine::Color::Black());
    EXPECT_EQ(v.GetLoadingDataMap().at("3").loadingWeight, 7);
    EXPECT_FLOAT_EQ(v.GetLoadingDataMap().at("3").backgroundColor.r, 1.0f);
    // Colour parts are stored as 0 to 255 and read as 0 to 1, so 51 becomes 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(v.GetLoadingDataMap().at("3").backgroundColor.b, 0.2f);
    ASSERT_EQ(v.GetHowToPlayInfos().size(), 1u);
    EXPECT_EQ(v.GetHowToPlayInfos()[0], (HowToPlayInfo{1, "title", 105, "comment", "anim"}));
}

// A decoration row needs at least 9 fields, and a tenth holds three UI numbers split by commas. An
// accepted row goes to two places: the lookup by id, where the first row wins, and the list of its
// layer, which keeps repeated ids too. The second tree row is therefore found under layer 3 but
// not by its id.
TEST_F(VariableManagerTest, DecorationCatalogue) {
    ASSERT_TRUE(Load(
        {Raw(VariableManager::cSectionDecoData, {{"tree", "tree|2|deco_tree|00|1|300|4|2|9|1.5,-20,35.5"},
                                                 {"rock", "rock|2|deco_rock|0|3|50|1|5|1|1,2"},
                                                 {"tree", "tree|3|deco_tree2|1|1|10|1|1|1"},
                                                 {"short", "short|2|deco_short|1|1|10|1|1"}})}));
    VariableManager& v = *Variables();
    const DecorationTableData* tree = v.GetDecoTableDataByLayer("tree");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->layer, 2) << "the first row of an id wins";
    EXPECT_TRUE(tree->flipX) << "only exactly 0 is false";
    EXPECT_EQ(tree->purchaseCount, 300);
    EXPECT_EQ(tree->openStage, 2);
    EXPECT_FLOAT_EQ(tree->uiScale, 1.5f);
    EXPECT_FLOAT_EQ(tree->uiPosX, -20.0f);
    EXPECT_FLOAT_EQ(tree->uiPosY, 35.5f);
    const DecorationTableData* rock = v.GetDecoTableDataByLayer("rock");
    ASSERT_NE(rock, nullptr);
    EXPECT_FALSE(rock->flipX);
    // "1,2" is not used in part: the scale stays 0 and does not become 1.
    EXPECT_FLOAT_EQ(rock->uiScale, 0.0f) << "two ui numbers are not three";
    EXPECT_EQ(v.GetDecoTableDataByLayer("short"), nullptr) << "fewer than 9 fields";
    // These are tree and rock. The row with eight fields does not join the layer list either.
    EXPECT_EQ(v.GetDecorationShop().at(2).size(), 2u);
    ASSERT_EQ(v.GetDecorationShop().at(3).size(), 1u) << "a repeated id still joins its layer's list";
    EXPECT_EQ(v.GetDecorationShop().at(3)[0].fileName, "deco_tree2");
    // Ids are listed in the order of their first row, and a repeated id is not listed again.
    EXPECT_THAT(v.GetDecorationIdOrder(), ElementsAre("tree", "rock"));
}

// The unknown table stands between known ones. Its entries must be read and dropped, or the
// following section would start at the wrong byte and the area lock row at the end would not be
// found.
TEST_F(VariableManagerTest, UnknownSectionIsConsumedEntryByEntry) {
    ASSERT_TRUE(Load({VariableManager::MakeScorePivotSection({{113, 5}}),
                      Raw("future_table", {{"a", "1|2|3"}, {"b", ""}}),
                      Raw(VariableManager::cSectionAreaSpine, {{"1", "spine"}}),
                      VariableManager::MakeAreaLockSection({{4, 0, "lock_ani"}})}));
    EXPECT_EQ(Variables()->GetScorePivot(113), 5);
    ASSERT_EQ(Variables()->GetAreaLockData().count(4), 1u);
    EXPECT_EQ(Variables()->GetAreaLockData().at(4).aniName, "lock_ani");
}

// Compares whole rows after writing and reading, so a field that the writer and the reader treat
// differently shows up. The numbers are chosen to survive the way through text without rounding
// trouble.
TEST_F(VariableManagerTest, WritersReadBackToTheirRows) {
    const std::vector<DecorationTableData> decorations{
        {"lamp", 1, "deco_lamp", true, 3, 120, 5, 7, 2, 0.75f, -12.5f, 40.0f},
        {"bench", 4, "deco_bench", false, 1, 80, 2, 3, 1, 1.0f, 0.0f, -3.0f},
    };
    const std::vector<std::pair<int, HowToPlayList>> howTo{{105, {{1, 4, 2}}}, {106, {{}}}};
    const std::vector<HowToPlayInfo> pages{{1, "Lines", 105, "Clear a line", "ani_line"}};
    // The colour parts are whole steps of 1 / 255, here 51, 102 and 255, because other values
    // would be rounded on the way. Alpha is 1, as the colour text carries three parts only.
    const std::vector<std::pair<std::string, LoadingData>> loading{
        {"9", {"loading_bg", 12, {51.0f / 255.0f, 102.0f / 255.0f, 1.0f, 1.0f}}}};
    ASSERT_TRUE(Load(
        {VariableManager::MakeDecoDataSection(decorations), VariableManager::MakeHowToPlaySection(howTo),
         VariableManager::MakeHowToPlayListSection(pages), VariableManager::MakeLoadingDataSection(loading),
         VariableManager::MakeFinishConvertSection({{55, 2}})}));
    VariableManager& v = *Variables();
    for (const DecorationTableData& row : decorations) {
        ASSERT_NE(v.GetDecoTableDataByLayer(row.decoId), nullptr);
        EXPECT_EQ(*v.GetDecoTableDataByLayer(row.decoId), row) << row.decoId;
    }
    EXPECT_EQ(*v.GetHowToPlayList(105), howTo[0].second);
    // The empty list keeps its row, so the pointer is valid, and it reads back with no numbers
    // instead of a single 0.
    EXPECT_TRUE(v.GetHowToPlayList(106)->numbers.empty());
    EXPECT_EQ(v.howToPlayInfos(), pages);
    EXPECT_EQ(v.GetLoadingDataMap().at("9"), loading[0].second);
    // With a single row of positive weight, each possible draw gives 55, so no seed is needed.
    EXPECT_EQ(v.GetFinishConvertCandyType(), 55);
}

// The first load sets 113 to 5 and the damaged records carry 9. In the record cut by one byte the
// row for 113 is still whole, so a loader that applied rows while reading would leave 9 behind.
// The record must be read to its end before anything is applied.
TEST_F(VariableManagerTest, DamagedRecordIsRefusedAndChangesNothing) {
    ASSERT_TRUE(Load({VariableManager::MakeScorePivotSection({{113, 5}})}));
    DataReader full;
    VariableManager::WriteVariableData(full, {VariableManager::MakeScorePivotSection({{113, 9}, {114, 9}})});
    // The section count takes the first two bytes, low byte first, so "\x10\x00" is 16 sections
    // where one follows. The explicit length of 2 is needed because a plain C string would end at
    // the zero byte.
    const std::vector<std::string> damaged{
        full.GetBuffer().substr(0, full.Length() - 1),            // the last text cut short
        std::string("\x10\x00", 2) + full.GetBuffer().substr(2),  // 16 sections
        std::string("\x01", 1),                                   // the section count cut off
    };
    for (const std::string& bytes : damaged) {
        // Cleared for each record, so that the check for exactly one error counts this load alone.
        logs.clear();
        DataReader reader(bytes);
        EXPECT_FALSE(Variables()->LoadVariableData(reader, 2));
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_THAT(Errors()[0], HasSubstr("Tuning tables not loaded"));
        EXPECT_EQ(Variables()->GetScorePivot(113), 5);
        EXPECT_EQ(Variables()->GetScorePivot(114), 0);
    }
}

// Side tooltips also have a writer and a loader of their own, used here without the surrounding
// record and its section count.
TEST_F(VariableManagerTest, SideTooltipLoaderAndWriter) {
    const std::vector<SideTooltipInfo> rows{{101, "300", 4000, 12000, 3}, {205, "301", 1000, 500, 1}};
    DataReader section;
    VariableManager::WriteSideTooltip(section, rows);
    section.SetPosition(0);
    ASSERT_TRUE(Variables()->LoadSideTooltip(section));
    for (const SideTooltipInfo& row : rows) {
        ASSERT_NE(Variables()->GetSideTooltipInfo(row.map_id), nullptr);
        EXPECT_EQ(*Variables()->GetSideTooltipInfo(row.map_id), row);
    }
    // Five bytes end inside the data of the first row, so the loader must fail and keep both rows
    // from the earlier load.
    DataReader cut(section.GetBuffer().substr(0, 5));
    EXPECT_FALSE(Variables()->LoadSideTooltip(cut));
    EXPECT_NE(Variables()->GetSideTooltipInfo(205), nullptr) << "a damaged section changes nothing";
}

}  // namespace

namespace {

// A text longer than a 16-bit count carries does not read back, so the writers refuse it and
// write nothing.
TEST_F(VariableManagerTest, WritersRefuseTextsTooLongForTheirCount) {
    // 32767 is the largest signed 16-bit number. A length of 40000 would fit into two bytes but
    // read back as 40000 - 65536 = -25536.
    const std::string longText(40000, 'x');
    const std::string fitting(32767, 'y');
    const VariableSection byValue = Raw(VariableManager::cSectionConstData, {{"cKey", longText}});
    const VariableSection byKey = Raw(VariableManager::cSectionConstData, {{longText, "1"}});
    const VariableSection byName = Raw(longText, {{"cKey", "1"}});
    // The limit holds for each text of a section: its name, the keys and the values. A length of 0
    // after the failure shows that not even a count was written, so the caller's buffer is not
    // left with half a section.
    for (const VariableSection& section : {byValue, byKey, byName}) {
        DataReader writer;
        EXPECT_FALSE(VariableManager::WriteVariableData(writer, {section}));
        EXPECT_EQ(writer.Length(), 0u);
        DataReader single;
        EXPECT_FALSE(VariableManager::WriteSection(single, section));
        EXPECT_EQ(single.Length(), 0u);
    }
    DataReader entries;
    EXPECT_FALSE(VariableManager::WriteSectionEntries(entries, {{"cKey", longText}}));
    EXPECT_EQ(entries.Length(), 0u);

    // The longest text that fits still reads back.
    DataReader body;
    ASSERT_TRUE(VariableManager::WriteVariableData(
        body, {Raw(VariableManager::cSectionConstData, {{"cKey", fitting}})}));
    body.SetPosition(0);
    // ReadVariableData only fills the update and leaves the manager alone. Constants are kept
    // there as raw key and value text, which is why the made-up name cKey can be checked.
    VariableManager::VariableUpdate update;
    std::string error;
    ASSERT_TRUE(VariableManager::ReadVariableData(body, 2, update, error)) << error;
    ASSERT_EQ(update.constData.size(), 1u);
    EXPECT_EQ(update.constData[0].key, "cKey");
    EXPECT_EQ(update.constData[0].value, fitting);
}

}  // namespace
