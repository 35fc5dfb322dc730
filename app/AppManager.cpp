/*
 * Runs the app-wide service object: set-up in Awake, timers in Update, plug-in start-up in a
 * coroutine, and the reactions to pause, resume and quit. Awake prepares LocalData and hands other
 * modules callbacks that look the instance up again at each call. PluginsInit queues completion
 * actions and starts one routine, which steps through the services and waits on flags that their
 * callbacks set. The life tick is governed by a flag and a timer that the sending and the reply
 * both reset. DeleteDatas sets _dontSave, which OnApplicationQuit reads before it saves.
 */
#include "app/AppManager.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "app/AndroidNative.h"
#include "app/BuildSetting.h"
#include "app/ConnectScene.h"
#include "app/DeviceHelperBridge.h"
#include "app/SceneManager.h"
#include "board/StageManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/SaveFiles.h"
#include "core/TimeData.h"
#include "core/Util.h"
#include "devtools/ReporterCommend.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/services/DeviceInfo.h"
#include "engine/services/NotificationService.h"
#include "engine/services/StoreHelper.h"
#include "net/NetworkConnector.h"
#include "net/ServerConnector.h"
#include "shop/AppsFlyerManager.h"
#include "social/FacebookManager.h"
#include "social/PhotoDownManager.h"
#include "social/SocialSources.h"
#include "ui/BuiltinViews.h"
#include "ui/PopupFrame.h"
#include "ui/UIManager.h"
#include "worldmap/WorldMapSetting.h"

namespace {

// The stage data file's path on the content server.
constexpr std::string_view kMapPath = "kwp/real.kwp";
constexpr const char* kMapVersionKey = "MapVersion";
constexpr float kPluginStepWait = 0.1f;

// A non-empty "mapUrl" wins outright. Otherwise the content base gets a "/" if it lacks one, so
// "a/b" gives "a/b/kwp/real.kwp"; an empty base leaves the relative path alone.
std::string DefaultMapUrl() {
    const engine::io::Settings& settings = engine::io::Settings::Global();
    const std::string configured = settings.GetString("mapUrl");
    if (!configured.empty()) return configured;
    std::string base = settings.GetString("contentBase");
    if (!base.empty() && base.back() != '/') base += '/';
    return base + std::string(kMapPath);
}

void TracePluginStep(int step) {
    engine::Trace::Event("plugins", {{"step", step}});
}

}  // namespace

// ---- Creation ----

void AppManager::WritePreferencesAtFrameEnds(engine::World& world) {
    world.AddFrameHook(engine::FramePhase::EndOfFrame, [] { engine::io::PreferenceStore::SaveChanges(); });
}

void AppManager::Awake() {
    cSingletonObject<AppManager>::Awake();
    // A second object of this class stops here, so it neither initialises LocalData again nor
    // replaces the callbacks below.
    if (PeekInstance() != this) return;
    _mapUrl = DefaultMapUrl();
    LocalData::Init();
    engine::World& world = engine::World::Current();
    world.SetTargetFrameRate(kTargetFrameRate);
    world.SetVSyncCount(0);
    const engine::services::DeviceInfo& device = engine::services::DeviceInfo::Current();
    _IsLowQualityDevice = CheckLowDevice(device.GraphicsDeviceText(), device.OperatingSystemText());
    // The leagues read the world map's chapter count from the kept layout.
    SocialSources::SetWorldMapChapterCountSource([]() -> std::optional<int> {
        // The instance is looked up at call time, not captured, so the callback can outlive this
        // object and then answers with no count.
        AppManager* app = PeekInstance();
        const WorldMapSetting* setting = app ? app->GetWorldMapSetting() : nullptr;
        if (!setting) return std::nullopt;
        return setting->GetChapterCount();
    });
    PopupFrame::services().isLowQualityDevice = [] {
        const AppManager* app = PeekInstance();
        return app && app->IsLowQualityDevice();
    };
    if (_IsLowQualityDevice) engine::Log::Info("low-quality device: effects are simplified");
}

