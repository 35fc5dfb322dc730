/*
 * Copies a board piece into a flat record, puts its position and drawing order back, compares two
 * records, and turns a record into bytes and back. Write and ReadDataReader share one field order
 * with no tags or version, so a field added, moved or resized in one must change in the other and
 * in kMinBytes. Reading checks the bytes left before each group of reads.
 */
#include "devtools/ReplayData.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "pieces/Candy.h"

namespace {

// A text of the file: an int16 byte count then the bytes; false when the count runs past the end.
bool ReadText(DataReader& reader, std::string& text) {
    if (reader.Remaining() < 2) return false;
    const int16_t count = reader.ReadShort();
    // A count of 5 with 3 bytes left is refused here, before any of the text is read.
    if (count < 0 || static_cast<size_t>(count) > reader.Remaining()) return false;
    // Builds a string of its own from the view, so the text does not depend on the reader's
    // buffer.
    text = std::string(reader.ReadBytesView(static_cast<size_t>(count)));
    return true;
}

}  // namespace

void ReplayData::InputData(const Candy& candy) {
    const engine::GameObject* object = candy.gameObject();
    _name = object->name();
    _candyIndex = candy.GetIndex();
    _candyType = candy.GetCandyType();
    _colorType = static_cast<int>(candy.GetColorType());
    const engine::Vector3 at = object->position();
    _x = at.x;
    _y = at.y;
    _z = at.z;
    _renderSortOrder = candy.GetSortOrder();
    _row = candy.GetRow();
    _column = candy.GetColumn();
    _ice = candy.GetIceCount();
    // Drops the extras of an earlier fill, so a reused record holds those of this piece alone.
    _newData.clear();
    if (_candyType == CandyType::CandyType_Bamboo) _newData.push_back(std::to_string(candy.GetStateLevel()));
}

void ReplayData::OutputData(Candy& candy) const {
    candy.gameObject()->SetPosition({_x, _y, _z});
    candy.SetSrotOrder(_renderSortOrder);
}

bool ReplayData::Compare(const ReplayData& other) const {
    // Positions are compared exactly, with no tolerance, so the smallest drift in x, y or z makes
    // two records differ.
    if (_name != other._name || _candyIndex != other._candyIndex || _candyType != other._candyType ||
        _colorType != other._colorType || _x != other._x || _y != other._y || _z != other._z ||
        _renderSortOrder != other._renderSortOrder || _row != other._row || _column != other._column)
        return false;
    const size_t shared = std::min(_newData.size(), other._newData.size());
    for (size_t i = 0; i < shared; ++i)
        if (_newData[i] != other._newData[i]) return false;
    return true;
}

void ReplayData::Write(DataReader& writer) const {
    writer.WriteString(_name);
    writer.WriteInt(_candyIndex);
    writer.WriteInt(static_cast<int32_t>(_candyType));
    writer.WriteInt(_colorType);
    writer.WriteFloat(_x);
    writer.WriteFloat(_y);
    writer.WriteFloat(_z);
    writer.WriteShort(_renderSortOrder);
    writer.WriteInt(_row);
    writer.WriteInt(_column);
    writer.WriteInt(_ice);
    writer.WriteInt(static_cast<int32_t>(_newData.size()));
    for (const std::string& entry : _newData)
        writer.WriteString(entry);
}

bool ReplayData::ReadDataReader(DataReader& reader) {
    if (!ReadText(reader, _name)) return false;
    // The name's two length bytes are already read, so 44 - 2 = 42 bytes must remain for the fixed
    // fields up to the extras count. This one check covers all the reads down to that count.
    if (reader.Remaining() < kMinBytes - 2) return false;
    _candyIndex = reader.ReadInt();
    _candyType = static_cast<CandyType>(reader.ReadInt());
    _colorType = reader.ReadInt();
    _x = reader.ReadFloat();
    _y = reader.ReadFloat();
    _z = reader.ReadFloat();
    _renderSortOrder = reader.ReadShort();
    _row = reader.ReadInt();
    _column = reader.ReadInt();
    _ice = reader.ReadInt();
    const int32_t count = reader.ReadInt();
    // Each extra needs at least its two length bytes.
    if (count < 0 || static_cast<size_t>(count) > reader.Remaining() / 2) return false;
    // Cleared only once the count is accepted; a false return can leave the record partly
    // overwritten.
    _newData.clear();
    for (int32_t i = 0; i < count; ++i) {
        std::string entry;
        if (!ReadText(reader, entry)) return false;
        _newData.push_back(std::move(entry));
    }
    return true;
}
