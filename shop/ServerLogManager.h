#pragma once

#include <map>
#include <string>

#include "core/cSingletonNative.h"

// The play log of the stage being played, reported with its finish: the use count of each
// booster and start item by item code.
class ServerLogManager : public cSingletonNative<ServerLogManager> {
public:
    // Every counted item back to 0 (at the start of a stage's live state).
    void InitIngameLog();
    // One confirmed use of the item (an item not yet counted enters with 1).
    void UsedGameItemItem(const std::string& itemCode);
    // The use count of the item; 0 when absent.
    int GetGameItemCount(const std::string& itemCode) const;
    // The uses of the five boosters together.
    int GetUseBoosterItemCount() const;

private:
    std::map<std::string, int> _dicGameItemCount;
};