// True for OpenGL ES 2 graphics or an API level below 22. The level is the three characters after
// the first dash, trimmed: "API-21 (x)" yields "21 ", then 21, so low; "API-30 (x)" yields 30, so
// not low. Without a dash the first three characters are tried. Fewer than three characters, or
// text that is no number, counts as not low.
bool AppManager::CheckLowDevice(const std::string& graphicsDeviceText,
                                const std::string& operatingSystemText) {
    if (graphicsDeviceText.find("OpenGL ES 2") != std::string::npos) return true;
    const std::string::size_type dash = operatingSystemText.find('-');
    const std::string::size_type from = dash == std::string::npos ? 0 : dash + 1;
    if (operatingSystemText.size() < from + 3) return false;
    std::string_view digits = std::string_view(operatingSystemText).substr(from, 3);
    // The cast to unsigned char is needed because isspace is undefined for negative char values,
    // which non-ASCII bytes can have.
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front())))
        digits.remove_prefix(1);
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back())))
        digits.remove_suffix(1);
    const std::optional<int64_t> level = Util::TryParseInt64(digits);
    return level && *level < 22;
}

void AppManager::Start() {
    // Off the live server the on-screen log console and its developer commands come with the app.
    ReporterCommend::StartForBuild();
    engine::World& world = engine::World::Current();
    // The old listener is removed first, so a repeated Start leaves one registration and not two.
    world.sceneLoaded.Remove(_sceneLoadedListener);
    engine::Ref<AppManager> self(this);
    _sceneLoadedListener = world.sceneLoaded.Add([self](engine::Scene&) {
        if (self) self->OnSceneLoaded();
    });
}

void AppManager::OnDestroy() {
    // The world may already be gone at shutdown, hence the lookup that can give null.
    if (engine::World* world = engine::World::CurrentOrNull())
        world->sceneLoaded.Remove(_sceneLoadedListener);
}

void AppManager::OnSceneLoaded() {
    if (ServerConnector* connector = ServerConnector::PeekInstance()) connector->UnLockRequest();
}

// ---- Per frame ----

void AppManager::Update() {
    SyncClientTime();
    UpdateLifeTick();
}

void AppManager::SyncClientTime() {
    if (!syncClientTime) return;
    secondTick += engine::Time::deltaTime();
    // However long a frame was, it yields one clock step: a frame of 3 s calls SetCurrentTime
    // once.
    if (secondTick < 1.0f) return;
    secondTick = 0.0f;
    if (LocalData::timeData) LocalData::timeData->SetCurrentTime();
}

void AppManager::UpdateLifeTick() {
    // The timer also runs while there is no player, so the first tick need not wait another 10 s
    // once the player data exists.
    if (_timeSendLiftTick < kLifeTickTimerCap) _timeSendLiftTick += engine::Time::deltaTime();
    // This comes before the interval test below: when a request is given up after 100 s the timer
    // is already past 10 s, so a new one can go out in the same frame.
    if (_timeSendLiftTick > kLifeTickForget && _useSendLifeTick) _useSendLifeTick = false;
    PlayerData* player = LocalData::playerData.get();
    if (!player) return;
    if (_useSendLifeTick || _timeSendLiftTick < kLifeTickInterval) return;
    // With full hearts no timer is running, so a leftover time of 0 or less must not trigger a
    // request.
    const bool heartDue = player->lifeCount() < PlayerData::cMaxLife && player->leftTime() <= 0;
    const bool freeEnded = player->IsLifeFree() && player->leftLifeFreeTime() <= 0;
    if (!heartDue && !freeEnded) return;
    // Flag and timer are set before the send, so that a reply delivered during the call can clear
    // them without being overwritten afterwards.
    _useSendLifeTick = true;
    _timeSendLiftTick = 0.0f;
    engine::Trace::Event("lifeTick", {{"reason", "timer"}, {"hearts", player->lifeCount()}});
    engine::Ref<AppManager> self(this);
    NetworkConnector::GetInstance()->SendLifeTick([self](const std::string& name, const std::string& result) {
        if (self) self->OnResultLiftTick(name, result);
    });
}

