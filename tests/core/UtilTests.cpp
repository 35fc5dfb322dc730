/*
 * Checks the general helpers: formatting and parsing of text, times and dates, display names,
 * guest accounts, files, template copies, screen size, platform answers and list shuffling. Much
 * of what they read is shared by the whole process, such as the clocks, the language texts, the
 * settings and the folders, so the fixture resets it before and after each test. Tests put lambdas
 * or fakes in place of these sources and then compare results, often from a table of cases. The
 * file tests add a temporary folder on top of that fixture.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BuildSetting.h"
#include "core/Util.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Settings.h"
#include "engine/scene/World.h"
#include "engine/services/DeviceInfo.h"
#include "engine/services/FakeDeviceInfo.h"

namespace {

namespace fs = std::filesystem;

// 2021-02-03 04:05:06 UTC.
constexpr int64_t kSomeMoment = 1612325106;

class UtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset before a test guards against state left by tests outside this fixture; the one
        // in TearDown covers those that follow.
        Util::ResetForTests();
        engine::io::Settings::ResetForTests();
        BuildSetting::ResetForTests();
    }
    void TearDown() override {
        // Sources set by a test may refer to its local variables, which are gone by now, so they
        // have to be dropped before anything asks for the time or a text again.
        Util::ResetForTests();
        engine::io::Settings::ResetForTests();
        BuildSetting::ResetForTests();
        // Drops a fake device that a test may have installed, so the next test starts without one.
        engine::services::DeviceInfo::SetCurrent(nullptr);
    }
};

// ---- Formatting -------------------------------------------------------------------------------

TEST_F(UtilTest, FormatTextFillsPlaceholdersAndFailsOnBadPatterns) {
    const std::vector<std::string> args = {"A", "bc"};
    // An empty expected value means that the whole pattern fails; no partly filled text is
    // returned.
    struct Case {
        const char* pattern;
        std::optional<std::string> expected;
    };
    // The number after the comma is a minimum width, positive for right and negative for left
    // alignment: {0,4} turns "A" into three spaces and "A", {1,-4} turns "bc" into "bc" and two
    // spaces. Doubled braces give one literal brace. A number format such as N0 has no effect on a
    // text argument.
    const Case cases[] = {
        {"{0} and {1}", "A and bc"},
        {"{1}{1}{0}", "bcbcA"},
        {"no placeholders", "no placeholders"},
        {"{{0}} is literal", "{0} is literal"},
        {"{0,4}|{1,-4}|", "   A|bc  |"},
        {"{0:N0}", "A"},
        {"{2}", std::nullopt},       // no such argument
        {"{0", std::nullopt},        // unclosed
        {"0}", std::nullopt},        // closes nothing
        {"{}", std::nullopt},        // no index
        {"{-1}", std::nullopt},      // not an index
        {"{0,5000}", std::nullopt},  // alignment too wide
        {"{99999999999999999999}", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Util::FormatText(c.pattern, args), c.expected) << c.pattern;
    // With no arguments even index 0 is out of range.
    EXPECT_EQ(Util::FormatText("{0}", {}), std::nullopt);
}

// ---- Text to number ---------------------------------------------------------------------------

TEST_F(UtilTest, IntegerParsingReadsInvalidTextAsZero) {
    struct Case {
        const char* text;
        int expected;
    };
    // Spaces around the number are allowed, spaces inside it are not. One above the largest int
    // gives 0 and is not clamped. The smallest int is written as a subtraction because 2147483648
    // does not fit an int literal.
    const Case cases[] = {
        {" 42 ", 42},
        {"-7", -7},
        {"+5", 5},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 0},
        {"3.5", 0},
        {"1,000", 0},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"1 2", 0},
        {"0x10", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Util::StringToInt(c.text), c.expected) << "'" << c.text << "'";
    EXPECT_EQ(Util::StringToInt64("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(Util::StringToInt64("-9223372036854775808"), INT64_MIN);
    // One past the largest 64-bit value gives 0, as in the 32-bit version.
    EXPECT_EQ(Util::StringToInt64("9223372036854775808"), 0);
    // The same text gives 0 from StringToInt, since it is one more than an int can hold.
    EXPECT_EQ(Util::StringToInt64("2147483648"), 2147483648LL);
    // The Try form tells a failure from a real zero, which the plain form cannot.
    EXPECT_EQ(Util::TryParseInt64("x"), std::nullopt);
}

TEST_F(UtilTest, FloatParsingAcceptsPointGroupsAndExponent) {
    struct Case {
        const char* text;
        float expected;
    };
    // A comma is accepted after a digit, as in "1,000.5", but not in front as in ",5". "1e400" is
    // too large for a float and gives 0 rather than infinity; "nan" and a trailing "f" are not
    // numbers here.
    const Case cases[] = {
        {"1.5", 1.5f}, {" -2.25 ", -2.25f}, {"1,000.5", 1000.5f}, {"1e3", 1000.0f}, {".5", 0.5f},
        {"5.", 5.0f},  {"2.5E-1", 0.25f},   {",5", 0.0f},         {"1.2.3", 0.0f},  {"1e", 0.0f},
        {"abc", 0.0f}, {"", 0.0f},          {"1e400", 0.0f},      {"nan", 0.0f},    {"1.0f", 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Util::StringToFloat(c.text), c.expected) << "'" << c.text << "'";
}

// ---- Time strings -----------------------------------------------------------------------------

TEST_F(UtilTest, TimeStringsPickTheirPattern) {
    struct Case {
        int64_t seconds;
        bool checkDay;
        const char* expected;
    };
    // The hour part appears from 3600 seconds on. 90061 is one day, one hour, one minute and one
    // second: without the day check the hours run on to 25, with it whole days are taken off and
    // 1:01:01 is left. For the same reason 86400 gives 0:00.
    const Case cases[] = {
        {0, false, "0:00"},         {59, false, "0:59"},        {65, false, "1:05"},
        {600, false, "10:00"},      {605, false, "10:05"},      {3725, false, "1:02:05"},
        {36000, false, "10:00:00"}, {90061, false, "25:01:01"}, {90061, true, "1:01:01"},
        {86399, true, "23:59:59"},  {86400, true, "0:00"},      {360000, false, "100:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Util::GetTimeString(c.seconds, c.checkDay), c.expected) << c.seconds;
}

TEST_F(UtilTest, DigitLayoutKeepsExtraDigitsAndSign) {
    // Each zero in the pattern is a place for a digit, filled from the right; a place without a
    // digit stays 0.
    EXPECT_EQ(Util::LayoutDigits(5, "0:00"), "0:05");
    // 12345 has more digits than places: 45 fills the last two, 3 the first, and the remaining 12
    // goes in front of it.
    EXPECT_EQ(Util::LayoutDigits(12345, "0:00"), "123:45");
    // The digits are laid out without the sign, which then goes before the whole text.
    EXPECT_EQ(Util::LayoutDigits(-5, "0:00"), "-0:05");
    // One number can carry two units: 203 puts 03 in the hours and 2 in the days.
    EXPECT_EQ(Util::LayoutDigits(203, "0d 00h"), "2d 03h");
    EXPECT_EQ(Util::LayoutDigits(7, "[00]"), "[07]");
    EXPECT_EQ(Util::LayoutDigits(7, "no places"), "no places");
}

TEST_F(UtilTest, ExpiredTimeStringsAreUnpadded) {
    // The two largest units are shown: 90000 is 86400 + 3600, one day and one hour.
    EXPECT_EQ(Util::GetExpiredTimeString(90000), "1d : 1h");
    EXPECT_EQ(Util::GetExpiredTimeString(3600), "1h : 0m");
    EXPECT_EQ(Util::GetExpiredTimeString(59), "0m : 59s");
    // 7322 is 2 hours, 2 minutes and 2 seconds; the seconds are dropped.
    EXPECT_EQ(Util::GetExpiredTimeString(7322), "2h : 2m");
}

TEST_F(UtilTest, StarLeagueCountdownUsesTheLanguagePattern) {
    // An unknown id is returned as it stands, which the last check of this test relies on.
    Util::SetLanguageTextSource([](const std::string& id) -> std::string {
        static const std::map<std::string, std::string> texts = {
            {"6103", "0d 00h"}, {"6104", "00h 00m"}, {"6105", "00s"}, {"6108", "0D00H"}, {"6110", "0S"}};
        const auto found = texts.find(id);
        return found == texts.end() ? id : found->second;
    });
    // Days and hours go into the pattern together, as 203 does in the digit layout test, and the
    // 59 seconds are dropped. The flag picks between two sets of patterns, here 6103 and, with
    // false, 6108.
    EXPECT_EQ(Util::GetStarLeagueLeftTimeString(2 * 86400 + 3 * 3600 + 59, true), "2d 03h");
    EXPECT_EQ(Util::GetStarLeagueLeftTimeString(2 * 86400 + 3 * 3600, false), "2D03H");
    // Below one day the pattern changes to hours and minutes, and below one minute to seconds
    // alone.
    EXPECT_EQ(Util::GetStarLeagueLeftTimeString(3 * 3600 + 4 * 60 + 5, true), "03h 04m");
    EXPECT_EQ(Util::GetStarLeagueLeftTimeString(42, true), "42s");
    EXPECT_EQ(Util::GetStarLeagueLeftTimeString(7, false), "7S");
    // Without a text the id itself is the pattern, and its zero is a digit place.
    EXPECT_EQ(Util::GetStarLeagueLeftTimeString(60, false), "6119");
}

// ---- Clock and dates --------------------------------------------------------------------------

TEST_F(UtilTest, ClockPrefersTheServerClockOnceItIsSet) {
    Util::SetDeviceClockForTests([] { return kSomeMoment; });
    std::optional<int64_t> server;
    // An empty value means that the server time is not known yet. The lambda refers to the local
    // variable, so the assignment below changes the answer without setting a new source.
    Util::SetServerClockSource([&] { return server; });
    EXPECT_EQ(Util::GetCurrentUTCTime(), kSomeMoment);
    server = 1000;
    EXPECT_EQ(Util::GetCurrentUTCTime(), 1000);
    // The device clock can still be asked for directly and ignores the server's.
    EXPECT_EQ(Util::GetDeviceUTCTime(), kSomeMoment);
    EXPECT_EQ(Util::GetDayFromTime(2 * 86400 + 5), 2);
    // 7199 is one second short of two hours, so the division rounds down to 1.
    EXPECT_EQ(Util::GetHourFromTime(7199), 1);
    // The minutes are those within the hour: the 3 hours are taken off and 25 is left.
    EXPECT_EQ(Util::GetMinuteFromTime(3 * 3600 + 25 * 60 + 9), 25);
}

TEST_F(UtilTest, DateTextFallsBackToTheDeviceClockFieldByField) {
    Util::SetDeviceClockForTests([] { return kSomeMoment; });
    EXPECT_EQ(Util::GetDateTimeUTC("2020-05-06 10:30:00"), (UtcDateTime{2020, 5, 6, 10, 30, 0}));
    EXPECT_EQ(Util::GetDateTimeUTC("  2020-05-06 10:30:00 "), (UtcDateTime{2020, 5, 6, 10, 30, 0}));
    // With no time in the text, the hour, minute and second come from the device clock set above,
    // 04:05:06.
    EXPECT_EQ(Util::GetDateTimeUTC("2019-12-25"), (UtcDateTime{2019, 12, 25, 4, 5, 6}));
    // Year and day cannot be read and become 2021 and 3. Month and hour come from the text, and
    // minute and second from the clock again.
    EXPECT_EQ(Util::GetDateTimeUTC("x-07-xx 08"), (UtcDateTime{2021, 7, 3, 8, 5, 6}));
    // Each field here is a number, so nothing is filled in from the clock; the date does not exist
    // and the whole result is empty.
    EXPECT_EQ(Util::GetDateTimeUTC("2020-02-30 00:00:00"), std::nullopt);
    EXPECT_EQ(Util::GetDateTimeUTC("2020-13-01"), std::nullopt);
}

TEST_F(UtilTest, EventPeriodParsing) {
    // Both start from a value other than the default, so the checks below prove that a failure
    // overwrites them.
    UtcDateTime start{2000, 1, 1, 0, 0, 0};
    UtcDateTime end = start;
    EXPECT_FALSE(Util::GetEventTimeParsing({}, start, end));
    EXPECT_EQ(start, UtcDateTime{});
    // Spells out the default date that a failed parse leaves behind: the first day of year 1, at
    // midnight.
    EXPECT_EQ(end, (UtcDateTime{1, 1, 1, 0, 0, 0}));

    // The key must be spelled exactly like this, and a tilde parts the start from the end.
    ASSERT_TRUE(
        Util::GetEventTimeParsing({{"PREIOD", "2021-03-01 09:00:00~2021-03-08 23:59:59"}}, start, end));
    EXPECT_EQ(start, (UtcDateTime{2021, 3, 1, 9, 0, 0}));
    EXPECT_EQ(end, (UtcDateTime{2021, 3, 8, 23, 59, 59}));

    // The start of the second text is valid, yet both ends go back to the default, so a caller
    // never sees half a period. The unreadable month makes it fail, whereas GetDateTimeUTC fills
    // such a field from the device clock.
    for (const char* bad : {"2021-03-01 09:00:00", "2021-03-01 09:00:00~2021-xx-08 23:59:59", ""}) {
        EXPECT_FALSE(Util::GetEventTimeParsing({{"PREIOD", bad}}, start, end)) << bad;
        EXPECT_EQ(start, UtcDateTime{});
        EXPECT_EQ(end, UtcDateTime{});
    }
}

TEST_F(UtilTest, HideForTodayMarksLapseAtTheNextUtcDay) {
    const int64_t now = kSomeMoment;  // 04:05:06 UTC
    Util::SetServerClockSource([=] { return std::optional<int64_t>(now); });
    EXPECT_FALSE(Util::IsNoViewCheckTime(std::to_string(now - 4 * 3600)));  // 00:05 the same day
    EXPECT_FALSE(Util::IsNoViewCheckTime(std::to_string(now)));
    // What counts is the calendar day, not 24 hours: a mark five hours old has lapsed because
    // midnight lies between.
    EXPECT_TRUE(Util::IsNoViewCheckTime(std::to_string(now - 5 * 3600)));    // 23:05 the day before
    EXPECT_TRUE(Util::IsNoViewCheckTime(std::to_string(now - 40 * 86400)));  // an earlier month
    // Text that is no number counts as second 0, so a damaged mark lapses instead of hiding the
    // notice.
    EXPECT_TRUE(Util::IsNoViewCheckTime("not a number"));                    // 1970
}

TEST(UtcDateTimeTest, RoundTripsThroughUnixSeconds) {
    // The list needs one element type, hence the int64_t around the literals. -1 lies before 1970
    // and needs division that rounds down, and the leap day tests the calendar rule for years
    // divisible by 400.
    for (const int64_t seconds : {int64_t{0}, int64_t{-1}, int64_t{951782400} /* 2000-02-29 */, kSomeMoment,
                                  int64_t{253402300799} /* 9999-12-31 23:59:59 */}) {
        const UtcDateTime date = UtcDateTime::FromUnixSeconds(seconds);
        EXPECT_TRUE(date.IsValid()) << seconds;
        EXPECT_EQ(date.ToUnixSeconds(), seconds);
    }
    // Rounding towards zero would put this second on 1970-01-01 instead of the day before.
    EXPECT_EQ(UtcDateTime::FromUnixSeconds(-1), (UtcDateTime{1969, 12, 31, 23, 59, 59}));
    EXPECT_EQ(UtcDateTime::FromUnixSeconds(951782400), (UtcDateTime{2000, 2, 29, 0, 0, 0}));
}

