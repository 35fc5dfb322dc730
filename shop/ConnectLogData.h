#pragma once

#include <string>
#include <vector>

#include "shop/LogData.h"

// A connection log record: the player's holdings when connecting. Every field enters its
// dictionary.
class ConnectLogData : public LogData {
public:
    std::string OffLOGTM;
    std::string CODE;
    int Stage = 0;
    int PCoin = 0;
    int FCoin = 0;
    int Coin = 0;
    int Heart = 0;
    int Ladybug = 0;
    int RandomFork = 0;
    int Lightningball = 0;
    int Squeezer = 0;
    int Hammer = 0;
    int ColumnFork = 0;
    int RowFork = 0;
    int PaintBrush = 0;
    std::string Etcitem;
    std::string Ver;
    std::string ETC;
    std::string Log_idx;

protected:
    std::vector<Field> Fields() const override;
};
