#pragma once

#include <functional>
#include <string>

#include "core/cSingletonObject.h"
#include "shop/ADTypes.h"

// The game's one door to the ad service (engine::services::Ads): one rewarded video and the two
// interstitial slots (title, in-game clear), loaded, shown and reported to their caller with the
// name of the network that served them. The music stops the moment an ad shows and the main
// theme comes back half a second after it closes. A persistent manager, made on first use; its
// listener is the ad service's only one.
//
// The rewarded video's end: with the network named by the setting "ads.immediateRewardNetwork"
// the caller hears (true, network) at once on the close, whether or not the reward event came;
// with any other network half a second after the close, with whether the reward event came by
// then. A failed load is tried again every half second.
class ADManager : public cSingletonObject<ADManager> {
public:
    // Called once when the video has closed: whether it was watched to its reward, and the name
    // of the network that served it.
    using RewardCallback = std::function<void(bool isReward, const std::string& adNetworkName)>;
    using InterstitialCallback = std::function<void(const std::string& adNetworkName)>;

    static constexpr float kAfterCloseSeconds = 0.5f;

    // True when a rewarded video is loaded. Otherwise it queues the common popup "6508"
    // ("Close", "MOVE_TO" "HEAD"), asks for a video and answers false.
    static bool IsRewardADLoad();
    // Stops the music, forgets an earlier reward event and shows the loaded video; the callback
    // comes when it closes (at once with false when nothing could be shown).
    static void RewardADShow(RewardCallback callback);
    // Asks for a rewarded video unless one is loaded or a load is pending.
    static void RewardADLoad();
    static void RewardLoad() { RewardADLoad(); }
    // RewardADLoad half a second later.
    static void DelayRewardLoad();

    // The interstitials: START_AD_TITLE is the title slot, CLEAR_AD_INGAME the in-game clear slot;
    // other kinds load nothing and IsInterADLoad answers for the in-game slot.
    static bool IsInterADLoad(ADType type);
    static void InterstitialADLoad(ADType type);
    // Remembers the slot and the callback, stops the music and shows the slot's interstitial; the
    // callback comes once when it closes (at once with the empty network name when nothing could
    // be shown). The slot is forgotten half a second after its close.
    static void InterstitialADShow(ADType type, InterstitialCallback callback);
    static void InsterstitialDestroy(ADType type);

    // The main theme, looping.
    static void PlayBGM();

    void Start() override;

    // The state of the one rewarded video and the interstitial on screen.
    bool isReward = false;
    bool isADLoading = false;
    std::string adNetworkName;
    ADType curInterADType = ADType::NONE;

private:
    void Listen();
    void OnLoaded(int slot);
    void OnFailed(int slot);
    void OnRewarded(int slot);
    void OnClosed(int slot, const std::string& network);
    void ReturnCallback(const std::string& network);
    void InsterstitialInit();
    void ShowReward(RewardCallback callback);
    void ShowInterstitial(ADType type, InterstitialCallback callback);

    RewardCallback rewardADCallback;
    InterstitialCallback iterstitialADEndCallback;
    const void* _listening = nullptr;
};
