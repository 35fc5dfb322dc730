#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AchievementsManager.h"
#include "core/cSingletonObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "shop/PaymentData.h"
#include "shop/SkuData.h"

class WorldMapSetting;
namespace engine {
class World;
}

// The app-wide service object, created with the first scene and kept for the whole run. On
// creation it initialises the client state, fixes the frame rate (50, no vertical sync) and
// decides once whether the device is a low-quality one. It starts the plug-ins one after another
// when the start-up flow asks (PluginsInit), advances the client clock once a second, asks the
// server for a life tick when a heart timer has run out, unlocks the request queue on every
// scene load, and reacts to pause (local notifications), resume (clock, life tick, the in-game
// option popup) and quit (saving). It holds the content addresses of the connect reply and the
// world-map layout, creates the achievements manager and wipes the local data on request.
class AppManager : public cSingletonObject<AppManager> {
public:
    static constexpr int kTargetFrameRate = 50;
    // An unanswered life tick stops blocking after this many seconds; a new one needs at least
    // kLifeTickInterval on the timer, which stops growing at kLifeTickTimerCap.
    static constexpr float kLifeTickForget = 100.0f;
    static constexpr float kLifeTickInterval = 10.0f;
    static constexpr float kLifeTickTimerCap = 10000.0f;
    // How long (real time) the plug-in start waits for the store helper or the Facebook service.
    static constexpr float kPluginWaitLimit = 10.0f;
    // The text whose dotted forms show the plug-in start's progress.
    static constexpr const char* kPluginProgressText = "348";

    // ---- Content addresses ----
    // Asset-bundle base from the connect reply; ends with "/" once set.
    std::string projectUrl;
    // The stage data file's address; the setting "mapUrl", else the content base + "kwp/real.kwp".
    std::string _mapUrl;

    // ---- Life tick ----
    bool _useSendLifeTick = false;
    float _timeSendLiftTick = 0.0f;

    bool _IsLowQualityDevice = false;

    // ---- Plug-ins ----
    bool initedPayment = false;
    bool successPaymentPlugins = false;
    bool initedFacebook = false;
    std::string FCMDeviceToken;
    // Whether the device has push messaging (set when the plug-ins start it); without it no
    // token ever comes and the start-up does not wait for one.
    bool pushAvailable = true;
    bool initedAchievements = false;
    bool _mapDownLoadDebugOn = false;
    std::string _mapName = "real";
    std::unique_ptr<AchievementsManager> achieveMentManager;
    bool _dontSave = false;
    int32_t AndroidSDKVersion = 0;
    std::string AndroidOSVersion;
    std::string platformADID;
    bool ShowSplash = false;

    // ---- Clock ----
    // Device UTC seconds of the last pause and resume (not the synchronised clock).
    int64_t devicePauseTime = 0;
    int64_t deviceResumeTime = 0;
    // Frame-time accumulator of the clock tick.
    float secondTick = 0.0f;
    // The client clock runs: set by TimeData::LoadData, cleared when a reply carries a server time.
    bool syncClientTime = false;

    // Where the world-map layout comes from (the resource loader plugs in here); null gives none.
    static inline std::function<WorldMapSetting*()> worldMapSettingSource;

    // Writes the preferences changed during a frame at the end of that frame (a hook of the
    // world, for the game's whole run), so that a run killed later keeps them.
    static void WritePreferencesAtFrameEnds(engine::World& world);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // ---- Per frame ----
    // While syncClientTime: adds the frame time; at 1 s or more the sum goes back to 0 (the excess
    // is dropped) and the clock advances one second.
    void SyncClientTime();
    // Sends a life tick when a heart timer (or the unlimited hearts) has run out: at most one in
    // flight, at most one every 10 s, an unanswered one forgotten after 100 s.
    void UpdateLifeTick();
    void OnResultLiftTick(const std::string& packetName, const std::string& result);

    // ---- Creation ----
    // The low-quality rule over the device's graphics and OS texts.
    static bool CheckLowDevice(const std::string& graphicsDeviceText, const std::string& operatingSystemText);
    bool IsLowQualityDevice() const { return _IsLowQualityDevice; }

    // ---- Scene loads ----
    // Every scene load lets the request queue accept requests again.
    void OnSceneLoaded();

