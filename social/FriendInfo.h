#pragma once

#include <cstdint>
#include <string>

#include "net/Payloads.h"

// One friend of the server friend list, or the player's own record in the sorted lists.
struct FriendInfo {
    std::string userId;
    // The Facebook name, or the guest nickname.
    std::string userName;
    // The Facebook picture; empty for a friend without a Facebook record.
    std::string pictureUrl;
    int ranking = 0;
    int starSum = 0;
    int headStage = 0;
    int leagueHeadStage = 0;
    bool isAllowMessage = false;
    // The guest picture index: the last character of the user id as a digit, else 0.
    int imgIndex = 0;
    // When the heart-request cool-down ends, whole UTC seconds since 1970.
    int64_t heartLeftTime = 0;
    // The record describes the player.
    bool isMy = false;

    // Fills the record of `userId` from a server row: the name and picture from the Facebook
    // record of the id, else the guest nickname and picture index (the picture is kept); the
    // cool-down end as now plus the row's cool-down; the stages and stars as sent.
    void SetData(const P_FriendInfo& row);
};
