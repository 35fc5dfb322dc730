/*
 * Pairs each member of the record with its dictionary key. The quoted text is the key, so renaming
 * a member does not change the output but editing the text does. No entry is conditional: a 0 or
 * an empty text is listed too.
 */
#include "shop/ConnectLogData.h"

std::vector<LogData::Field> ConnectLogData::Fields() const {
    return {Text("OffLOGTM", OffLOGTM),
            Text("CODE", CODE),
            Int("Stage", Stage),
            Int("PCoin", PCoin),
            Int("FCoin", FCoin),
            Int("Coin", Coin),
            Int("Heart", Heart),
            Int("Ladybug", Ladybug),
            Int("RandomFork", RandomFork),
            Int("Lightningball", Lightningball),
            Int("Squeezer", Squeezer),
            Int("Hammer", Hammer),
            Int("ColumnFork", ColumnFork),
            Int("RowFork", RowFork),
            Int("PaintBrush", PaintBrush),
            Text("Etcitem", Etcitem),
            Text("Ver", Ver),
            Text("ETC", ETC),
            Text("Log_idx", Log_idx)};
}
