/*
 * Moves bytes between a stream position and typed values, for streams that own their buffer or
 * only view one. Reads and writes share that one position, and a shortfall is recorded in overran_
 * rather than returned. Writing first turns a view into an owned buffer.
 */
#include "core/DataReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

// Values are copied in native byte order without swapping, so another order would change the
// format.
static_assert(std::endian::native == std::endian::little, "the byte formats are little-endian");

DataReader DataReader::FixedOver(std::string bytes) {
    DataReader reader;
    reader.buffer_ = std::move(bytes);
    reader.fixed_ = true;
    return reader;
}

DataReader DataReader::Over(std::string_view bytes) {
    DataReader reader;
    reader.view_ = bytes.data();
    reader.viewSize_ = bytes.size();
    reader.viewing_ = true;
    return reader;
}

void DataReader::ReadInto(unsigned char* out, size_t n) {
    const size_t available = std::min(n, Remaining());
    if (available) std::memcpy(out, Data() + position_, available);
    if (available < n) {
        // Zero fill keeps the low bytes: a short read with only 0x34 left gives 0x0034.
        std::memset(out + available, 0, n - available);
        overran_ = true;
    }
    position_ += available;
}

std::string DataReader::ReadCounted(int64_t count) {
    return std::string(ReadCountedView(count));
}

std::string_view DataReader::ReadPastEnd(size_t n) {
    const size_t available = std::min(n, Remaining());
    if (available < n) overran_ = true;
    // As std::string's substring constructor: a position past the end throws.
    const std::string_view bytes = std::string_view(Data(), Size()).substr(position_, available);
    position_ += available;
    return bytes;
}

std::string DataReader::ReadUTF8() {
    return ReadCounted(ReadShort());
}

std::string DataReader::ReadLongUTF8() {
    return ReadCounted(ReadInt());
}

std::string DataReader::ReadBytes(size_t n) {
    return std::string(ReadBytesView(n));
}

void DataReader::Write(const void* data, size_t n) {
    Own();
    // The position may have been set past the end. A growable stream of 4 bytes at position 6 is
    // first padded with two zeros; a fixed one drops the whole write.
    if (position_ > buffer_.size()) {
        if (fixed_) {
            overran_ = true;
            return;
        }
        buffer_.resize(position_, '\0');
    }
    size_t fit = n;
    if (fixed_) fit = std::min(n, buffer_.size() - position_);
    if (fit < n) overran_ = true;
    // Bytes inside the buffer are overwritten and the rest appended: 4 bytes written at position 2
    // of a 4-byte buffer replace two, add two and leave the position at 6.
    const size_t overlap = std::min(fit, buffer_.size() - position_);
    std::memcpy(buffer_.data() + position_, data, overlap);
    if (fit > overlap) buffer_.append(static_cast<const char*>(data) + overlap, fit - overlap);
    position_ += fit;
}

// Keeps the low 8 bits, so -1 is stored as 255, which ReadByte turns back into -1.
void DataReader::WriteByte(int value) {
    const auto b = static_cast<unsigned char>(value & 0xFF);
    Write(&b, 1);
}

void DataReader::WriteShort(int value) {
    const auto v = static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
    Write(&v, 2);
}

void DataReader::WriteInt(int32_t value) {
    Write(&value, 4);
}

void DataReader::WriteFloat(float value) {
    Write(&value, 4);
}

void DataReader::WriteString(std::string_view text) {
    WriteShort(static_cast<int>(text.size() & 0xFFFF));
    WriteBytes(text);
}

void DataReader::WriteLongString(std::string_view text) {
    WriteInt(static_cast<int32_t>(text.size()));
    WriteBytes(text);
}

void DataReader::WriteBytes(std::string_view bytes) {
    Write(bytes.data(), bytes.size());
}
