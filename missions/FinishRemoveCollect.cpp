/*
 * Reads and writes one target entry whose length depends on its flag: one byte when unselected,
 * five when selected.
 */
#include "missions/FinishRemoveCollect.h"

bool FinishRemoveCollect::SetDataBytes(DataReader& pReader) {
    // An unselected entry leaves the previous key and count in place.
    isSelected = pReader.ReadBool();
    if (isSelected) {
        taeget = pReader.ReadShort();
        count = pReader.ReadShort();
    }
    return !pReader.overran();
}

void FinishRemoveCollect::WriteDataBytes(DataReader& writer) const {
    writer.WriteBool(isSelected);
    if (isSelected) {
        writer.WriteShort(taeget);
        writer.WriteShort(count);
    }
}