// The contents of the reply are not read here. Restarting the timer means the next tick goes out
// at least 10 s after the reply, not after the send.
void AppManager::OnResultLiftTick(const std::string&, const std::string&) {
    _useSendLifeTick = false;
    _timeSendLiftTick = 0.0f;
}

// ---- Plug-ins ----

bool AppManager::IsInitedPluginsToNextStep() {
    // Reading the attribution manager creates it, which starts the attribution service.
    const bool attributionReady = AppsFlyerManager::GetInstance()->GetInit();
    // The attribution manager was read in a statement of its own because && would skip it, and
    // with it its creation, while either flag is false.
    return initedFacebook && initedPayment && attributionReady;
}

void AppManager::PluginsInit(std::function<void()> done) {
    // When everything is up, `done` runs inside this call, before it returns; otherwise it runs
    // later from the routine. Callers must cope with both.
    if (IsInitedPluginsToNextStep()) {
        if (done) done();
        return;
    }
    // A start asked for while one runs waits for it: the plug-ins are started once.
    if (done) _pluginsDone.push_back(std::move(done));
    if (_pluginsStarting) return;
    _pluginsRoutine = StartCoroutine(PluginsInitRoutine());
}

// Has no time limit of its own. If the condition already holds at the first test, `done` is called
// without any wait.
engine::Routine AppManager::_CompleteNextStepCheck(std::function<void()> done) {
    while (!IsInitedPluginsToNextStep())
        co_await engine::WaitSeconds(kPluginStepWait);
    if (done) done();
}

engine::Routine AppManager::WaitForPlugin(const bool& flag, bool& timedOut) {
    const float deadline = engine::Time::realtimeSinceStartup() + kPluginWaitLimit;
    timedOut = false;
    while (!flag) {
        if (engine::Time::realtimeSinceStartup() >= deadline) {
            timedOut = true;
            co_return;
        }
        co_await engine::WaitFrame();
    }
}

