#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/GameRunSupport.h"
#include "ui/UI_VIEW.h"

// The text check (`game --text-check`) over every view the game has, each shown alone by the popup
// tool without a login or a record: whatever it shows then is a text of the table or a formatted
// value (no missing text id, raw key, unfilled placeholder or time without its unit). Whether a
// view without its data says enough is for the main screens' runs, which show them with it.
namespace {

std::vector<std::string> EveryView() {
    std::vector<std::string> names;
    for (const std::string_view name : UiViewNames())
        if (!name.empty() && name != "None") names.emplace_back(name);
    return names;
}

// The record a view needs from the popup tool (the tool's help lists them).
const std::map<std::string, std::string> kViewData = {
    {"StartPopup", R"({"mode": "start", "stage": 101})"},
    {"BuyItemPopup", R"({"startItem": 1})"},
    {"NoticeOrangePopup", R"({"type": 0})"},
    {"DecorationUpdatePopup", R"({"size": 250000})"},
    {"RewardBoxEventPopup", R"({"box": 2, "rewards": {"RUBY": "10"}})"},
    {"TarvoChestPopup", R"({"stageIndex": 3})"},
    {"UseConsentFormPopup", R"({"buttonType": "OK"})"},
};

class TextViewsRunTest : public GameRunTest, public ::testing::WithParamInterface<std::string> {
protected:
    TextViewsRunTest() : GameRunTest("text-views") {}
};

TEST_P(TextViewsRunTest, ShowsOnlyTextsOfTheTable) {
    std::vector<std::string> args = {"--headless", "--popup", GetParam(), "--text-check"};
    if (const auto data = kViewData.find(GetParam()); data != kViewData.end()) {
        std::ofstream(dir / "popup-data.json") << data->second;
        args.insert(args.end(), {"--popup-data", (dir / "popup-data.json").string()});
    }
    const Result run = RunEntry(args);
    // Parts of other views, and views whose record names a decoration or a mail of the player.
    if (run.err.find("cannot make the view") != std::string::npos ||
        run.err.find("the data needs") != std::string::npos)
        GTEST_SKIP() << run.err;
    std::istringstream lines(run.out);
    int checked = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("text ")) continue;
        ++checked;
        for (const char* rule : {": missing: ", ": key: ", ": placeholder: ", ": unit: "})
            EXPECT_EQ(line.find(rule), std::string::npos) << line;
    }
    EXPECT_GT(checked, 0) << run.out << run.err;
}

std::string ViewName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

// In a language the stage data file has no texts for (German: only English ships), the views
// show the English texts, the stated fallback, and the check finds no missing text.
class TextLanguageRunTest : public GameRunTest {
protected:
    TextLanguageRunTest() : GameRunTest("text-language") {}
};

TEST_F(TextLanguageRunTest, InALanguageWithoutItsOwnTextsTheViewsShowTheEnglishOnes) {
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "prefs.json") << R"({"ChosenLanguage": "ge"})";
    for (const char* view : {"HeartPopup", "SettingPopup", "PiggyBankPopup"}) {
        SCOPED_TRACE(view);
        const Result run = RunEntry({"--headless", "--popup", view, "--text-check"});
        int checked = 0;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            if (!line.starts_with("text ")) continue;
            ++checked;
            EXPECT_NE(line.find(": ok ("), std::string::npos) << line;
        }
        EXPECT_GT(checked, 0) << run.out << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryView, TextViewsRunTest, ::testing::ValuesIn(EveryView()), ViewName);

}  // namespace
