#pragma once

#include <string>
#include <vector>

#include "shop/LogData.h"

// A game log record: one played stage. Its dictionary leaves out the item uses and the made
// specials that are 0, and an empty "UseEtcitem".
class GameLogData : public LogData {
public:
    std::string CODE;
    std::string OffLOGTM;
    int StageNO = 0;
    int PCoin = 0;
    int Coin = 0;
    int Heart = 0;
    std::string FreeHeart;
    int UseLadybug = 0;
    int UseRandomFork = 0;
    int UseLightningball = 0;
    int UseSqueezer = 0;
    int UseHammer = 0;
    int UseColumnFork = 0;
    int UseRowFork = 0;
    int UsePaintBrush = 0;
    std::string UseEtcitem;
    int ShuffleCount = 0;
    int LadybugCount = 0;
    int RowForkCount = 0;
    int ColumnForkCount = 0;
    int LightningballCount = 0;
    int SqueezerCount = 0;
    int GainScore = 0;
    int BeforeScore = 0;
    int Score = 0;
    int GainStarScore = 0;
    int BeforeStarScore = 0;
    int StarScore = 0;
    std::string StageMission;
    int Result = 0;
    int ContinueCount = 0;
    std::string Ver;
    std::string ETC;
    int TotalMoveCount = 0;
    std::string RemainMoveCount;
    std::string Log_idx;
    std::string Game_idx;

    // Every field back to 0 or empty.
    void Reset() { *this = GameLogData(); }
    // "GameLogData = key:value/..." over the dictionary.
    std::string ToString() const { return Describe("GameLogData = "); }

protected:
    std::vector<Field> Fields() const override;
};