engine::Routine AppManager::PluginsInitRoutine() {
    _pluginsStarting = true;
    const std::string base = kPluginProgressText;
    // The progress texts run from "348." to "348....."; the empty last one blanks the line when
    // the start is done.
    const std::vector<std::string> texts = {base + ".",    base + "..",    base + "...",
                                            base + "....", base + ".....", ""};

    // 1. Device facts and the device helper.
    TracePluginStep(1);
    AndroidNative& native = AndroidNative::GetInstance();
    platformADID = native.GetAdvertiseID();
    AndroidSDKVersion = static_cast<int32_t>(Util::StringToInt(native.GetSdkVersion()));
    AndroidOSVersion = native.GetOSVersion();
    // These facts are shared with the network layer; the device token is added later by
    // OnTokenReceived, since it arrives on its own schedule.
    NetworkConnector::ClientFacts& facts = NetworkConnector::facts();
    facts.advertisingId = platformADID;
    facts.osVersion = AndroidOSVersion;
    facts.countryCode = native.GetCountryCode();
    ShowInitLog(texts[0]);
    // OnApplicationPause schedules local notifications only once this bridge reports that it is
    // initialised.
    DeviceHelperBridge::instance().Init();
    co_await engine::WaitSeconds(kPluginStepWait);

    // 2, 3. Facebook.
    TracePluginStep(2);
    InitFacebook(texts[1]);
    bool timedOut = false;
    co_await WaitForPlugin(initedFacebook, timedOut);
    if (timedOut) {
        engine::Log::Warning("plug-ins: the Facebook service did not start within ", kPluginWaitLimit,
                             " s; going on without it");
        // The flag means "no longer waited for", not "working". Left false, it would keep
        // IsInitedPluginsToNextStep from ever holding unless the service answered late.
        initedFacebook = true;
    }
    co_await engine::WaitSeconds(kPluginStepWait);

    // 4, 5. The store helper.
    TracePluginStep(4);
    ShowInitLog(texts[2]);
    // Skipped if the store has already answered, so that a later run does not start the helper
    // again.
    if (!initedPayment) InitPayment();
    co_await WaitForPlugin(initedPayment, timedOut);
    if (timedOut) {
        engine::Log::Warning("plug-ins: the store did not answer within ", kPluginWaitLimit,
                             " s; payments are unavailable");
        initedPayment = true;
        // With initedPayment forced to true, this flag is what still tells that the store did not
        // come up.
        successPaymentPlugins = false;
    }
    co_await engine::WaitSeconds(kPluginStepWait);

    // 6. The profile-photo cache.
    TracePluginStep(6);
    ShowInitLog(texts[3]);
    PhotoDownManager::GetInstance()->downloadInit();
    co_await engine::WaitSeconds(kPluginStepWait);

    // 7. Push messaging events.
    TracePluginStep(7);
    ShowInitLog(texts[4]);
    engine::Ref<AppManager> self(this);
    engine::services::NotificationService& helper = engine::services::NotificationService::Current();
    // Both handlers are set before InitPush, so that a token or message arriving during that call
    // finds its receiver.
    helper.SetTokenHandler([self](const std::string& token) {
        if (self) self->OnTokenReceived(token);
    });
    helper.SetMessageHandler([self](const std::string& sender) {
        if (self) self->OnMessageReceived(sender);
    });
    pushAvailable = helper.InitPush();
    co_await engine::WaitSeconds(kPluginStepWait);

    // 8. Done.
    TracePluginStep(8);
    ShowInitLog(texts[5]);
    // The flag is cleared and the list emptied before the callbacks run, so one that calls
    // PluginsInit again neither joins a finished start nor changes the list being walked. The
    // routine does not wait for the attribution service; _CompleteNextStepCheck does.
    _pluginsStarting = false;
    for (std::function<void()>& done : std::exchange(_pluginsDone, {}))
        done();
}

// Does nothing unless the connect view is on the stack. That view may be either of two classes, so
// both are tried.
void AppManager::ShowInitLog(const std::string& text) {
    UIManager* views = UIManager::PeekInstance();
    if (!views || !views->IsContaineViewStack(UI_VIEW::ConnectScene)) return;
    if (auto* connect = views->GetpnlView<ConnectScene>(UI_VIEW::ConnectScene))
        connect->SetInitLog(text);
    else if (auto* standIn = views->GetpnlView<ConnectSceneStandIn>(UI_VIEW::ConnectScene))
        standIn->SetInitLog(text);
}

void AppManager::InitFacebook(const std::string& progressText) {
    ShowInitLog(progressText);
    // Reset first because the plug-in routine waits on this flag. It becomes true at once if the
    // service is already initialised, else when OnFinishFacebookInit is called.
    initedFacebook = false;
    FacebookManager* facebook = FacebookManager::GetInstance();
    if (facebook->IsInitialized()) {
        facebook->ActivateApp();
        initedFacebook = true;
        return;
    }
    engine::Ref<AppManager> self(this);
    facebook->Init([self] {
        if (self) self->OnFinishFacebookInit();
    });
}

void AppManager::OnFinishFacebookInit() {
    initedFacebook = true;
}

void AppManager::OnTokenReceived(const std::string& token) {
    // The token identifies the device to the push service: only its start and length are logged.
    engine::Log::Debug("Received Registration Token: ", token.substr(0, 6), "... (", token.size(),
                       " characters)");
    // The token goes to three places: the attribution service, the member read by GetDeviceToken,
    // and the facts of the network layer.
    AppsFlyerManager::GetInstance()->SetUninstallToken(token);
    FCMDeviceToken = token;
    NetworkConnector::facts().deviceToken = token;
}

