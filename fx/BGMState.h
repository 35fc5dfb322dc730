#pragma once

#include <optional>
#include <string_view>

// The music tracks. A member's name is the asset name of its clip. bgm_main plays in the title
// and lobby, bgm_bonus_point during the bonus scoring of a stage, the others in stages.
enum class BGMState : int {
    None = 0,
    bgm_main = 1,
    bgm_bonus_point = 2,
    bgm_stage_champ_1 = 3,
    bgm_stage_champ_2 = 4,
    bgm_stage_guardian = 5,
    bgm_stage_normal_1 = 6,
    bgm_stage_normal_2 = 7,
    bgm_stage_normal_3 = 8,
};

// The member's name (its clip's asset name); empty for a value outside the list.
std::string_view BGMStateName(BGMState state);
std::optional<BGMState> BGMStateFromName(std::string_view name);
