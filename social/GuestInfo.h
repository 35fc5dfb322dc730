#pragma once

#include <string>

// An entry of the guest list.
struct GuestInfo {
    std::string userId;
    std::string userName;
    std::string pictureUrl;
};
