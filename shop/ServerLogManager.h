#pragma once

#include <map>
#include <string>

#include "core/cSingletonNative.h"
#include "shop/GameLogData.h"

// The play log of the stage being played, reported with its finish: the use count of each
// booster and start item by item code, the automatic shuffles, the specials made from groups
// (butterflies, row and column forks, bombs, balloons) and the moves. The counters live from
// InitIngameLog at a stage's start to the next; the moves are set when a finish is applied.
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
    // An automatic shuffle of the board because no move was left.
    void AddShuffleCount() { ++_shuffleCount; }
    int GetShuffleCount() const { return _shuffleCount; }
    // The moves used and left when a finish is applied or the stage is left (0 left without a
    // move limit).
    void SetTurn(int totalMoveCount, int remainMoveCount);
    // The finish report's options of the stage being played (StageManager), entries by key:
    // the booster uses, the shuffles and the specials made, "StageMission" (the goal's remaining
    // state), the moves and "ContinueCount".
    std::map<std::string, std::string> GetIngameFinishOption() const;
    // "StageMission" from the goal's remaining log ("|"-separated entries): the first entry whole
    // for a boss goal; otherwise each entry's part after its "-" (an entry without one whole),
    // joined with ",".
    static std::string StageMissionOption(const std::string& remainLog, bool bossGoal);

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

    // The game record the manager keeps; nothing fills it yet.
    const GameLogData& gameLogData() const { return _gameLogData; }

private:
    GameLogData _gameLogData;
    std::map<std::string, int> _dicGameItemCount;
    int _totalMoveCount = 0;
    int _temainMoveCount = 0;
    int _shuffleCount = 0;
    int _ladybugMakeCount = 0;
    int _rowForkMakeCount = 0;
    int _columnForkMakeCount = 0;
    int _lightningballMakeCount = 0;
    int _squeezerMakeCount = 0;
};