// ---- Display strings --------------------------------------------------------------------------

TEST_F(UtilTest, CommaNumbers) {
    EXPECT_EQ(Util::GetCommaNumber(0), "0");
    EXPECT_EQ(Util::GetCommaNumber(999), "999");
    EXPECT_EQ(Util::GetCommaNumber(1000), "1,000");
    EXPECT_EQ(Util::GetCommaNumber(1234567), "1,234,567");
    // The minus sign does not count towards the groups of three.
    EXPECT_EQ(Util::GetCommaNumber(-1234567), "-1,234,567");
    // The positive form of this value does not fit in int64_t, so the digits cannot be had by
    // simply negating it.
    EXPECT_EQ(Util::GetCommaNumber(INT64_MIN), "-9,223,372,036,854,775,808");
}

TEST_F(UtilTest, NewLineEscapes) {
    // The input holds a backslash and the letter n, two characters, which become one line break.
    EXPECT_EQ(Util::GetReplaceNewLine("a\\nb\\n"), "a\nb\n");
    // Other escapes stay as they are, and so does a backslash at the very end with nothing after
    // it.
    EXPECT_EQ(Util::GetReplaceNewLine("a\\tb\\"), "a\\tb\\");
    EXPECT_EQ(Util::GetReplaceNewLine(""), "");
}

