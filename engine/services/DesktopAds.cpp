/*
 * Keeps a set of loaded slots and opens one ad screen at a time. Load fills the set a frame later,
 * Show takes the slot out and opens the screen, and the listener is told at each step.
 */
#include "engine/services/DesktopAds.h"

#include <string>
#include <utility>

#include "engine/io/Settings.h"
#include "engine/services/ServiceCallbacks.h"

namespace engine::services {

void DesktopAds::Start(std::function<void(bool ok)> done) {
    if (done) CallNextFrame([done = std::move(done)] { done(true); });
}

void DesktopAds::Load(AdSlot slot) {
    CallNextFrame([this, slot] {
        loaded_.insert(slot);
        if (listener_.loaded) listener_.loaded(slot);
    });
}

bool DesktopAds::Show(AdSlot slot) {
    if (!IsLoaded(slot) || screen_) return false;
    // The load is spent here, so the slot needs another Load before it can be shown again.
    loaded_.erase(slot);
    const float seconds = static_cast<float>(io::Settings::Global().GetDouble("adSeconds", 3.0));
    const std::string caption = "Ad placeholder (" + std::string(AdSlotName(slot)) + ")\nclick to close";
    screen_ = Ref<PlaceholderScreen>(
        PlaceholderScreen::Open("DesktopAdScreen", caption, seconds, true, [this, slot] {
            if (slot == AdSlot::Rewarded && listener_.rewarded) listener_.rewarded(slot);
            if (listener_.closed) listener_.closed(slot, kNetwork);
        }));
    if (listener_.opened) listener_.opened(slot);
    return true;
}

}  // namespace engine::services
