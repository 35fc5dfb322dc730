#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The in-memory little-endian reader and writer of every byte-encoded format the game uses.
// Reads never fail: a single-byte read gives -1 for a byte of 255 and at the end of the data;
// wider reads near the end take what is left (missing bytes read as 0). Any read that wanted
// more bytes than were left sets overran(), so record readers can refuse damaged data.
// Writes append at the position and mirror the reads.
class DataReader {
public:
    // An empty, growable stream.
    DataReader() = default;
    // A growable stream holding a copy of bytes, positioned at 0.
    explicit DataReader(std::string_view bytes) : buffer_(bytes) {}
    explicit DataReader(const char* bytes) : buffer_(bytes) {}
    // A growable stream that takes over bytes, positioned at 0.
    explicit DataReader(std::string&& bytes) noexcept : buffer_(std::move(bytes)) {}
    // A stream over bytes that writes in place and cannot grow past their size.
    static DataReader FixedOver(std::string bytes);

    // Reads.
    int ReadByte();
    bool ReadBool() { return ReadByte() == 1; }
    int16_t ReadShort();
    int32_t ReadInt();
    float ReadFloat();
    // A signed 16-bit byte count (negative reads as 0), then that many bytes of UTF-8.
    std::string ReadUTF8();
    // The same with a signed 32-bit count.
    std::string ReadLongUTF8();
    // The same as ReadLongUTF8 (kept for the format's older readers).
    std::string ReadFromBuffer() { return ReadLongUTF8(); }
    // Up to n raw bytes (fewer at the end).
    std::string ReadBytes(size_t n);
    // The same as views into the stream's bytes, valid until the stream changes.
    std::string_view ReadUTF8View();
    std::string_view ReadBytesView(size_t n);
    bool isBytesAvailable() const { return position_ < buffer_.size(); }

    // Writes. A fixed stream drops what does not fit and marks overran().
    void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
    void WriteByte(int value);
    void WriteShort(int value);
    void WriteInt(int32_t value);
    void WriteFloat(float value);
    // The text's UTF-8 byte count as 16 bits (low 16 bits of the count), then the bytes.
    void WriteString(std::string_view text);
    // A 32-bit count, then the bytes.
    void WriteLongString(std::string_view text);
    void WriteBytes(std::string_view bytes);

    // The stream.
    size_t Position() const { return position_; }
    void SetPosition(size_t position) { position_ = position; }
    size_t Length() const { return buffer_.size(); }
    size_t Remaining() const { return position_ < buffer_.size() ? buffer_.size() - position_ : 0; }
    const std::string& GetBuffer() const { return buffer_; }
    std::string TakeBuffer() { return std::move(buffer_); }
    // True once any read ran past the end of the data (or a fixed stream was overfilled).
    bool overran() const { return overran_; }
    void ClearOverran() { overran_ = false; }

    // Byte count of the last text read.
    int _numBytes = 0;

private:
    void ReadInto(unsigned char* out, size_t n);
    // A little-endian value of T's width; missing bytes read as 0.
    template <class T>
    T ReadFixed();
    void Write(const void* data, size_t n);
    std::string ReadCounted(int64_t count);
    std::string_view ReadCountedView(int64_t count);

    std::string buffer_;
    size_t position_ = 0;
    bool fixed_ = false;
    bool overran_ = false;
};
