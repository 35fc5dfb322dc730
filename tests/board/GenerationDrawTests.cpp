/*
 * Builds presets and generators by hand and checks what a weighted draw returns, first for one
 * preset and then for a whole board. Each draw reads a context that carries the random source, the
 * board flags and the counters behind the restrictions. The preset leaves out the entries that the
 * context rules out, draws among the rest by weight and returns a record. The fill tests go
 * through a generator, which picks the preset for each cell or drop row and keeps a running tally
 * on the board while it fills.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "board/CandyGenerator.h"
#include "board/GenerateCandyData.h"
#include "board/GenerateInfo.h"
#include "board/PhaseState.h"
#include "engine/scene/Random.h"

namespace {

// With the default restriction an entry depends on its weight alone, so a test names a restriction
// and a value only when it is about them.
GenerateWeight Entry(int key, int weight, RestrictType restrict = RestrictType::RestrictType_None,
                     int value = 0) {
    GenerateWeight entry;
    entry.candyType = key;
    entry.weight = weight;
    entry.restrictType = restrict;
    entry.restrictValue = value;
    return entry;
}

GenerateInfo Preset(int id, std::vector<GenerateWeight> entries) {
    GenerateInfo preset;
    preset._generateId = id;
    preset._generateWeightVec = std::move(entries);
    // Runs after the entries are in place, because the derived state comes from them and this
    // helper fills the fields directly instead of reading a record.
    preset.UpdatePossibleGenerate();
    return preset;
}

// The context keeps a pointer to the random source, so the source must outlive it. The counter
// callbacks stay unset; a test that uses a counting restriction has to supply them.
GenerateDrawContext Context(engine::Random& random) {
    GenerateDrawContext context;
    context.hasBoard = true;
    context.random = &random;
    return context;
}

TEST(GenerateDrawTest, TheFirstEntryWhoseRunningWeightReachesTheDrawIsChosen) {
    // {111 weight 1, 113 weight 3}: r = 1 gives green, r = 2..4 red. A mirror of the random
    // source replays each r.
    const GenerateInfo preset = Preset(0, {Entry(111, 1), Entry(113, 3)});
    // Forty seeds are meant to reach both colours; each iteration is checked against its own r, so
    // the test needs no statistics.
    for (uint64_t seed = 0; seed < 40; ++seed) {
        engine::Random random(seed);
        engine::Random mirror(seed);
        const GenerateDrawContext context = Context(random);
        const GenerateCandyData data = preset.GetRandomCandyData(context);
        // The mirror matches only while a draw takes its first number with these same bounds. The
        // weights add up to 1 + 3 = 4 and the upper bound is exclusive, hence 5.
        const int r = mirror.Range(1, 5);
        EXPECT_EQ(data.candyType, CandyType::CandyType_Color);
        EXPECT_EQ(data.colorType, r == 1 ? ColorType::ColorType_Green : ColorType::ColorType_Red)
            << "r " << r;
        // A draw from a preset knows no cell, so both coordinates stay at -1; the board fill sets
        // them later.
        EXPECT_EQ(data.row, -1);
        EXPECT_EQ(data.column, -1);
    }
}

TEST(GenerateDrawTest, TheRecordCarriesTheEntrysLayersAndTexts) {
    GenerateWeight entry = Entry(74, 1);  // a kind without colour
    entry.iceCount = 2;
    entry.lifeCount = 3;
    entry._lstNewData = {"a"};
    // The first text of this list is read as a number by GetBrezelCount, so "2" comes back as 2
    // below.
    entry._lstShardData = {"2"};
    const GenerateInfo preset = Preset(0, {entry});
    engine::Random random(1);
    const GenerateCandyData data = preset.GetRandomCandyData(Context(random));
    EXPECT_EQ(data.candyType, CandyType::CandyType_Coconut);
    EXPECT_EQ(data.colorType, ColorType::ColorType_None);
    EXPECT_EQ(data.iceCount, 2);
    EXPECT_EQ(data.lifeCount, 3);
    EXPECT_EQ(data.lstNewData, std::vector<std::string>{"a"});
    EXPECT_EQ(data.GetBrezelCount(), 2);
}

// Holds the counters still and moves only the restriction value, with one case on each side of
// every limit, so a change from >= to > in a comparison shows up.
TEST(GenerateDrawTest, RestrictionsDecideWhichEntriesMayBeDrawn) {
    engine::Random random(3);
    GenerateDrawContext context = Context(random);
    context.enableColumn = 4;
    context.remainLimitCount = 5;
    // Fixed counters: 10 pieces removed in total, 3 of them of key 83, and 2 pieces of key 113 on
    // the board.
    context.stageRemovedCount = [] { return 10; };
    context.stageRemovedCountOf = [](int key) { return key == 83 ? 3 : 0; };
    context.phaseUsingCount = [](int key) { return key == 113 ? 2 : 0; };

    struct Case {
        RestrictType type;
        int value;
        bool candidate;
    };
    const std::vector<Case> cases = {
        {RestrictType::RestrictType_None, 0, true},
        {RestrictType::RestrictType_ReachLine, 4, true},  // value >= window's first column
        {RestrictType::RestrictType_ReachLine, 3, false},
        {RestrictType::RestrictType_AnyCandyDestroyed, 9, true},  // removed > value
        {RestrictType::RestrictType_AnyCandyDestroyed, 10, false},
        {RestrictType::RestrictType_AppearCountEnable, 2, true},  // on board <= value
        {RestrictType::RestrictType_AppearCountEnable, 1, false},
        {RestrictType::RestrictType_Turn, 5, true},  // remaining <= value
        {RestrictType::RestrictType_Turn, 4, false},
        {RestrictType::RestrictType_RemoveCandyCount, 3, true},  // removed of key 83 >= value
        {RestrictType::RestrictType_RemoveCandyCount, 4, false},
    };
    for (const Case& c : cases) {
        GenerateWeight entry = Entry(113, 1, c.type, c.value);
        // Names the key whose removals RemoveCandyCount compares, 3 here, while the appearance
        // limit looks up the entry's own key 113. It is set in every case, and the other
        // restrictions give their expected answer regardless.
        entry._removeCandyType = 83;
        EXPECT_EQ(GenerateInfo::IsCandidate(entry, context), c.candidate)
            << "restriction " << static_cast<int>(c.type) << " value " << c.value;
    }
}

TEST(GenerateDrawTest, ScoringRescueAndBadWeightsLeaveEntriesOut) {
    engine::Random random(5);
    GenerateDrawContext context = Context(random);
    context.onlyPlainColor = true;
    // The entry with key 50 holds 10 of the 14 weight units, so if it took part, 50 draws without
    // it would be next to impossible.
    const GenerateInfo withBomb = Preset(0, {Entry(111, 1), Entry(113, 3), Entry(50, 10)});
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(withBomb.GetRandomCandyData(context).candyType, CandyType::CandyType_Color)
            << "no bomb in scoring";

    context.onlyPlainColor = false;
    context.finishReserved = true;
    // The rescue piece is the sole entry, so leaving it out leaves no candidate and the draw comes
    // back empty. Clearing the flag makes the same preset draw it again.
    const GenerateInfo rescue = Preset(0, {Entry(20, 5)});
    EXPECT_TRUE(rescue.GetRandomCandyData(context).IsEmpty()) << "no rescue piece once a finish is reserved";
    context.finishReserved = false;
    EXPECT_EQ(rescue.GetRandomCandyData(context).candyType, CandyType::CandyType_RescueCandy);

    // Weights of 0 or less are never drawn, and a table of them draws nothing.
    const GenerateInfo negative = Preset(0, {Entry(111, -5), Entry(112, 0)});
    EXPECT_TRUE(negative.GetRandomCandyData(context).IsEmpty());
    const GenerateInfo mixed = Preset(0, {Entry(111, -5), Entry(112, 1)});
    // The negative weight must not lower the total: -5 + 1 would be -4. Only the weight of 1
    // counts, so each draw gives key 112, which is colour 2.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(mixed.GetRandomCandyData(context).colorType, static_cast<ColorType>(2));

    // Without a board or a random source every draw is empty.
    EXPECT_TRUE(mixed.GetRandomCandyData(GenerateDrawContext{}).IsEmpty());
}

// A 3 x 2 generator: cell presets by id, one drop preset per row.
CandyGenerator MakeGenerator(std::vector<GenerateInfo> presets, std::vector<int> cells,
                             std::vector<int> drops) {
    CandyGenerator generator;
    generator._fixedRowCount = 3;
    generator._fixedColumnCount = 2;
    generator._generatePresetVec = std::move(presets);
    generator._fixedGenerateVec = std::move(cells);
    // Rows start as not possible with column -1; MakePossibleGenerate works out the real values.
    for (int id : drops)
        generator._dropGenerateVec.push_back(DropInfo{false, -1, id});
    // Has to come last, since it derives its flags from the presets, cells and drop rows set
    // above.
    generator.MakePossibleGenerate();
    return generator;
}

TEST(GenerateFillTest, TheInitialFillFollowsTheCellOrderAndTalliesWhatItDrew) {
    // Preset 1 holds one red candy that may appear at most once on the board, then green.
    const GenerateInfo capped =
        Preset(1, {Entry(113, 1000, RestrictType::RestrictType_AppearCountEnable, 0), Entry(111, 1)});
    const GenerateInfo fixed = Preset(2, {Entry(2, 1)});
    // Cells at row + column x 3; id 9 names no preset.
    const CandyGenerator generator = MakeGenerator({capped, fixed}, {1, 1, 9, 2, 1, 1}, {1, 1, 1});

    PhaseState board;
    engine::Random random(11);
    GenerateDrawContext context = Context(random);
    // Reads the board that the fill is given, so the tally of pieces drawn so far feeds back into
    // the restriction. After one red the count is 1, and 1 <= 0 fails, which leaves green as the
    // only candidate.
    context.phaseUsingCount = [&board](int key) { return board.GetUsingCandyCount(key, false); };
    const std::vector<GenerateCandyData> list = generator.GetFixedGenerateDataVec(context, &board);

    ASSERT_EQ(list.size(), 6u);
    // Rows run fastest within a column. Index 2 would be cell (2, 0), but its id 9 finds no
    // preset, so the record keeps -1, -1 and still takes its place in the list.
    const std::vector<std::pair<int, int>> order = {{0, 0}, {1, 0}, {-1, -1}, {0, 1}, {1, 1}, {2, 1}};
    int reds = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].row, order[i].first) << i;
        EXPECT_EQ(list[i].column, order[i].second) << i;
        if (list[i].colorType == ColorType::ColorType_Red) ++reds;
    }
    EXPECT_EQ(list[0].colorType, ColorType::ColorType_Red) << "the heavy entry wins the first draw";
    EXPECT_EQ(reds, 1) << "later draws see the tally of the running fill";
    EXPECT_TRUE(list[2].IsEmpty()) << "an id naming no preset leaves the cell empty";
    EXPECT_EQ(list[3].candyType, CandyType::CandyType_FixedCandy);
    // The tally belongs to the running fill alone; a red left in it would go on counting against
    // the limit in later draws.
    EXPECT_EQ(board.GetTempUsingCandyCount(113), 0) << "the tally is emptied after the fill";
}

TEST(GenerateFillTest, DropDrawsNeedARowWithAPreset) {
    const GenerateInfo plain = Preset(1, {Entry(114, 1)});
    const CandyGenerator generator = MakeGenerator({plain}, {1, 1, 1, 1, 1, 1}, {1, 7, 1});
    engine::Random random(2);
    const GenerateDrawContext context = Context(random);
    // The optional is empty when the row has no usable preset, which is a different answer from a
    // record that is itself empty because no entry could be drawn.
    ASSERT_TRUE(generator.GetDropGenerateCandyData(0, context).has_value());
    EXPECT_EQ(generator.GetDropGenerateCandyData(0, context)->colorType, static_cast<ColorType>(4));
    EXPECT_FALSE(generator.GetDropGenerateCandyData(1, context).has_value()) << "preset 7 does not exist";
    EXPECT_FALSE(generator.GetDropGenerateCandyData(3, context).has_value()) << "no such row";
    EXPECT_FALSE(generator.GetDropGenerateCandyData(-1, context).has_value());
}

}  // namespace
