/*
 * Starts the game with one decoration popup on show and checks what its labels say and what gets
 * recorded. Show writes the popup's data to a file, runs the game with the trace and the widget
 * dump switched on, and packs both, so a test can compare the exit code, the events and the label
 * texts of one and the same run. The runs of a test reuse the same file names, so an earlier run
 * is to be read from its Shown and not from the folder. Data that names no known row, or a size of
 * zero, must end the run with exit code 2.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "deco/DecorationPatchSystemManager.h"
#include "deco/IngameDecoUnlockPopup.h"
#include "tests/app/GameRunSupport.h"

namespace {

using nlohmann::json;

// `game --headless --popup NAME --popup-data FILE` for the decoration popups, without a server.
class DecorationPopupRun : public GameRunTest {
protected:
    DecorationPopupRun() : GameRunTest("deco-popup-run") {}

    struct Shown {
        Result result;
        std::vector<json> trace;
        std::vector<json> Events(const std::string& name) const {
            std::vector<json> found;
            for (const json& line : trace)
                if (line.value("ev", "") == name) found.push_back(line);
            return found;
        }
        // A label `--dump-ui` printed, by the ending of its path, with its wrapping undone.
        std::optional<std::string> Text(const std::string& pathEnd) const {
            // The dump is taken to start at the first "[" that ends a line, which skips whatever
            // the game printed before it. A run without a dump gives no text at all.
            const size_t at = result.out.find("[\n");
            if (at == std::string::npos) return std::nullopt;
            // With exceptions off, output that is not JSON parses to a discarded value. That is no
            // array, so the loop below gets an empty one and the caller sees nullopt instead of a
            // throw.
            const json widgets = json::parse(result.out.substr(at), nullptr, false);
            for (const json& widget : widgets.is_array() ? widgets : json::array()) {
                const std::string path = widget.value("path", "");
                // The length is compared first because the subtraction below would wrap round for
                // a path shorter than the ending. The first widget that matches wins, so an ending
                // must be long enough to name one label.
                if (path.size() < pathEnd.size() ||
                    path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) != 0)
                    continue;
                std::string text = widget.value("text", "");
                std::replace(text.begin(), text.end(), '\n', ' ');
                return text;
            }
            return std::nullopt;
        }
    };

    Shown Show(const std::string& view, const json& data, std::vector<std::string> extra = {}) {
        // The stream is a temporary and closes at the end of this statement, so the data is on
        // disk before the game is started.
        std::ofstream(dir / "data.json") << data.dump();
        std::vector<std::string> args = {
            "--headless", "--popup", view,       "--popup-data", (dir / "data.json").string(),
            "--trace",    trace(),   "--dump-ui"};
        args.insert(args.end(), extra.begin(), extra.end());
        Shown shown;
        shown.result = Run(args);
        std::ifstream in(trace());
        for (std::string line; std::getline(in, line);)
            shown.trace.push_back(json::parse(line));
        return shown;
    }
    std::string trace() const { return (dir / "trace.jsonl").string(); }
};

// View 69 shows one slot a decoration up to six, with its title and button texts; all of the
// list becomes the new-decoration notices by layer, whether confirm or the back key hides it.
TEST_F(DecorationPopupRun, TheUnlockPopupShowsSixSlotsAndRecordsEveryDecorationHoweverItIsHidden) {
    // Two more ids than the popup has slots, so the slot count (6) and the recorded count (8)
    // can't be mistaken for each other.
    const json eight = {"deco_lamp_01", "deco_0001",   "deco_0002",     "deco_0003",
                        "deco_0004",    "deco_bus_02", "deco_house_01", "deco_balloon"};
    const struct {
        const char* what;
        json ids;
        const char* press;  // "" to leave it shown
        int slots;
        int recorded;  // -1: nothing recorded
    } cases[] = {
        {"one, shown", {"deco_lamp_01"}, "", 1, -1},
        {"eight, confirmed", eight, "btnConfirm", 6, 8},
        {"eight, back key", eight, "back", 6, 8},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        std::vector<std::string> extra;
        if (*test.press) extra = {"--press", test.press};
        const Shown shown = Show("IngameDecoUnlockPopup", {{"decoIds", test.ids}}, extra);
        ASSERT_EQ(shown.result.code, 0) << shown.result.err;
        const std::vector<json> opened = shown.Events("view.open");
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0]["view"], 69);
        EXPECT_EQ(opened[0]["slots"], test.slots);
        const std::vector<json> recorded = shown.Events("deco.unlock");
        // Without a press the popup is still open when the run ends, so nothing may be recorded
        // yet. The labels are checked in this case alone, as they don't depend on how the popup is
        // hidden.
        if (test.recorded < 0) {
            EXPECT_TRUE(recorded.empty());
            EXPECT_EQ(shown.Text("IngameDecoUnlockPopup/Title"), LocalizedString::GetString("6822"));
            // A sentence says what the slots are.
            EXPECT_EQ(shown.Text("IngameDecoUnlockPopup/lblDesc"),
                      LocalizedString::GetString(IngameDecoUnlockPopup::kDescText));
            // If the lookup gave back the key itself for a missing string, the check above would
            // pass with the bare key on screen; this one rules that out.
            EXPECT_NE(shown.Text("IngameDecoUnlockPopup/lblDesc"), IngameDecoUnlockPopup::kDescText);
            EXPECT_EQ(shown.Text("btnConfirm/lblButton"), LocalizedString::GetString("6113"));
            continue;
        }
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_EQ(recorded[0]["recorded"], test.recorded);
    }
    const Shown unknown = Show("IngameDecoUnlockPopup", {{"decoIds", {"no_such_row"}}});
    EXPECT_EQ(unknown.result.code, 2);
    EXPECT_NE(unknown.result.err.find("no_such_row"), std::string::npos) << unknown.result.err;
}

// View 70 shows the size in megabytes: whole kilobytes times 1/1024, at least 0.1, one decimal.
TEST_F(DecorationPopupRun, TheUpdatePopupShowsTheDownloadInMegabytes) {
    // 5000000 bytes are 4882 whole kilobytes, and 4882 / 1024 = 4.77 shows as "4.8". 100000 bytes
    // are 97 kilobytes, 0.095, shown as "0.1". One byte is 0 kilobytes and gets its "0.1" from the
    // lower limit.
    const struct {
        int64_t bytes;
        const char* shown;
    } cases[] = {{100000, "0.1"}, {5000000, "4.8"}, {1, "0.1"}, {3 * 1048576, "3.0"}, {104857600, "100.0"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.bytes);
        EXPECT_EQ(DecorationUpdatePopup::SizeText(test.bytes), test.shown);
    }
    const Shown shown = Show("DecorationUpdatePopup", {{"size", 5000000}});
    ASSERT_EQ(shown.result.code, 0) << shown.result.err;
    const std::vector<json> offers = shown.Events("deco.patch");
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0]["megabytes"], "4.8");
    std::string expected = LocalizedString::GetString("6818");
    // A string without "{0}" makes find return npos, and replace then throws, which fails the
    // test.
    expected.replace(expected.find("{0}"), 3, "4.8");
    EXPECT_EQ(shown.Text("DecorationUpdatePopup/lblText"), expected);
    EXPECT_EQ(shown.Text("btnDownload/lblBtnOk"), LocalizedString::GetString("6819"));
    // A size of zero is refused, not raised to the lower limit of 0.1 as a single byte is.
    EXPECT_EQ(Show("DecorationUpdatePopup", {{"size", 0}}).result.code, 2);
}

// View 75 shows the price with its currency's icon; close answers "not bought" once and sends
// nothing.
TEST_F(DecorationPopupRun, ThePurchasePopupShowsThePriceAndItsCloseAnswersNotBoughtOnce) {
    const Shown shown = Show("DecorationPurchasePopup", {{"decoId", "deco_bus_02"}});
    ASSERT_EQ(shown.result.code, 0) << shown.result.err;
    EXPECT_EQ(shown.Text("DecorationPurchasePopup/btnOk/lblBtnOk"), "300");
    EXPECT_EQ(shown.Text("DecorationPurchasePopup/lblText"), LocalizedString::GetString("522"));
    EXPECT_NE(shown.result.out.find("btnOk/type/orange"), std::string::npos);
    EXPECT_EQ(shown.result.out.find("btnOk/type/coin"), std::string::npos) << "the ruby icon is hidden";

    const Shown closed =
        Show("DecorationPurchasePopup", {{"decoId", "deco_windmill"}}, {"--press", "btnClose"});
    ASSERT_EQ(closed.result.code, 0) << closed.result.err;
    std::vector<json> answers;
    // Other "deco.equip" events may stand in the trace, so the answers are picked out by their
    // "what" before they are counted.
    for (const json& line : closed.Events("deco.equip"))
        if (line.value("what", "") == "purchased") answers.push_back(line);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["bought"], false);
    EXPECT_TRUE(closed.Events("net.request").empty());
    EXPECT_EQ(Show("DecorationPurchasePopup", {{"decoId", "nope"}}).result.code, 2);
}

}  // namespace