TEST_F(UtilTest, NameCleaningRepairsTextAndTrims) {
    using namespace std::string_literals;
    // Just the ends are trimmed; the tab inside the name stays.
    EXPECT_EQ(Util::ConvertAosName("  Ann\tL  "), "Ann\tL");
    // The literal is split because a hex escape takes in as many hex digits as follow, and the B
    // of "Bo" is one.
    EXPECT_EQ(Util::ConvertAosName("\xE3\x80\x80"
                                   "Bo"
                                   "\xE3\x80\x80"),
              "Bo");  // ideographic spaces
    // The s suffix keeps the full length; as a plain C string the name would end at the zero byte,
    // which is the character to be removed.
    EXPECT_EQ(Util::ConvertAosName("a\0b"s), "ab");
    // An encoded surrogate and a stray continuation byte are not text.
    EXPECT_EQ(Util::ConvertAosName("x\xED\xA0\x80y\x80"),
              "x\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
              "y\xEF\xBF\xBD");
    EXPECT_EQ(Util::ConvertAosName(""), "");
}

TEST_F(UtilTest, ReduceStringCutsByCharacters) {
    // The limit covers the kept characters and not the dots, so a limit of 5 can give a text of 7.
    EXPECT_EQ(Util::ReduceString("abcdefghij", 5), "abcde..");
    EXPECT_EQ(Util::ReduceString("abcde", 5), "abcde");
    // Trimming comes before counting; with its spaces this text would be over the limit and be
    // cut.
    EXPECT_EQ(Util::ReduceString(" abcde ", 5), "abcde");
    // Each character here takes two bytes, so cutting at two bytes would keep just one of them.
    EXPECT_EQ(Util::ReduceString("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9..");  // éé..
    // A negative limit behaves like 0: nothing is kept and the dots remain.
    EXPECT_EQ(Util::ReduceString("abc", -1), "..");
}

TEST_F(UtilTest, ReduceStringToALabelWidth) {
    // A label 10 units per character; the label keeps the last prefix it was given.
    std::string shown;
    // Measuring has a side effect, as the text has to be put into the label to learn its width;
    // shown records the last one.
    const Util::LabelMeasure label = [&](const std::string& text) {
        shown = text;
        return static_cast<float>(text.size()) * 10.0f;
    };
    // Prefixes are tried from the shortest: "abcd" is 40 wide and fits, "abcde" is 50 and does
    // not. The dots are not measured, so the result can be wider than the limit.
    EXPECT_EQ(Util::ReduceString("abcdefg", 45.0f, label), "abcd..");
    EXPECT_EQ(shown, "abcde");
    // "abcd" with one space is 50 wide and fits in 55, with two it is 60 and does not. The space
    // left at the end is then trimmed.
    EXPECT_EQ(Util::ReduceString("abcd  f", 55.0f, label), "abcd..");  // trimmed before the dots
    // The longest prefix tried is "ab" at 20, which fits in 25, so the text comes back whole
    // although it would be 30 wide.
    EXPECT_EQ(Util::ReduceString("abc", 25.0f, label), "abc");         // the whole text is never measured
    EXPECT_EQ(Util::ReduceString("abc", -1.0f, label), "abc");         // even the empty prefix is too wide
    // Without a label to measure with, the text is trimmed and not cut.
    EXPECT_EQ(Util::ReduceString(" abc ", 5.0f, nullptr), "abc");
}

TEST_F(UtilTest, SmallTextHelpers) {
    EXPECT_EQ(Util::GetExceptString("a-b_c-d", "-_"), "abcd");
    // The second argument is a set of characters, not bytes: the two bytes of the accented letter
    // are removed together.
    EXPECT_EQ(Util::GetExceptString("h\xC3\xA9llo", "\xC3\xA9l"), "ho");
    EXPECT_EQ(Util::GetKakaoNameEx(""), "");
    // A single character is hidden entirely. With two the first is kept, and with three the first
    // and the last.
    EXPECT_EQ(Util::GetKakaoNameEx("A"), "*");
    EXPECT_EQ(Util::GetKakaoNameEx("Bob"), "B*b");
    EXPECT_EQ(Util::GetKakaoNameEx("\xED\x95\x9C\xEA\xB8\x80"), "\xED\x95\x9C*");

    // The first value of a repeated key wins, so "a" stays 1. "b" has no separator and gets an
    // empty optional, which differs from an empty text. Anything after a second separator is
    // dropped, so "c" is 3.
    const auto map = Util::GetKeyValue("a=1&b&c=3=x&a=9", '&', '=');
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map.at("a"), "1");
    EXPECT_EQ(map.at("b"), std::nullopt);
    EXPECT_EQ(map.at("c"), "3");
    EXPECT_TRUE(Util::GetKeyValue("", '&', '=').empty());
}

