/*
 * Loads and shows ads through the ad service and hands each result to the callback given with the
 * show request. The show methods store the callback first; service events then arrive through the
 * listener set by Listen, and the close event, or a timer it starts, takes the callback out and
 * calls it. An empty callback field means no caller is waiting, so a repeated close does nothing.
 * A failed rewarded load is asked for again on a timer, while a failed interstitial load is only
 * traced.
 */
#include "shop/ADManager.h"

#include <optional>
#include <utility>

#include "engine/io/Settings.h"
#include "engine/scene/Trace.h"
#include "engine/services/Ads.h"
#include "fx/SoundManager.h"
#include "ui/PopupManager.h"

namespace {

using engine::services::Ads;
using engine::services::AdSlot;

// The interstitial slot of an ad kind, if it has one.
std::optional<AdSlot> InterstitialSlot(ADType type) {
    // Kinds without a slot give nullopt, which makes InterstitialADLoad do nothing and
    // ShowInterstitial take its could-not-show path.
    switch (type) {
        case ADType::START_AD_TITLE:
            return AdSlot::TitleInterstitial;
        case ADType::CLEAR_AD_INGAME:
            return AdSlot::IngameInterstitial;
        default:
            return std::nullopt;
    }
}

// The network whose rewarded video counts as watched the moment it closes.
std::string ImmediateRewardNetwork() {
    // Read from the settings at each rewarded close that has a caller waiting. An empty value
    // turns the immediate path off.
    return engine::io::Settings::Global().GetString("ads.immediateRewardNetwork");
}

void TraceAd(const char* event, AdSlot slot, const std::string& network = {}) {
    nlohmann::json fields = {{"event", event}, {"slot", std::string(engine::services::AdSlotName(slot))}};
    if (!network.empty()) fields["network"] = network;
    engine::Trace::Event("ad.event", fields);
}

}  // namespace

// ---- The manager's start and its listener ----

void ADManager::Start() {
    // The listener goes in before the service starts and the first loads are asked for, so their
    // events have somewhere to arrive.
    Listen();
    Ads& ads = Ads::Current();
    ads.Start(nullptr);
    // The mediated networks' consent, declared once for all of them.
    ads.SetConsent(true);
    // Only the rewarded video and the title slot are asked for here; the in-game clear slot needs
    // its own InterstitialADLoad call.
    RewardADLoad();
    InterstitialADLoad(ADType::START_AD_TITLE);
}

// The ad service has one listener: this manager's. A service installed later (a test double)
// gets it at the next call.
void ADManager::Listen() {
    Ads& ads = Ads::Current();
    // The stored pointer is only compared, never followed. With the same service the call ends
    // here, so every entry point can afford to make it.
    if (_listening == &ads) return;
    _listening = &ads;
    // A load pending at the previous service says nothing about this one; left true, the flag
    // would make RewardADLoad refuse to ask the new service.
    isADLoading = false;
    const engine::Ref<ADManager> self(this);
    engine::services::AdListener listener;
    // Each handler checks the manager reference when the event comes. Slots are passed as int
    // because the class header does not include the service's AdSlot type.
    listener.loaded = [self](AdSlot slot) {
        if (ADManager* manager = self.get()) manager->OnLoaded(static_cast<int>(slot));
    };
    listener.failed = [self](AdSlot slot, const std::string&) {
        if (ADManager* manager = self.get()) manager->OnFailed(static_cast<int>(slot));
    };
    listener.opened = [](AdSlot slot) { TraceAd("opened", slot); };
    listener.rewarded = [self](AdSlot slot) {
        if (ADManager* manager = self.get()) manager->OnRewarded(static_cast<int>(slot));
    };
    listener.closed = [self](AdSlot slot, const std::string& network) {
        if (ADManager* manager = self.get()) manager->OnClosed(static_cast<int>(slot), network);
    };
    ads.SetListener(std::move(listener));
}

void ADManager::OnLoaded(int slot) {
    TraceAd("loaded", static_cast<AdSlot>(slot));
    // Only the rewarded video has a loading flag; the interstitials keep none.
    if (static_cast<AdSlot>(slot) == AdSlot::Rewarded) isADLoading = false;
}

void ADManager::OnFailed(int slot) {
    TraceAd("failed", static_cast<AdSlot>(slot));
    if (static_cast<AdSlot>(slot) != AdSlot::Rewarded) return;
    // Must be cleared before the retry comes due, or RewardADLoad would take the failed load for a
    // pending one and return.
    isADLoading = false;
    DelayRewardLoad();
}

void ADManager::OnRewarded(int slot) {
    TraceAd("rewarded", static_cast<AdSlot>(slot));
    // Only notes the reward. The caller is told after the close, by OnClosed or ReturnCallback.
    if (static_cast<AdSlot>(slot) == AdSlot::Rewarded) isReward = true;
}