    // ---- Plug-ins ----
    // Starts the plug-ins one after another, then calls `done`; at once when they are up; a call
    // while the start runs waits for that start.
    void PluginsInit(std::function<void()> done);
    bool IsInitedPluginsToNextStep();
    // Tests IsInitedPluginsToNextStep every 0.1 s and calls `done` once it holds.
    engine::Routine _CompleteNextStepCheck(std::function<void()> done);
    void InitFacebook(const std::string& progressText);
    void OnFinishFacebookInit();
    // Starts the store helper; its result message reaches GooglePaymentResultCallBack. A start
    // that raises counts as an "init" "err" answer, so the plug-in start does not wait for it.
    void InitPayment();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const std::string& sender);
    // Once per process: the achievements manager and its game-services start.
    void InitAchievementManager();
    bool pluginsStarting() const { return _pluginsStarting; }

    // ---- Store purchases (AppManagerPayment.cpp) ----
    // A purchase goes version check, store screen, ToS_PAYMENT, consumption. The store's owned
    // list is the durable record: what it still holds is sent again at every inventory refresh
    // (each event-information reply) and consumed only after a ToC_PAYMENT verdict. One purchase
    // is in flight at a time, from Purchase (or a recovery send) until its consumption answers or
    // its round ends; meanwhile Purchase is ignored and the recovery queue waits. Trace
    // "purchase.step" {step, storeId, productCode} and "store.result" {req, code, errorCode}; the
    // purchase text and its signature never reach the log or the trace.
    // The full product list (ruby packs, packages, the open piggy bank), then UpdateInventory.
    void SetAllSkuList();
    // The piggy bank's product alone (an empty list when its event is closed), then UpdateInventory.
    void SetSkuPiggyBank();
    void SetSkuList(const std::vector<std::string>& storeIds);
    void UpdateInventory();
    std::vector<SkuData> GetAllSkuDetails();
    void GetAllPurchases();
    // Queues the owned purchases of the helper's list (not those queued or in flight), then sends
    // the next one.
    void OnGoogleMissingPurchase(const std::string& purchasesJson);
    void OnMissingPurchase(const std::string& purchasesJson);
    // A purchase record from an owned-purchase object {"signature", "purchaseJson"}.
    static PaymentData GetGooglePurchaseData(const std::string& purchaseObjectJson);
    static PaymentData GetPurchaseData(const std::string& purchaseObjectJson) {
        return GetGooglePurchaseData(purchaseObjectJson);
    }
    void NextMissingPurchase();
    // Starts a purchase of a store product id; ignored (logged) while one is in flight.
    void Purchase(const std::string& storeId);
    void CheckVersion(const std::string& packetName, const std::string& result);
    void Consume(const std::string& storeId);
    // The payment reply's road that settles nothing (a transport fault, the request lock, a server
    // fault, an unknown reply): the purchase stays owned and is sent again at the next start's
    // refresh; the round ends, the queue and currPaymentData cleared.
    void EndPaymentWithoutVerdict();
    // The server's verdict on the purchase in flight. Granted: consumed (the caller shows the
    // reward). Settled before (the server repeats the order's first payment id): consumed with
    // nothing shown or reported again. Refused (a "FAIL", or a definitive payment error, `reason`
    // names which): kept aside with its order id (RefusedPurchases), the player told once with
    // that id, consumed, and never sent again. Copies of it waiting in the queue are dropped.
    enum class PaymentVerdict { Granted, SettledBefore, Refused };
    void SettlePayment(PaymentVerdict verdict, const std::string& reason = {});
    // Whether a ToC_ERROR code refuses a payment for good (the receipt, product or order is wrong);
    // other codes are faults that leave the purchase for the next start.
    static bool IsDefinitivePaymentRefusal(int code);
    // The popup text that tells the player a purchase was refused, with its order id.
    static std::string RefusedPurchaseText(const std::string& orderId);
    // The popup text of a buy press while a purchase is on its way.
    static constexpr const char* kPurchaseBusyText =
        "A purchase is still on its way. Please wait until it is finished.";
    void SetLogPurchaseComplete(const std::string& price, const std::string& currencyCode,
                                const std::string& storeId);
    void GooglePaymentResultCallBack(const std::string& message);
    void PaymentErrorCallback(const std::string& req, int errorCode, const std::string& errorMessage);
    void FailPaymentByNotReachableNetwork(
        std::function<void(const std::string&, const std::string&)> callback);
    void CheckPromotingInAppPurchases();
    void CheckStartLobbyScenePromotingInAppPurchases() { CheckPromotingInAppPurchases(); }
    std::string GetPromotingInAppPurchases() const { return {}; }
    void ResetPromotingInAppPurchases() {}
    bool paymentInFlight() const { return _paymentInFlight; }
    const std::deque<PaymentData>& missingPurchaseList() const { return _missingPurchaseList; }
    // The store product id of the purchase being started.
    std::string buyId;

    // ---- Content addresses and the map version ----
    const std::string& GetAssetBundleUrl() const { return projectUrl; }
    // Appends "/" unless the text already ends with one; an empty text stays empty.
    void SetAssetBundleUrl(const std::string& url);
    const std::string& GetMapDownloadUrl() const { return _mapUrl; }
    void SetMapUrl(const std::string& url) { _mapUrl = url; }
    // The preference "MapVersion"; empty when absent.
    static std::string mapVersion();
    static void mapVersion(const std::string& version);

    // ---- World map ----
    // The kept layout; fetched on first use and again once the kept one was destroyed; null
    // when the source gives none.
    WorldMapSetting* GetWorldMapSetting();
    // The chapter's ids from the kept layout (fetched first when needed); 0 out of range or
    // without a layout.
    int32_t GetMainBgId(int chapterIndex);
    int32_t GetFrontId(int chapterIndex);

    // ---- Device ----
    std::string GetCountryCode() const;
    std::string GetLanguageCode() const;
    const std::string& GetDeviceToken() const { return FCMDeviceToken; }
    bool InitNotificationService();

    // ---- Local notifications (AppManagerNotifications.cpp) ----
    // Replaces every scheduled notification with the set the client state calls for.
    void SetLocalNotifications();
    // One notification: 0 when push is off or it would fire at night while night notifications
    // are off; −1 when the device helper call failed; else the helper's result.
    int32_t SetAlarm(int32_t delayMs, const std::string& title, const std::string& message,
                     const std::string& imageUrl, int32_t id, const std::string& launchParam);
    void CancelAlarm(int32_t id);
    void CancelAllAlarms();
    void TestLocalNotifications();
    int cancelAllAlarmsCount() const { return _cancelAllAlarmsCount; }

    // ---- Wipe ----
    void AllDeletePhoto();
    // Wipes the local data: the bundle cache, the profile photos, the save files and both price
    // files, every preference key and the guest access token; then no save file is written at
    // quit.
    void DeleteDatas();

