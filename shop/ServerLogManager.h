#pragma once

#include <map>
#include <string>

#include "core/cSingletonNative.h"

// The play log of the stage being played, reported with its finish: the use count of each
// booster and start item by item code, and the specials made from groups (butterflies, row and
// column forks, bombs, balloons).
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

    void AddLadybugMakeCount() { ++_ladybugMakeCount; }
    void AddRowForkMakeCount() { ++_rowForkMakeCount; }
    void AddColumnForkMakeCount() { ++_columnForkMakeCount; }
    void AddLightningballkMakeCount() { ++_lightningballMakeCount; }
    void AddSqueezerMakeCount() { ++_squeezerMakeCount; }
    int GetLadybugMakeCount() const { return _ladybugMakeCount; }
    int GetRowForkMakeCount() const { return _rowForkMakeCount; }
    int GetColumnForkMakeCount() const { return _columnForkMakeCount; }
    int GetLightningballMakeCount() const { return _lightningballMakeCount; }
    int GetSqueezerMakeCount() const { return _squeezerMakeCount; }

private:
    std::map<std::string, int> _dicGameItemCount;
    int _ladybugMakeCount = 0;
    int _rowForkMakeCount = 0;
    int _columnForkMakeCount = 0;
    int _lightningballMakeCount = 0;
    int _squeezerMakeCount = 0;
};
