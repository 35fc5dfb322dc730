#pragma once

#include <cstdint>
#include <cstring>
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
    // A stream that reads bytes it does not own (they must outlive it and stay unchanged while
    // it reads them). The first write, GetBuffer or TakeBuffer copies them into a buffer of its
    // own first.
    static DataReader Over(std::string_view bytes);

    // Reads.
    int ReadByte() {
        if (!isBytesAvailable()) {
            overran_ = true;
            return -1;
        }
        const auto value = static_cast<unsigned char>(Data()[position_++]);
        return value == 255 ? -1 : value;
    }
    bool ReadBool() { return ReadByte() == 1; }
    int16_t ReadShort() { return ReadFixed<int16_t>(); }
    int32_t ReadInt() { return ReadFixed<int32_t>(); }
    float ReadFloat() { return ReadFixed<float>(); }
    // A signed 16-bit byte count (negative reads as 0), then that many bytes of UTF-8.
    std::string ReadUTF8();
    // The same with a signed 32-bit count.
    std::string ReadLongUTF8();
    // The same as ReadLongUTF8 (kept for the format's older readers).
    std::string ReadFromBuffer() { return ReadLongUTF8(); }
    // Up to n raw bytes (fewer at the end).
    std::string ReadBytes(size_t n);
    // The same as views into the stream's bytes, valid until the stream changes.
    std::string_view ReadUTF8View() {
        const int16_t count = ReadShort();
        return ReadCountedView(count);
    }
    std::string_view ReadBytesView(size_t n) {
        if (position_ <= Size() && n <= Size() - position_) {
            const std::string_view bytes(Data() + position_, n);
            position_ += n;
            return bytes;
        }
        return ReadPastEnd(n);
    }
    bool isBytesAvailable() const { return position_ < Size(); }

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
    size_t Length() const { return Size(); }
    size_t Remaining() const { return position_ < Size() ? Size() - position_ : 0; }
    const std::string& GetBuffer() const {
        Own();
        return buffer_;
    }
    std::string TakeBuffer() {
        Own();
        return std::move(buffer_);
    }
    // The bytes read, without a copy (valid until the stream changes).
    std::string_view Bytes() const { return {Data(), Size()}; }
    // True once any read ran past the end of the data (or a fixed stream was overfilled).
    bool overran() const { return overran_; }
    void ClearOverran() { overran_ = false; }

    // Byte count of the last text read.
    int _numBytes = 0;

private:
    const char* Data() const { return viewing_ ? view_ : buffer_.data(); }
    size_t Size() const { return viewing_ ? viewSize_ : buffer_.size(); }
    // Copies viewed bytes into the stream's own buffer.
    void Own() const {
        if (!viewing_) return;
        buffer_.assign(view_, viewSize_);
        viewing_ = false;
    }
    void ReadInto(unsigned char* out, size_t n);
    // A little-endian value of T's width; missing bytes read as 0.
    template <class T>
    T ReadFixed() {
        T v;
        if (Remaining() >= sizeof(T)) {
            std::memcpy(&v, Data() + position_, sizeof(T));
            position_ += sizeof(T);
            return v;
        }
        unsigned char b[sizeof(T)];
        ReadInto(b, sizeof(T));
        std::memcpy(&v, b, sizeof(T));
        return v;
    }
    void Write(const void* data, size_t n);
    std::string ReadCounted(int64_t count);
    std::string_view ReadCountedView(int64_t count) {
        if (count < 0) count = 0;
        _numBytes = static_cast<int>(count);
        // A count past the end takes what is there (never a buffer sized by the bad count);
        // overran() tells the caller.
        return ReadBytesView(static_cast<size_t>(count));
    }
    // ReadBytesView of more than is left.
    std::string_view ReadPastEnd(size_t n);

    mutable std::string buffer_;
    const char* view_ = nullptr;
    size_t viewSize_ = 0;
    mutable bool viewing_ = false;
    size_t position_ = 0;
    bool fixed_ = false;
    bool overran_ = false;
};
