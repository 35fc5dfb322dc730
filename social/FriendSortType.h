#pragma once

// The orders the friend list can be sorted in.
enum class FriendSortType : int {
    None = 0,
    Name = 1,
    HeadStage = 2,
    StarCount = 3,
    NameWithLeftTime = 4,
    NameWithInvite = 5,
};
