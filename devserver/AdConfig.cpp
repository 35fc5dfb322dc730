/*
 * Turns the server's advertising settings into answers about single placements. The constructor
 * keeps the settings object of one event, and a fixed table names the keys under which each
 * placement's switch, limit and rewards are found there. Callers get a placement from Find or All
 * and hand it to IsOn, Maximum or Rewards, which read the settings as text on each call.
 */
#include "devserver/AdConfig.h"

#include <algorithm>
#include <charconv>

namespace devserver {

using nlohmann::json;

namespace {

// Accepts only text that is a number from end to end: "12" passes, while "", "12x", " 12" and a
// number too large for int fail. A minus sign passes, so callers deal with negative values
// themselves.
bool ReadCount(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end;
}

}  // namespace

AdConfig::AdConfig(const json& events) {
    if (!events.is_array()) return;
    for (const json& event : events) {
        if (!event.is_object()) continue;
        const auto code = event.find("event_code");
        if (code == event.end() || !code->is_string() || code->get<std::string>() != "AD_CONFIG") continue;
        const auto info = event.find("add_info");
        if (info != event.end() && info->is_object()) settings_ = *info;
        // The first AD_CONFIG event decides, even when its add_info is missing or not an object;
        // later ones are not looked at.
        return;
    }
}

const std::vector<AdPlacement>& AdConfig::All() {
    // The table is static, so the pointers Find returns into it stay valid after the call.
    static const std::vector<AdPlacement> placements = {
        {"game_start", "", "START_AD_USE", "", ""},
        {"lobby1", "lobby", "LOBBY_AD_USE", "LOBBY_COUNT", "LOBBY_AD_REWARD1"},
        {"mail", "", "", "", ""},
        {"shop", "shop", "SHOP_AD_USE", "SHOP_COUNT", "SHOP_AD_REWARD"},
        {"heart", "heart", "LIFE_AD_USE", "LIFE_COUNT", ""},
        {"continue1", "continue", "CONTINUE_AD_USE", "CONTINUE_COUNT", ""},
        {"stage_clear", "", "CLEAR_AD_USE", "", ""},
    };
    return placements;
}

const AdPlacement* AdConfig::Find(std::string_view id) {
    if (id.empty()) return nullptr;
    for (const AdPlacement& placement : All())
        if (placement.id == id) return &placement;
    return nullptr;
}

// A missing key and a value that isn't a string both read as empty text. A switch written as the
// JSON number 1 therefore counts as off; it has to be the string "1".
std::string AdConfig::Setting(std::string_view key) const {
    const auto it = settings_.find(std::string(key));
    return it != settings_.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool AdConfig::IsOn(const AdPlacement& placement) const {
    return placement.switchKey.empty() || Setting(placement.switchKey) == "1";
}

std::optional<int> AdConfig::Maximum(const AdPlacement& placement) const {
    // No value means unlimited, which callers must keep apart from 0, a limit that allows nothing.
    // A limit of "-3" becomes 0.
    if (placement.maxKey.empty()) return std::nullopt;
    int maximum = 0;
    return ReadCount(Setting(placement.maxKey), maximum) ? std::max(0, maximum) : 0;
}

std::vector<std::pair<std::string, int>> AdConfig::Rewards(const AdPlacement& placement) const {
    std::vector<std::pair<std::string, int>> rewards;
    if (placement.rewardKey.empty()) return rewards;
    // The views below point into this string, so it has to outlive the loop.
    const std::string list = Setting(placement.rewardKey);
    std::string_view rest = list;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view element = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const size_t colon = element.find(':');
        int amount = 0;
        // The list "A:2,B,:5,C:0,D:1x" yields only A with 2: B has no colon, the next has no code,
        // C pays nothing and D's amount isn't a whole number. One bad element doesn't stop the
        // ones after it.
        if (colon == std::string_view::npos || colon == 0 || !ReadCount(element.substr(colon + 1), amount) ||
            amount <= 0)
            continue;
        rewards.emplace_back(std::string(element.substr(0, colon)), amount);
    }
    return rewards;
}

}  // namespace devserver
