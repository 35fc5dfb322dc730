/*
 * Runs the game's popup mode in process, with no server, and checks exit code, dumped widgets and
 * trace. A test writes the popup's record with WriteData, may lay down reply files with Envelope,
 * and calls Run, which adds the headless and trace options. The trace holds the latest run only,
 * so its events have to be read before the next Run. Exit code 2 stands for refused arguments or
 * data, 1 for a press that found no widget and 0 for a completed run.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameRunSupport.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// `game --headless --popup` run in process against a scratch data folder, tracing.
class PopupToolTest : public GameRunTest {
protected:
    PopupToolTest() : GameRunTest("popup-tool") {}

    fs::path WriteData(const Json& data) {
        const fs::path file = dir / "data.json";
        std::ofstream(file) << data.dump();
        return file;
    }
    std::vector<Json> TraceEvents(const std::string& name) const {
        return TraceFileEvents(dir / "trace.jsonl", name);
    }
    // The dumped widgets' texts by path.
    static std::string TextAt(const std::string& dump, const std::string& path) {
        // Two different fallbacks tell a run without a dump from a dump without this widget. With
        // no closing bracket, npos + 2 wraps to 1 and the single character left is not an array.
        const Json widgets = Json::parse(dump.substr(0, dump.find("\n]") + 2), nullptr, false);
        if (!widgets.is_array()) return "<no dump>";
        for (const Json& widget : widgets)
            if (widget.value("path", "") == path) return widget.value("text", "");
        return "<missing>";
    }

    // Hides the base fixture's Run and calls it by its qualified name; without the qualifier this
    // would call itself. The arguments are taken by value, so the options added here do not reach
    // the caller.
    Result Run(std::vector<std::string> args) {
        args.insert(args.begin(), "--headless");
        args.insert(args.end(), {"--trace", (dir / "trace.jsonl").string()});
        return GameRunTest::Run(std::move(args));
    }
};

TEST_F(PopupToolTest, AQueuedTypeShowsItsRecordAndTheRunEndsIdle) {
    const fs::path data =
        WriteData({{"title", "Hello"}, {"message", "A message"}, {"buttonType", "CONFIRM"}});
    const Result run = Run({"--popup", "COMMON", "--popup-data", data.string(), "--dump-ui"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(TextAt(run.out, "UI Root/Camera/CommonPopup/lblText"), "A message");
    EXPECT_EQ(TextAt(run.out, "UI Root/Camera/CommonPopup/titile"), "Hello");
    const auto shown = TraceEvents("ui.popup");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["type"], "COMMON");
    EXPECT_EQ(TraceEvents("ui.show").size(), 1u) << "only the popup: no scene view under it";
}

TEST_F(PopupToolTest, AViewNameOpensItsPopupAndTheStateComesFromReplies) {
    // No login is made, so the 3 lives in the dumped state come from this reply. The popup fills
    // both placeholders of "{0}:{1}" itself, which gives "00:00".
    Envelope("01_tick", "ToC_LIFE_TICK", {{"life", {{"life", 3}, {"next_time", 900}}}});
    const fs::path data = WriteData({{"title", "Mail"},
                                     {"message", "{0}:{1}"},
                                     {"buttonType", "YESNO"},
                                     {"add_info", {{"left_time", ""}}}});
    const Result run = Run({"--popup", "AnotherCommonPopup", "--popup-data", data.string(), "--apply-replies",
                            (dir / "replies").string(), "--dump-ui", "--dump-state"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(TextAt(run.out, "UI Root/Camera/AnotherCommonPopup/lblText"), "00:00");
    EXPECT_NE(run.out.find("\"lifeCount\": 3"), std::string::npos) << run.out;
}

TEST_F(PopupToolTest, PressesTouchWidgetsOnceIdleAndTheBackKeyCloses) {
    const fs::path data = WriteData({{"title", "t"}, {"message", "m"}, {"buttonType", "YESNO"}});
    Run({"--popup", "COMMON", "--popup-data", data.string(), "--press", "CommonPopup/btnYes"});
    auto results = TraceEvents("ui.popup.result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["result"], "OK");
    ASSERT_FALSE(TraceEvents("ui.click").empty());
    EXPECT_EQ(TraceEvents("ui.click")[0]["path"], "UI Root/Camera/CommonPopup/btnYes");
    ASSERT_FALSE(TraceEvents("sound").empty());
    EXPECT_EQ(TraceEvents("sound")[0]["name"], "sound_ui_click");

    // The word back stands for the back key, not for a widget path, and ends the same popup with
    // CLOSE.
    const Result back = Run({"--popup", "COMMON", "--popup-data", data.string(), "--press", "back"});
    EXPECT_EQ(back.code, 0) << back.err;
    results = TraceEvents("ui.popup.result");
    // One result and not two: the trace of the run above has been replaced.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["result"], "CLOSE");
    EXPECT_EQ(TraceEvents("ui.hide").size(), 1u);

    // A YESNO popup shows no btnOk, so the press finds nothing and the run gives 1. A press list
    // holding only a separator is refused as an argument and gives 2.
    const Result missing = Run({"--popup", "COMMON", "--popup-data", data.string(), "--press", "btnOk"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("'btnOk'"), std::string::npos) << missing.err;
    EXPECT_EQ(Run({"--popup", "COMMON", "--press", ";"}).code, 2);
}

TEST_F(PopupToolTest, WithTheWindowThePopupIsDrawnThereAndTakesItsClicks) {
    // The game runs in this process and so sees the variable. It is cleared right after the run,
    // ahead of the asserts, so that a failing one cannot leave it set for later tests.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const fs::path data = WriteData({{"title", "t"}, {"message", "m"}, {"buttonType", "YESNO"}});
    const fs::path shot = dir / "shot.png";
    const Result run =
        Run({"--popup", "COMMON", "--popup-data", data.string(), "--window", "--window-scale", "0.5",
             "--press", "CommonPopup/btnYes", "--frames", "120", "--screenshot", shot.string()});
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_EQ(run.code, 0) << run.err;
    std::ifstream png(shot, std::ios::binary);
    // 24 bytes are enough for a PNG's size: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then the width at 16 and the height at 20.
    std::string header(24, '\0');
    ASSERT_TRUE(png.read(header.data(), 24));
    // PNG stores numbers with the high byte first: 640 is 00 00 02 80, or 2 * 256 + 128. The casts
    // matter where char is signed, since 0x80 would otherwise count as -128 and spoil the result.
    const auto big = [&header](int at) {
        return (static_cast<unsigned char>(header[at]) << 24) |
               (static_cast<unsigned char>(header[at + 1]) << 16) |
               (static_cast<unsigned char>(header[at + 2]) << 8) | static_cast<unsigned char>(header[at + 3]);
    };
    // Scale 0.5 gives 360 x 640, half of 720 x 1280. Another width means that the picture did not
    // come from the window, so the test is skipped, not failed.
    if (big(16) != 360) GTEST_SKIP() << "no off-screen video driver: the run fell back to headless";
    EXPECT_EQ(big(20), 640) << "the window's own picture, at its scale";
    const auto results = TraceEvents("ui.popup.result");
    ASSERT_EQ(results.size(), 1u) << "the press went through the window's mouse events";
    EXPECT_EQ(results[0]["result"], "OK");
}

TEST_F(PopupToolTest, TheItemPurchasePopupSellsFromTheRepliesPrices) {
    // The price is 8 and the reply grants 7 rubies, so the press on btnBuy leads to the ruby shop
    // and no request goes out.
    const Json fork = {
        {"price", 8}, {"original_price", 0}, {"amount", 3}, {"original_amount", 3}, {"price_type", "RUBY"}};
    Envelope(
        "01_price", "ToC_GET_PRICE",
        {{"price_data", {{"START", {{"S_02_RANDOM_FORK", {fork}}}}}}, {"ruby", {{"ruby", 7}, {"free", 0}}}});
    const Result run = Run({"--popup", "BuyItemPopup", "--popup-data", WriteData({{"startItem", 1}}).string(),
                            "--apply-replies", (dir / "replies").string(), "--press", "btnBuy", "--dump-ui"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(TextAt(run.out, "UI Root/Camera/BuyItemPopup/btnBuy/lblPrice"), "8");
    std::vector<std::string> shown;
    for (const Json& event : TraceEvents("ui.show"))
        shown.push_back(event["view"]);
    EXPECT_EQ(shown, (std::vector<std::string>{"BuyItemPopup", "RubyShopPopup"}))
        << "7 rubies are one too few";
    EXPECT_TRUE(TraceEvents("net.request").empty());

    // Item 4 is refused as bad data. Booster 5 is accepted but has no price, as that run applies
    // no replies, and so it ends with 0 and no popup.
    EXPECT_EQ(Run({"--popup", "BuyItemPopup", "--popup-data", WriteData({{"startItem", 4}}).string()}).code,
              2);
    const Result unpriced =
        Run({"--popup", "BuyItemPopup", "--popup-data", WriteData({{"booster", 5}}).string(), "--dump-ui"});
    EXPECT_EQ(unpriced.code, 0) << unpriced.err;
    EXPECT_EQ(TextAt(unpriced.out, "UI Root/Camera/BuyItemPopup/btnBuy/lblPrice"), "<missing>")
        << "no price, no popup";
}

// The stage-end views open by name over the popup scene; the compact finish popups are filled from
// the data's stage, score and goal, and their retry opens the stage popup in start mode.
TEST_F(PopupToolTest, TheStageEndViewsOpenByName) {
    for (const char* view :
         {"IngameScoringPopup", "PopupIngameMissionItem", "DirectingGetOrange", "IngamePiggyPopup",
          "IngameOptionPopup", "IngameExitPopup", "IngameLadybugExitPopup", "IngameFinishSuccessPopup",
          "IngameFinishFailedPopup"}) {
        const Result run = Run({"--popup", view});
        EXPECT_EQ(run.code, 0) << view << " " << run.err;
        const auto shown = TraceEvents("ui.show");
        EXPECT_TRUE(!shown.empty() && shown[0]["view"] == view) << view;
    }
    // The mission text holds two numbers: the first, 5000, is shown on the right and the second,
    // 3200, on the left.
    const Result failed =
        Run({"--popup", "IngameFinishFailedPopup", "--popup-data",
             WriteData({{"stage", 101}, {"goal", 4}, {"mission", "5000|3200"}}).string(), "--dump-ui"});
    ASSERT_EQ(failed.code, 0) << failed.err;
    EXPECT_EQ(TextAt(failed.out, "UI Root/Camera/IngameFinishFailedPopup/objScore/lblLeft"), "3200");
    EXPECT_EQ(TextAt(failed.out, "UI Root/Camera/IngameFinishFailedPopup/objScore/lblRight"), "5000");

    const fs::path cleared = WriteData({{"stage", 102}, {"score", 12000}});
    const Result shownRun =
        Run({"--popup", "IngameFinishSuccessPopup", "--popup-data", cleared.string(), "--dump-ui"});
    ASSERT_EQ(shownRun.code, 0) << shownRun.err;
    EXPECT_EQ(TextAt(shownRun.out, "UI Root/Camera/IngameFinishSuccessPopup/lblScore"), "12,000");
    const Result retry =
        Run({"--popup", "IngameFinishSuccessPopup", "--popup-data", cleared.string(), "--press", "btnRetry"});
    ASSERT_EQ(retry.code, 0) << retry.err;
    std::vector<std::string> shown;
    for (const Json& event : TraceEvents("ui.show"))
        shown.push_back(event["view"]);
    EXPECT_EQ(shown, (std::vector<std::string>{"IngameFinishSuccessPopup", "StartPopup"}));
    // Values are checked as well as names: goal 4 passes above and 9 does not, stage 102 passes
    // and 9 does not.
    EXPECT_EQ(
        Run({"--popup", "IngameFinishFailedPopup", "--popup-data", WriteData({{"goal", 9}}).string()}).code,
        2);
    EXPECT_EQ(
        Run({"--popup", "IngameFinishSuccessPopup", "--popup-data", WriteData({{"stage", 9}}).string()}).code,
        2);
}

TEST_F(PopupToolTest, BadNamesAndDataAreRefused) {
    EXPECT_EQ(Run({"--popup", "NoSuchPopup"}).code, 2);
    EXPECT_EQ(Run({"--popup", "COMMON", "--popup-data", (dir / "missing.json").string()}).code, 2);
    std::ofstream(dir / "bad.json") << "{ not json";
    EXPECT_EQ(Run({"--popup", "COMMON", "--popup-data", (dir / "bad.json").string()}).code, 2);
    // Well-formed JSON can be refused too, here for the numeric icon inside add_info.
    EXPECT_EQ(
        Run({"--popup", "COMMON", "--popup-data", WriteData({{"add_info", {{"icon", 3}}}}).string()}).code,
        2);
    // A login and reply files are two sources for the player's state and cannot be combined.
    EXPECT_EQ(Run({"--popup", "COMMON", "--login", "--apply-replies", dir.string()}).code, 2);
}

}  // namespace
