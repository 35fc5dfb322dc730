#include "shop/ADManager.h"

#include <memory>

#include "engine/services/Ads.h"
#include "fx/SoundManager.h"
#include "ui/PopupManager.h"

namespace {

using engine::services::Ads;
using engine::services::AdSlot;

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