private:
    engine::Routine PluginsInitRoutine();
    void SetStoragePermissionCheck();
    void IngamePauseToOpenOptionPopup();
    void ShowInitLog(const std::string& text);
    // Waits until the flag holds, or `kPluginWaitLimit` real seconds have passed (false).
    engine::Routine WaitForPlugin(const bool& flag, bool& timedOut);

    engine::Routine PromotingInAppPurchasesRoutine();
    engine::Routine FailPaymentResend(std::function<void(const std::string&, const std::string&)> callback);
    void StartPaymentRequest(const char* step);
    void EndPaymentRound(const char* reason);
    void OnPurchaseResult(const std::string& data);
    // Drops queued copies of the purchase in flight (a refresh queued it while it was on its way).
    void DropQueuedCopiesOfCurrent();

    // The recovery queue: owned purchases waiting to be sent, first next.
    std::deque<PaymentData> _missingPurchaseList;
    std::optional<PaymentData> _failPaymentDataByNotReachableNetwork;
    engine::RoutineHandle _promotingInAppPurchases;
    // A purchase or a recovery send is on its way (from Purchase or NextMissingPurchase until its
    // consumption answers or its round ends).
    bool _paymentInFlight = false;

    int _cancelAllAlarmsCount = 0;
    bool _pluginsStarting = false;
    // The completion actions waiting for the running start.
    std::vector<std::function<void()>> _pluginsDone;
    uint64_t _sceneLoadedListener = 0;
    engine::Ref<WorldMapSetting> _worldMapSetting;
    engine::RoutineHandle _pluginsRoutine;
};