void AppManager::OnMessageReceived(const std::string& sender) {
    engine::Log::Debug("Received a new message from: ", sender);
}

void AppManager::InitAchievementManager() {
    // A second call keeps the existing manager, and with it the progress and check count gathered
    // so far.
    if (initedAchievements) return;
    achieveMentManager = std::make_unique<AchievementsManager>();
    achieveMentManager->InitGameCenter();
    initedAchievements = true;
}

// ---- Content addresses ----

void AppManager::SetAssetBundleUrl(const std::string& url) {
    projectUrl = url;
    // An empty address clears projectUrl but leaves the "contentBase" setting as it was.
    if (!projectUrl.empty() && projectUrl.back() != '/') projectUrl += '/';
    // Every content address follows the server in use (the social account's pictures, the stage
    // data file), not the settings' default.
    if (!projectUrl.empty()) engine::io::Settings::Global().Set("contentBase", projectUrl);
}

std::string AppManager::mapVersion() {
    return engine::io::PreferenceStore::GetString(kMapVersionKey);
}

// Once WritePreferencesAtFrameEnds has added its hook, the change is saved at the end of the
// frame; no save is needed here.
void AppManager::mapVersion(const std::string& version) {
    engine::io::PreferenceStore::SetString(kMapVersionKey, version);
}

// ---- World map ----

WorldMapSetting* AppManager::GetWorldMapSetting() {
    // While the source gives null, every call asks it again, so a layout that becomes available
    // later is still picked up.
    if (!_worldMapSetting && worldMapSettingSource)
        _worldMapSetting = engine::Ref<WorldMapSetting>(worldMapSettingSource());
    return _worldMapSetting.get();
}

int32_t AppManager::GetMainBgId(int chapterIndex) {
    const WorldMapSetting* setting = GetWorldMapSetting();
    return setting ? setting->GetMainBgId(chapterIndex) : 0;
}

int32_t AppManager::GetFrontId(int chapterIndex) {
    const WorldMapSetting* setting = GetWorldMapSetting();
    return setting ? setting->GetFrontId(chapterIndex) : 0;
}

// ---- Device ----

std::string AppManager::GetCountryCode() const {
    return AndroidNative::GetInstance().GetCountryCode();
}

