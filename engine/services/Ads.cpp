/*
 * Keeps the current ad service behind a ServiceSlot and maps ad slots to readable names.
 */
#include "engine/services/Ads.h"

#include "engine/services/DesktopAds.h"
#include "engine/services/ServiceSlot.h"

namespace engine::services {

using Slot = ServiceSlot<Ads, DesktopAds>;

// The views point at string literals, so a caller may keep one without copying the text.
std::string_view AdSlotName(AdSlot slot) {
    switch (slot) {
        case AdSlot::Rewarded:
            return "rewarded";
        case AdSlot::TitleInterstitial:
            return "title interstitial";
        case AdSlot::IngameInterstitial:
            return "in-game interstitial";
    }
    return "";
}

Ads& Ads::Current() {
    return Slot::Get();
}

void Ads::SetCurrent(std::unique_ptr<Ads> ads) {
    Slot::Set(std::move(ads));
}

}  // namespace engine::services
