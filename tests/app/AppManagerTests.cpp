/*
 * Drives AppManager and the device bridge through a simulated world with scripted platform
 * services, from frame settings and life ticks to plug-in start-up, the wipe and local
 * notifications. Cases create the app with App(), move time on with Frames or PauseFor, and read
 * the outcome from the captured trace, the fakes' call records or the alarm file. Scripted replies
 * have to be in place before the call that uses them. Trace events pile up through a case, so one
 * that counts from a certain point calls ForgetEvents first. Services, views and settings are
 * process-wide, so the fixture puts them back after each case.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AndroidNative.h"
#include "app/DeviceHelperBridge.h"
#include "board/StageManager.h"
#include "engine/scene/Trace.h"
#include "engine/services/DesktopNotificationService.h"
#include "engine/services/FakeAttribution.h"
#include "engine/services/FakeNotificationService.h"
#include "engine/services/FakeSocialAccount.h"
#include "engine/services/FakeStoreHelper.h"
#include "engine/ui/Panel.h"
#include "events/EventStageData.h"
#include "net/NetworkConnector.h"
#include "net/ServerConnector.h"
#include "shop/AppsFlyerManager.h"
#include "social/SocialSources.h"
#include "social/TournamentData.h"
#include "tests/core/ClientStateTestSupport.h"
#include "tests/support/TraceRecord.h"
#include "ui/BuiltinViews.h"
#include "ui/UIManager.h"
#include "ui/UISetting.h"
#include "ui/ViewTemplates.h"
#include "worldmap/WorldMapSetting.h"

namespace {

using client_state_test::ClientStateTest;
using client_state_test::kServerTime;
using engine::services::ScriptedReply;

// The client state with the app service object, the trace captured and the platform services
// back to their desktop stand-ins after each case.
class AppManagerTest : public ClientStateTest {
protected:
    void SetUp() override {
        ClientStateTest::SetUp();
        engine::Trace::CaptureForTests(true);
        DeviceHelperBridge::ResetForTests();
        AndroidNative::ResetForTests();
    }
    void TearDown() override {
        // Installing null destroys the case's fakes, so the raw pointers in Plugins must not be
        // used from here on.
        engine::services::SocialAccount::SetCurrent(nullptr);
        engine::services::StoreHelper::SetCurrent(nullptr);
        engine::services::Attribution::SetCurrent(nullptr);
        engine::services::NotificationService::SetCurrent(nullptr);
        DeviceHelperBridge::ResetForTests();
        AndroidNative::ResetForTests();
        // A case's source captures that case's locals by reference, so it must not outlive the
        // case.
        AppManager::worldMapSettingSource = nullptr;
        ViewTemplates::Unregister("IngameOptionPopup");
        UISetting::Clear();
        engine::Trace::CaptureForTests(false);
        ClientStateTest::TearDown();
    }

    // The captured trace events of that name since the start or the last ForgetEvents.
    std::vector<nlohmann::json> Events(const std::string& name) { return trace.Events(name); }
    void ForgetEvents() { trace.Forget(); }
    void PauseFor(int64_t seconds) {
        world.Pause(true);
        // The device clock moves between pause and resume, so the app finds the whole gap when it
        // wakes. With 0 the pause has no length at all.
        deviceNow += seconds;
        world.Pause(false);
    }
    // Scripted doubles for every plug-in the start waits for.
    struct Plugins {
        engine::services::FakeSocialAccount* social;
        engine::services::FakeStoreHelper* store;
        engine::services::FakeAttribution* attribution;
        engine::services::FakeNotificationService* helper;
    };
    Plugins InstallPlugins() {
        auto social = std::make_unique<engine::services::FakeSocialAccount>();
        auto store = std::make_unique<engine::services::FakeStoreHelper>();
        auto attribution = std::make_unique<engine::services::FakeAttribution>();
        auto helper = std::make_unique<engine::services::FakeNotificationService>();
        // The raw pointers are read before the moves below, since a moved-from unique_ptr gives
        // null. The services own the fakes afterwards, and the cases keep scripting them through
        // these pointers.
        Plugins plugins{social.get(), store.get(), attribution.get(), helper.get()};
        engine::services::SocialAccount::SetCurrent(std::move(social));
        engine::services::StoreHelper::SetCurrent(std::move(store));
        engine::services::Attribution::SetCurrent(std::move(attribution));
        engine::services::NotificationService::SetCurrent(std::move(helper));
        return plugins;
    }
    nlohmann::json Alarms() const {
        // No alarm file reads as an empty schedule. The false passed to parse turns exceptions
        // off, so damaged text shows up as a failed expectation instead of ending the case with a
        // throw.
        const std::string text = engine::io::ReadFile(DataPath("alarms.json")).value_or("[]");
        return nlohmann::json::parse(text, nullptr, false);
    }
    // id to delay of the scheduled alarms.
    std::map<int, int> AlarmDelays() const {
        // Keyed by id, so the order in the file does not matter to the comparisons. Two entries
        // with one id would collapse into the later one.
        std::map<int, int> out;
        for (const nlohmann::json& entry : Alarms()) {
            EXPECT_EQ(entry.value("title", ""), "2208");
            out[entry.value("id", 0)] = entry.value("delayMs", 0);
        }
        return out;
    }

    testsupport::TraceRecord trace;
};

TEST_F(AppManagerTest, CreationFixesTheFrameRateAndInitialisesTheClientState) {
    // Frame rate, vsync and player data start from values the app has to change; otherwise the
    // expectations below could hold without it doing anything.
    world.SetTargetFrameRate(30);
    world.SetVSyncCount(1);
    engine::io::Settings::Global().Set("contentBase", "https://cdn.test/content");
    LocalData::Reset();
    AppManager* app = App();
    EXPECT_EQ(world.targetFrameRate(), 50);
    EXPECT_EQ(world.vSyncCount(), 0);
    EXPECT_NE(LocalData::playerData, nullptr);
    EXPECT_FALSE(app->IsLowQualityDevice()) << "the test device is not a low-quality one";
    EXPECT_EQ(app->GetMapDownloadUrl(), "https://cdn.test/content/kwp/real.kwp");
}

TEST_F(AppManagerTest, TheLowQualityRuleReadsTheGraphicsAndOsTexts) {
    const struct {
        const char* graphics;
        const char* os;
        bool low;
    } cases[] = {
        {"OpenGL ES 2.0 (build 1)", "Android OS 12 / API-31", true},
        {"OpenGL ES 3.2", "Android OS 5.0 / API-21 (LRX)", true},
        {"OpenGL ES 3.2", "Android OS 5.1 / API-22 (LMY)", false},
        {"Vulkan", "Android - 21x", true},
        {"Vulkan", "abcdef", false},
        {"Vulkan", "019 no dash", true},
        {"Vulkan", "Android OS / API-2", false},
        {"Vulkan", "Linux 6.1.0-18-amd64", false},
    };
    // The pair API-21 and API-22 under the same ES 3.2 text fixes the boundary: 21 is low, 22 is
    // not. The first row is low in spite of API 31, because of its ES 2.0 text. The Vulkan rows
    // try odd OS texts: "019 no dash" still counts as low, while "API-2" does not, although 2 is
    // below 21.
    for (const auto& c : cases)
        EXPECT_EQ(AppManager::CheckLowDevice(c.graphics, c.os), c.low) << c.graphics << " / " << c.os;
}

TEST_F(AppManagerTest, ContentAddressesAndTheMapVersion) {
    AppManager* app = App();
    // A missing final slash is added, and one already there is not doubled, so callers can append
    // a relative path directly.
    app->SetAssetBundleUrl("https://cdn.test/bundles");
    EXPECT_EQ(app->GetAssetBundleUrl(), "https://cdn.test/bundles/");
    app->SetAssetBundleUrl("https://cdn.test/b/");
    EXPECT_EQ(app->GetAssetBundleUrl(), "https://cdn.test/b/");
    // The content address of the server in use is every reader's (the social account's pictures
    // were fetched from the settings' default, which fails when the server runs elsewhere).
    EXPECT_EQ(engine::io::Settings::Global().GetString("contentBase"), "https://cdn.test/b/");
    // An empty address empties the getter but leaves the contentBase setting alone, so its readers
    // keep the last address given.
    app->SetAssetBundleUrl("");
    EXPECT_EQ(engine::io::Settings::Global().GetString("contentBase"), "https://cdn.test/b/");
    EXPECT_EQ(app->GetAssetBundleUrl(), "");
    app->SetMapUrl("https://cdn.test/kwp/real.kwp");
    EXPECT_EQ(app->GetMapDownloadUrl(), "https://cdn.test/kwp/real.kwp");
    EXPECT_EQ(AppManager::mapVersion(), "");
    AppManager::mapVersion("12");
    EXPECT_EQ(engine::io::PreferenceStore::GetString("MapVersion"), "12");
}

TEST_F(AppManagerTest, TheWorldMapLayoutIsFetchedAgainOnceDestroyed) {
    AppManager* app = App();
    EXPECT_EQ(app->GetMainBgId(0), 0) << "no layout";
    EXPECT_EQ(SocialSources::GetWorldMapChapterCount(), std::nullopt);
    int fetched = 0;
    // The counter shows how often the layout is really fetched: reads in between have to come from
    // the kept one.
    AppManager::worldMapSettingSource = [&fetched] {
        ++fetched;
        auto* setting = engine::GameObject::Create("WorldMapSetting")->AddComponent<WorldMapSetting>();
        for (const auto& [mainBg, front] : {std::pair{11, 21}, {12, 22}}) {
            auto chapter = std::make_shared<ChapterData>();
            chapter->mainBgId = mainBg;
            chapter->frontId = front;
            setting->_chapterDataList.push_back(chapter);
        }
        // Two chapters exist, but only the first gets into the current list. That is why index 1
        // gives 0 below and the chapter count is 1, not 2.
        setting->SetCurrentChapterList(1, false);
        return setting;
    };
    EXPECT_EQ(app->GetMainBgId(0), 11);
    EXPECT_EQ(app->GetFrontId(0), 21);
    EXPECT_EQ(app->GetMainBgId(1), 0) << "outside the current chapter list";
    EXPECT_EQ(app->GetFrontId(-1), 0);
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(SocialSources::GetWorldMapChapterCount(), 1) << "the leagues see the kept layout";
    // Destroying the object takes the kept layout away, so the next read has to call the source
    // again and the count goes from 1 to 2.
    engine::DestroyImmediate(app->GetWorldMapSetting()->gameObject());
    EXPECT_EQ(app->GetMainBgId(0), 11);
    EXPECT_EQ(fetched, 2);
}

TEST_F(AppManagerTest, EverySceneLoadUnlocksTheRequestQueue) {
    App();
    world.RegisterScene("Next", [](engine::Scene&) {});
    ServerConnector* connector = ServerConnector::instance();
    connector->LockRequest();
    // A frame without a scene load leaves the lock in place, which ties the unlocking below to the
    // load.
    world.RunFrames(1);
    ASSERT_TRUE(connector->isLocked());
    world.LoadScene("Next");
    world.RunFrames(1);
    EXPECT_FALSE(connector->isLocked());
}

TEST_F(AppManagerTest, LifeTicksWaitTenSecondsAndForgetAnUnansweredOneAfterAHundred) {
    AppManager* app = App();
    // With full hearts no tick goes out, yet the timer runs on through these 200 s. That is why
    // the first frame after a heart is missing sends one at once.
    Frames(200, 1.0f);
    EXPECT_TRUE(Events("lifeTick").empty()) << "5 hearts: nothing is due";

    Player().lifeCount(4);
    Player().leftTime(0);
    ForgetEvents();
    Frames(1, 1.0f);
    EXPECT_EQ(Events("lifeTick").size(), 1u) << "the timer has long passed 10 s";
    // After exactly 100 s the unanswered tick still blocks the next one; the frame after that, at
    // 101 s, sends it.
    Frames(100, 1.0f);
    EXPECT_EQ(Events("lifeTick").size(), 1u) << "none while the first is unanswered";
    Frames(1, 1.0f);
    EXPECT_EQ(Events("lifeTick").size(), 2u) << "an unanswered one is forgotten after 100 s";

    // The answer is an error on purpose: it still ends the wait, and the 10 s count from here, so
    // nine frames stay silent and the tenth sends.
    app->OnResultLiftTick("ToC_ERROR", "{}");
    ForgetEvents();
    Frames(9, 1.0f);
    EXPECT_TRUE(Events("lifeTick").empty());
    Frames(1, 1.0f);
    EXPECT_EQ(Events("lifeTick").size(), 1u) << "an answer, even an error, restarts the 10 s";
}

TEST_F(AppManagerTest, ResumingInTheLobbySendsALifeTickAndKeepsTheClock) {
    App();
    SceneManager::GetInstance()->SetCurrentScene(SceneManager::SceneName::Lobby);
    Reply("ToC_AUTH", {{"server_time", kServerTime}});
    // Events from creation and login are dropped, so the single tick counted below can only come
    // from the resume.
    ForgetEvents();
    PauseFor(600);
    const auto ticks = Events("lifeTick");
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].value("reason", ""), "resume");
    // Ten minutes passed on the device, but in the lobby the clock stays at the last server time.
    // In a stage the resume moves it by the time away, as the next case shows.
    EXPECT_EQ(Util::GetCurrentUTCTime(), kServerTime);
}

TEST_F(AppManagerTest, ResumingInAStageMovesTheClockAndOpensTheOptionPopupDuringPlay) {
    // A bare panel with a view is enough here: the case asks only whether the popup is on top of
    // the view stack, not what it contains.
    ViewTemplates::Register("IngameOptionPopup", [](engine::GameObject* parent) {
        engine::GameObject* root = engine::GameObject::Create("IngameOptionPopup", parent);
        root->AddComponent<engine::ui::Panel>();
        root->AddComponent<UIPnlView>();
        return root;
    });
    UISetting::SetUISettingData({{"IngameOptionPopup", UI_VIEW::IngameOptionPopup}});
    App();
    UIManager* views = UIManager::GetInstance();
    SceneManager::GetInstance()->SetCurrentScene(SceneManager::SceneName::InGame);
    Reply("ToC_AUTH", {{"server_time", kServerTime}});
    Frames(1, 0.02f);

    PauseFor(0);
    EXPECT_EQ(Util::GetCurrentUTCTime(), kServerTime) << "a pause under 1 s does not move the clock";
    EXPECT_FALSE(views->IsContaineViewStack(UI_VIEW::IngameOptionPopup)) << "no stage in play";

    // The started state is what the first pause lacked: from here a resume opens the option popup.
    StageManager::GetInstance()->SetGameState(StageManager::GameState::Started);
    PauseFor(300);
    EXPECT_EQ(Util::GetCurrentUTCTime(), kServerTime + 300);
    // The popup is looked for only after two more frames, while the clock is already right when
    // the resume returns.
    Frames(2, 0.02f);
    EXPECT_TRUE(views->IsTopView(UI_VIEW::IngameOptionPopup));
    EXPECT_TRUE(Events("lifeTick").empty());
}

TEST_F(AppManagerTest, PluginsStartInTheirStepsAndASecondStartCompletesAtOnce) {
    const Plugins plugins = InstallPlugins();
    AppManager* app = App();
    int done = 0;
    app->PluginsInit([&] { ++done; });
    Frames(2, 0.02f);
    // Two frames in, the first start is still running. The second request must join it: both
    // callbacks run, and the steps below appear once each instead of twice.
    app->PluginsInit([&] { ++done; });
    Frames(100, 0.02f);
    EXPECT_EQ(done, 2) << "a start asked for while one runs completes with it";
    std::vector<int> steps;
    for (const nlohmann::json& line : Events("plugins"))
        steps.push_back(line.value("step", 0));
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 4, 6, 7, 8}));
    EXPECT_TRUE(app->initedFacebook);
    EXPECT_TRUE(app->initedPayment);
    EXPECT_TRUE(app->successPaymentPlugins);
    EXPECT_EQ(plugins.store->script.LastArgs("Start"),
              (std::vector<std::string>{"AppManager", "GooglePaymentResultCallBack"}));
    EXPECT_TRUE(DeviceHelperBridge::instance().IsInit());
    EXPECT_EQ(app->AndroidSDKVersion, 30);

    // No frames run between this call and the check, so the callback has to be called before
    // PluginsInit returns. The store's Start count staying at 1 shows that nothing was started
    // again.
    app->PluginsInit([&] { ++done; });
    EXPECT_EQ(done, 3) << "already up: at once";
    EXPECT_EQ(plugins.store->script.Count("Start"), 1);
}

TEST_F(AppManagerTest, AStoreOrFacebookThatNeverAnswersHoldsTheStartTenSecondsAtMost) {
    const Plugins plugins = InstallPlugins();
    // Silence leaves the Start call without any answer, so only the time limit can end each wait.
    plugins.store->script.Script("Start", ScriptedReply::Silence());
    plugins.social->script.Script("Start", ScriptedReply::Silence());
    AppManager* app = App();
    int done = 0;
    app->PluginsInit([&] { ++done; });
    // 500 frames of 0.02 s are 10 s. The waits follow each other: Facebook is given up during the
    // second 10 s, the store during the last 10.4 s, so the whole start takes more than 20 s here.
    Frames(500, 0.02f);
    EXPECT_EQ(done, 0) << "still waiting for Facebook";
    Frames(500, 0.02f);
    EXPECT_TRUE(app->initedFacebook);
    EXPECT_EQ(done, 0) << "now waiting for the store";
    Frames(520, 0.02f);
    EXPECT_EQ(done, 1);
    // initedPayment means only that the step is over; successPaymentPlugins tells whether the
    // store came up. After a time-out the first is true and the second false.
    EXPECT_TRUE(app->initedPayment);
    EXPECT_FALSE(app->successPaymentPlugins) << "payments are unavailable";
}

TEST_F(AppManagerTest, TheDeviceHelperCountsAsStartedOnlyOnceItExists) {
    const Plugins plugins = InstallPlugins();
    plugins.helper->script.Script("Start", ScriptedReply::Fail("no helper"));
    AppManager* app = App();
    DeviceHelperBridge& bridge = DeviceHelperBridge::instance();
    EXPECT_FALSE(bridge.IsInit());
    // Before a successful Init, calls stop in the bridge: clearing does nothing and SetAlarm gives
    // -1, and the counts below show that neither reached the helper.
    bridge.ClearAlarm();
    bridge.Init();
    EXPECT_FALSE(bridge.IsInit());
    EXPECT_EQ(app->SetAlarm(1000, "2208", "2203", "", 1000, ""), -1);
    EXPECT_EQ(plugins.helper->script.Count("ClearAlarms"), 0);
    EXPECT_EQ(plugins.helper->script.Count("SetAlarm"), 0);

    // The scripted failure is used up by one call, so the first SetAlarm gives -1 and the second
    // gives 1000, the id passed as fifth argument.
    plugins.helper->script.Script("SetAlarm", ScriptedReply::Fail());
    bridge.Init();
    ASSERT_TRUE(bridge.IsInit());
    EXPECT_EQ(app->SetAlarm(1000, "2208", "2203", "", 1000, ""), -1) << "a failing call";
    EXPECT_EQ(app->SetAlarm(1000, "2208", "2203", "", 1000, ""), 1000);
}

TEST_F(AppManagerTest, ThePushTokenIsKeptAndHandedOnButNeverLoggedWhole) {
    const Plugins plugins = InstallPlugins();
    std::vector<std::string> lines;
    // Every line is collected at Debug level, the sink being set before the app exists, so a token
    // written by even a minor message would be found.
    engine::Log::SetSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    engine::Log::SetLevel(engine::LogLevel::Debug);
    AppManager* app = App();
    app->PluginsInit({});
    Frames(100, 0.02f);
    plugins.helper->DeliverToken("abcdef-secret-token-0123456789");
    Frames(1, 0.02f);
    EXPECT_EQ(app->GetDeviceToken(), "abcdef-secret-token-0123456789");
    EXPECT_EQ(NetworkConnector::facts().deviceToken, "abcdef-secret-token-0123456789");
    EXPECT_EQ(plugins.attribution->script.LastArgs("SetUninstallToken"),
              std::vector<std::string>{"abcdef-secret-token-0123456789"});
    bool logged = false;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("secret-token"), std::string::npos) << line;
        // The first six characters may be logged. Requiring one such line proves that the token's
        // arrival was logged at all; without it the search above could pass on silence.
        logged = logged || line.find("Received Registration Token: abcdef") != std::string::npos;
    }
    EXPECT_TRUE(logged);
    engine::Log::SetLevel(engine::LogLevel::Info);
}

TEST_F(AppManagerTest, AfterTheWipeQuittingWritesNoSaveFile) {
    Player().InitAccount("u1", "", "");
    AppManager* app = App();
    // A preference and a cached file are planted first, so their absence at the end is the work of
    // the wipe.
    engine::io::PreferenceStore::SetString("MapVersion", "3");
    ASSERT_TRUE(engine::io::WriteFileAtomic(engine::io::Folders::CachePath() / "bundle.bin", "x"));
    app->DeleteDatas();
    // Quitting comes after the wipe because a save at exit would bring the deleted account's file
    // back.
    world.Quit();
    EXPECT_FALSE(engine::io::Exists(DataPath("datafiles/u1/stageProcess")));
    EXPECT_FALSE(engine::io::Exists(engine::io::Folders::CachePath() / "bundle.bin"));
    EXPECT_FALSE(engine::io::PreferenceStore::HasKey("MapVersion"));
}

TEST_F(AppManagerTest, TheAchievementsManagerIsMadeOncePerProcess) {
    AppManager* app = App();
    app->InitAchievementManager();
    ASSERT_TRUE(app->initedAchievements);
    AchievementsManager* first = app->achieveMentManager.get();
    // The second call must keep the same object: a new one would leave first pointing at a
    // destroyed manager.
    app->InitAchievementManager();
    EXPECT_EQ(app->achieveMentManager.get(), first) << "once per process";
    EXPECT_EQ(first->checkCount(), 0);
}

// ---- Local notifications ----

class LocalNotificationTest : public AppManagerTest {
protected:
    void SetUp() override {
        AppManagerTest::SetUp();
        app = App();
        Reply("ToC_AUTH", {{"server_time", kServerTime}});
        // Alarms reach the helper only after Init; without it SetAlarm gives -1 and the schedule
        // would stay empty in these cases.
        DeviceHelperBridge::instance().Init();
    }
    // The device clock stands still here, unlike in PauseFor, so delays worked out from the
    // current time can be compared exactly.
    void Pause() {
        world.Pause(true);
        world.Pause(false);
    }
    AppManager* app = nullptr;
};

TEST_F(LocalNotificationTest, HeartsAndTheFirstSessionReminder) {
    // With no hearts two alarms are set: 1000 for the next heart, after 600 s, and 1001 for full
    // hearts. The other four hearts take 1800 s each, so 600 + 4 * 1800 = 7800 s, or 7,800,000 ms.
    Player().lifeCount(0);
    Player().leftTime(600);
    Pause();
    EXPECT_EQ(AlarmDelays(), (std::map<int, int>{{1000, 600000}, {1001, 7800000}}));
    EXPECT_FALSE(engine::io::PreferenceStore::HasKey("FirstAlarm"));

    // With full hearts no heart alarm is due, and the reminder 2205 is set for 900 s later.
    // FirstAlarm is written along with it, so the next pause leaves the schedule empty.
    Player().lifeCount(5);
    Pause();
    EXPECT_EQ(AlarmDelays(), (std::map<int, int>{{2205, 900000}}));
    EXPECT_EQ(engine::io::PreferenceStore::GetInt("FirstAlarm"), 1);
    Pause();
    EXPECT_TRUE(AlarmDelays().empty()) << "the reminder comes once";

    std::vector<int> traced;
    for (const nlohmann::json& line : Events("alarm"))
        traced.push_back(line.value("id", 0));
    EXPECT_EQ(traced, (std::vector<int>{1000, 1001, 2205}));
}

TEST_F(LocalNotificationTest, LeaguesAndEventRunsCloseToTheirEndGetNothing) {
    // Marks the first-session reminder as done, so 2205 does not show up among the alarms compared
    // below.
    engine::io::PreferenceStore::SetInt("FirstAlarm", 1);
    const int64_t now = Util::GetCurrentUTCTime();
    // The league's alarm is due two hours before its end and the event run's three hours before.
    // Ends exactly that far off leave a delay of zero, and nothing is set; 60 s and 30 s more give
    // delays of 60,000 and 30,000 ms.
    LocalData::tournamentData->endTime = UtcDateTime::FromUnixSeconds(now + 7200);
    LocalData::eventStageData->eventStageNumList = {"100001"};
    LocalData::eventStageData->endTime = UtcDateTime::FromUnixSeconds(now + 3 * 3600);
    Pause();
    EXPECT_TRUE(AlarmDelays().empty());

    LocalData::tournamentData->endTime = UtcDateTime::FromUnixSeconds(now + 7200 + 60);
    LocalData::eventStageData->endTime = UtcDateTime::FromUnixSeconds(now + 3 * 3600 + 30);
    Pause();
    EXPECT_EQ(AlarmDelays(), (std::map<int, int>{{2000, 30000}, {2206, 60000}}));

    // Run lengths whose delay does not fit a 32-bit count of milliseconds: only the event run's
    // notification is skipped. Cut to 32 bits, 30 days would read as a negative delay, and
    // 4,305,828 s as one of about a minute.
    Player().lifeCount(3);
    Player().leftTime(100);
    // Less the three hours, 30 days leave 2,581,200 s, or 2,581,200,000 ms, above the 32-bit limit
    // of 2,147,483,647. The second length leaves 4,295,028,000 ms, which is 2^32 + 60,704. The
    // heart and league alarms must survive in both rounds; with three hearts, full is one wait of
    // 100 s and one of 1800 s away.
    for (const int64_t left : {int64_t{30} * 86400, int64_t{4305828}}) {
        SCOPED_TRACE(left);
        LocalData::eventStageData->endTime = UtcDateTime::FromUnixSeconds(now + left);
        Pause();
        EXPECT_EQ(AlarmDelays(), (std::map<int, int>{{1001, 100000 + 1800000}, {2206, 60000}}));
    }
}

TEST_F(LocalNotificationTest, PushOffEmptiesTheScheduleAndNightOffSkipsNightFirings) {
    Player().lifeCount(4);
    Player().leftTime(60);
    Pause();
    ASSERT_FALSE(AlarmDelays().empty());
    // Switching push off clears the schedule by itself, with no pause needed.
    LocalData::SetPush(false);
    EXPECT_TRUE(AlarmDelays().empty());
    Pause();
    EXPECT_TRUE(AlarmDelays().empty()) << "nothing new with push off";

    LocalData::SetPush(true);
    LocalData::SetNightPush(false);
    // Server clock 22:13:20: a heart firing 60 s later is at night; one firing at 08:00 is not.
    EXPECT_EQ(app->SetAlarm(60000, "2208", "2203", "", 1000, ""), 0);
    // 22:13:20 is 80,000 s into the day, so 08:00 tomorrow is 115,200 - 80,000 = 35,200 s away. In
    // milliseconds that still fits the 32-bit delay.
    const int64_t toEight = (24 * 3600 + 8 * 3600) - (kServerTime % 86400);
    EXPECT_EQ(app->SetAlarm(static_cast<int32_t>(toEight * 1000), "2208", "2203", "", 1000, ""), 1000);
    // The night alarm was refused with 0, not -1, and left no entry; only the one for 08:00 is in
    // the file.
    EXPECT_EQ(AlarmDelays(), (std::map<int, int>{{1000, static_cast<int>(toEight * 1000)}}));
}

TEST_F(LocalNotificationTest, ADamagedScheduleFileIsReplaced) {
    // The text breaks off in the middle of an entry, so it cannot be parsed. The next pause has to
    // write a whole new schedule: 10 s to the first heart, and 10 + 4 * 1800 = 7210 s to full.
    ASSERT_TRUE(engine::io::WriteFileAtomic(DataPath("alarms.json"), "[{\"id\": oops"));
    Player().lifeCount(0);
    Player().leftTime(10);
    Pause();
    EXPECT_EQ(AlarmDelays(), (std::map<int, int>{{1000, 10000}, {1001, 7210000}}));
}

}  // namespace
