/*
 * Sorts the ad settings sent by the server into lookup tables and answers from them whether, how
 * often and when a placement may be watched. The parsers fill the tables; the queries and setters
 * then turn an enum value or a setting name into the key each table uses. Those spellings differ:
 * setting names for switches, maxima and rewards, short names for watched counts, server ids for
 * times. The setters overwrite only entries already received, so they never add a placement.
 */
#include "shop/ADData.h"

#include <utility>

#include "core/Util.h"
#include "shop/TextSplit.h"

namespace {

// The watched-count key of a limit; empty for NONE and other values.
std::string_view CountKey(ADMaxCount limit) {
    // These names must match those of the ADType overload below: SetAdCount writes a count through
    // that one and isEnableAdCheck reads it through this one.
    switch (limit) {
        case ADMaxCount::LIFE_COUNT:
            return "heart";
        case ADMaxCount::LOBBY_COUNT:
            return "lobby";
        case ADMaxCount::CONTINUE_COUNT:
            return "continue";
        case ADMaxCount::SHOP_COUNT:
            return "shop";
        default:
            return {};
    }
}

// The watched-count key of a rewarded placement; empty for the others.
std::string_view CountKey(ADType type) {
    switch (type) {
        // No number here, although GetADServerID gives "lobby1" for the same placement: the count
        // table and the time table are keyed differently.
        case ADType::LOBBY_AD_REWARD1:
            return "lobby";
        case ADType::SHOP_AD_REWARD:
            return "shop";
        case ADType::HEARTPOPUP_AD_REWARD:
            return "heart";
        case ADType::CONTINUE_AD_REWARD:
            return "continue";
        default:
            return {};
    }
}

// For example, "A:2,B,C:3" yields A with 2 and C with 3; B has a single part and is dropped. The
// result may be empty.
std::vector<RewardData> ParseRewardList(std::string_view text) {
    std::vector<RewardData> rewards;
    for (std::string_view element : SplitText(text, ',')) {
        const std::vector<std::string_view> parts = SplitText(element, ':');
        if (parts.size() < 2) continue;
        rewards.push_back(RewardData{std::string(parts[0]), Util::StringToInt(parts[1])});
    }
    return rewards;
}

}  // namespace

void ADData::ParseADData(const P_EventInfo& info) {
    // The fills below use try_emplace, which keeps an existing entry, so without clearing, old
    // values would win over the new ones.
    _adUserDic.clear();
    _adMaxCountDic.clear();
    _adRewardData.clear();
    for (const auto& [key, value] : info.add_info) {
        // The order of the tests decides. The thresholds match by whole key, the rest by
        // substring, so a key holding both "AD_USE" and "_COUNT" becomes a switch.
        if (key == startAdKey) {
            adLobbyBeforeHeadStage = Util::StringToInt(value);
        } else if (key == clearAdKey) {
            adIngameClearHeadStage = Util::StringToInt(value);
        } else if (key.find("AD_USE") != std::string::npos) {
            _adUserDic.try_emplace(key, value == "1");
        } else if (key.find("_COUNT") != std::string::npos) {
            _adMaxCountDic.try_emplace(key, Util::StringToInt(value));
        } else {
            std::vector<RewardData> rewards = ParseRewardList(value);
            if (!rewards.empty()) _adRewardData.try_emplace(key, std::move(rewards));
        }
    }
}

void ADData::ParseAdCurrentCount(std::map<std::string, int32_t> counts) {
    // The whole table is replaced, so a placement absent from the new one loses its count and
    // isEnableAdCheck answers false for it.
    _adCurrentCountDic = std::move(counts);
}

void ADData::ParseAdNextTime(const std::map<std::string, int32_t>& nextTimes) {
    _adRemainTimeDic.clear();
    for (const auto& [key, time] : nextTimes) {
        // Renamed to the ids GetADServerID returns, so lookups by type find them: a time sent as
        // "lobby" is found for LOBBY_AD_REWARD1 under "lobby1".
        if (key == "lobby")
            _adRemainTimeDic["lobby1"] = time;
        else if (key == "continue")
            _adRemainTimeDic["continue1"] = time;
        else
            _adRemainTimeDic[key] = time;
    }
}

bool ADData::isUseAdCheck(std::string_view switchName) const {
    const auto found = _adUserDic.find(switchName);
    return found != _adUserDic.end() && found->second;
}

const std::vector<RewardData>* ADData::GetAdRewardData(std::string_view settingName) const {
    const auto found = _adRewardData.find(settingName);
    // The pointer leads into the table and must not be kept across the next ParseADData, which
    // clears it.
    return found == _adRewardData.end() ? nullptr : &found->second;
}

int ADData::GetADMaxCount(std::string_view maximumName) const {
    const auto found = _adMaxCountDic.find(maximumName);
    return found == _adMaxCountDic.end() ? 0 : found->second;
}

bool ADData::isEnableAdCheck(ADMaxCount limit) const {
    const std::string_view countKey = CountKey(limit);
    if (countKey.empty()) return false;
    const int maximum = GetADMaxCount(ADMaxCountName(limit));
    // This map lacks the transparent comparator of the others, so the lookup needs a real
    // std::string.
    const auto count = _adCurrentCountDic.find(std::string(countKey));
    // With a maximum of 5, a count of 4 still allows a view and a count of 5 does not.
    return count != _adCurrentCountDic.end() && count->second < maximum;
}

void ADData::SetAdCount(ADType type, int count) {
    const std::string_view countKey = CountKey(type);
    if (countKey.empty()) return;
    const auto found = _adCurrentCountDic.find(std::string(countKey));
    if (found != _adCurrentCountDic.end()) found->second = count;
}

std::string ADData::GetADServerID(ADType type) {
    switch (type) {
        case ADType::START_AD_TITLE:
            return "game_start";
        case ADType::LOBBY_AD_REWARD1:
            return "lobby1";
        case ADType::MAIL_AD_REWARD:
            return "mail";
        case ADType::SHOP_AD_REWARD:
            return "shop";
        case ADType::HEARTPOPUP_AD_REWARD:
            return "heart";
        case ADType::CONTINUE_AD_REWARD:
            return "continue1";
        case ADType::CLEAR_AD_INGAME:
            return "stage_clear";
        default:
            return {};
    }
}

void ADData::SetSaveADNextTime(ADType type, int nextTime) {
    const auto found = _adRemainTimeDic.find(GetADServerID(type));
    if (found != _adRemainTimeDic.end()) found->second = nextTime;
}

int64_t ADData::GetADLeftTime(ADType type) const {
    const auto found = _adRemainTimeDic.find(GetADServerID(type));
    if (found == _adRemainTimeDic.end()) return 0;
    // Widened first so the subtraction is done in 64 bits. A stored time of 1000 gives 60 at
    // second 940 and -30 at second 1030.
    return static_cast<int64_t>(found->second) - Util::GetCurrentUTCTime();
}