std::string AppManager::GetLanguageCode() const {
    const std::string_view text =
        engine::services::DeviceLanguageText(engine::services::DeviceInfo::Current().Language());
    std::string name(text);
    // Only the first letter is raised: "english" would become "English". An empty text stays
    // empty.
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

bool AppManager::InitNotificationService() {
    return DeviceHelperBridge::instance().InitNotificationService();
}

// ---- Pause, resume, quit ----

void AppManager::OnApplicationPause(bool paused) {
    if (paused) {
        if (LocalData::timeData) LocalData::timeData->SetPauseDeviceTick();
        // Device time, not game time, is noted here, because the resume branch needs the real
        // length of the absence.
        devicePauseTime = Util::GetDeviceUTCTime();
        if (DeviceHelperBridge::instance().IsInit()) SetLocalNotifications();
        return;
    }
    // Runs on every resume, since the player may be coming back from granting the permission
    // outside the app.
    SetStoragePermissionCheck();
    const UIManager* views = UIManager::PeekInstance();
    const bool rubyShopOpen = views && views->IsContaineViewStack(UI_VIEW::RubyShopPopup);
    const SceneManager* scenes = SceneManager::PeekInstance();
    const bool inLobby = scenes && scenes->currentScene() == SceneManager::SceneName::Lobby;
    // With the ruby shop open, or outside the lobby, the clock is corrected locally; otherwise the
    // server is asked. Without a scene manager the local way is taken.
    if (rubyShopOpen || !inLobby) {
        deviceResumeTime = Util::GetDeviceUTCTime();
        const int64_t away = deviceResumeTime - devicePauseTime;
        // Paused at 1000 and resumed at 1090, the clock is moved on by 90 s. An absence of 0, or a
        // negative one after the device clock was set back, is skipped, and a huge one is capped
        // to fit an int.
        if (away >= 1 && LocalData::timeData)
            LocalData::timeData->SetInterpolationTime(
                static_cast<int>(std::min<int64_t>(away, std::numeric_limits<int>::max())));
        IngamePauseToOpenOptionPopup();
        return;
    }
    // The life tick's reply brings the server's time and hearts; the clock waits for it.
    engine::Trace::Event("lifeTick", {{"reason", "resume"}});
    // No callback is passed: OnResultLiftTick and its flag and timer belong to the requests of
    // UpdateLifeTick.
    NetworkConnector::GetInstance()->SendLifeTick(nullptr);
}

// Forwards a granted permission to the connect view, but only while the start-up flow stands at
// its StorageAgree step. If the permission is still missing, nothing is called.
void AppManager::SetStoragePermissionCheck() {
    const SceneManager* scenes = SceneManager::PeekInstance();
    UIManager* views = UIManager::PeekInstance();
    if (!scenes || scenes->currentScene() != SceneManager::SceneName::Connect || !views ||
        !views->IsContaineViewStack(UI_VIEW::ConnectScene))
        return;
    const std::function<int()>& step = UIManager::connectStepProvider();
    if (!step || step() != static_cast<int>(ConnectScene::ConnectStep::StorageAgree)) return;
    if (!AndroidNative::GetInstance().GetStoragePermission()) return;
    if (auto* connect = views->GetpnlView<ConnectScene>(UI_VIEW::ConnectScene))
        connect->CallFromNativePermission("");
    else if (auto* standIn = views->GetpnlView<ConnectSceneStandIn>(UI_VIEW::ConnectScene))
        standIn->CallFromNativePermission("");
}

void AppManager::IngamePauseToOpenOptionPopup() {
    const SceneManager* scenes = SceneManager::PeekInstance();
    if (!scenes || scenes->currentScene() != SceneManager::SceneName::InGame) return;
    const StageManager* stage = StageManager::PeekInstance();
    // The popup is meant for a stage in play, so any state but Started leaves the screen alone.
    if (!stage || stage->GetGameState() != StageManager::GameState::Started) return;
    UIManager* views = UIManager::PeekInstance();
    // Not opened over itself, so repeated pauses do not stack copies, nor over the item popup.
    if (!views || views->IsTopView(UI_VIEW::IngameOptionPopup) ||
        views->IsTopView(UI_VIEW::PopupUseStageItem))
        return;
    views->ShowPanel(UI_VIEW::IngameOptionPopup);
}

void AppManager::OnApplicationQuit() {
    // After DeleteDatas the old state is still in memory; saving it here would bring the wiped
    // files back.
    if (!_dontSave) SaveFiles::SaveAll();
}

// ---- Wipe ----

void AppManager::AllDeletePhoto() {
    PhotoDownManager::GetInstance()->AllDeletePhoto();
}

void AppManager::DeleteDatas() {
    // The cache folder holds the downloaded asset bundles.
    std::error_code error;
    const std::filesystem::path cache = engine::io::Folders::CachePath();
    // The error-code overloads make a missing or unreadable cache folder end the loop instead of
    // throwing, so the remaining deletions still run.
    for (std::filesystem::directory_iterator it(cache, error), end; !error && it != end;
         it.increment(error)) {
        // A separate error code, so that one entry that cannot be removed does not stop the loop.
        std::error_code ignored;
        std::filesystem::remove_all(it->path(), ignored);
    }
    AllDeletePhoto();
    SaveFiles::DeleteSaveFiles();
    SaveFiles::DeletePriceData();
    SaveFiles::DeletePriceTime();
    engine::io::PreferenceStore::DeleteAll();
    PlayerData::DeleteGuestAccessToken();
    _dontSave = true;
}