TEST_F(UtilTest, CurrencySymbols) {
    const std::string first = Util::TryGetCurrencySymbol("usd");
    EXPECT_EQ(first, "$");
    // Asking again must give the same answer, for a known code here and for an unknown one below.
    EXPECT_EQ(Util::TryGetCurrencySymbol("usd"), first);
    EXPECT_EQ(Util::TryGetCurrencySymbol("KRW"), "\xE2\x82\xA9");
    // Three letters that name no known currency come back as they are; a code of another length
    // gives an empty text.
    EXPECT_EQ(Util::TryGetCurrencySymbol("XQZ"), "XQZ");
    EXPECT_EQ(Util::TryGetCurrencySymbol("XQZ"), "XQZ");
    EXPECT_EQ(Util::TryGetCurrencySymbol("EU"), "");
    EXPECT_EQ(Util::TryGetCurrencySymbol("EURO"), "");
}

// ---- Guests -----------------------------------------------------------------------------------

TEST_F(UtilTest, GuestNamesComeFromTheIdsLastDigits) {
    struct Case {
        const char* id;
        const char* textId;
    };
    // The last two digits are added to 12000, so 37 gives 12037. 00 would give 12000 and is moved
    // up to 12001, which is why the first two ids share a name. An ending that is no number counts
    // as 0 and gives 12001 too, and an id with a single digit uses that digit.
    const Case cases[] = {{"G1234500", "12001"}, {"G1234501", "12001"}, {"G1234509", "12009"},
                          {"G1234537", "12037"}, {"G7", "12007"},       {"G1234abc", "12001"}};
    for (const Case& c : cases)
        EXPECT_EQ(Util::GetGuestUserNicNameTextId(c.id), c.textId) << c.id;
    Util::SetLanguageTextSource([](const std::string& id) { return "name-" + id; });
    EXPECT_EQ(Util::GetGuestUserNicName("G1234537"), "name-12037");
    // An empty id is answered before the text source is asked; otherwise the result would start
    // with "name-".
    EXPECT_EQ(Util::GetGuestUserNicName(""), "");
}

