#pragma once

#include <string>
#include <vector>

#include "shop/LogData.h"

// A social log record: an action towards a friend. Its dictionary leaves out an empty "ETC".
class SocialLogData : public LogData {
public:
    std::string OffLOGTM;
    std::string CODE;
    int PCoin = 0;
    int Coin = 0;
    int Count = 0;
    std::string FriendGameID;
    std::string Ver;
    std::string ETC;
    std::string Log_idx;

    // Every field back to 0 or empty.
    void Reset() { *this = SocialLogData(); }

protected:
    std::vector<Field> Fields() const override;
};