void ADManager::OnClosed(int slot, const std::string& network) {
    const AdSlot closed = static_cast<AdSlot>(slot);
    TraceAd("closed", closed, network);
    if (closed == AdSlot::Rewarded) {
        if (!rewardADCallback) return;
        Invoke(kAfterCloseSeconds, [] { PlayBGM(); });
        const std::string immediate = ImmediateRewardNetwork();
        if (!immediate.empty() && network == immediate) {
            // The callback is moved out and its field cleared before it runs, so a callback that
            // shows another video can store a new one without it being wiped afterwards. The
            // explicit nullptr is needed because a moved-from std::function has no guaranteed
            // state.
            RewardCallback done = std::move(rewardADCallback);
            rewardADCallback = nullptr;
            isReward = false;
            done(true, network);
            return;
        }
        // A reward event may still come within the half second.
        const engine::Ref<ADManager> self(this);
        // isReward is read when the timer fires, not now: a reward event 0.3 seconds after the
        // close still counts, one after 0.7 seconds does not.
        Invoke(kAfterCloseSeconds, [self, network] {
            if (ADManager* manager = self.get()) manager->ReturnCallback(network);
        });
        return;
    }
    // The close counts only if it is for the slot of the kind last shown and a caller is waiting;
    // NONE has no slot and so never matches.
    const std::optional<AdSlot> shown = InterstitialSlot(curInterADType);
    if (!shown || *shown != closed || !iterstitialADEndCallback) return;
    adNetworkName = network;
    Invoke(kAfterCloseSeconds, [] { PlayBGM(); });
    InterstitialCallback done = std::move(iterstitialADEndCallback);
    iterstitialADEndCallback = nullptr;
    const engine::Ref<ADManager> self(this);
    Invoke(kAfterCloseSeconds, [self] {
        if (ADManager* manager = self.get()) manager->InsterstitialInit();
    });
    // Called straight away, unlike most rewarded closes, because an interstitial has no reward
    // event to wait for.
    done(adNetworkName);
}

void ADManager::ReturnCallback(const std::string& network) {
    if (!rewardADCallback) return;
    RewardCallback done = std::move(rewardADCallback);
    rewardADCallback = nullptr;
    // The flag is copied and reset before the callback runs, so the callback may start another
    // video with a clean state.
    const bool rewarded = isReward;
    isReward = false;
    done(rewarded, network);
}

// ---- The rewarded video ----

bool ADManager::IsRewardADLoad() {
    ADManager* manager = GetInstance();
    manager->Listen();
    if (Ads::Current().IsLoaded(AdSlot::Rewarded)) return true;
    PopupManager::OpenCommonPopup("", "6508", {{"MOVE_TO", "HEAD"}}, "Close", nullptr);
    // Starts a load so that a later try can succeed; it does nothing when one is already pending.
    RewardADLoad();
    return false;
}

void ADManager::RewardADShow(RewardCallback callback) {
    GetInstance()->ShowReward(std::move(callback));
}

void ADManager::ShowReward(RewardCallback callback) {
    Listen();
    SoundManager::StopBGM_immediate();
    // Reset before Show, otherwise a reward event left from an earlier video would count for this
    // one.
    isReward = false;
    // Stored before Show, so that a close reported from inside that call already finds the
    // callback.
    rewardADCallback = std::move(callback);
    if (Ads::Current().Show(AdSlot::Rewarded)) return;
    // Nothing could be shown: the caller hears at once that nothing was watched.
    if (!rewardADCallback) return;
    RewardCallback done = std::move(rewardADCallback);
    rewardADCallback = nullptr;
    done(false, "");
}

void ADManager::RewardADLoad() {
    ADManager* manager = GetInstance();
    manager->Listen();
    Ads& ads = Ads::Current();
    if (manager->isADLoading || ads.IsLoaded(AdSlot::Rewarded)) return;
    // Set before Load: if the service answers within the call, OnLoaded or OnFailed clears the
    // flag and that result stays.
    manager->isADLoading = true;
    ads.Load(AdSlot::Rewarded);
}

void ADManager::DelayRewardLoad() {
    // Goes through RewardADLoad again, so a video loaded or requested during the wait is not asked
    // for twice.
    GetInstance()->Invoke(kAfterCloseSeconds, [] { RewardADLoad(); });
}

// ---- The interstitials ----

bool ADManager::IsInterADLoad(ADType type) {
    GetInstance()->Listen();
    const AdSlot slot =
        type == ADType::START_AD_TITLE ? AdSlot::TitleInterstitial : AdSlot::IngameInterstitial;
    return Ads::Current().IsLoaded(slot);
}

void ADManager::InterstitialADLoad(ADType type) {
    const std::optional<AdSlot> slot = InterstitialSlot(type);
    if (!slot) return;
    GetInstance()->Listen();
    // No pending flag is checked here, so each call reaches the service, even while an earlier
    // load is running.
    Ads::Current().Load(*slot);
}

void ADManager::InterstitialADShow(ADType type, InterstitialCallback callback) {
    GetInstance()->ShowInterstitial(type, std::move(callback));
}

void ADManager::ShowInterstitial(ADType type, InterstitialCallback callback) {
    Listen();
    const std::optional<AdSlot> slot = InterstitialSlot(type);
    // Kind and callback are both set before Show because OnClosed tests both to recognise the
    // close.
    curInterADType = type;
    iterstitialADEndCallback = std::move(callback);
    SoundManager::StopBGM_immediate();
    if (slot && Ads::Current().Show(*slot)) return;
    // Nothing is on screen, so no close will come: the kind is reset here and the callback is
    // called below instead.
    curInterADType = ADType::NONE;
    if (!iterstitialADEndCallback) return;
    InterstitialCallback done = std::move(iterstitialADEndCallback);
    iterstitialADEndCallback = nullptr;
    done("");
}

void ADManager::InsterstitialDestroy(ADType /*type*/) {
    // The service keeps no object per slot: a shown interstitial is no longer loaded, and the
    // next InterstitialADLoad asks for a fresh one.
}

// Runs from the timer started in OnClosed, after the caller has been told, and returns the
// interstitial state to idle.
void ADManager::InsterstitialInit() {
    InsterstitialDestroy(curInterADType);
    iterstitialADEndCallback = nullptr;
    curInterADType = ADType::NONE;
}

void ADManager::PlayBGM() {
    SoundManager::PlayBGM(BGMState::bgm_main, true, BGMState::None);
}
