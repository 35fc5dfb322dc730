/*
 * Checks how translated texts are loaded from a binary block and looked up by id. The tables are
 * static, so the fixture resets them before and after each test. Most tests write sections into a
 * DataReader, rewind it, load it and then ask for texts; others write the fields by hand to pin
 * the format or to damage it. The main, lobby mission and in-game mission texts live in separate
 * tables, which differ in what a missing id gives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/LocalizedString.h"

namespace {

class LocalizedStringTest : public ::testing::Test {
protected:
    void SetUp() override { LocalizedString::ResetForTests(); }
    void TearDown() override { LocalizedString::ResetForTests(); }

    static void LoadSections(const std::vector<LocalizedSection>& sections) {
        DataReader block;
        LocalizedString::WriteBlock(block, sections);
        // Reading starts at the current position, so the block has to be rewound after writing.
        block.SetPosition(0);
        LocalizedString::Load(&block);
    }
};

TEST_F(LocalizedStringTest, LookupsOfTheMainTable) {
    LoadSections({{"text",
                   {{"341", "Play"},
                    {"500", "{0} of {1}"},
                    {"501", "{{0}} is {0}"},
                    {"502", "two\nlines"},
                    {"503", ""}}}});
    EXPECT_EQ(LocalizedString::GetString("341"), "Play");
    EXPECT_EQ(LocalizedString::GetString(""), "");
    // The id gets the same conversion as a text: the backslash and the n in the argument come back
    // as one line feed.
    EXPECT_EQ(LocalizedString::GetString("12\\n34"), "12\n34") << "a missing id shows as itself";
    EXPECT_EQ(LocalizedString::GetString("500", {"3", "5"}), "3 of 5");
    // Formatting is all or nothing: with one argument for two placeholders, {0} is not filled in
    // either.
    EXPECT_EQ(LocalizedString::GetString("500", {"3"}), "{0} of {1}") << "too few arguments: unformatted";
    EXPECT_EQ(LocalizedString::GetString("500"), "{0} of {1}");
    // Doubled braces stand for literal ones, so {{0}} comes out as {0}, while the single {0} takes
    // the 7.
    EXPECT_EQ(LocalizedString::GetString("501", {"7"}), "{0} is 7");
    EXPECT_EQ(LocalizedString::GetString("502"), "two\nlines");

    EXPECT_TRUE(LocalizedString::ExistString("341"));
    // Existence depends on the id and not on the text, so an entry with an empty text counts.
    EXPECT_TRUE(LocalizedString::ExistString("503"));
    EXPECT_FALSE(LocalizedString::ExistString("999"));
    EXPECT_FALSE(LocalizedString::ExistString(""));
}

// A language's block that lacks a text id (or a language without a block) takes English's text:
// the stated fallback; an id neither has still shows as itself, and a later read's English
// replaces the earlier one's.
TEST_F(LocalizedStringTest, EnglishStandsInForTheTextsALanguageLacks) {
    DataReader english;
    LocalizedString::WriteBlock(english,
                                {{"text", {{"1", "One"}, {"2", "Two"}}}, {"mission_message1", {{"m", "x"}}}});
    const std::string englishBytes(english.Bytes());
    LocalizedString::SetFallback({englishBytes});
    EXPECT_EQ(LocalizedString::GetString("2"), "Two") << "a language without a block";
    LoadSections({{"text", {{"1", "Eins"}}}});
    EXPECT_EQ(LocalizedString::GetString("1"), "Eins") << "the language's own text first";
    EXPECT_EQ(LocalizedString::GetString("2"), "Two");
    // Id 1 is in both tables and the language's own text wins, so it is no fallback. ExistString
    // below does not make this distinction and accepts a text from either table.
    EXPECT_TRUE(LocalizedString::IsFallbackText("2"));
    EXPECT_FALSE(LocalizedString::IsFallbackText("1"));
    EXPECT_TRUE(LocalizedString::ExistString("2"));
    EXPECT_EQ(LocalizedString::GetString("3"), "3") << "neither has it";
    // The English block does hold m, with the text x; getting m back shows that the mission table
    // was left out of the fallback.
    EXPECT_EQ(LocalizedString::GetLobbyMissionString("m"), "m") << "only the main texts fall back";
    LocalizedString::SetFallback({});
    EXPECT_EQ(LocalizedString::GetString("2"), "2") << "English current: no fallback";
}

TEST_F(LocalizedStringTest, BackslashNInTheFileIsALineFeed) {
    DataReader block;
    // The layout is a short with the number of sections, then for each section its name, a short
    // with the number of pairs, and the pairs as id and text. Writing it by hand puts a backslash
    // followed by n into the data, two characters that loading turns into one line feed, also at
    // the end of a text.
    block.WriteShort(1);
    block.WriteString("text");
    block.WriteShort(1);
    block.WriteString("7");
    block.WriteString("a\\nb\\n");
    block.SetPosition(0);
    LocalizedString::Load(&block);
    EXPECT_EQ(LocalizedString::GetString("7"), "a\nb\n");
}

TEST_F(LocalizedStringTest, ALaterSectionReplacesTheTableItFeeds) {
    // Both text and textAndMore feed the main table, and a section replaces the table instead of
    // adding to it, so ids 1 and 2 vanish. The last section feeds no table; if it reached the main
    // one, id 1 would exist again.
    LoadSections({{"text", {{"1", "one"}, {"2", "two"}}},
                  {"textAndMore", {{"3", "three"}}},
                  {"mission_message10", {{"m1", "lobby goal"}}},
                  {"mission_message2", {{"g1", "clear {0} pieces"}, {"g2", ""}}},
                  {"other", {{"1", "dropped"}}}});
    EXPECT_FALSE(LocalizedString::ExistString("1"));
    EXPECT_FALSE(LocalizedString::ExistString("2"));
    EXPECT_EQ(LocalizedString::GetString("3"), "three");

    EXPECT_EQ(LocalizedString::GetLobbyMissionString("m1"), "lobby goal");
    // A missing lobby id comes back as itself, unlike a missing in-game id below.
    EXPECT_EQ(LocalizedString::GetLobbyMissionString("m2"), "m2");

    EXPECT_EQ(LocalizedString::GetIngameMissionString("g1", {"12"}), "clear 12 pieces");
    // No argument and an empty list act alike: the placeholder stays in the text.
    EXPECT_EQ(LocalizedString::GetIngameMissionString("g1"), "clear {0} pieces");
    EXPECT_EQ(LocalizedString::GetIngameMissionString("g1", {}), "clear {0} pieces");
    EXPECT_EQ(LocalizedString::GetIngameMissionString("g2", {"1"}), "");
    EXPECT_EQ(LocalizedString::GetIngameMissionString("g9"), "")
        << "a missing in-game id gives the empty text";

    // An empty "text" section still empties the main table.
    LoadSections({{"text", {}}});
    EXPECT_FALSE(LocalizedString::ExistString("3"));
    EXPECT_EQ(LocalizedString::GetLobbyMissionString("m1"), "lobby goal") << "tables not named stay";
}

TEST_F(LocalizedStringTest, ALaterPairReplacesAnEarlierOneWithTheSameId) {
    // Within a section the last pair with an id wins, so the order in the block matters.
    LoadSections({{"text", {{"1", "old"}, {"1", "new"}}}});
    EXPECT_EQ(LocalizedString::GetString("1"), "new");
}

TEST_F(LocalizedStringTest, BlockWrittenThenReadGivesTheSameSections) {
    const std::vector<LocalizedSection> sections = {
        {"text", {{"1", "a\nb"}, {"2", ""}}}, {"mission_message1", {{"x", "y"}}}, {"empty", {}}};
    DataReader block;
    LocalizedString::WriteBlock(block, sections);
    block.SetPosition(0);
    const auto read = LocalizedString::ReadBlock(block);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(nlohmann::json(*read), nlohmann::json(sections));
    // Ending exactly at the length shows that no bytes are left over, even after a last section
    // without pairs.
    EXPECT_EQ(block.Position(), block.Length());
}

TEST_F(LocalizedStringTest, DamagedBlocksChangeNothing) {
    LoadSections({{"text", {{"1", "kept"}}}});

    DataReader full;
    LocalizedString::WriteBlock(full, {{"text", {{"1", "replaced"}, {"2", "two"}}}});
    // Tries each length short of the full one, starting with zero bytes. Some cuts fall after the
    // complete first pair, so a loader that stored pairs while reading would already have changed
    // id 1. The whole block has to parse before a table is touched.
    for (size_t cut = 0; cut < full.Length(); ++cut) {
        DataReader prefix(full.GetBuffer().substr(0, cut));
        LocalizedString::Load(&prefix);
        ASSERT_EQ(LocalizedString::GetString("1"), "kept") << "cut at " << cut;
    }

    DataReader oversized;
    oversized.WriteShort(1);
    oversized.WriteString("text");
    // One pair follows where 30000 are promised, so the block fails as a whole and the pair that
    // could be read is not stored.
    oversized.WriteShort(30000);  // far more pairs than bytes
    oversized.WriteString("1");
    oversized.WriteString("x");
    oversized.SetPosition(0);
    LocalizedString::Load(&oversized);
    EXPECT_EQ(LocalizedString::GetString("1"), "kept");

    DataReader manySections;
    // Nothing follows this count, and ReadBlock reports the failure as an empty optional, not as a
    // partial list.
    manySections.WriteShort(32000);
    manySections.SetPosition(0);
    EXPECT_FALSE(LocalizedString::ReadBlock(manySections).has_value());

    LocalizedString::Load(nullptr);
    EXPECT_EQ(LocalizedString::GetString("1"), "kept");

    DataReader noSections;
    noSections.WriteShort(-3);
    noSections.SetPosition(0);
    LocalizedString::Load(&noSections);
    EXPECT_EQ(LocalizedString::GetString("1"), "kept") << "a count of 0 or less is a block without sections";
}

}  // namespace
