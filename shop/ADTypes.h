#pragma once

#include <string_view>

// The seven ad placements. The member names are keys of the server's ad settings; the server id
// of each (GetADServerID) is what the ad packets carry.
enum class ADType : int {
    NONE = 0,
    START_AD_TITLE = 1,
    LOBBY_AD_REWARD1 = 2,
    MAIL_AD_REWARD = 3,
    SHOP_AD_REWARD = 4,
    HEARTPOPUP_AD_REWARD = 5,
    CONTINUE_AD_REWARD = 6,
    CLEAR_AD_INGAME = 7,
};

// The ad on/off switches; the member name is the setting key.
enum class ADUse : int {
    NONE = 0,
    SHOP_AD_USE = 1,
    CLEAR_AD_USE = 2,
    LIFE_AD_USE = 3,
    START_AD_USE = 4,
    CONTINUE_AD_USE = 5,
    LOBBY_AD_USE = 6,
};

// The count limits; the member name is the setting key of the maximum.
enum class ADMaxCount : int {
    NONE = 0,
    LIFE_COUNT = 1,
    LOBBY_COUNT = 2,
    CONTINUE_COUNT = 3,
    SHOP_COUNT = 4,
};

// The member names as text; the empty text for a value outside the enum.
std::string_view ADTypeName(ADType type);
std::string_view ADUseName(ADUse use);
std::string_view ADMaxCountName(ADMaxCount limit);
