#pragma once

#include <cstdint>
#include <string>

// One entry of the friends' scores strip: a friend's (or the player's own) best score on a
// stage and its place in the server's order.
struct StageScore {
    int32_t score = 0;
    std::string friend_id;
    // Place in the list, counted from 1.
    int32_t rank = 0;
    // The row shows the new-rank marker.
    bool _newRank = false;
};
