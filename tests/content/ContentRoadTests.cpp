/*
 * Runs the content download from end to end against a local server: manifest, bundles, setting
 * file, patch list and stage file. A test starts a request, steps the world until a condition
 * holds, and then looks at the result, the cache folder and the popup on show. Transfers advance
 * with the frames, so nothing arrives while a test is not stepping. Faults are set on the server
 * before the request they should hit, and are used up by the requests they spoil. Timeouts are
 * measured in frame time, which runs far ahead of the server's real delays.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/AppManager.h"
#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "content/BackgroundDownLoadManager.h"
#include "content/PatchSettingFile.h"
#include "content/PatchSystemManager.h"
#include "content/SettingFile.h"
#include "engine/io/Settings.h"
#include "engine/net/HttpClient.h"
#include "tests/content/ContentTestSupport.h"
#include "tests/support/DevServer.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

namespace {

// The build's content folder served by the development server, fetched through the game's own
// loader, bundle manager and patch system.
class ContentRoadTest : public contenttest::ContentFixture {
protected:
    // The certificate file, the polling hook and the content address must all be in place before
    // the first request, so no test may start a download earlier than this.
    void SetUp() override {
        contenttest::ContentFixture::SetUp();
        engine::net::HttpClient::Global().SetCaFile(server.caFile());
        world.AddFrameHook(engine::FramePhase::PreUpdate, [] { engine::net::HttpClient::Global().Poll(); });
        AppManager::GetInstance()->SetAssetBundleUrl(server.baseUrl() + "/content/");
        UIManager::GetInstance();  // popups show in the scene's UI
        Step(2);
    }

    // Steps until done (at most maxFrames), giving the peer a millisecond between frames while a
    // transfer is on its way.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        // The condition is tested before each frame and once more on return, so it must be
        // repeatable without side effects. The bound counts frames, not seconds: with nothing
        // pending the loop does not sleep, and a wait that cannot succeed ends quickly.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            world.Step();
            if (engine::net::HttpClient::Global().PendingCount() > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Other bundle requests need the manifest, so most tests call this first and stop if it fails.
    bool StartBundles() {
        bool ready = false;
        loader.InitAssetbundleManager("", [&] { ready = true; });
        return StepUntil([&] { return ready; });
    }
    // The message of the popup on show, or empty.
    std::string Shown() {
        const PopupData* shown = PopupManager::GetInstance()->nowPopupData();
        return shown ? shown->message : std::string();
    }
    void Answer(const char* result) {
        PopupManager* popups = PopupManager::GetInstance();
        // The result is set while the popup is still on top, and then the popup is hidden. The
        // thirty frames let the closing and whatever the answer starts get under way, so a fault
        // meant for a retry must be set before calling this.
        popups->SetButtonResult(result);
        popups->HideTopPopupPanel();
        Step(30);
    }
    size_t CachedFiles() {
        const auto folder = engine::io::Folders::CachePath() / "bundles";
        std::error_code ec;
        // The folder may not exist before the first bundle is stored; that counts as zero files,
        // and the error code keeps the check from throwing.
        if (!std::filesystem::is_directory(folder, ec)) return 0;
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
    }

    testsupport::DevServerProcess server{GAME_CONTENT_DIR};
    // Both references are bound when the fixture is built. A test that destroys the managers must
    // go through GetInstance afterwards.
    ResourceLoaderManager& loader = *ResourceLoaderManager::GetInstance();
    AssetBundles::AssetBundleManager& bundles = *AssetBundles::AssetBundleManager::GetInstance();
};

TEST_F(ContentRoadTest, TwoRequestsWhileDownloadingMakeOneFetchAndOneUse) {
    ASSERT_TRUE(StartBundles());
    ASSERT_NE(bundles.AssetBundleManifestObject(), nullptr);
    // Both requests are made before a frame runs, so the second finds the first still under way
    // and has to join it.
    auto first = bundles.LoadAssetAsync("spine/lobby_a", "lobby14_a");
    auto second = bundles.LoadAssetAsync("spine/lobby_a", "lobby14_a");
    EXPECT_FALSE(bundles.RemoveWWWs({"spine/lobby_a"}));  // a download is in flight
    ASSERT_TRUE(StepUntil([&] { return first->IsDone() && second->IsDone(); }));
    EXPECT_EQ(bundles.bundleRequestsStarted(), 1);
    // One use, not two, although both operations finish: the count belongs to the shared download.
    EXPECT_EQ(bundles.loadedBundles().at("spine/lobby_a").m_ReferencedCount, 1);
    EXPECT_NE(first->GetAsset(), nullptr);
    EXPECT_EQ(CachedFiles(), 1u);
}

TEST_F(ContentRoadTest, TheStartBundlesLoadAndAreRecordedInThePatchList) {
    const auto bytes =
        engine::io::ReadFile(std::filesystem::path(GAME_CONTENT_DIR) / "Android/setting_aos.data");
    ASSERT_TRUE(bytes);
    // The setting text says which bundles are fetched at the start, and the patch list describes
    // them, so both are loaded before the download begins.
    ASSERT_TRUE(loader.DownLoadSettingDataParse(SettingFile::Decode(*bytes)));
    PatchSystemManager* patches = PatchSystemManager::GetInstance();
    patches->LoadNewData(
        *engine::io::ReadFile(std::filesystem::path(GAME_CONTENT_DIR) / "Android/patchFile.data"));
    ASSERT_TRUE(StartBundles());
    std::vector<std::pair<int, int>> progress;
    Messenger::AddListener<int, int>(MessengerEvent::DownLoadProgressGuage,
                                     [&](int done, int total) { progress.emplace_back(done, total); });
    // Empty until the callback comes, which keeps "not finished" apart from "finished and failed".
    std::optional<bool> result;
    BackgroundDownLoadManager::GetInstance()->StartDownLoad([&](bool ok) { result = ok; });
    ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    const auto starts = DownLoadSetting::GetBundleListByDownLoadType(DownLoadSetting::DownLoadType::Start);
    // One progress message per bundle, the last of them with done equal to total.
    ASSERT_EQ(progress.size(), starts.size());
    EXPECT_EQ(progress.back(),
              std::make_pair(static_cast<int>(starts.size()), static_cast<int>(starts.size())));
    const auto list =
        SaveInfo::Read(*engine::io::ReadFile(PatchSystemManager::GetPatchFilePath() / "patchFile.data"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->_lstLocalPatch.size(), starts.size());
    // Chapter 15 has a bundle of its own, and the source text proves that the object came out of
    // it and not from the packaged resources.
    EXPECT_NE(loader.LoadSpineObject("lobby15_a", nullptr), nullptr);
    EXPECT_EQ(loader.lastSource(), "bundle:spine/lobby/15_a");
}

TEST_F(ContentRoadTest, DamagedOrCutBundlesAreRefusedWithTheReasonAndFetchedAgainLater) {
    ASSERT_TRUE(StartBundles());
    // The two faults fail different checks. "corrupt" keeps the length and is caught by the hash,
    // "truncate" changes the length and is caught by the byte count.
    for (const char* fault : {"corrupt", "truncate"}) {
        ASSERT_TRUE(server.SetContentFault("Android/sprite/common_a", fault));
        auto operation = bundles.LoadAssetAsync("sprite/common_a", "common_icon");
        ASSERT_TRUE(StepUntil([&] { return operation->IsDone(); })) << fault;
        EXPECT_EQ(operation->GetAsset(), nullptr);
        ASSERT_EQ(bundles.downloadingErrors().count("sprite/common_a"), 1u) << fault;
        const std::string& error = bundles.downloadingErrors().at("sprite/common_a");
        EXPECT_NE(error.find("sprite/common_a is not a valid asset bundle."), std::string::npos) << error;
        EXPECT_NE(error.find(std::string(fault) == "corrupt" ? "SHA-256" : "bytes"), std::string::npos)
            << error;
        // A refused download must leave no file, or a later start would find the bad copy in the
        // cache.
        EXPECT_EQ(CachedFiles(), 0u);
    }
    // The next request fetches a checked copy, which clears the error.
    auto operation = bundles.LoadAssetAsync("sprite/common_a", "common_icon");
    ASSERT_TRUE(StepUntil([&] { return operation->GetAsset() != nullptr; }));
    EXPECT_EQ(bundles.downloadingErrors().count("sprite/common_a"), 0u);
    EXPECT_EQ(CachedFiles(), 1u);
}

TEST_F(ContentRoadTest, ADroppedBundleShowsTheClosingPopupAndCachesNothing) {
    ASSERT_TRUE(StartBundles());
    // Twice: the transfer library retries a request once on a reused connection that went away.
    ASSERT_TRUE(server.SetContentFault("Android/sound/common_a", "drop", 0, 0, 2));
    auto operation = bundles.LoadAssetAsync("sound/common_a", "bgm_lobby15");
    ASSERT_TRUE(StepUntil([&] { return operation->IsDone(); }));
    // The operation ends before the popup is looked for; a few frames let it open.
    Step(5);
    EXPECT_EQ(Shown(), LocalizedString::GetString("349"));
    EXPECT_NE(
        bundles.downloadingErrors().at("sound/common_a").find("Failed downloading bundle sound/common_a"),
        std::string::npos);
    EXPECT_EQ(CachedFiles(), 0u);
}

TEST_F(ContentRoadTest, OfflineTheSavedManifestMakesTheManagerReadyAtOnce) {
    ASSERT_TRUE(StartBundles());
    // Destroying both managers drops the manifest held in memory, so the one found below can only
    // be the saved copy.
    engine::DestroyImmediate(bundles.gameObject());
    engine::DestroyImmediate(loader.gameObject());
    engine::io::Settings::Global().Set("offline", true);
    bool ready = false;
    // No frame is stepped after this call, so ready must be set inside it.
    ResourceLoaderManager::GetInstance()->InitAssetbundleManager("", [&] { ready = true; });
    // The setting is global, so it is put back before the checks, whatever they find.
    engine::io::Settings::Global().Set("offline", false);
    EXPECT_TRUE(ready);
    EXPECT_NE(AssetBundles::AssetBundleManager::GetInstance()->AssetBundleManifestObject(), nullptr);
}

// Three attempts on one object: the first is dropped, the second arrives damaged, the third
// succeeds. After each failure the file must be absent and the popup waits for an answer before
// the next attempt.
TEST_F(ContentRoadTest, TheSettingFileIsRetriedAfterAFailureAndNeverStoredDamaged) {
    ASSERT_TRUE(server.SetContentFault("Android/setting_aos.data", "corrupt"));
    ASSERT_TRUE(server.SetContentFault("Android/setting_aos.data", "drop", 0, 0, 2));  // replaces the first
    PatchSettingFile* file = PatchSettingFile::CreateObject();
    int calls = 0;
    file->StartSettingDown([&](const std::string& text) {
        // Counting the calls shows that the failed attempts did not reach the receiver and that
        // success reaches it once.
        ++calls;
        EXPECT_FALSE(text.empty());
    });
    ASSERT_TRUE(StepUntil([&] { return Shown() == PatchSettingFile::kFailText; }));
    EXPECT_FALSE(engine::io::Exists(PatchSystemManager::GetPatchFilePath() / "setting.data"));
    // Set before the answer, because the retry starts during the frames that Answer steps.
    ASSERT_TRUE(server.SetContentFault("Android/setting_aos.data", "corrupt"));
    Answer("OK");
    // The popup text is the same as after the first failure, so the failure count is what tells
    // the second one apart.
    ASSERT_TRUE(StepUntil([&] { return file->failures() == 2 && Shown() == PatchSettingFile::kFailText; }));
    EXPECT_FALSE(engine::io::Exists(PatchSystemManager::GetPatchFilePath() / "setting.data"));
    Answer("OK");
    ASSERT_TRUE(StepUntil([&] { return calls == 1; }));
    EXPECT_FALSE(file->IsDownloadSetting());
    const auto stored = engine::io::ReadFile(PatchSystemManager::GetPatchFilePath() / "setting.data");
    // The file is stored as it was sent, still compressed, so it can be compared byte for byte
    // with the served one.
    EXPECT_EQ(stored,
              engine::io::ReadFile(std::filesystem::path(GAME_CONTENT_DIR) / "Android/setting_aos.data"));
}

TEST_F(ContentRoadTest, ASlowPatchListEndsInTheRestartPopupAfterTenSeconds) {
    // The delay of 12 s is longer than the limit of 10 s, so the answer would come too late even
    // if frames ran in real time.
    ASSERT_TRUE(server.SetContentFault("Android/patchFile.data", "delay", 0, 12000));
    PatchSystemManager* patches = PatchSystemManager::GetInstance();
    engine::RoutineHandle routine = patches->StartPatchSystem();
    const float start = engine::Time::realtimeSinceStartup();
    // At 20 ms a frame the limit falls at about frame 500; the bound of 1000 leaves room to notice
    // one that is too long.
    ASSERT_TRUE(StepUntil([&] { return !routine.IsRunning(); }, 1000));
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - start, 10.0f, 0.1f);
    Step(5);
    EXPECT_EQ(Shown(), LocalizedString::GetString("337"));
    // A list that timed out must not be left on disk as a new one.
    EXPECT_FALSE(engine::io::Exists(PatchSystemManager::GetPatchFilePath() / "newPatchFile.data"));
}

// The stage data file's download: no answer within 15 s of frame time, or an answer other than
// 2xx, opens the restart popup "338" and hands nothing on. Frames run unpaced, so the 15 s are
// frame time, long before the delayed answer would come.
class StageDownloadTest : public ContentRoadTest {
protected:
    // The frames until the popup showed; -1 when none did.
    int64_t Download(int& calls) {
        // There must be no popup on show at this point, or the wait would end at once and the
        // result would be 0.
        const int64_t start = world.frameCount();
        loader.DownLoadStage(server.baseUrl() + "/content/MapFile/stage.kwp",
                             [&](const StageArrData&) { ++calls; });
        if (!StepUntil([&] { return !Shown().empty(); }, 1000)) return -1;
        return world.frameCount() - start;
    }
};

TEST_F(StageDownloadTest, NoAnswerInFifteenSecondsOpensTheRestartPopup) {
    ASSERT_TRUE(server.SetContentFault("MapFile/stage.kwp", "delay", 0, 30000));
    int calls = 0;
    const int64_t frames = Download(calls);
    EXPECT_EQ(Shown(), LocalizedString::GetString("338"));
    // 15 s divided by 20 ms is 750 frames. The upper limit allows three more for the popup to
    // open.
    EXPECT_GE(frames, 750) << "15 s of 20 ms frames";
    EXPECT_LE(frames, 753);
    EXPECT_EQ(calls, 0);
}

TEST_F(StageDownloadTest, AFileThatIsNotFoundOpensTheRestartPopup) {
    ASSERT_TRUE(server.SetContentFault("MapFile/stage.kwp", "error", 404));
    int calls = 0;
    // Above zero rules out both the -1 of a popup that did not come and the 0 of one that was
    // already open.
    EXPECT_GT(Download(calls), 0);
    EXPECT_EQ(Shown(), LocalizedString::GetString("338"));
    EXPECT_EQ(calls, 0);
}

}  // namespace
