#pragma once

#include <functional>
#include <string>

#include "shop/ADTypes.h"

// The rewarded video of the ad service (engine::services::Ads, slot Rewarded): whether one is
// loaded, showing it, and loading the next. The game's ad placements (the continue offer, the
// heart and shop rewards) go through it.
class ADManager {
public:
    // Called once when the video has closed: whether it was watched to its reward, and the name
    // of the network that served it.
    using RewardCallback = std::function<void(bool isReward, const std::string& adNetworkName)>;

    // True when a rewarded video is loaded. Otherwise it opens the common popup "6508" at once
    // ("Close", "MOVE_TO" "HEAD"), asks the service for a video, and answers false.
    static bool IsRewardADLoad();
    // Stops the music and shows the loaded video; the callback comes when it closes (at once with
    // false when nothing could be shown).
    static void RewardADShow(RewardCallback callback);
    // Asks the service for the next video.
    static void RewardLoad();
    // The same as RewardLoad: asks for the next video (the service ignores the ask while one is
    // loaded or loading).
    static void RewardADLoad() { RewardLoad(); }
    // Asks for the next video half a second later (after a video has closed).
    static void DelayRewardLoad();

    // The interstitials: the title ad (START_AD_TITLE) and the in-game clear ad (CLEAR_AD_INGAME);
    // other kinds have none (not loaded, nothing asked or shown).
    using InterstitialCallback = std::function<void(const std::string& adNetworkName)>;
    static bool IsInterADLoad(ADType type);
    static void InterstitialADLoad(ADType type);
    // Shows the loaded interstitial; the callback comes once when it closes (at once with the
    // empty network name when nothing could be shown).
    static void InterstitialADShow(ADType type, InterstitialCallback callback);
};
