#pragma once

#include <string>
#include <vector>

#include "shop/LogData.h"

// An item log record: what one action spent and gained, and the holdings after it. Its
// dictionary leaves out the uses, gains, "Mission" and "Friend_CNT" that are 0 and the optional
// texts that are empty.
class ItemLogData : public LogData {
public:
    std::string CODE;
    std::string OffLOGTM;
    int StageNO = 0;
    int UsePCoin = 0;
    int UseFCoin = 0;
    int GainPCoin = 0;
    int GainFCoin = 0;
    int PCoin = 0;
    int Coin = 0;
    std::string PRODUCTID;
    int UseHeart = 0;
    int GainHeart = 0;
    int Heart = 0;
    std::string GainFreeHeart;
    std::string FreeHeart;
    int UseLadybug = 0;
    int GainLadybug = 0;
    int Ladybug = 0;
    int UseRandomFork = 0;
    int GainRandomFork = 0;
    int RandomFork = 0;
    int UseLightningball = 0;
    int GainLightningball = 0;
    int Lightningball = 0;
    int UseSqueezer = 0;
    int GainSqueezer = 0;
    int Squeezer = 0;
    int UseHammer = 0;
    int GainHammer = 0;
    int Hammer = 0;
    int UseColumnFork = 0;
    int GainColumnFork = 0;
    int ColumnFork = 0;
    int UseRowFork = 0;
    int GainRowFork = 0;
    int RowFork = 0;
    int UsePaintBrush = 0;
    int GainPaintBrush = 0;
    int PaintBrush = 0;
    std::string UseEtcItem;
    std::string GainEtcItem;
    std::string EtcItem;
    std::string Continue_ID;
    int Mission = 0;
    int GainMissionKey = 0;
    int UseMissionKey = 0;
    int MissionKey = 0;
    std::string MailSender;
    std::string MailMessage;
    int Friend_CNT = 0;
    std::string Ver;
    std::string ETC;
    std::string Log_idx;
    std::string Game_idx;

    // Every field back to 0 or empty.
    void Reset() { *this = ItemLogData(); }
    // "ItemLogData = key:value/..." over the dictionary.
    std::string ToString() const { return Describe("ItemLogData = "); }

protected:
    std::vector<Field> Fields() const override;
};
