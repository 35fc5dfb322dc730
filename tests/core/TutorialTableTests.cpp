/*
 * Checks how a tutorial step is parsed from a row of text fields, and how whole sections of such
 * rows are written and loaded back. Two builders give one row in both column layouts, and a shared
 * checker holds either result to the same expected step; the malformed cases start from the older
 * row and overwrite single fields by index. The fixture tests take the longer path: rows are
 * written into a DataReader, the position is set back to 0, the variable manager loads the
 * section, and steps are then looked up by stage number and order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageDataTestSupport.h"
#include "core/TableText.h"
#include "core/TutorialTable.h"
#include "core/VariableManager.h"

namespace {

using namespace stagedata_test;
using engine::Vector2;
using ::testing::ElementsAre;

// A row of 21 fields (files before version 2) with every field given.
std::vector<std::string> Version1Fields() {
    // The tests below overwrite fields by index, so the order here matters: 5 holds the text
    // positions, 7 and 8 the cell lists, 10 the clipping types, 11 and 12 the clipping sizes and
    // positions, 13 and 14 the emphasis and its cell, 18 the booster cell and 19 the sleep time.
    return {"0",      "cha_idle", "2", "701", "702", "120-40", "2", "3-4,5-6", "1-1", "3", "1,,0",
            "100-80", "-40`120",  "4", "2-7", "3,5", "10`-20", "2", "4-5",     "150", "1"};
}

// The same row with the landscape and web lists (25 fields).
std::vector<std::string> Version2Fields() {
    std::vector<std::string> fields = Version1Fields();
    // The four lists land at 13 to 16, right behind the portrait size and position. The emphasis
    // moves from 13 to 17 and the last field from 20 to 24.
    fields.insert(fields.begin() + 13, {"90-70", "1`2", "60-50", "3`4"});
    return fields;
}

// Holds for either layout, so it names just what ends up in the step and nothing of the landscape
// and web lists.
void ExpectTheRow(const TutoSequence& step) {
    EXPECT_EQ(step.GetTutoType(), TutoType::TutoType_Normal);
    EXPECT_EQ(step.GetTutoSpine(), "cha_idle");
    EXPECT_EQ(step.GetTutoEmotion(), TutoEmotion::TutoEmotion_Happy);
    EXPECT_EQ(step.GetTextId(), "701");
    EXPECT_EQ(step.GetTitleTextId(), "702");
    // "120-40" fills two of the three places and the third stays 0.
    EXPECT_EQ(step._arrTextPosY, (std::array<int, 3>{120, 40, 0}));
    EXPECT_EQ(step.GetTextPosY(), 120);
    EXPECT_EQ(step.GetTutoCover(), TutoCover::TutoCover_Clipping);
    EXPECT_THAT(step.GetHighlightCandyVec(), ElementsAre(TutoMatrix(3, 4), TutoMatrix(5, 6)));
    EXPECT_EQ(step.GetHighlightCandyVec()[0].column, 3) << "the first number is the column";
    EXPECT_THAT(step.GetTouchCandyVec(), ElementsAre(TutoMatrix(1, 1)));
    EXPECT_EQ(step.GetTutoObject(), TutoObject::TutoObject_Balance);
    // The field is "1,,0": 1 is Rect, the empty item is None and 0 is Circle, so an empty item
    // must not be read as 0.
    EXPECT_THAT(step.GetClippingTypeVec(),
                ElementsAre(TotuClipping::TutoClipping_Rect, TotuClipping::TutoClipping_None,
                            TotuClipping::TotuClipping_Circle));
    EXPECT_THAT(step.GetClippingSizeVec(), ElementsAre(Vector2(100, 80)));
    // Positions part x and y with a back-quote, which leaves the hyphen free as a minus sign:
    // "-40`120" is (-40, 120). Sizes use the hyphen instead.
    EXPECT_THAT(step.GetClippingPosVec(), ElementsAre(Vector2(-40, 120)));
    EXPECT_EQ(step.GetTutoEmphasis(), TutoEmphasis::TutoEmphasis_DelayHand);
    EXPECT_EQ(step.GetEmphasisMatrix(), TutoMatrix(2, 7));
    EXPECT_THAT(step.GetArrowEmphasis(),
                ElementsAre(TutoArrow::TutoArrow_MiddleUp, TutoArrow::TutoArrow_MiddleUpLeft));
    EXPECT_THAT(step.GetArrowEmphasisPosVec(), ElementsAre(Vector2(10, -20)));
    EXPECT_EQ(step.GetStageItemType(), StageItemType::StageItemType_DestroyWidth);
    EXPECT_EQ(step.GetStageItemMatrix(), TutoMatrix(4, 5));
    EXPECT_FLOAT_EQ(step.GetSleepTime(), 1.5f);
    EXPECT_EQ(step.GetTutoPopup(), TutoPopup::TutoPopup_HowToPlay);
}

TEST(TutorialTable, BothColumnLayoutsGiveTheSameStep) {
    // The flag, not the number of fields, tells the parser which layout to use.
    const auto v1 = TutorialTable::ParseStep(Version1Fields(), false);
    const auto v2 = TutorialTable::ParseStep(Version2Fields(), true);
    // A row that cannot be parsed gives an empty result, so both are asserted before they are
    // dereferenced.
    ASSERT_TRUE(v1);
    ASSERT_TRUE(v2);
    ExpectTheRow(*v1);
    EXPECT_EQ(*v1, *v2) << "the landscape and web lists are dropped";
}

TEST(TutorialTable, FieldCountsOfEachLayout) {
    std::vector<std::string> fields = Version1Fields();
    EXPECT_FALSE(TutorialTable::ParseStep(fields, true)) << "21 fields are too few from version 2";
    fields.pop_back();
    EXPECT_FALSE(TutorialTable::ParseStep(fields, false)) << "20 fields are too few";
    fields = Version2Fields();
    fields.push_back("extra");
    EXPECT_TRUE(TutorialTable::ParseStep(fields, true)) << "further fields are ignored";
    // A version 2 row read with the old layout takes field 13 (a size list) as the emphasis.
    const auto misread = TutorialTable::ParseStep(Version2Fields(), false);
    // Parsing succeeds because 25 fields meet the old minimum of 21; a wrong flag shows up just as
    // shifted values. Here the emphasis is read from "90-70", which is no emphasis number and
    // gives None.
    ASSERT_TRUE(misread);
    EXPECT_EQ(misread->GetTutoEmphasis(), TutoEmphasis::TutoEmphasis_None);
}

TEST(TutorialTable, ListItemsOfTheWrongFormAreDropped) {
    std::vector<std::string> fields = Version1Fields();
    fields[5] = "7";              // one text position
    fields[7] = "1,2-3,4-5-6,-";  // cells of one and three parts, and "-" (two empty parts)
    fields[8] = "";               // no cells
    fields[11] = "40`40,50-60";   // a back-quote item in a size list
    fields[12] = "-40-120,5`6";   // a hyphen item in a position list
    fields[14] = "7";             // an emphasis cell that is not a cell
    fields[18] = "x-1-2";         // a booster cell of three parts
    fields[19] = "abc";
    // A malformed item costs that item and not the row, so the step is still there.
    const auto step = TutorialTable::ParseStep(fields, false);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->_arrTextPosY, (std::array<int, 3>{7, 0, 0}));
    // Just the items of two parts are kept. "-" splits into two empty parts that each read as 0,
    // so it counts as the cell (0, 0) instead of being dropped.
    EXPECT_THAT(step->GetHighlightCandyVec(), ElementsAre(TutoMatrix(2, 3), TutoMatrix(0, 0)));
    EXPECT_TRUE(step->GetTouchCandyVec().empty());
    EXPECT_THAT(step->GetClippingSizeVec(), ElementsAre(Vector2(50, 60)));
    EXPECT_THAT(step->GetClippingPosVec(), ElementsAre(Vector2(5, 6)));
    // A field for a single cell has no empty form: a wrong one leaves the cell at (0, 0).
    EXPECT_EQ(step->GetEmphasisMatrix(), TutoMatrix(0, 0));
    EXPECT_EQ(step->GetStageItemMatrix(), TutoMatrix(0, 0));
    EXPECT_FLOAT_EQ(step->GetSleepTime(), 0.0f);

    // There are three places, so the fourth number is dropped without failing the row.
    fields[5] = "1-2-3-4";
    EXPECT_EQ(TutorialTable::ParseStep(fields, false)->_arrTextPosY, (std::array<int, 3>{1, 2, 3}));
}

// Single fields as a table entry writes them, and what the step makes of each.
TEST(TutorialTable, FieldsReadAsTheTableWritesThem) {
    std::vector<std::string> fields = Version1Fields();
    fields[7] = "1-2,3,4-5-6";
    fields[10] = ",1";
    fields[19] = "150";
    fields[5] = "55";
    const auto step = TutorialTable::ParseStep(fields, false);
    ASSERT_TRUE(step);
    EXPECT_THAT(step->GetHighlightCandyVec(), ElementsAre(TutoMatrix(1, 2)))
        << "only the item of two numbers is kept";
    // "1-2" gives column 1 and row 2; swapping the parts would still compile, as both are numbers.
    EXPECT_EQ(step->GetHighlightCandyVec()[0].column, 1);
    EXPECT_EQ(step->GetHighlightCandyVec()[0].row, 2);
    EXPECT_THAT(step->GetClippingTypeVec(),
                ElementsAre(TotuClipping::TutoClipping_None, TotuClipping::TutoClipping_Rect))
        << "an empty item is None and keeps its place";
    EXPECT_FLOAT_EQ(step->GetSleepTime(), 1.5f) << "hundredths of a second";
    EXPECT_EQ(step->_arrTextPosY, (std::array<int, 3>{55, 0, 0}));
    EXPECT_EQ(step->GetTextPosY(), 55);
}

class TutorialSectionTest : public StageDataTest {
protected:
    // Builds a row with lists of different lengths and negative coordinates. Fields that are not
    // set here, such as the title id and the touch cells, keep their defaults, so the round trip
    // covers empty fields too.
    static TutorialRow Row(int stageNum, std::string textId) {
        TutorialRow row;
        row.stageNum = stageNum;
        row.step._textId = std::move(textId);
        row.step._tutoType = TutoType::TutoType_StageItem;
        row.step._arrTextPosY = {300, 0, 12};
        row.step._highlightCandyVec = {{1, 2}, {3, 4}};
        row.step._clippingTypeVec = {TotuClipping::TutoClipping_None, TotuClipping::TotuClipping_Circle};
        row.step._lstPortraitClippingSize = {{120, 90}};
        row.step._lstPortraitClippingPos = {{-40, 120}, {0, -300}};
        row.step._tutoEmphasis = TutoEmphasis::TutoEmphasis_HandWithCircle;
        row.step._emphasisMatrix = {4, 5};
        row.step._arrowEmphasisVec = {TutoArrow::TutoArrow_Circle};
        row.step._arrowEmphasisPosVec = {{-10, 20}};
        row.step._stageItemType = StageItemType::Brush_PaintRed;
        row.step._stageItemMatrix = {6, 7};
        // 2.25 is exact in binary and a whole number of hundredths (225), so the step compares
        // equal after being written as text.
        row.step._sleepTime = 2.25f;
        // These two lists sit in the row beside the step, not in it. The same step is therefore
        // expected back whether or not the layout has columns for them.
        row.landscapeClippingSize = {{1, 2}};
        row.webClippingPos = {{-3, 4}};
        return row;
    }
};

TEST_F(TutorialSectionTest, WrittenRowsReadBackPerStageInFileOrderInBothLayouts) {
    // Two rows share stage 105, to check their order, and one belongs to 106, to check the
    // grouping.
    const std::vector<TutorialRow> rows{Row(105, "801"), Row(105, "802"), Row(106, "803")};
    for (const bool withScreenLayouts : {false, true}) {
        DataReader section;
        VariableManager::WriteTutorialData(section, rows, withScreenLayouts);
        // The section is read through the object it was written to, so the position has to go back
        // to the start first.
        section.SetPosition(0);
        const int version = withScreenLayouts ? 2 : 1;
        // The named loader follows the loaded file's version.
        DataReader plain;
        Stage(plain, 101, version);
        ASSERT_TRUE(Manager()->LoadStageData(File(plain, version)));
        // The call takes no version, so the stage file above must be loaded first; otherwise the
        // columns would be read in the wrong layout.
        ASSERT_TRUE(Variables()->LoadTutorialData(section));

        const TutorialData* first = Variables()->GetTutorialData(105);
        ASSERT_NE(first, nullptr);
        // The second pass loads the same stages again, and a count of 2 also shows that steps of
        // the first pass do not pile up.
        ASSERT_EQ(first->GetSequenceCount(), 2);
        EXPECT_EQ(*first->GetSequence(0), rows[0].step) << "version " << version;
        EXPECT_EQ(*first->GetSequence(1), rows[1].step);
        EXPECT_EQ(first->GetSequence(2), nullptr);
        ASSERT_NE(Variables()->GetTutorialData(106), nullptr);
        EXPECT_EQ(Variables()->GetTutorialData(106)->GetSequence(0)->GetTextId(), "803");
        // A stage without rows gives a null pointer, not an empty list of steps.
        EXPECT_EQ(Variables()->GetTutorialData(107), nullptr);
    }
}

TEST_F(TutorialSectionTest, EntriesKeyedZeroOrNotANumberAreSkipped) {
    // All three entries carry this same well-formed value, so just the key can decide which are
    // kept.
    const std::string value = TutorialTable::FormatStep(Row(0, "900"), false);
    DataReader body;
    VariableManager::WriteVariableData(body, {{std::string(VariableManager::cSectionTutorial),
                                               {{"0", value}, {"abc", value}, {"110", value}}}});
    body.SetPosition(0);
    // This loader is told the version directly; 1 matches the layout without the extra lists that
    // FormatStep was asked for.
    ASSERT_TRUE(Variables()->LoadVariableData(body, 1));
    // If "abc" were read as 0, its entry would turn up here as well.
    EXPECT_EQ(Variables()->GetTutorialData(0), nullptr);
    ASSERT_NE(Variables()->GetTutorialData(110), nullptr);
    EXPECT_EQ(Variables()->GetTutorialData(110)->GetSequenceCount(), 1);
}

}  // namespace
