#pragma once

// The development server's ad placements and its own "AD_CONFIG" event: which placements are
// switched on, how many times a day each may be watched and what the lobby and shop videos pay.
// The client's ad_onoff and ad_max_count are never trusted; the server decides from this.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace devserver {

// One placement by its server id: the key its daily count and next time are sent under in
// ToC_EVENT_INFO ("heart", "lobby", "continue", "shop"; empty when not sent), and the AD_CONFIG
// keys of its switch, its daily maximum and its reward list (empty when it has none).
struct AdPlacement {
    std::string_view id;
    std::string_view countKey;
    std::string_view switchKey;
    std::string_view maxKey;
    std::string_view rewardKey;
};

class AdConfig {
public:
    // Reads the "AD_CONFIG" event of the configuration's event list; none leaves every switched
    // placement off.
    explicit AdConfig(const nlohmann::json& events);

    // The placement of a server id ("lobby1", "heart", ...), or none for an unknown id.
    static const AdPlacement* Find(std::string_view id);
    // Every placement, in the order of the client's ad kinds.
    static const std::vector<AdPlacement>& All();

    // Whether a placement may be shown at all: its switch is "1" (a placement without a switch,
    // the ad mail, always may).
    bool IsOn(const AdPlacement& placement) const;
    // The daily maximum of a placement with a limit (0 when missing or not a number); none for a
    // placement without one.
    std::optional<int> Maximum(const AdPlacement& placement) const;
    // The reward list ("CODE:amount,...") of a placement; elements without a whole positive
    // amount are skipped.
    std::vector<std::pair<std::string, int>> Rewards(const AdPlacement& placement) const;

private:
    std::string Setting(std::string_view key) const;

    nlohmann::json settings_ = nlohmann::json::object();
};

}  // namespace devserver
