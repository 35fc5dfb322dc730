#pragma once

// The game-services platform's ids of the ten achievements. This build reports none of them, so
// each id is the achievement's own name until the platform's ids are configured.
namespace AchievemetID {

inline constexpr const char* TIME_ATTACK_15S_12H = "TIME_ATTACK_15S_12H";
inline constexpr const char* TIME_ATTACK_35S_24H = "TIME_ATTACK_35S_24H";
inline constexpr const char* LEVEL_CLEAR_50_TRHEE_STAR = "LEVEL_CLEAR_50_TRHEE_STAR";
inline constexpr const char* LEVEL_CLEAR_50 = "LEVEL_CLEAR_50";
inline constexpr const char* LEVEL_CLEAR_150 = "LEVEL_CLEAR_150";
inline constexpr const char* LEVEL_CLEAR_350 = "LEVEL_CLEAR_350";
inline constexpr const char* LEVEL_CLEAR_500 = "LEVEL_CLEAR_500";
inline constexpr const char* COLLECT_STAR_150 = "COLLECT_STAR_150";
inline constexpr const char* COLLECT_STAR_300 = "COLLECT_STAR_300";
inline constexpr const char* COLLECT_STAR_1000 = "COLLECT_STAR_1000";

}  // namespace AchievemetID
