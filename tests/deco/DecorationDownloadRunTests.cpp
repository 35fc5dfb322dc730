#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/deco/DecorationRunSupport.h"

namespace {

using deco_run::DecorationRunTest;
using nlohmann::json;

// A player who holds a layer-6 decoration, whose content is not on the device: the decoration
// icon offers the download (view 70) instead of the map. A patch list that does not come within
// its 10 s ends the check with the restart popup "337" and offers nothing, so the next press
// asks again; a whole download ends in view 68's "6821", whose OK enters the map, keeps the
// fetched list and marks every stage downloaded, after which the icon enters the map at once.
class DecorationDownloadRunTest : public DecorationRunTest {
protected:
    void SetUp() override { RegisterPlayer({{"hold", {"deco_bus_01", "deco_bench_01", "deco_tree_pine"}}}); }
    // Whether a popup of the run showed the text of this id first.
    static bool PopupSays(const Outcome& run, const std::string& id) {
        const std::string text = LocalizedString::GetString(id);
        for (const json& popup : run.Events("ui.popup"))
            if (popup.value("text", "").rfind(text, 0) == 0) return true;
        return false;
    }

    static bool AllStageDownload(const std::filesystem::path& data) {
        const json prefs =
            json::parse(engine::io::ReadFile(data / "prefs.json").value_or("{}"), nullptr, false);
        return prefs.is_object() && prefs.value("AllStageDownload", 0) == 1;
    }
};

TEST_F(DecorationDownloadRunTest, ALatePatchListEndsTheCheckWithTheRestartPopup) {
    ASSERT_TRUE(server->SetContentFault("Android/patchFile.data", "delay", 0, 12000));
    clocked = false;  // the list's 10 s run out while the server holds it
    const Outcome late = Run({"--touches", "press btnDecoration;wait 5;idle;wait 20"});
    ASSERT_EQ(late.code, 0) << late.err << late.Tail();
    EXPECT_EQ(late.What("deco.patch", "listFailed").size(), 1u);
    EXPECT_TRUE(PopupSays(late, "337"));
    EXPECT_TRUE(late.What("deco.patch", "offer").empty()) << "no view 70";
    EXPECT_TRUE(late.What("deco.shop", "enter").empty());
}

TEST_F(DecorationDownloadRunTest, AWholeDownloadEntersTheMapAndMarksEveryStageDownloaded) {
    const Outcome whole = Run({"--touches",
                               "press btnDecoration;press DecorationUpdatePopup/btnDownload;press "
                               "AssetBundleProcessPopup/btnOk;shown DecorationMapScene/btnGoToLobby;idle"});
    ASSERT_EQ(whole.code, 0) << whole.err << whole.Tail();
    ASSERT_EQ(whole.What("deco.patch", "offer").size(), 1u);
    ASSERT_EQ(whole.What("deco.patch", "bundles").size(), 1u);
    EXPECT_EQ(whole.What("deco.patch", "bundles")[0]["ok"], true);
    const std::vector<json> complete = whole.What("content.progress", "complete");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete[0]["text"], "6821");
    EXPECT_EQ(whole.What("deco.shop", "enter").size(), 1u) << "view 68's OK enters the map";
    EXPECT_TRUE(AllStageDownload(data));
    EXPECT_TRUE(std::filesystem::exists(data / "newPatchFile.data"));

    // All stages are downloaded: the next press enters the map straight away.
    const Outcome next = Run({"--touches", "press btnDecoration;shown DecorationMapScene/btnGoToLobby;idle"});
    ASSERT_EQ(next.code, 0) << next.err << next.Tail();
    EXPECT_TRUE(next.Events("deco.patch").empty());
    EXPECT_EQ(next.What("deco.shop", "enter").size(), 1u);
}

// A bundle that never arrives ends the download with "349", whose OK closes the game, and keeps
// nothing of it: the fetched list is not promoted and no stage is marked downloaded, so the next
// press of the icon offers the download again. The presses wait on the views they touch, never
// on a count of frames.
TEST_F(DecorationDownloadRunTest, ADroppedBundleEndsWith349AndTheNextPressOffersTheDownloadAgain) {
    ASSERT_TRUE(server->SetContentFault("Android/decoration/lobby_a", "drop", 0, 0, 1000));
    const Outcome dropped = Run({"--touches",
                                 "press btnDecoration;press DecorationUpdatePopup/btnDownload;press "
                                 "CommonPopup/btnOk"});
    ASSERT_EQ(dropped.What("deco.patch", "offer").size(), 1u) << dropped.err << dropped.Tail();
    ASSERT_EQ(dropped.What("deco.patch", "bundles").size(), 1u) << dropped.Tail();
    EXPECT_EQ(dropped.What("deco.patch", "bundles")[0]["ok"], false);
    EXPECT_TRUE(PopupSays(dropped, "349"));
    EXPECT_FALSE(dropped.Events("app_quit").empty()) << "its OK closes the game";
    EXPECT_TRUE(dropped.What("deco.shop", "enter").empty());
    EXPECT_FALSE(AllStageDownload(data));
    EXPECT_FALSE(std::filesystem::exists(data / "newPatchFile.data")) << "the failed list is not promoted";

    ASSERT_TRUE(server->Reset());
    const Outcome again = Run({"--touches", "press btnDecoration;press DecorationUpdatePopup/btnClose"});
    ASSERT_EQ(again.code, 0) << again.err << again.Tail();
    EXPECT_EQ(again.What("deco.patch", "offer").size(), 1u) << "offered again";
    EXPECT_TRUE(again.What("deco.shop", "enter").empty());
}

}  // namespace
