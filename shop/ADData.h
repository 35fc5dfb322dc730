#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/Payloads.h"
#include "shop/ADTypes.h"
#include "shop/RewardData.h"

// The client's whole knowledge of ads, every value as the server sent it: the placements switched
// on, how often each may be and has been watched, when each may next be watched, the lobby ad's
// reward, the two head-stage thresholds of the interstitials and the key of the open ad session.
class ADData {
public:
    // Setting keys of the two thresholds.
    static constexpr std::string_view startAdKey = "START_AD_HEAD_STAGE";
    static constexpr std::string_view clearAdKey = "CLEAR_AD_HEAD_STAGE";

    const std::string& sessionKey() const { return strSessionKey; }
    void sessionKey(std::string key) { strSessionKey = std::move(key); }
    // The title interstitial is offered only to a player whose head stage's index is above this.
    int lobbyBeforeHeadStage() const { return adLobbyBeforeHeadStage; }
    // The same bound for the stage-clear interstitial.
    int ingameClearHeadStage() const { return adIngameClearHeadStage; }

    // Reads an "AD_CONFIG" event: clears the switches, maxima and reward lists, then sorts each
    // add_info key: the two thresholds (integers, 0 when not a number); a key containing "AD_USE"
    // is a switch (on only for "1"); else one containing "_COUNT" a maximum; else a reward list
    // ("CODE:amount" joined by ',', elements without ':' skipped, stored when not empty). The
    // thresholds, counts and next-watch times are otherwise left as they were.
    void ParseADData(const P_EventInfo& info);
    // Takes the server's table as the watched counts ("heart", "lobby", "continue", "shop").
    void ParseAdCurrentCount(std::map<std::string, int32_t> counts);
    // Rebuilds the next-watch times (absolute UTC seconds), filing "lobby" under "lobby1" and
    // "continue" under "continue1", every other key as it is.
    void ParseAdNextTime(const std::map<std::string, int32_t>& nextTimes);

    // The switch of a setting name ("LOBBY_AD_USE" ...); false when absent.
    bool isUseAdCheck(std::string_view switchName) const;
    // The reward list of a setting name ("LOBBY_AD_REWARD1"), or null.
    const std::vector<RewardData>* GetAdRewardData(std::string_view settingName) const;
    // The maximum of a setting name ("LOBBY_COUNT" ...); 0 when absent.
    int GetADMaxCount(std::string_view maximumName) const;
    // The placement may still be watched by count: the server sent its watched count and it is
    // below the maximum. NONE, a missing count and a missing or 0 maximum give false.
    bool isEnableAdCheck(ADMaxCount limit) const;
    // Replaces the watched count of a rewarded placement (lobby, shop, heart, continue) when the
    // server's table already holds it; other placements and absent keys change nothing.
    void SetAdCount(ADType type, int count);
    // "game_start", "lobby1", "mail", "shop", "heart", "continue1", "stage_clear"; empty otherwise.
    static std::string GetADServerID(ADType type);
    // Replaces the next-watch time of a placement when its server id is already in the table.
    void SetSaveADNextTime(ADType type, int nextTime);
    // The stored next-watch time minus the current UTC second; 0 when the placement has none. May
    // be negative; callers treat 0 or less as free to watch now.
    int64_t GetADLeftTime(ADType type) const;

private:
    int adLobbyBeforeHeadStage = 0;
    int adIngameClearHeadStage = 0;
    std::map<std::string, int, std::less<>> _adRemainTimeDic;
    std::map<std::string, bool, std::less<>> _adUserDic;
    std::map<std::string, int, std::less<>> _adMaxCountDic;
    std::map<std::string, int32_t> _adCurrentCountDic;
    std::map<std::string, std::vector<RewardData>, std::less<>> _adRewardData;
    std::string strSessionKey;
};