TEST_F(UtilTest, GuestAccountsAndPictures) {
    EXPECT_TRUE(Util::IsGuestAccount("G123"));
    EXPECT_FALSE(Util::IsGuestAccount("g123"));
    EXPECT_FALSE(Util::IsGuestAccount(""));
    // Just the last digit counts, and an ending that is no digit gives 0.
    EXPECT_EQ(Util::GetGuestUserImgIndex("G1237"), 7);
    EXPECT_EQ(Util::GetGuestUserImgIndex("G123x"), 0);
    EXPECT_EQ(Util::GetGuestUserImgIndex(""), 0);
    EXPECT_EQ(Util::GetGuestPicture(3), "profile_03");
    EXPECT_EQ(Util::GetGuestPicture(12), "profile_12");
    EXPECT_EQ(Util::GetGuestTypeAndProfileName(3), "Guest|profile_03");
    EXPECT_TRUE(Util::IsGuestPicture(""));
    EXPECT_TRUE(Util::IsGuestPicture("Guest|profile_03"));
    EXPECT_FALSE(Util::IsGuestPicture("https://example.invalid/p.png"));
    // A guest picture has exactly two parts around the bar; a third part makes it something else.
    EXPECT_FALSE(Util::IsGuestPicture("Guest|a|b"));
    // This overload takes a stored picture text instead of an index. An empty text gives picture
    // 0, the guest form gives the part after the bar, and anything else gives an empty text.
    EXPECT_EQ(Util::GetGuestPicture(std::string_view("")), "profile_00");
    EXPECT_EQ(Util::GetGuestPicture(std::string_view("Guest|profile_05")), "profile_05");
    EXPECT_EQ(Util::GetGuestPicture(std::string_view("http://x")), "");
}

// ---- Files ------------------------------------------------------------------------------------

