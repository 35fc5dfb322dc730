/*
 * Turns a music track into its clip's asset name and back through one table indexed by the enum's
 * value.
 */
#include "fx/BGMState.h"

#include <array>

namespace {

// The order must match BGMState: bgm_stage_guardian is 5, so its name stands at index 5.
constexpr std::array<std::string_view, 9> kNames = {
    "None",
    "bgm_main",
    "bgm_bonus_point",
    "bgm_stage_champ_1",
    "bgm_stage_champ_2",
    "bgm_stage_guardian",
    "bgm_stage_normal_1",
    "bgm_stage_normal_2",
    "bgm_stage_normal_3",
};

}  // namespace

std::string_view BGMStateName(BGMState state) {
    const int value = static_cast<int>(state);
    return value >= 0 && value < static_cast<int>(kNames.size()) ? kNames[value] : std::string_view{};
}

std::optional<BGMState> BGMStateFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<BGMState>(i);
    return std::nullopt;
}
