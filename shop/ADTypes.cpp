/*
 * Turns enum values into their setting-key texts by using each value as an index into a table of
 * names. A table must list its names in enum order without gaps, since nothing compares the two.
 */
#include "shop/ADTypes.h"

#include <array>

namespace {

// With the 8 ad type names, 7 gives the last one, while 8 and -1 give the empty view. The views
// point at string literals, so they stay valid for the whole run.
template <size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int value) {
    return value >= 0 && static_cast<size_t>(value) < N ? names[static_cast<size_t>(value)]
                                                        : std::string_view();
}

constexpr std::array<std::string_view, 8> kADTypeNames{
    "NONE",           "START_AD_TITLE",       "LOBBY_AD_REWARD1",   "MAIL_AD_REWARD",
    "SHOP_AD_REWARD", "HEARTPOPUP_AD_REWARD", "CONTINUE_AD_REWARD", "CLEAR_AD_INGAME",
};
constexpr std::array<std::string_view, 7> kADUseNames{
    "NONE", "SHOP_AD_USE", "CLEAR_AD_USE", "LIFE_AD_USE", "START_AD_USE", "CONTINUE_AD_USE", "LOBBY_AD_USE",
};
constexpr std::array<std::string_view, 5> kADMaxCountNames{
    "NONE", "LIFE_COUNT", "LOBBY_COUNT", "CONTINUE_COUNT", "SHOP_COUNT",
};

}  // namespace

std::string_view ADTypeName(ADType type) {
    return NameAt(kADTypeNames, static_cast<int>(type));
}

std::string_view ADUseName(ADUse use) {
    return NameAt(kADUseNames, static_cast<int>(use));
}

std::string_view ADMaxCountName(ADMaxCount limit) {
    return NameAt(kADMaxCountNames, static_cast<int>(limit));
}
