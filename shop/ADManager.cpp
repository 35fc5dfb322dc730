#include "shop/ADManager.h"

#include <memory>
#include <optional>

#include "engine/scene/World.h"
#include "engine/services/Ads.h"
#include "fx/SoundManager.h"
#include "ui/PopupManager.h"

namespace {

using engine::services::Ads;
using engine::services::AdSlot;

constexpr float kRewardReloadDelay = 0.5f;

// The interstitial slot of an ad kind, if it has one.
std::optional<AdSlot> InterstitialSlot(ADType type) {
    switch (type) {
        case ADType::START_AD_TITLE:
            return AdSlot::TitleInterstitial;
        case ADType::CLEAR_AD_INGAME:
            return AdSlot::IngameInterstitial;
        default:
            return std::nullopt;
    }
}

}  // namespace

bool ADManager::IsRewardADLoad() {
    if (Ads::Current().IsLoaded(AdSlot::Rewarded)) return true;
    PopupManager::OpenCommonPopup("", "6508", {{"MOVE_TO", "HEAD"}}, "Close", nullptr);
    RewardLoad();
    return false;
}

void ADManager::RewardADShow(RewardCallback callback) {
    SoundManager::StopBGM_immediate();
    // The listener answers once: rewarded marks the watch, closed ends it.
    auto rewarded = std::make_shared<bool>(false);
    auto pending = std::make_shared<RewardCallback>(std::move(callback));
    engine::services::AdListener listener;
    listener.rewarded = [rewarded](AdSlot slot) {
        if (slot == AdSlot::Rewarded) *rewarded = true;
    };
    listener.closed = [rewarded, pending](AdSlot slot, const std::string& network) {
        if (slot != AdSlot::Rewarded || !*pending) return;
        RewardCallback done = std::move(*pending);
        *pending = nullptr;
        done(*rewarded, network);
    };
    Ads& ads = Ads::Current();
    ads.SetListener(std::move(listener));
    if (ads.Show(AdSlot::Rewarded)) return;
    if (*pending) {
        RewardCallback done = std::move(*pending);
        *pending = nullptr;
        done(false, "");
    }
}

void ADManager::RewardLoad() {
    Ads::Current().Load(AdSlot::Rewarded);
}

void ADManager::DelayRewardLoad() {
    if (engine::World* world = engine::World::CurrentOrNull())
        world->Delay(kRewardReloadDelay, [] { RewardLoad(); });
}

bool ADManager::IsInterADLoad(ADType type) {
    const std::optional<AdSlot> slot = InterstitialSlot(type);
    return slot && Ads::Current().IsLoaded(*slot);
}

void ADManager::InterstitialADLoad(ADType type) {
    if (const std::optional<AdSlot> slot = InterstitialSlot(type)) Ads::Current().Load(*slot);
}

void ADManager::InterstitialADShow(ADType type, InterstitialCallback callback) {
    const std::optional<AdSlot> slot = InterstitialSlot(type);
    auto pending = std::make_shared<InterstitialCallback>(std::move(callback));
    const auto finish = [pending](const std::string& network) {
        if (!*pending) return;
        InterstitialCallback done = std::move(*pending);
        *pending = nullptr;
        done(network);
    };
    if (!slot) {
        finish("");
        return;
    }
    SoundManager::StopBGM_immediate();
    engine::services::AdListener listener;
    listener.closed = [finish, shown = *slot](AdSlot closed, const std::string& network) {
        if (closed == shown) finish(network);
    };
    Ads& ads = Ads::Current();
    ads.SetListener(std::move(listener));
    if (!ads.Show(*slot)) finish("");
}