class UtilFileTest : public UtilTest {
protected:
    void SetUp() override {
        UtilTest::SetUp();
        // The process id keeps parallel runs apart, and removing the folder first clears what an
        // aborted run with the same id may have left.
        dir = fs::temp_directory_path() / ("util-files-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        // The packaged folder is made here but the data folder is not, so the tests can see which
        // calls create folders on their own.
        fs::create_directories(dir / "packaged");
        engine::io::Folders::Reset();
        engine::io::Folders::SetPersistent(dir / "data");
        engine::io::Folders::SetPackaged(dir / "packaged");
    }
    void TearDown() override {
        // The folder settings go back first, so that they no longer point into the folder that is
        // deleted next.
        engine::io::Folders::Reset();
        fs::remove_all(dir);
        UtilTest::TearDown();
    }
    fs::path dir;
};

TEST_F(UtilFileTest, TextAndBytesRoundTripUnderTheDataFolders) {
    ASSERT_TRUE(Util::SaveStringToFile("h\xC3\xA9llo", "datafiles/u1", "Player"));
    EXPECT_TRUE(fs::exists(dir / "data" / "datafiles" / "u1" / "Player"));
    EXPECT_EQ(Util::LoadFileToString("datafiles/u1", "Player", false), "h\xC3\xA9llo");
    // An empty file name is refused, as the path would name the folder itself.
    EXPECT_FALSE(Util::SaveStringToFile("x", "datafiles", ""));

    // The length is given because the data begins with a zero byte, at which a plain literal would
    // end.
    const std::string bytes("\x00\xFF\x01", 3);
    // The last argument chooses the cache folder over the data folder. The same name is then
    // missing from the data folder, as checked below.
    ASSERT_TRUE(Util::SaveBytesToFile(bytes, "blobs", "b.bin", true));
    EXPECT_TRUE(fs::exists(engine::io::Folders::CachePath() / "blobs" / "b.bin"));
    EXPECT_EQ(Util::LoadFileToBytes("blobs", "b.bin", true), bytes);
    EXPECT_TRUE(Util::ExistsFile("blobs", "b.bin", true));
    EXPECT_FALSE(Util::ExistsFile("blobs", "b.bin", false));

    ASSERT_TRUE(Util::SaveBytesToFileInStreamingAssets("pack", "MapFile", "stage.kwp"));
    EXPECT_EQ(Util::LoadFileToBytesInStreamingAssets("MapFile", "stage.kwp"), "pack");
    // The spaces are trimmed and the leading "Assets" is replaced by the packaged folder.
    EXPECT_EQ(Util::GetAssetPathToFullPath(" Assets/MapFile/stage.kwp "),
              (dir / "packaged").string() + "/MapFile/stage.kwp");
}

TEST_F(UtilFileTest, MissingFilesGiveNothingAndCreateNothingButTheSaveFolder) {
    EXPECT_EQ(Util::LoadFileToString("none", "x", false), std::nullopt);
    // Neither reading text nor asking whether a file exists may create the folder.
    EXPECT_FALSE(fs::exists(dir / "data" / "none"));
    EXPECT_FALSE(Util::ExistsFile("none", "x", false));
    EXPECT_FALSE(fs::exists(dir / "data" / "none"));
    // Deleting a file that is not there counts as success, since the wanted state is already
    // reached.
    EXPECT_TRUE(Util::DeleteFile("none", "x", false));
    // Reading through the save path makes the folder, as writing does.
    EXPECT_EQ(Util::LoadFileToBytes("made", "x", false), std::nullopt);
    EXPECT_TRUE(fs::is_directory(dir / "data" / "made"));
    // Asking for the path alone creates the missing folders, over more than one level.
    EXPECT_EQ(Util::GetLocalSavePath("made/deeper", "f", false), dir / "data" / "made" / "deeper" / "f");
    EXPECT_TRUE(fs::is_directory(dir / "data" / "made" / "deeper"));
}

TEST_F(UtilFileTest, DeleteRemovesTheFile) {
    ASSERT_TRUE(Util::SaveStringToFile("x", "d", "f"));
    EXPECT_TRUE(Util::DeleteFile("d", "f", false));
    EXPECT_FALSE(Util::ExistsFile("d", "f", false));
}

TEST_F(UtilFileTest, NamesThatLeaveTheFoldersAreRefused) {
    // A climb out is refused in the folder and in the file name alike, and so is an absolute
    // folder.
    EXPECT_FALSE(Util::SaveStringToFile("x", "../escape", "f"));
    EXPECT_FALSE(Util::SaveStringToFile("x", "ok", "../../f"));
    EXPECT_FALSE(Util::SaveBytesToFile("x", "/tmp", "f", false));
    EXPECT_FALSE(fs::exists(dir / "escape"));
    EXPECT_EQ(Util::LoadFileToBytes("..", "data", false), std::nullopt);
    // The path is judged as a whole: "a/.." cancels out and the second ".." leaves the data
    // folder. False tells a refusal from a missing file, which gives true.
    EXPECT_FALSE(Util::DeleteFile("a/../..", "f", false));
    // An empty path is how this call reports a refused name, so callers have to check for it
    // before using the path.
    EXPECT_TRUE(Util::GetLocalSavePath("..", "f", false).empty());
}

TEST_F(UtilFileTest, ByteOrderMarksPickTheEncoding) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // Texts with zero bytes need their length given. The surrogate pair is D83D DE00 in
    // little-endian order and becomes the one character U+1F600. The last case is UTF-32, whose
    // mark FF FE 00 00 begins with the UTF-16 mark FF FE, so the longer mark has to be tried
    // first.
    const Case cases[] = {
        {std::string("\xEF\xBB\xBFok"), "ok"},
        {std::string("\xFF\xFEo\0k\0", 6), "ok"},
        {std::string("\xFE\xFF\0o\0k", 6), "ok"},
        {std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},  // a surrogate pair
        {std::string("\xFF\xFE\x00\xD8", 4), "\xEF\xBF\xBD"},              // a lone surrogate
        {std::string("\xFF\xFE\0\0o\0\0\0", 8), "o"},
    };
    for (const Case& c : cases) {
        // Written without going through Util, so the bytes under test reach the file unchanged; an
        // empty folder name then means the data folder itself.
        ASSERT_TRUE(engine::io::WriteFileAtomic(dir / "data" / "bom", c.bytes));
        EXPECT_EQ(Util::LoadFileToString("", "bom", false), c.text);
    }
}

