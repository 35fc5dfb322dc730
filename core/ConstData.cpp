/*
 * Holds the label table of the unlimited-lives items and maps a booster type to its item code.
 */
#include "core/ConstData.h"

#include "core/ServerTag.h"

// The number in each key is minutes: 60 gives "1h" and 1440 gives "24h". The transparent
// std::less<> lets find take a string_view without building a std::string.
const std::map<std::string, std::string, std::less<>> ConstData::_dicLifeFreeItem = {
    {"LIFE_FREE_10", "10m"},  {"LIFE_FREE_20", "20m"},  {"LIFE_FREE_30", "30m"},   {"LIFE_FREE_60", "1h"},
    {"LIFE_FREE_120", "2h"},  {"LIFE_FREE_240", "4h"},  {"LIFE_FREE_360", "6h"},   {"LIFE_FREE_480", "8h"},
    {"LIFE_FREE_600", "10h"}, {"LIFE_FREE_720", "12h"}, {"LIFE_FREE_1440", "24h"},
};

// Each call builds a new string that the caller owns.
std::string ConstData::GetStageItemType(StageItemType type) {
    switch (type) {
        case StageItemType::StageItemType_DestroyOneCandy:
            return std::string(ServerTag::B_01_HAMMER);
        case StageItemType::StageItemType_DestroyWidth:
            return std::string(ServerTag::B_02_H_FIREWORK);
        case StageItemType::StageItemType_DestroyHeight:
            return std::string(ServerTag::B_03_V_FIREWORK);
        case StageItemType::StageItemType_Brush:
            return std::string(ServerTag::B_04_P_BRUSH);
        case StageItemType::StageItemType_Shuffle:
            return std::string(ServerTag::B_05_SHUFFLE);
        default:
            return {};
    }
}
