#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine::services {

// The ad slots the game uses.
enum class AdSlot : int { Rewarded = 0, TitleInterstitial = 1, IngameInterstitial = 2 };
std::string_view AdSlotName(AdSlot slot);

// What the ad network reports about a slot.
struct AdListener {
    std::function<void(AdSlot)> loaded;
    std::function<void(AdSlot, const std::string& error)> failed;
    std::function<void(AdSlot)> opened;
    // The rewarded slot was watched to its end.
    std::function<void(AdSlot)> rewarded;
    // The ad closed; the name of the network that served it.
    std::function<void(AdSlot, const std::string& network)> closed;
};

// The ad service: its start, the consent calls, a rewarded slot and the title and in-game
// interstitials (load, loaded, show) with their events. One instance is current: the desktop
// stand-in unless a test installs a double. Main thread only; events come on later frames.
class Ads {
public:
    virtual ~Ads() = default;

    // Starts the service; `done` gets whether it started.
    virtual void Start(std::function<void(bool ok)> done) = 0;
    virtual void SetConsent(bool personalised) = 0;
    virtual void SetUnderAgeOfConsent(bool underAge) = 0;
    virtual void SetListener(AdListener listener) = 0;
    virtual void Load(AdSlot slot) = 0;
    virtual bool IsLoaded(AdSlot slot) const = 0;
    // Shows a loaded slot; false (and no event) when it is not loaded.
    virtual bool Show(AdSlot slot) = 0;

    static Ads& Current();
    // Installs a service (tests); null restores the desktop stand-in.
    static void SetCurrent(std::unique_ptr<Ads> ads);
};

}  // namespace engine::services