// ---- Scene objects ----------------------------------------------------------------------------

struct Marker : engine::CloneableComponent<Marker> {
    // The value differs between template and default, so a copy that merely adds a new component
    // would be noticed.
    int value = 0;
};

TEST_F(UtilTest, CreateGameObjectCopiesATemplateUnderTheParent) {
    engine::World world;
    engine::GameObject* prefab = engine::GameObject::Create("Template");
    prefab->SetLocalPosition({1, 2, 3});
    prefab->SetLocalScale({2, 2, 2});
    prefab->AddComponent<Marker>()->value = 7;
    engine::GameObject::Create("Child", prefab);

    engine::GameObject* parent = engine::GameObject::Create("Parent");
    parent->SetLocalPosition({100, 0, 0});
    parent->SetLocalScale({3, 3, 3});

    // Stands in for the built-in templates: one path is known and any other gives null, which
    // CreateGameObject passes on.
    Util::SetBuiltInTemplateLoader([&](std::string_view path) -> const engine::GameObject* {
        return path == "Prefabs/Thing" ? prefab : nullptr;
    });
    engine::GameObject* copy = Util::CreateGameObject(parent, "Prefabs/Thing", "Thing");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Thing");
    EXPECT_EQ(copy->parent(), parent);
    // The template's local place and scale are kept as they are; the parent's 100 and 3 are not
    // worked into them.
    EXPECT_EQ(copy->localPosition(), (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(copy->localScale(), (engine::Vector3{2, 2, 2}));
    // An empty path means the object itself, and otherwise the path leads down from it by name.
    ASSERT_NE(Util::GetComponent<Marker>(copy, ""), nullptr);
    EXPECT_EQ(Util::GetComponent<Marker>(copy, "")->value, 7);
    EXPECT_EQ(Util::GetComponent<Marker>(parent, "Thing"), copy->GetComponent<Marker>());
    // This child exists but has no Marker, while the next path leads to no object. Both give null,
    // so a caller cannot tell them apart.
    EXPECT_EQ(Util::GetComponent<Marker>(parent, "Thing/Child"), nullptr);
    EXPECT_EQ(Util::GetComponent<Marker>(parent, "Nothing"), nullptr);
    EXPECT_EQ(Util::GetComponent<Marker>(nullptr, "Thing"), nullptr);

    EXPECT_EQ(Util::CreateGameObject(parent, "Prefabs/Missing", "X"), nullptr);
    // The cast picks the overload that takes a template object instead of a path.
    EXPECT_EQ(Util::CreateGameObject(parent, static_cast<const engine::GameObject*>(nullptr), "X"), nullptr);

    // The handle notices that its component has been destroyed, which a plain pointer could not
    // show.
    engine::Ref<Marker> handle(copy->GetComponent<Marker>());
    EXPECT_FALSE(Util::IsNotComponentOrNull(handle));
    engine::DestroyImmediate(copy);
    EXPECT_TRUE(Util::IsNotComponentOrNull(handle));
}

// ---- Screen size ------------------------------------------------------------------------------

TEST_F(UtilTest, ScreenSizeInUiAndWorldUnits) {
    EXPECT_EQ(Util::GetLocalScreenSize(), (engine::Vector2{0, 0}));
    engine::Screen::SetSize(720, 1280);
    // The height is fixed at 1000 for 1280 pixels, so one pixel is 1000 / 1280 = 0.78125 units and
    // the width is 720 * 0.78125 = 562.5.
    Util::MakeScreenSize(1000.0f, {0.5f, 0.25f, 1.0f});                   // 0.78125 UI units per pixel
    EXPECT_EQ(Util::GetLocalScreenSize(), (engine::Vector2{563, 1000}));  // 562.5 rounds up
    // The world size comes from the rounded UI size: 563 * 0.5 = 281.5, where 562.5 would have
    // given 281.25.
    EXPECT_EQ(Util::GetWorldScreenSize(), (engine::Vector2{281.5f, 250}));
    Util::SetScreenSize({10, 20});
    EXPECT_EQ(Util::GetLocalScreenSize(), (engine::Vector2{10, 20}));
    // Setting the UI size directly leaves the world size as it was.
    EXPECT_EQ(Util::GetWorldScreenSize(), (engine::Vector2{281.5f, 250}));
}

// ---- Platform ---------------------------------------------------------------------------------

TEST_F(UtilTest, ReachabilityComesFromTheDevice) {
    // With no device installed, the "offline" setting decides.
    EXPECT_FALSE(Util::IsNotReachableNetwork());
    engine::io::Settings::Global().Set("offline", true);
    EXPECT_TRUE(Util::IsNotReachableNetwork());

    auto device = std::make_unique<engine::services::FakeDeviceInfo>();
    // Ownership moves to DeviceInfo on the next line, so the plain pointer is taken before that.
    // It stays valid until TearDown replaces the device.
    engine::services::FakeDeviceInfo* fake = device.get();
    engine::services::DeviceInfo::SetCurrent(std::move(device));
    // The setting is still true, but an installed device takes precedence over it.
    EXPECT_FALSE(Util::IsNotReachableNetwork());
    fake->SetReachable(false);
    EXPECT_TRUE(Util::IsNotReachableNetwork());
}

TEST_F(UtilTest, PlatformCodesAndSwitches) {
    EXPECT_EQ(Util::GetOsShotString(PLATFORM::Apple), "I");
    EXPECT_EQ(Util::GetOsShotString(PLATFORM::Google), "A");
    EXPECT_EQ(Util::GetOsShotString(PLATFORM::FbCanvas), "FC");
    EXPECT_EQ(Util::GetOsShotString(PLATFORM::FbDesktop), "FD");
    // A value outside the enum gives an empty code.
    EXPECT_EQ(Util::GetOsShotString(static_cast<PLATFORM>(9)), "");
    EXPECT_FALSE(Util::IsWebPlatform());
    EXPECT_FALSE(Util::IsIPhoneX());
    Util::SetIPhoneXSource([] { return true; });
    EXPECT_TRUE(Util::IsIPhoneX());
}

TEST_F(UtilTest, ForcedUpdateComparesNumberByNumber) {
    engine::io::Settings::Global().Set("buildVersion", "1.2.9");
    // Compared as text, "1.2.10" would sort before "1.2.9"; as numbers, 10 is greater than 9.
    EXPECT_TRUE(Util::NeedForceUpdate("1.2.10"));
    EXPECT_TRUE(Util::NeedForceUpdate("2.0.0"));
    EXPECT_FALSE(Util::NeedForceUpdate("1.2.9"));
    EXPECT_FALSE(Util::NeedForceUpdate("1.2.8"));
    EXPECT_FALSE(Util::NeedForceUpdate("1.1.99"));
    // An empty required version forces nothing.
    EXPECT_FALSE(Util::NeedForceUpdate(""));
    // Reset before the setting changes, so that the new version is picked up and not one read
    // earlier.
    BuildSetting::ResetForTests();
    engine::io::Settings::Global().Set("buildVersion", "1.3.0");
    EXPECT_FALSE(Util::NeedForceUpdate("1.2.10"));
    // Missing parts count as 0, so the lengths need not match.
    EXPECT_EQ(Util::CompareVersion("1.2", "1.2.0"), 0);
    // A part that is no number counts as 0, which makes this 1.0.5 against 1.0.6.
    EXPECT_LT(Util::CompareVersion("1.x.5", "1.0.6"), 0);
}

// ---- Lists ------------------------------------------------------------------------------------

TEST_F(UtilTest, ShufflesArePermutationsThatRepeatWithTheSeed) {
    // The shuffles draw on the random numbers of the current world, so each run makes one from the
    // seed. Both lists are shuffled in the same order each time, as the second continues where the
    // first left off.
    auto run = [](uint64_t seed) {
        engine::World world(engine::WorldOptions{.seed = seed});
        std::vector<int> shuffled = {1, 2, 3, 4, 5, 6, 7, 8};
        Util::Shuffle(shuffled);
        std::vector<int> inserted = {1, 2, 3, 4, 5, 6, 7, 8};
        Util::CandyRandomShuffle(inserted);
        return std::pair(shuffled, inserted);
    };
    const auto first = run(11);
    EXPECT_EQ(run(11), first);
    // Sorting a copy brings back 1 to 8 if nothing was lost or doubled.
    for (std::vector<int> list : {first.first, first.second}) {
        std::sort(list.begin(), list.end());
        EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    }
    // This depends on the seed: an unchanged order is a valid shuffle too, so another seed or a
    // new way of drawing could fail here.
    EXPECT_NE(first.first, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    engine::World world;
    // Lists of one and of no elements have nothing to exchange and must not lead to an index
    // outside the list.
    std::vector<int> one = {5};
    EXPECT_EQ(Util::CandyRandomShuffle(one), std::vector<int>{5});
    std::vector<int> none;
    Util::Shuffle(none);
    Util::CandyRandomShuffle(none);
    EXPECT_TRUE(none.empty());
}

TEST_F(UtilTest, SwapIgnoresPositionsOutsideTheList) {
    std::vector<int> list = {1, 2, 3};
    Util::Swap(list, 0, 2);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
    // Position 3 equals the size and is just outside, so nothing is exchanged and the valid
    // position 0 keeps its value.
    Util::Swap(list, 0, 3);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
}

}  // namespace
