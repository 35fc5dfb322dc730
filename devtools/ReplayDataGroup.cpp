/*
 * Packs a replay index, a time and a set of keyed pieces into one byte string and restores them
 * from it. The layout is a head of index, time and piece count, then each key followed by its
 * piece's own record, so both directions must keep that order.
 */
#include "devtools/ReplayDataGroup.h"

std::string ReplayDataGroup::GetByteData() const {
    DataReader writer;
    writer.WriteInt(_replayIndex);
    writer.WriteFloat(_time);
    writer.WriteInt(static_cast<int32_t>(_save.size()));
    for (const auto& [key, piece] : _save) {
        writer.WriteInt(key);
        piece.Write(writer);
    }
    return writer.TakeBuffer();
}

bool ReplayDataGroup::FromBytesData(std::string_view bytes) {
    _save.clear();
    DataReader reader = DataReader::Over(bytes);
    if (reader.Remaining() < kHeadBytes) return false;
    _replayIndex = reader.ReadInt();
    _time = reader.ReadFloat();
    const int32_t count = reader.ReadInt();
    // Every piece takes at least 4 + 44 = 48 bytes, so 100 bytes left allow a count of 2 at most.
    if (count < 0 || static_cast<size_t>(count) > reader.Remaining() / (4 + ReplayData::kMinBytes))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        ReplayData piece;
        if (reader.Remaining() < 4) {
            _save.clear();
            return false;
        }
        const int key = reader.ReadInt();
        if (!piece.ReadDataReader(reader)) {
            // No half-read set stays behind on failure, though the index and time already hold the
            // new values.
            _save.clear();
            return false;
        }
        _save.emplace(key, std::move(piece));
    }
    return true;
}

bool ReplayDataGroup::Compare(const ReplayDataGroup& other) const {
    for (const auto& [key, piece] : _save) {
        const auto found = other._save.find(key);
        if (found == other._save.end() || !piece.Compare(found->second)) return false;
    }
    return true;
}
