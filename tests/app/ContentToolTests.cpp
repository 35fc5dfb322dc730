/*
 * Runs the game's headless content mode inside the test process against a development server, and
 * checks what it downloads, stores and reuses. Each test calls Run one or more times, then
 * compares the exit code, the JSON report and the files left in the data folder. Runs within a
 * test share that folder, so their order matters: an earlier run decides what a later one finds on
 * disk. Server faults are set before the run they should hit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameMain.h"
#include "content/PatchFileInfo.h"
#include "engine/io/Files.h"
#include "tests/support/DevServer.h"
#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;

// `game --headless --login --content ...` against the development server serving the build's
// content folder, as a player's device would run it.
class ContentToolTest : public ::testing::Test {
protected:
    // Every run starts as a new process would.
    void TearDown() override { testsupport::ResetGameProcess(); }
    struct Outcome {
        int code = 0;
        nlohmann::json report;
        std::string err;
    };
    Outcome Run(std::vector<std::string> extra) {
        // Runs in one test share the data folder but no memory, so whatever the second one reuses
        // must have come from disk.
        testsupport::ResetGameProcess();
        std::vector<std::string> args = {"game",       "--headless",     "--login",     "--content",
                                         "--server",   server.baseUrl(), "--ca-file",   server.caFile(),
                                         "--data-dir", data.string(),    "--log-level", "error"};
        args.insert(args.end(), extra.begin(), extra.end());
        // The pointers refer to the strings in args, so args must be complete before this loop and
        // stay unchanged until RunGame returns.
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        // Both captures have to be ended below before the next Run, since gtest allows one capture
        // per stream at a time.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Outcome outcome;
        outcome.code = RunGame(static_cast<int>(argv.size()), argv.data());
        const std::string out = testing::internal::GetCapturedStdout();
        outcome.err = testing::internal::GetCapturedStderr();
        // Only the first line of stdout is the report; without a newline the whole text is parsed.
        // The false argument turns a parse error into a discarded value instead of an exception.
        outcome.report = nlohmann::json::parse(out.substr(0, out.find('\n')), nullptr, false);
        return outcome;
    }
    static std::string Read(const fs::path& file) { return engine::io::ReadFile(file).value_or(""); }
    // Returns a pointer into report, so the report must outlive it; null when no bundle has that
    // name.
    static const nlohmann::json* Bundle(const nlohmann::json& report, const std::string& name) {
        for (const auto& bundle : report["bundles"])
            if (bundle["name"] == name) return &bundle;
        return nullptr;
    }
    // Counts the direct entries of the bundle folder. A folder that does not exist yet counts as
    // 0.
    size_t CachedFiles() const {
        std::error_code ec;
        const fs::path folder = data / "cache" / "bundles";
        return fs::is_directory(folder, ec)
                   ? static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}))
                   : 0;
    }

    testsupport::DevServerProcess server{GAME_CONTENT_DIR};
    // Must stay declared before data, whose initialiser calls temp.Path().
    testsupport::TempFolder temp{"content-tool"};
    fs::path data = temp.Path() / "data";
    fs::path content = GAME_CONTENT_DIR;
};

TEST_F(ContentToolTest, TheRoadFetchesOnceAndTheNextStartOnlyTheManifest) {
    const Outcome first =
        Run({"--all-stages", "--load-asset", "Spine:lobby15_a", "--load-asset", "UIPrefab:WorldMapSetting"});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.report["setting"]["source"], "downloaded");
    EXPECT_EQ(first.report["assets"][0]["source"], "bundle:spine/lobby/15_a");
    EXPECT_EQ(first.report["worldMap"]["source"], "bundle:uiprefab/lobby_a");
    EXPECT_TRUE(first.report["allStageDownload"]);
    // The server's patch list and setting file are kept byte for byte, while patchFile.data is a
    // list in the client's own form: a UTF-8 byte order mark, then text with exactly one newline.
    EXPECT_EQ(Read(data / "newPatchFile.data"), Read(content / "Android/patchFile.data"));
    EXPECT_EQ(Read(data / "setting.data"), Read(content / "Android/setting_aos.data"));
    const std::string held = Read(data / "patchFile.data");
    EXPECT_TRUE(held.starts_with("\xEF\xBB\xBF"));
    EXPECT_EQ(std::count(held.begin(), held.end(), '\n'), 1);
    const auto list = SaveInfo::Read(held);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->_lstLocalPatch.size(), 8u);  // the sample's Start bundles

    const Outcome second = Run({"--all-stages"});
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(second.report["bundleDownloads"], 0);
    EXPECT_EQ(second.report["setting"]["source"], "stored");
    EXPECT_FALSE(second.report["patch"]["settingDownload"]);
    EXPECT_EQ((*Bundle(second.report, "spine/lobby_a"))["source"], "cache");

    // A damaged cache file is fetched again.
    for (const auto& entry : fs::directory_iterator(data / "cache" / "bundles")) {
        // Only entries of exactly 51 bytes are overwritten, so the sample content must keep a
        // bundle of that size for the next run to have something to repair.
        if (engine::io::ReadFile(entry.path())->size() == 51) {
            ASSERT_TRUE(engine::io::WriteFileAtomic(entry.path(), "x"));
        }
    }
    // Runs without --all-stages but still loads bundles, because the folder holds what the earlier
    // runs left. The same arguments on a fresh folder download nothing, as the next test shows.
    const Outcome third = Run({});
    ASSERT_EQ(third.code, 0) << third.err;
    EXPECT_GE(third.report["bundleDownloads"], 1);
}

TEST_F(ContentToolTest, ANewPlayerWithoutTheQuestionFetchesNoPatchListAndNoBundle) {
    const Outcome run = Run({});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_FALSE(run.report["patch"]["ran"]);
    EXPECT_EQ(run.report["bundleDownloads"], 0);
    EXPECT_FALSE(run.report["allStageDownload"]);
}

TEST_F(ContentToolTest, FailedBundlesEndTheRoadAndNothingIsCached) {
    ASSERT_TRUE(server.SetContentFault("Android/spine/lobby_a", "drop", 0, 0, -1));
    const Outcome dropped = Run({"--all-stages"});
    EXPECT_EQ(dropped.code, 1);
    EXPECT_NE(dropped.report["error"].get<std::string>().find("popup 349"), std::string::npos)
        << dropped.report;
    const nlohmann::json* failed = Bundle(dropped.report, "spine/lobby_a");
    ASSERT_NE(failed, nullptr) << dropped.report;
    EXPECT_EQ((*failed)["state"], "failed");
    EXPECT_EQ(CachedFiles(), 0u);
    // Clears the drop fault, so that the corrupt bundle is the one failure the next run meets.
    ASSERT_TRUE(server.Reset());
    ASSERT_TRUE(server.SetContentFault("Android/spine/lobby/15_a", "corrupt"));
    const Outcome corrupt = Run({"--all-stages"});
    EXPECT_EQ(corrupt.code, 1);
    const nlohmann::json* refused = Bundle(corrupt.report, "spine/lobby/15_a");
    ASSERT_NE(refused, nullptr) << corrupt.report;
    EXPECT_EQ((*refused)["state"], "failed");
    EXPECT_NE((*refused)["error"].get<std::string>().find("is not a valid asset bundle."), std::string::npos);
    const size_t cached = CachedFiles();
    // The corrupt fault is not reset here, so this run succeeds only if the previous one used it
    // up. Just the refused bundle should be missing: with 7 files cached before, 8 must be there
    // afterwards.
    const Outcome rerun = Run({"--all-stages"});
    ASSERT_EQ(rerun.code, 0) << rerun.err;
    EXPECT_EQ(CachedFiles(), cached + 1);
}

}  // namespace
