#pragma once

#include <set>

#include "engine/scene/Object.h"
#include "engine/services/Ads.h"
#include "engine/services/PlaceholderScreen.h"

namespace engine::services {

// The desktop stand-in: it always starts; a slot loads on the next frame; showing it opens a
// labelled placeholder screen that closes by a click or after the setting "adSeconds" of real
// time (3 by default). Opened comes with the screen, rewarded (for the rewarded slot) and closed
// with the network "desktop" when it closes. Consent calls are kept and change nothing.
class DesktopAds : public Ads {
public:
    static constexpr const char* kNetwork = "desktop";

    void Start(std::function<void(bool ok)> done) override;
    void SetConsent(bool personalised) override { personalised_ = personalised; }
    void SetUnderAgeOfConsent(bool underAge) override { underAge_ = underAge; }
    void SetListener(AdListener listener) override { listener_ = std::move(listener); }
    void Load(AdSlot slot) override;
    bool IsLoaded(AdSlot slot) const override { return loaded_.count(slot) > 0; }
    bool Show(AdSlot slot) override;

private:
    AdListener listener_;
    std::set<AdSlot> loaded_;
    bool personalised_ = false;
    bool underAge_ = false;
    Ref<PlaceholderScreen> screen_;
};

}  // namespace engine::services
